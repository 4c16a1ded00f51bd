/*
 * Holds the constant data behind the pair chemistry: names and traits of the core materials,
 * traits of certain species, and specific reactions between two materials. The rows are constexpr,
 * so a CodeList given more than nine entries throws during constant evaluation and stops the build
 * rather than failing at run time. The accessors at the end return spans over these arrays without
 * copying, so no set-up call is needed and nothing has to be freed. Pair rows hold material codes,
 * object rows hold species indices and the conductor list holds atomic numbers, so a value must be
 * converted before it is looked up in another table.
 */
#include "world/InteractionTables.h"

namespace Kestrum2D {

namespace {

using T = MatterTrait;
using R = ContactResult;
using enum Element;

// Element samples named by the pair rule.
constexpr Element HydrogenSample = static_cast<Element>(33);
// The sample constants equal the atomic number plus 32, since core codes end at 32: aluminium is
// 13, giving 45. Row 55 lists this sample beside AluminiumPowder, so both fizz in LyeSolution,
// while rows 23 and 56 name the powder alone.
constexpr Element AluminiumSample = static_cast<Element>(45);
// Atomic number 17 plus 32 gives 49. Row 3 uses this sample, and no pair row names
// Element::Chlorine, so that gas gets no specific reaction from this table.
constexpr Element ChlorineSample = static_cast<Element>(49);
// Atomic number 26 plus 32 gives 58. Row 5 oxidizes this sample in both Water and SaltWater,
// whereas row 22 lists IronFilings with Water only.
constexpr Element IronSample = static_cast<Element>(58);

// Code, display name, traits.
constexpr CoreMaterialRow kCore[] = {
    {0, "Eraser", T::Solid},
    {1, "Sand", T::Solid},
    {2, "Water", T::Liquid | T::Water},
    {3, "Stone", T::Solid},
    {4, "Wood", T::Solid | T::Organic | T::Flammable},
    {5, "Fire", T::Gas | T::Hot | T::Fire},
    {6, "Lava", T::Liquid | T::Hot | T::Fire},
    {7, "Oil", T::Liquid | T::Organic | T::Flammable},
    {8, "Copper", T::Solid | T::Electric},
    {9, "Steam", T::Gas | T::Water | T::Hot},
    {10, "Gas", T::Gas},
    {11, "Liquid", T::Liquid},
    {12, "Minerals", T::Solid},
    {13, "Ash", T::Solid},
    {14, "Ice", T::Solid | T::Water | T::Cold},
    {15, "Snow", T::Solid | T::Water | T::Cold},
    {16, "Soil", T::Solid},
    {17, "Seed", T::Solid | T::Organic},
    {18, "Plant", T::Solid | T::Organic | T::Flammable},
    {19, "Acid", T::Liquid | T::Corrosive},
    {20, "Gunpowder", T::Solid | T::Flammable | T::Explosive},
    {21, "Smoke", T::Gas},
    {22, "Spark", T::Hot | T::Fire},
    {23, "Salt", T::Solid},
    {24, "Glass", T::Solid | T::Glass},
    {25, "Fuse", T::Solid | T::Organic | T::Flammable},
    {26, "Coal", T::Solid | T::Organic | T::Flammable},
    {27, "Battery", T::Solid | T::Electric},
    {28, "Lamp", T::Solid | T::Electric},
    {29, "Switch", T::Solid | T::Electric},
    {30, "Explosive", T::Solid | T::Flammable | T::Explosive},
    {31, "Firework", T::Solid | T::Flammable | T::Explosive},
    {32, "Embers", T::Hot | T::Fire},
};

// Species, traits. Any other object is Solid.
constexpr ObjectTraitRow kObjects[] = {
    {{22, 61, 62, 63, 77, 96, 98, 118, 148}, T::Solid | T::Flammable},
    {{79, 99, 119, 153, 154, 165}, T::Solid | T::Flammable | T::Explosive},
    {{117, 129, 134, 149, 166}, T::Solid | T::Electric},
    {{64, 78, 139, 163, 164, 169, 170, 171}, T::Solid | T::Resistant},
    {{150, 168}, T::Solid | T::Hot | T::Resistant},
    {{151}, T::Gas | T::Water | T::Electric},
    {{152}, T::Solid | T::Explosive},
    {{159}, T::Solid | T::Electric | T::Resistant},
    {{160}, T::Solid | T::Hot | T::Explosive | T::Resistant},
    {{161}, T::Gas},
    {{162}, T::Solid | T::Water | T::Hot | T::Resistant},
    {{167}, T::Solid | T::Cold | T::Resistant},
    {{97}, T::Solid},
};

// Rule number, one side, the other side, result. First match wins.
constexpr PairRuleRow kPairs[] = {
    {2, {HydrogenSample}, {Fire}, R::Explodes},
    {3, {ChlorineSample}, {Water}, R::Dissolves},
    {4, {Water}, {Soil, Salt, Soap, Slime}, R::Mixes},
    {5, {Water, SaltWater}, {IronSample}, R::Oxidizes},
    {6, {Water}, {Paper, Fabric}, R::Hydrates},
    {7, {Water}, {MeltedWax}, R::Freezes},
    {8, {Seed}, {Fertilizer}, R::Grows},
    {9, {Vinegar}, {Limestone}, R::Fizzes},
    {10, {Fire, Lava}, {Wax}, R::Melts},
    {11, {Fire}, {Mud}, R::Dries},
    {11, {Lava}, {Mud}, R::Dries},
    {11, {Lava}, {Clay}, R::Dries},
    {12, {Water}, {Cement, Flour, Starch, CopperSulfate}, R::Mixes},
    {13, {Water}, {LiquidOxygen}, R::Freezes},
    {14, {Water}, {MoltenGlass}, R::Boils},
    {15, {Lava}, {CarbonDioxide, BakingSoda}, R::Fizzes},
    {16, {Fire}, {CarbonDioxide}, R::Extinguishes},
    {17, {Sugar}, {Yeast}, R::Fizzes},
    {18, {Fire, Lava}, {Dough}, R::Dries},
    {19, {Acetone}, {Plastic}, R::Dissolves},
    {20, {Fertilizer}, {Algae}, R::Grows},
    {21, {Water}, {CalciumCarbide}, R::Fizzes},
    {22, {Water}, {IronFilings}, R::Oxidizes},
    {23, {AluminiumPowder}, {Rust}, R::Mixes},
    {24, {Permanganate}, {Glycerin}, R::Ignites},
    {25, {Bleach}, {Ammonia}, R::Mixes},
    {25, {Acid}, {Bleach}, R::Mixes},
    {26, {Lava}, {FireRetardantGel}, R::Extinguishes},
    {27, {Fire, Lava}, {Quartz}, R::Melts},
    {28, {Water}, {MoltenSalt}, R::Boils},
    {29, {Water}, {SodiumMetal, PotassiumMetal}, R::Explodes},
    {30, {Water}, {SilicaGel, SuperabsorbentPolymer}, R::Hydrates},
    {31, {Water}, {LiquidHelium}, R::Freezes},
    {32, {Water}, {ConcreteDust}, R::Mixes},
    {33, {Water}, {LiquidHydrogen}, R::Freezes},
    {34, {Water}, {ConductiveInk}, R::Mixes},
    {35, {Water}, {Peat}, R::Hydrates},
    {36, {Fire}, {LiquidHydrogen}, R::Explodes},
    {37, {Fire}, {Peat}, R::Burns},
    {38, {Fire, Lava}, {Cryogel}, R::Extinguishes},
    {39, {Fire}, {WoodChips, CharCloth, EthanolGel}, R::Burns},
    {40, {Water}, {Quicklime, MoltenMetal}, R::Boils},
    {41, {Vinegar, Acid}, {BakingSoda}, R::Fizzes},
    {42, {Sugar}, {Saltpeter}, R::Ignites},
    {43, {Seed}, {Compost}, R::Grows},
    {43, {Plant}, {Pollen}, R::Grows},
    {44, {Fire, Lava}, {Magnesium, Nitroglycerin, FlashPowder}, R::Explodes},
    {45, {Saltpeter}, {CharcoalDust}, R::Ignites},
    {46, {Water, SaltWater}, {GraphenePowder}, R::Mixes},
    {47, {Water, SaltWater, Lava}, {NitrogenSlush}, R::Freezes},
    {48, {Fire}, {NitrogenSlush}, R::Extinguishes},
    {49, {Fire, Lava}, {ThermiteGel}, R::Burns},
    {50, {Water, SaltWater}, {Sand}, R::Hydrates},
    {51, {Fire, Lava}, {Sulfur}, R::Melts},
    {52, {Water, SaltWater}, {MoltenSulfur}, R::Freezes},
    {53, {Water, SaltWater}, {SulfurDioxide, Lye}, R::Dissolves},
    {53, {LyeSolution}, {SulfurDioxide}, R::Dissolves},
    {54, {Acid, Vinegar}, {Lye, LyeSolution}, R::Fizzes},
    {55, {AluminiumPowder, AluminiumSample}, {LyeSolution}, R::Fizzes},
    {56, {LyeSolution}, {Oil}, R::Mixes},
    {56, {AluminiumPowder}, {Magnetite}, R::Mixes},
    {57, {Charcoal}, {Magnetite}, R::Burns},
};

// Atomic numbers of the conducting samples: 3, 4, 11, 12, 13, 19-31, 37-42, 44-50, 55-60, 62-83.
constexpr int kConductors[] = {
    3, 4, 11, 12, 13,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
    37, 38, 39, 40, 41, 42,
    44, 45, 46, 47, 48, 49, 50,
    55, 56, 57, 58, 59, 60,
    62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83,
};

}  // namespace

// Row i describes code i, from 0 to 32, so a new row in the middle would shift the match between
// index and code. The names view string literals and stay valid for the whole run.
std::span<const CoreMaterialRow> InteractionTables::CoreMaterials() { return kCore; }
// No species stands in two rows, so the order of rows does not affect the result. The first row
// already fills all nine CodeList places; a further species with those traits needs a second row.
std::span<const ObjectTraitRow> InteractionTables::ObjectTraits() { return kObjects; }
// A row covers every combination of its two sides, which is why some rules are split. Rule 11 has
// Fire with Mud, Lava with Mud and Lava with Clay; merging them into one row would also make Fire
// dry Clay. Because numbers start at 2 and repeat, a rule number is not an index: rule 2 is at
// index 0 and rule 26 at index 27.
std::span<const PairRuleRow> InteractionTables::SpecificPairs() { return kPairs; }
// Compare these with atomic numbers, not codes. Copper is 29 and is listed, but its sample code is
// 29 + 32 = 61, and 61 is absent from the list.
std::span<const int> InteractionTables::Conductors() { return kConductors; }

}  // namespace Kestrum2D
