/*
 * Sorts material codes into fixed, powder, liquid and gas classes. The lists are the single
 * source: each rule turns its lists into a table of flags on its first call and afterwards answers
 * by one lookup, while the accessors expose the same lists for iteration. A code found in no list
 * gets false from every rule, so the classes do not cover all materials.
 */
#include "world/MaterialClasses.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "world/MaterialCodes.h"

namespace Kestrum2D {

namespace {

// Plant is in none of the core lists, so it counts as neither fixed, powder nor liquid, although
// its traits mark it Solid.
constexpr Element kCoreFixed[] = {
    Element::Stone,
    Element::Wood,
    Element::Copper,
    Element::Ice,
    Element::Glass,
    Element::Fuse,
    Element::Battery,
    Element::Lamp,
    Element::Switch,
    Element::Explosive,
    Element::Firework,
};

// Class and traits are separate matters: Snow is a powder and Ice is fixed, yet both carry the
// same Solid, Water and Cold traits.
constexpr Element kCorePowders[] = {
    Element::Sand,
    Element::Mineral,
    Element::Ash,
    Element::Snow,
    Element::Soil,
    Element::Seed,
    Element::Gunpowder,
    Element::Salt,
    Element::Coal,
};

constexpr Element kCoreLiquids[] = {
    Element::Water,
    Element::Lava,
    Element::Oil,
    Element::LiquidSample,
    Element::Acid,
};

constexpr Element kAddedFixed[] = {
    Element::Brick,
    Element::Concrete,
    Element::Wax,
    Element::Plastic,
    Element::Paper,
    Element::Fabric,
    Element::Soap,
    Element::Obsidian,
    Element::Limestone,
    Element::Rubber,
    Element::Resin,
    Element::TNT,
    Element::DetonatorCord,
    Element::Aerogel,
    Element::Dough,
    Element::Bread,
    Element::Ceramic,
    Element::Dynamite,
    Element::Epoxy,
    Element::KevlarFibre,
};

constexpr Element kAddedPowders[] = {
    Element::Clay,
    Element::DryIce,
    Element::Rust,
    Element::GlassShards,
    Element::Fertilizer,
    Element::BakingSoda,
    Element::Sugar,
    Element::Saltpeter,
    Element::Magnesium,
    Element::Thermite,
    Element::Compost,
    Element::Pollen,
    Element::Cement,
    Element::Quicklime,
    Element::FireworkStars,
    Element::CharcoalDust,
    Element::FlashPowder,
    Element::Sulfur,
    Element::Phosphorus,
    Element::Sawdust,
    Element::Flour,
    Element::CopperSulfate,
    Element::Starch,
    Element::Yeast,
    Element::Algae,
    Element::AluminiumPowder,
    Element::IronFilings,
    Element::GraphitePowder,
    Element::Permanganate,
    Element::CalciumCarbide,
    Element::Quartz,
    Element::ANFO,
    Element::SodiumMetal,
    Element::PotassiumMetal,
    Element::WoodChips,
    Element::CharCloth,
    Element::SilicaGel,
    Element::ConcreteDust,
    Element::SuperabsorbentPolymer,
    Element::Peat,
    Element::GraphenePowder,
    Element::WetSand,
    Element::Lye,
    Element::Charcoal,
    Element::Magnetite,
    Element::Pumice,
};

constexpr Element kAddedLiquids[] = {
    Element::Mud,
    Element::MeltedWax,
    Element::Alcohol,
    Element::Honey,
    Element::Vinegar,
    Element::Slime,
    Element::SaltWater,
    Element::Tar,
    Element::Kerosene,
    Element::Mercury,
    Element::MoltenMetal,
    Element::LiquidNitrogen,
    Element::Ink,
    Element::Nitroglycerin,
    Element::Napalm,
    Element::Coolant,
    Element::Acetone,
    Element::Diesel,
    Element::RocketFuel,
    Element::LiquidOxygen,
    Element::HydrogenPeroxide,
    Element::MoltenGlass,
    Element::Petrol,
    Element::Glycerin,
    Element::FireRetardantGel,
    Element::MoltenSalt,
    Element::Bleach,
    Element::LiquidHelium,
    Element::EthanolGel,
    Element::LiquidHydrogen,
    Element::ConductiveInk,
    Element::Cryogel,
    Element::NitrogenSlush,
    Element::ThermiteGel,
    Element::MoltenSulfur,
    Element::LiquidGallium,
    Element::CrudeOil,
    Element::LyeSolution,
};

constexpr Element kAddedGases[] = {
    Element::Foam,
    Element::Bubble,
    Element::Methane,
    Element::Hydrogen,
    Element::Oxygen,
    Element::Chlorine,
    Element::CarbonDioxide,
    Element::Propane,
    Element::Acetylene,
    Element::NitrousOxide,
    Element::Ammonia,
    Element::PetrolVapour,
    Element::Plasma,
    Element::SulfurDioxide,
};

// These checks compare only lengths, so adding or dropping an entry means updating the number, but
// swapping one name for another or repeating one in place of another still compiles. The core
// lists have no such check.
static_assert(std::size(kAddedFixed) == 20 && std::size(kAddedPowders) == 46);
static_assert(std::size(kAddedLiquids) == 38 && std::size(kAddedGases) == 14);

using Membership = std::array<bool, MaterialCodes::Count>;

// Merges the lists into one table with a flag per code. An entry repeated within or across lists
// just sets the same flag again.
Membership Members(std::initializer_list<std::span<const Element>> sets) {
  Membership m{};
  for (std::span<const Element> set : sets) {
    // The index is unchecked here, so every listed element must have a code below
    // MaterialCodes::Count.
    for (Element e : set) m[static_cast<size_t>(Code(e))] = true;
  }
  return m;
}

bool In(const Membership& m, int code) {
  // The range tests must come before the lookup: a negative code cast to size_t would become a
  // huge index. Codes out of range simply belong to no class.
  return code >= 0 && code < MaterialCodes::Count && m[static_cast<size_t>(code)];
}

}  // namespace

bool MaterialClasses::FixedRule(int code) {
  // A function-local static is initialised once, even when several threads make the first call
  // together, and is only read after that.
  static const Membership m = Members({kCoreFixed, kAddedFixed});
  return In(m, code);
}

bool MaterialClasses::PowderRule(int code) {
  static const Membership m = Members({kCorePowders, kAddedPowders});
  return In(m, code);
}

bool MaterialClasses::LiquidRule(int code) {
  static const Membership m = Members({kCoreLiquids});
  // Core liquids are tested first and the added ones only if that fails: Acid is settled by the
  // table here, while Acetone goes on to AddedLiquidRule.
  return In(m, code) || AddedLiquidRule(code);
}

// Covers the added liquids alone, so Water gives false here but true from LiquidRule.
bool MaterialClasses::AddedLiquidRule(int code) {
  static const Membership m = Members({kAddedLiquids});
  return In(m, code);
}

// Core gases such as Steam and Smoke give false, as no core gas list exists.
bool MaterialClasses::AddedGasRule(int code) {
  static const Membership m = Members({kAddedGases});
  return In(m, code);
}

// The spans view constexpr arrays with static storage, so callers may keep them for the whole run.
std::span<const Element> MaterialClasses::CoreFixed() { return kCoreFixed; }
std::span<const Element> MaterialClasses::CorePowders() { return kCorePowders; }
std::span<const Element> MaterialClasses::CoreLiquids() { return kCoreLiquids; }
std::span<const Element> MaterialClasses::AddedFixed() { return kAddedFixed; }
std::span<const Element> MaterialClasses::AddedPowders() { return kAddedPowders; }
std::span<const Element> MaterialClasses::AddedLiquids() { return kAddedLiquids; }
std::span<const Element> MaterialClasses::AddedGases() { return kAddedGases; }

}  // namespace Kestrum2D
