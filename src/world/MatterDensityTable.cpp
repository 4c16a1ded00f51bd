/*
 * Holds the density figures as two constant arrays and hands them out as spans. One array pairs a
 * material code with its value, the other is indexed by atomic number. MatterDensity copies both
 * into containers of its own on first use and Of then caches the finished values, so a figure
 * edited here reaches callers of Of through those copies. Nothing in a row says which of the two
 * scales its value is on; that follows from the material being a gas or not.
 */
#include "world/MatterDensityTable.h"

namespace Kestrum2D {

namespace {

// Row order carries no meaning, because MatterDensity::Named loads the rows into a map. Each code
// should appear once: emplace keeps the first row and silently drops a later one with the same
// code. A kind without a row falls back in Compute to 2 for powders, 29 for Gas and 1 for the
// rest. Gas values are weighed against the limit of 31, so the 32 of Oxygen counts as heavy and
// the 17 of Ammonia as light.
constexpr DensityRow kNamed[] = {
    {Element::Sand, 2.65f},
    {Element::Water, 1.0f},
    {Element::Lava, 2.6f},
    {Element::Oil, 0.9f},
    {Element::Steam, 18.0f},
    {Element::Ash, 0.7f},
    {Element::Snow, 0.3f},
    {Element::Soil, 2.3f},
    {Element::Seed, 0.9f},
    {Element::Acid, 1.2f},
    {Element::Gunpowder, 1.7f},
    {Element::Smoke, 22.0f},
    {Element::Salt, 2.16f},
    {Element::Coal, 1.3f},
    {Element::Mud, 1.6f},
    {Element::Clay, 1.8f},
    {Element::MeltedWax, 0.8f},
    {Element::Alcohol, 0.79f},
    {Element::Honey, 1.42f},
    {Element::Foam, 60.0f},
    {Element::Bubble, 1.0f},
    {Element::Methane, 16.0f},
    {Element::DryIce, 1.56f},
    {Element::Rust, 5.2f},
    {Element::GlassShards, 2.5f},
    {Element::Fertilizer, 1.7f},
    {Element::Vinegar, 1.01f},
    {Element::Slime, 1.05f},
    {Element::SaltWater, 1.03f},
    {Element::Tar, 1.15f},
    {Element::Kerosene, 0.8f},
    {Element::Hydrogen, 2.0f},
    {Element::Oxygen, 32.0f},
    {Element::Chlorine, 71.0f},
    {Element::Mercury, 13.53f},
    {Element::MoltenMetal, 7.0f},
    {Element::BakingSoda, 2.2f},
    {Element::Sugar, 1.59f},
    {Element::Saltpeter, 2.1f},
    {Element::Magnesium, 1.74f},
    {Element::Thermite, 3.5f},
    {Element::LiquidNitrogen, 0.81f},
    {Element::Compost, 0.8f},
    {Element::Pollen, 0.5f},
    {Element::Ink, 1.05f},
    {Element::Cement, 3.1f},
    {Element::Quicklime, 3.3f},
    {Element::FireworkStars, 1.8f},
    {Element::Nitroglycerin, 1.6f},
    {Element::Napalm, 0.85f},
    {Element::CharcoalDust, 0.4f},
    {Element::FlashPowder, 2.0f},
    {Element::Coolant, 1.07f},
    {Element::Sulfur, 2.07f},
    {Element::Phosphorus, 1.82f},
    {Element::Sawdust, 0.25f},
    {Element::Flour, 1.4f},
    {Element::Acetone, 0.78f},
    {Element::Diesel, 0.84f},
    {Element::RocketFuel, 0.81f},
    {Element::LiquidOxygen, 1.14f},
    {Element::HydrogenPeroxide, 1.45f},
    {Element::CarbonDioxide, 44.0f},
    {Element::MoltenGlass, 2.4f},
    {Element::CopperSulfate, 3.6f},
    {Element::Starch, 1.5f},
    {Element::Yeast, 1.1f},
    {Element::Algae, 0.98f},
    {Element::Petrol, 0.74f},
    {Element::Propane, 44.0f},
    {Element::Acetylene, 26.0f},
    {Element::NitrousOxide, 44.0f},
    {Element::AluminiumPowder, 2.7f},
    {Element::IronFilings, 7.87f},
    {Element::GraphitePowder, 2.2f},
    {Element::Permanganate, 2.7f},
    {Element::Glycerin, 1.26f},
    {Element::CalciumCarbide, 2.2f},
    {Element::FireRetardantGel, 1.1f},
    {Element::Quartz, 2.65f},
    {Element::MoltenSalt, 1.55f},
    {Element::Bleach, 1.1f},
    {Element::Ammonia, 17.0f},
    {Element::PetrolVapour, 100.0f},
    {Element::ANFO, 1.7f},
    {Element::Plasma, 1.0f},
    {Element::SodiumMetal, 0.97f},
    {Element::PotassiumMetal, 0.86f},
    {Element::WoodChips, 0.45f},
    {Element::CharCloth, 0.3f},
    {Element::SilicaGel, 0.9f},
    {Element::LiquidHelium, 0.125f},
    {Element::EthanolGel, 0.85f},
    {Element::ConcreteDust, 2.4f},
    {Element::SuperabsorbentPolymer, 1.4f},
    {Element::LiquidHydrogen, 0.071f},
    {Element::ConductiveInk, 1.2f},
    {Element::Peat, 0.6f},
    {Element::Cryogel, 1.0f},
    {Element::GraphenePowder, 2.2f},
    {Element::NitrogenSlush, 0.87f},
    {Element::ThermiteGel, 2.5f},
    {Element::MoltenSulfur, 1.82f},
    {Element::SulfurDioxide, 64.0f},
    {Element::LiquidGallium, 6.08f},
    {Element::WetSand, 2.1f},
    {Element::CrudeOil, 0.87f},
    {Element::Lye, 2.13f},
    {Element::LyeSolution, 1.33f},
    {Element::Charcoal, 0.4f},
    {Element::Magnetite, 5.17f},
    {Element::Pumice, 0.65f},
};

// Rows of ten by atomic number.
constexpr float kByNumber[] = {
    0.0f, 2.0f, 4.0f, 0.53f, 1.85f, 2.34f, 2.2f, 28.0f, 32.0f, 38.0f,  // 0-9
    20.0f, 0.97f, 1.74f, 2.7f, 2.33f, 1.82f, 2.07f, 71.0f, 40.0f, 0.86f,  // 10-19
    1.55f, 2.99f, 4.5f, 6.0f, 7.19f, 7.21f, 7.87f, 8.9f, 8.9f, 8.96f,  // 20-29
    7.14f, 5.91f, 5.32f, 5.73f, 4.81f, 3.1f, 84.0f, 1.53f, 2.64f, 4.47f,  // 30-39
    6.52f, 8.57f, 10.28f, 11.5f, 12.37f, 12.41f, 12.02f, 10.49f, 8.65f, 7.31f,  // 40-49
    7.29f, 6.69f, 6.24f, 4.93f, 131.0f, 1.93f, 3.51f, 6.15f, 6.77f, 6.77f,  // 50-59
    7.01f, 7.26f, 7.52f, 5.24f, 7.9f, 8.23f, 8.55f, 8.8f, 9.07f, 9.32f,  // 60-69
    6.9f, 9.84f, 13.31f, 16.65f, 19.25f, 21.02f, 22.59f, 22.56f, 21.45f, 19.3f,  // 70-79
    13.53f, 11.85f, 11.34f, 9.78f, 9.2f, 7.0f, 222.0f, 1.87f, 5.5f, 10.07f,  // 80-89
    11.72f, 15.37f, 19.1f, 20.45f, 19.82f, 13.67f, 13.51f, 14.78f, 15.1f, 8.84f,  // 90-99
    10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f,  // 100-109
    10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f,  // 110-118
};

// Pins the number of rows, so that one added or lost by accident stops the build. A deliberate
// change has to update this figure and the count given in the header.
static_assert(sizeof(kNamed) / sizeof(kNamed[0]) == 112);
// The position is the atomic number, so one value too many or too few would shift the elements
// after it onto a neighbour's density. 119 is elements 1 to 118 plus the entry at index 0, and
// matches the array that ByNumber fills.
static_assert(sizeof(kByNumber) / sizeof(kByNumber[0]) == 119);

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const DensityRow> NamedDensityRows() { return kNamed; }
// Entry i belongs to atomic number i: entry 26 is 7.87 for iron, and entry 80 is 13.53, the same
// figure as the named Mercury row.
std::span<const float> ElementDensityRows() { return kByNumber; }

}  // namespace Kestrum2D
