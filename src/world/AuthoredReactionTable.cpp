/*
 * Defines the authored reactions as constant tables and hands them out as read-only views. Each
 * row starts from Rule, and every chained call returns a changed copy, so the finished rows are
 * built at compile time. A kind list longer than 16 would index past its array and stop the build;
 * the longest here has 13. A row either describes plain steps or names an effect function, and the
 * order of rows matters wherever two of them can match the same contact.
 */
#include "world/AuthoredReactionTable.h"

#include "world/AuthoredEffects.h"

namespace Kestrum2D {

namespace {

using enum Element;
using enum ContactResult;
using E = AuthoredEffects;
// Cell a of the contact, which is not tied to a role: it can be the partner or the other cell. It
// is also the default of Mark, so Mark(1, AtA) and Mark(1) mean the same.
constexpr MarkAt AtA = MarkAt::CellA;
constexpr MarkAt AtP = MarkAt::Partner;
constexpr MarkAt AtO = MarkAt::Other;
constexpr FlameKind OnLava = FlameKind::Lava;
// Rows without Only accept both flames. Sulfur shows the split: lava melts it at 260 degrees and
// fire at 160. Mud dries to Clay at either flame, but Clay becomes Brick only at lava.
constexpr FlameKind OnFire = FlameKind::Fire;

// Both pairs share one effect, so o is Ammonia or Acid there. Bleach is always handed over as p,
// whichever side of the contact it was on.
constexpr AuthoredPair kBleach[] = {
    {{Bleach}, {Ammonia}, E::BleachToChlorine},
    {{Bleach}, {Acid}, E::BleachToChlorine},
};

// p the quencher, o the lava.
constexpr AuthoredRow kLavaQuench[] = {
    Rule({FireRetardantGel}, Extinguishes).P(Becomes(Steam, 150)).O(Becomes(Stone)).Cooled().Mark(1, AtO),
    Rule({Cryogel}, Extinguishes).P(Becomes(Steam, 170)).O(Becomes(Obsidian)).Cooled().Mark(1, AtO),
    Rule({NitrogenSlush}, Freezes).P(Becomes(Gas, 110)).O(Becomes(Obsidian)).Cooled().Mark(1, AtO),
    Rule({Water, SaltWater}, Boils).P(Becomes(Steam, 95)).O(Becomes(Obsidian)).Cooled().Mark(1, AtA),
};

// p the partner, o the water.
constexpr AuthoredRow kWater[] = {
    Rule({Sand}, Hydrates).Effect(E::WetSand),
    Rule({Soil}, Mixes).P(Becomes(Mud)).O(Becomes(Empty)),
    Rule({Salt}, Mixes).P(Becomes(SaltWater)),
    Rule({MeltedWax}, Freezes).P(Becomes(Wax)),
    Rule({Paper, Fabric}, Hydrates).Effect(E::SoakUp),
    Rule({Honey, Vinegar}, Mixes).Effect(E::ThinOut),
    Rule({Soap}, Mixes).P(Becomes(Foam, 140)),
    Rule({DryIce}, Freezes).P(Becomes(Gas, 95)).O(Becomes(Ice)).Cooled().Mark(1),
    Rule({Slime}, Mixes).Effect(E::SlimeThins),
    Rule({MoltenMetal}, Boils).P(Becomes(Copper)).O(Becomes(Steam, 130)).Cooled().Mark(1),
    Rule({Sugar, Ink}, Mixes).Effect(E::DissolveInto),
    Rule({LiquidNitrogen}, Freezes).P(Becomes(Gas, 80)).O(Becomes(Ice)).Cooled().Mark(1),
    Rule({Cement, ConcreteDust}, Mixes).P(Becomes(Concrete)).O(Becomes(Empty)),
    Rule({Quicklime}, Boils).P(BecomesAt(Limestone, 135)).O(Becomes(Steam, 75)).Mark(1),
    Rule({Flour, Starch}, Mixes).P(Becomes(Dough)).O(Becomes(Empty)),
    Rule({LiquidOxygen}, Freezes).P(Becomes(Oxygen, 130)).O(Becomes(Ice)).Cooled().Mark(1),
    Rule({MoltenGlass}, Boils).P(Becomes(Glass)).O(Becomes(Steam, 130)).Cooled().Mark(1),
    Rule({CopperSulfate}, Mixes).Effect(E::CopperSulfateDissolves),
    Rule({IronFilings}, Oxidizes).Effect(E::FilingsRust),
    Rule({CalciumCarbide}, Fizzes).P(Becomes(Acetylene, 190)).O(Becomes(Bubble, 70)).Mark(1),
    Rule({MoltenSalt}, Boils).P(Becomes(Salt)).O(Becomes(Steam, 130)).Cooled().Mark(1),
    Rule({Ammonia}, Mixes).P(Becomes(Empty)).O(Becomes(LiquidSample)),
    Rule({SodiumMetal, PotassiumMetal}, Explodes).Effect(E::AlkaliBurst),
    Rule({SilicaGel}, Hydrates).P(Becomes(Slime, 100)).O(Becomes(Empty)),
    Rule({SuperabsorbentPolymer}, Hydrates).P(Becomes(Slime, 180)).O(Becomes(Empty)),
    Rule({LiquidHelium}, Freezes).P(Becomes(Gas, 100)).O(Becomes(Ice)).Cooled().Mark(1),
    Rule({LiquidHydrogen}, Freezes).P(Becomes(Hydrogen, 180)).O(Becomes(Ice)).Cooled().Mark(1, AtO),
    Rule({ConductiveInk}, Mixes).Effect(E::InkSalts),
    Rule({Peat}, Hydrates).P(Becomes(Mud)).O(Becomes(Empty)),
    Rule({GraphenePowder}, Mixes).P(Becomes(ConductiveInk)).O(Becomes(Empty)),
    Rule({NitrogenSlush}, Freezes).Effect(E::SlushFreezes),
    Rule({MoltenSulfur}, Freezes).Effect(E::SulfurSets),
    Rule({SulfurDioxide}, Dissolves).P(Becomes(Empty)).O(Becomes(Acid, 8)),
    Rule({Lye}, Dissolves).Effect(E::LyeDissolves),
};

// The partner list is empty, and Has returns false for an empty list, so a lookup by kind can
// never find this row. That is why it stands apart from kWater: the caller compares the cell's
// code with IronSample and then uses the row directly.
constexpr AuthoredRow kIronSample = Rule({}, Oxidizes).Effect(E::SampleRusts);

// p the partner, o the fire or lava.
constexpr AuthoredRow kFlame[] = {
    Rule({BakingSoda}, Fizzes).Only(OnLava).P(Becomes(CarbonDioxide)).O(BecomesAt(Pumice, 900)).Mark(1, AtO),
    Rule({CarbonDioxide}, Fizzes).Only(OnLava).P(Becomes(Empty)).O(BecomesAt(Pumice, 900)).Mark(1, AtO),
    Rule({CarbonDioxide}, Extinguishes).Only(OnFire).P(Becomes(Empty)).O(Becomes(Smoke, 45)).Mark(1, AtO),
    Rule({FireRetardantGel}, Extinguishes).Only(OnFire).P(Becomes(Foam, 170)).O(Becomes(Smoke, 35)).Mark(1, AtO),
    Rule({Cryogel}, Extinguishes).Only(OnFire).P(Becomes(Foam, 190)).O(Becomes(Smoke, 30)).Mark(1, AtO),
    Rule({NitrogenSlush}, Extinguishes).Only(OnFire).P(Becomes(Gas, 90)).O(Becomes(Smoke, 30)).Mark(1, AtO),
    Rule({Mud}, Dries).P(BecomesAt(Clay, 120)),
    Rule({Clay}, Dries).Only(OnLava).P(Becomes(Brick)),
    Rule({Dough}, Dries).P(BecomesAt(Bread, 90)),
    Rule({Wax}, Melts).P(BecomesAt(MeltedWax, 100)),
    Rule({Resin}, Melts).P(BecomesAt(MeltedWax, 160)),
    Rule({Sulfur}, Melts).Only(OnLava).P(BecomesAt(MoltenSulfur, 260)),
    Rule({Sulfur}, Melts).Only(OnFire).P(BecomesAt(MoltenSulfur, 160)),
    Rule({Bubble}, Boils).P(Becomes(Empty)),
    Rule({DryIce}, Boils).P(Becomes(Gas, 100)),
    Rule({Paper, Fabric}, StableContact).Effect(E::DriesOut),
    Rule({MeltedWax}, Burns).P(Becomes(Fire, 135)).BurnMark(),
    Rule({Alcohol}, Burns).P(Becomes(Fire, 220)).BurnMark(),
    Rule({Tar}, Burns).Effect(E::TarCatches),
    Rule({Kerosene}, Burns).P(Becomes(Fire, 250)).BurnMark(),
    Rule({Napalm}, Burns).P(Becomes(Fire, 320)).BurnMark(),
    Rule({Petrol}, Burns).P(Becomes(Fire, 290)).BurnMark(),
    Rule({Diesel, EthanolGel}, Burns).P(Becomes(Fire, 260)).BurnMark(),
    Rule({Phosphorus, Sawdust, Acetone, Bread, WoodChips}, Burns).P(Becomes(Fire, 180)).BurnMark(),
    Rule({CharcoalDust}, Burns).P(Becomes(Ember, 130)).BurnMark(),
    Rule({CharCloth}, Burns).P({true, Ember, 180, 520}).BurnMark(),
    Rule({Peat}, Burns).P({true, Ember, 240, 390}).BurnMark(),
    Rule({AluminiumPowder}, Burns).P({true, Spark, 65, 900}).BurnMark(),
    Rule({ThermiteGel}, Burns).Effect(E::GelIgnites),
    Rule({Oxygen}, Burns).Boost(400, 80, 850).P(Becomes(Empty)).Mark(3, AtO),
    Rule({LiquidOxygen}, Burns).Boost(450, 100, 900).P(Becomes(Oxygen)).Mark(3, AtO),
    Rule({HydrogenPeroxide}, Burns).Boost(450, 100, 900).P(Becomes(Water)).Mark(3, AtO),
    Rule({NitrousOxide}, Burns).Boost(480, 120, 950).P(Becomes(Empty)).Mark(3, AtO),
    Rule({Flour}, Explodes).Blast(7, false).Mark(3, AtP),
    Rule({Methane}, Explodes).Blast(7, false).Mark(3, AtP),
    Rule({Magnesium}, Explodes).Blast(5, false).P(Becomes(Spark, 45)).Mark(3, AtP),
    Rule({DetonatorCord}, Explodes).Blast(7, true).Mark(3),
    Rule({PetrolVapour, Propane}, Explodes).Blast(9, true).Mark(3),
    Rule({Hydrogen}, Explodes).Blast(10, true).Mark(3),
    Rule({Acetylene}, Explodes).Blast(11, true).Mark(3),
    Rule({FlashPowder}, Explodes).Blast(11, true).Mark(3),
    Rule({RocketFuel}, Explodes).Blast(13, true).Mark(3),
    Rule({Nitroglycerin, LiquidHydrogen}, Explodes).Blast(14, true).Mark(3),
    Rule({TNT}, Explodes).Blast(17, true).Mark(3),
    Rule({ANFO}, Explodes).Blast(18, true).Mark(3),
    Rule({Dynamite}, Explodes).Blast(19, true).Mark(3),
    Rule({Thermite}, Explodes).Blast(8, true).P(BecomesAt(MoltenMetal, 1100)).Mark(3, AtP),
    Rule({FireworkStars}, Explodes).Effect(E::StarsLaunch),
};

// Lye, sulfur dioxide on plants, magnetite, acid, then the single pairs. An empty second list
// takes any partner and leaves the test to the effect.
constexpr AuthoredPair kPairs[] = {
    {{LyeSolution, Lye}, {Acid, Vinegar}, E::LyeNeutralises},
    {{LyeSolution}, {}, E::LyeOnAluminium},
    {{LyeSolution}, {Oil}, E::Saponify},
    {{LyeSolution}, {Wood, Seed, Plant, Paper, Fabric, Compost, Pollen, Sawdust, Flour, Yeast, Dough, Algae, WoodChips}, E::LyeEats},
    {{LyeSolution}, {SulfurDioxide}, E::LyeTakesSulfur},
    {{SulfurDioxide}, {Seed, Plant, Algae}, E::SulfurDioxideWilts},
    {{Magnetite}, {Charcoal}, E::MagnetiteSmelts},
    {{Magnetite}, {AluminiumPowder}, E::BothThermite},
    {{Acid}, {Epoxy, KevlarFibre}, E::AcidResisted},
    {{Acid}, {Slime}, E::AcidEatsSlime},
    {{Acetone}, {Plastic}, E::AcetoneSoftens},
    {{BakingSoda}, {Vinegar}, E::SodaFizzes},
    {{BakingSoda}, {Acid}, E::SodaFizzes},
    {{Sugar}, {Saltpeter}, E::SugarWarms},
    {{Sugar}, {Yeast}, E::SugarFerments},
    {{AluminiumPowder}, {Rust}, E::BothThermite},
    {{Permanganate}, {Glycerin}, E::PermanganateFlares},
    {{Seed}, {Fertilizer}, E::SeedFertilized},
    {{Seed}, {Compost}, E::SeedComposted},
    {{Algae}, {Fertilizer}, E::AlgaeFed},
    {{Pollen}, {Plant}, E::PollenFeeds},
    {{Vinegar}, {Limestone}, E::VinegarEatsLimestone},
    {{Bubble}, {}, E::BubblePops},
};

}  // namespace

// The arrays have static storage, so this view and the ones below stay valid for the whole run and
// nothing is copied. Pairs() has no Bleach row, so going through that table alone misses these
// reactions.
std::span<const AuthoredPair> AuthoredReactionTable::Bleach() { return kBleach; }
// Water meeting lava is covered here only, since neither the water nor the flame table lists such
// a row. For Cryogel the partner turns to Steam with life 170, the lava to Obsidian with its
// default life, then the cooling is counted and mark 1 goes to the lava's cell.
std::span<const AuthoredRow> AuthoredReactionTable::LavaQuench() { return kLavaQuench; }
// No kind is listed twice, so the order of these rows does not decide a result. A row without O
// leaves the water as it is: Salt becomes SaltWater beside it, while Soil turns to Mud and empties
// the water cell. Quicklime becomes Limestone at 135 degrees with the default life, and its water
// becomes Steam with life 75.
std::span<const AuthoredRow> AuthoredReactionTable::Water() { return kWater; }
// Not part of the span from Water(), so a loop over that table does not reach it.
const AuthoredRow& AuthoredReactionTable::IronSampleRow() { return kIronSample; }
// CarbonDioxide and Sulfur appear twice, kept apart by Only. Boost adds life up to a cap: Oxygen
// takes a flame of life 100 to 180, but one of 350 to 400 and not 430, and sets it to 850 degrees.
// The blast runs before the partner's change, so Magnesium still ends as a Spark and Thermite as
// MoltenMetal at 1100 degrees after their explosions.
std::span<const AuthoredRow> AuthoredReactionTable::Flame() { return kFlame; }
// Order matters because of the empty second lists. LyeSolution meeting Oil fails the first pair,
// is offered to LyeOnAluminium, and reaches Saponify only if that returns false. A new LyeSolution
// pair placed after it depends on the same refusal. The Bubble pair accepts any partner too and
// comes last, so the more specific pairs go first.
std::span<const AuthoredPair> AuthoredReactionTable::Pairs() { return kPairs; }

}  // namespace Kestrum2D
