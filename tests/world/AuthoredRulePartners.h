#pragma once
// The partners of the authored added-material reactions, group by group and row by row,
// as the kinds each rule tests. Kept apart from the contact sets so that each checks the other.
#include <vector>

#include "world/Element.h"

namespace Kestrum2D::AuthoredRulePartners {

using enum Element;
using Kinds = std::vector<Element>;

// Code of the iron sample: a water rule of its own, tested on the code.
inline constexpr int IronSample = 58;

// Group 3: water (or salt water) with a partner, one row each; the iron-sample row is the code above.
inline const std::vector<Kinds> WaterRows = {
    {Sand},
    {Soil},
    {Salt},
    {MeltedWax},
    {Paper, Fabric},
    {Honey, Vinegar},
    {Soap},
    {DryIce},
    {Slime},
    {MoltenMetal},
    {Sugar, Ink},
    {LiquidNitrogen},
    {Cement, ConcreteDust},
    {Quicklime},
    {Flour, Starch},
    {LiquidOxygen},
    {MoltenGlass},
    {CopperSulfate},
    {IronFilings},
    {CalciumCarbide},
    {MoltenSalt},
    {Ammonia},
    {SodiumMetal, PotassiumMetal},
    {SilicaGel, SuperabsorbentPolymer},
    {LiquidHelium},
    {LiquidHydrogen},
    {ConductiveInk},
    {Peat},
    {GraphenePowder},
    {NitrogenSlush},
    {MoltenSulfur},
    {SulfurDioxide},
    {Lye},
};

// Group 4: fire or lava with a partner, one row each.
inline const std::vector<Kinds> FireRows = {
    {BakingSoda},
    {CarbonDioxide},  // with lava
    {CarbonDioxide},  // with fire
    {FireRetardantGel},
    {Cryogel},
    {NitrogenSlush},
    {Mud},
    {Clay},
    {Dough},
    {Wax},
    {Resin},
    {Sulfur},
    {Bubble},
    {DryIce},
    {Paper, Fabric},
    {MeltedWax},
    {Alcohol},
    {Tar},
    {Kerosene},
    {Napalm},
    {Petrol},
    {Diesel, EthanolGel},
    {Phosphorus, Sawdust, Acetone, Bread, WoodChips},
    {CharcoalDust},
    {CharCloth},
    {Peat},
    {AluminiumPowder},
    {ThermiteGel},
    {Oxygen},
    {LiquidOxygen, HydrogenPeroxide},
    {NitrousOxide},
    {Flour},
    {Methane},
    {Magnesium},
    {DetonatorCord},
    {PetrolVapour, Propane},
    {Hydrogen},
    {Acetylene},
    {FlashPowder},
    {RocketFuel},
    {Nitroglycerin, LiquidHydrogen},
    {TNT},
    {ANFO},
    {Dynamite},
    {Thermite},
    {FireworkStars},
};

// A pair rule of the other groups: any kind of one side with any kind of the other.
struct PairRow {
  Kinds first;
  Kinds second;
};

// Groups 1, 2 and 6 to 9 with named partners.
inline const std::vector<PairRow> OtherPairs = {
    {{Bleach}, {Ammonia, Acid}},                                 // 1
    {{Lava}, {FireRetardantGel, Cryogel, NitrogenSlush, Water, SaltWater}},  // 2
    {{SulfurDioxide}, {Seed, Plant, Algae}},                     // 6
    {{Magnetite}, {Charcoal, AluminiumPowder}},                  // 7
    {{Acid}, {Epoxy, KevlarFibre, Slime}},                       // 8
    {{Acetone}, {Plastic}},                                      // 9
    {{BakingSoda}, {Vinegar, Acid}},
    {{Sugar}, {Saltpeter, Yeast}},
    {{AluminiumPowder}, {Rust}},
    {{Permanganate}, {Glycerin}},
    {{Seed}, {Fertilizer, Compost}},
    {{Algae}, {Fertilizer}},
    {{Pollen}, {Plant}},
    {{Vinegar}, {Limestone}},
};

// Kinds whose rules take any partner: lye and lye solution (group 5), sulfur dioxide
// (it reacts with water and lye solution, and its own rule tests the partner), and the
// bubble (group 9, which pops on anything solid, known only from the partner's item).
inline const Kinds AnyPartner = {Lye, LyeSolution, SulfurDioxide, Bubble};

}  // namespace Kestrum2D::AuthoredRulePartners
