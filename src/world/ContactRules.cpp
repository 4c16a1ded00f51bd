/*
 * Answers which contacts between two grid codes can change something, and checks the tables that
 * hold such answers. Codes are first mapped to behaviour kinds; AuthoredMayAct looks both orders
 * up in a small constexpr table, and ContactRuleInert adds the featured samples and the
 * catalogue's pair result on top. VerifyContactTables runs the per-code rules again for every
 * 16-bit code, compares the pair results cached so far, and hands the checks that need a world to
 * ContactScratchCheck. The rules keep no state of their own, though asking for a pair result can
 * fill the catalogue's cache.
 */
#include "world/ContactRules.h"

#include <algorithm>
#include <vector>

#include "world/ContactScratchCheck.h"
#include "world/ElementCatalog.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandContactTables.h"
#include "world/SandTables.h"

namespace Kestrum2D {

namespace {

using enum Element;

// Kinds with an authored reaction with water (40).
constexpr Element kWetsWith[] = {
    Sand, Soil, Salt, MeltedWax, Paper, Fabric, Honey, Soap, DryIce, Vinegar,
    Slime, MoltenMetal, Sugar, LiquidNitrogen, Ink, Cement, Quicklime, Flour, LiquidOxygen, MoltenGlass,
    CopperSulfate, Starch, IronFilings, CalciumCarbide, MoltenSalt, Ammonia, SodiumMetal, PotassiumMetal, SilicaGel, LiquidHelium,
    ConcreteDust, SuperabsorbentPolymer, LiquidHydrogen, ConductiveInk, Peat, GraphenePowder, NitrogenSlush, MoltenSulfur, SulfurDioxide, Lye,
};
static_assert(std::size(kWetsWith) == 40);

// Added kinds with an authored reaction with fire or lava (54).
constexpr Element kFuel[] = {
    Mud, Clay, Wax, MeltedWax, Paper, Fabric, Alcohol, Bubble, Methane, DryIce,
    Tar, Kerosene, Hydrogen, Oxygen, BakingSoda, Magnesium, Thermite, FireworkStars, Nitroglycerin, Napalm,
    CharcoalDust, FlashPowder, Sulfur, Phosphorus, Sawdust, Flour, Resin, Acetone, Diesel, RocketFuel,
    TNT, DetonatorCord, LiquidOxygen, HydrogenPeroxide, CarbonDioxide, Dough, Bread, Petrol, Propane, Acetylene,
    NitrousOxide, AluminiumPowder, FireRetardantGel, PetrolVapour, ANFO, Dynamite, WoodChips, CharCloth, EthanolGel, LiquidHydrogen,
    Peat, Cryogel, NitrogenSlush, ThermiteGel,
};
static_assert(std::size(kFuel) == 54);

// Iron has atomic number 26 and a sample's code is 32 plus that number, so 32 + 26 = 58.
constexpr int IronSampleCode = 58;

enum class Partners { Listed, FuelSet, WaterSet, Anything };

// One row of the authored table: the kinds p, and which kinds q they react with.
struct AuthoredRow {
  // Only the first pCount entries of p and qCount of q are real; the rest are zero-filled padding,
  // so a search must stop at the count.
  std::array<Element, 3> p;
  int pCount;
  Partners partners;
  std::array<Element, 3> q;
  int qCount;
};

// Counts while it copies, so the lists and their counts agree. Both arrays hold three kinds, and
// as the table is constexpr a fourth kind in a list stops the build.
constexpr AuthoredRow Row(std::initializer_list<Element> p, Partners partners, std::initializer_list<Element> q = {}) {
  AuthoredRow row{};
  row.partners = partners;
  for (Element e : p) row.p[static_cast<std::size_t>(row.pCount++)] = e;
  for (Element e : q) row.q[static_cast<std::size_t>(row.qCount++)] = e;
  return row;
}

// p kinds, then what q must be. The first row naming p decides; any other kind never reacts.
constexpr AuthoredRow kAuthored[] = {
    Row({Fire, Lava}, Partners::FuelSet),
    Row({Water, SaltWater}, Partners::WaterSet),  // Lava, the iron sample, or WetsWith
    Row({Seed}, Partners::Listed, {Fertilizer, Compost}),
    Row({Acid}, Partners::Listed, {Slime, Epoxy, KevlarFibre}),
    Row({Bubble}, Partners::Anything),
    Row({Vinegar}, Partners::Listed, {Limestone}),
    Row({BakingSoda}, Partners::Listed, {Vinegar, Acid}),
    Row({Sugar}, Partners::Listed, {Saltpeter, Yeast}),
    Row({Pollen}, Partners::Listed, {Plant}),
    Row({Acetone}, Partners::Listed, {Plastic}),
    Row({Algae}, Partners::Listed, {Fertilizer}),
    Row({AluminiumPowder}, Partners::Listed, {Rust}),
    Row({Permanganate}, Partners::Listed, {Glycerin}),
    Row({FireRetardantGel, Cryogel, NitrogenSlush}, Partners::Listed, {Lava}),
    Row({Bleach}, Partners::Listed, {Ammonia, Acid}),
    Row({SulfurDioxide, Lye, LyeSolution}, Partners::Anything),
    Row({Magnetite}, Partners::Listed, {AluminiumPowder, Charcoal}),
};
static_assert(std::size(kAuthored) == 17);  // the 18th row: any other kind, never

template <std::size_t N>
bool InSet(const Element (&set)[N], int kind) {
  if (kind < 0 || kind > 65535) return false;
  return std::find(std::begin(set), std::end(set), static_cast<Element>(kind)) != std::end(set);
}

int KindOf(int code) { return static_cast<int>(SandTables::KindOf(static_cast<std::uint16_t>(code))); }

bool IsKind(int kind, Element e) { return kind == Code(e); }

// Collects the self-check's problems: counts all, keeps the first 20 lines.
struct Problems {
  int count = 0;
  std::vector<std::string> lines;

  void Add(std::string line) {
    ++count;
    if (lines.size() < 20) lines.push_back(std::move(line));
  }
};

}  // namespace

bool ContactRules::Featured(std::int32_t code) {
  // These are codes, not kinds: less 32 they are the atomic numbers 1, 6, 12, 15, 16 and 17. A
  // sample's kind only tells its state of matter, so it could not pick out these six.
  switch (code) {
    case 33: case 38: case 44: case 47: case 48: case 49: return true;
    default: return false;
  }
}

bool ContactRules::ChargeKind(std::int32_t kind) {
  return IsKind(kind, Spark) || IsKind(kind, Ember) || IsKind(kind, Plasma);
}

bool ContactRules::WetsWith(std::int32_t kind) { return InSet(kWetsWith, kind); }
bool ContactRules::Fuel(std::int32_t kind) { return InSet(kFuel, kind); }
std::span<const Element> ContactRules::WetsWithSet() { return kWetsWith; }
std::span<const Element> ContactRules::FuelSet() { return kFuel; }

// Looks in one direction only, with p as the kind that owns the row. Vinegar with BakingSoda is
// false because Vinegar's row lists just Limestone, while BakingSoda with Vinegar is true;
// AuthoredMayAct covers both orders.
bool ContactRules::AuthoredOne(std::int32_t p, std::int32_t q, std::int32_t cq) {
  for (const AuthoredRow& row : kAuthored) {
    if (std::find(row.p.begin(), row.p.begin() + row.pCount, static_cast<Element>(p)) == row.p.begin() + row.pCount)
      continue;
    switch (row.partners) {
      case Partners::FuelSet: return Fuel(q);
      // The iron sample shares its kind with other samples, so it is told by its code; cq must
      // come from the same cell as q.
      case Partners::WaterSet: return IsKind(q, Lava) || cq == IronSampleCode || WetsWith(q);
      case Partners::Anything: return true;
      case Partners::Listed:
        return std::find(row.q.begin(), row.q.begin() + row.qCount, static_cast<Element>(q)) != row.q.begin() + row.qCount;
    }
  }
  return false;
}

bool ContactRules::AuthoredMayAct(std::int32_t ca, std::int32_t cb) {
  const int ka = KindOf(ca), kb = KindOf(cb);
  return AuthoredOne(ka, kb, cb) || AuthoredOne(kb, ka, ca);
}

// Works by exclusion: a pair counts as inert once no rule that could act is left. A doubtful case
// has to answer false, since true promises that nothing changes at whatever temperature or life
// the cells have.
bool ContactRules::ContactRuleInert(std::int32_t a, std::int32_t b) {
  if (AuthoredMayAct(a, b)) return false;
  const int ka = KindOf(a), kb = KindOf(b);
  const auto quencher = [](int k) { return IsKind(k, Water) || IsKind(k, Fire) || IsKind(k, Lava); };
  if ((Featured(a) && quencher(kb)) || (Featured(b) && quencher(ka))) return false;

  const MatterTrait ta = SandContactTables::Traits(a), tb = SandContactTables::Traits(b);
  const auto either = [&](MatterTrait t) { return HasAny(ta, t) || HasAny(tb, t); };
  const auto eitherKind = [&](Element e) { return IsKind(ka, e) || IsKind(kb, e); };
  switch (InteractionCatalog::Between(InteractionCatalog::ToItemId(a), InteractionCatalog::ToItemId(b))) {
    case ContactResult::Freezes: return !eitherKind(Water);
    case ContactResult::Boils: return !(eitherKind(Water) || eitherKind(Coolant));
    // A flammable side is enough to rule out inert. Without one, Fire still matters, because
    // BetweenRule also answers Burns for Fire with an Oxidizer.
    case ContactResult::Burns:
      if (either(MatterTrait::Flammable)) return false;
      return !eitherKind(Fire);  // as Extinguishes
    case ContactResult::Extinguishes: return !eitherKind(Fire);
    case ContactResult::Dissolves:
    case ContactResult::Explodes: return false;
    case ContactResult::Ignites: return !(either(MatterTrait::Water) || either(MatterTrait::ReactiveMetal));
    // Life is not known here, so a charge kind counts even if its cell has zero life and is no
    // source.
    case ContactResult::Conducts: return !(ChargeKind(ka) || ChargeKind(kb));
    // Results without a case, such as Mixes or Pollinates, are taken as changing nothing, so a
    // result that gains an effect in ContactEffects::Generic needs a case here as well.
    default: return true;
  }
}

bool ContactRules::ConductiveRule(std::int32_t code) {
  if (code == Code(Empty) || code == Code(Battery) || code == Code(Lamp) || code == Code(Switch)) return false;
  // ToItemId gives item 0 for an unknown code, so without this range test such a code would be
  // judged by item 0's traits.
  if (code < 0 || code >= MaterialCodes::Count) return false;
  return HasAny(InteractionCatalog::Get(InteractionCatalog::ToItemId(code)).Traits, MatterTrait::Electric);
}

std::optional<std::string> ContactRules::VerifyContactTables() {
  Problems problems;
  const auto kind = SandTables::BuildKind();
  const auto flags = SandTables::BuildFlags();
  const auto& kindTable = SandTables::Kind();
  const auto& flagTable = SandTables::Flags();
  const auto& conductive = SandContactTables::ConductiveTable();
  const auto& mayReact = SandContactTables::MayReactTable();
  for (int code = 0; code < 65536; ++code) {
    const auto i = static_cast<std::size_t>(code);
    if (kind[i] != kindTable[i])
      problems.Add("Kind " + std::to_string(code) + ": table " + std::to_string(static_cast<int>(kindTable[i])) +
                   ", rule " + std::to_string(static_cast<int>(kind[i])));
    if (flags[i] != flagTable[i])
      problems.Add("flags " + std::to_string(code) + ": table " + std::to_string(flagTable[i]) + ", rule " +
                   std::to_string(flags[i]));
    if (conductive[i] != ConductiveRule(code))
      problems.Add("Conductive " + std::to_string(code) + ": table " + std::to_string(conductive[i]));
    if (mayReact[i] != InteractionCatalog::MayReactRule(code))
      problems.Add("MayReact " + std::to_string(code) + ": table " + std::to_string(mayReact[i]));
  }
  const int total = InteractionCatalog::Total();
  for (int a = 0; a < total; ++a)
    for (int b = 0; b < total; ++b) {
      const std::uint8_t cached = InteractionCatalog::CachedBetween(a, b);
      // Zero means the pair has not been asked for yet, so only answers already given are checked.
      if (cached == 0) continue;
      const ContactResult rule = InteractionCatalog::BetweenRule(a, b);
      // The cache stores the result plus one, so Mixes (1) is held as 2 and zero stays free for an
      // empty slot.
      if (cached != static_cast<int>(rule) + 1)
        problems.Add("Between " + std::to_string(a) + " " + std::to_string(b) + ": cached " +
                     std::string(ContactResultName(static_cast<ContactResult>(cached - 1))) + ", rule " +
                     std::string(ContactResultName(rule)));
    }
  ContactScratchCheck::Run([&](std::string line) { problems.Add(std::move(line)); });
  if (problems.count == 0) return std::nullopt;
  std::string text = std::to_string(problems.count) + " problems\n";
  for (std::size_t i = 0; i < problems.lines.size(); ++i) {
    if (i) text += "\n";
    text += problems.lines[i];
  }
  return text;
}

}  // namespace Kestrum2D
