/*
 * Gives every material and species one item number and works out what happens when two items
 * touch. The ledger hands out the numbers and BuildLedger checks it; Layout, Items and
 * BetweenCache are statics built on first use, the latter two from Layout. Between answers
 * material pairs from the cache and otherwise asks BetweenRule, an ordered chain in which the
 * first matching rule wins, so moving a rule can change results.
 */
#include "world/InteractionCatalog.h"

#include <algorithm>
#include <stdexcept>

#include "life/tables/FoodWeb.h"
#include "life/tables/SpeciesTable.h"
#include "world/AddedMaterials.h"
#include "world/Element.h"
#include "world/ElementCatalog.h"
#include "world/InteractionTables.h"
#include "world/MaterialCodes.h"

namespace Kestrum2D {

namespace {

using T = MatterTrait;
using R = ContactResult;

// Item numbers are given out in row order. Codes 0 to 150 keep their own number, species 0 to 162
// take 151 to 313, codes 151 to 255 take 314 to 418, species 163 to 171 take 419 to 427, and code
// 256 starts at 428. Inserting or reordering rows would renumber what follows. Before a row is
// appended, the open row needs a fixed count, because only the last may be open.
constexpr LedgerSegment kLedger[] = {
    {LedgerKind::CoreMaterial, 0, 33},
    {LedgerKind::PeriodicSample, 33, 118},
    {LedgerKind::Species, 0, 163},
    {LedgerKind::AddedMaterial, 151, 105},
    {LedgerKind::Species, 163, 9},
    {LedgerKind::AddedMaterial, 256, InteractionCatalog::Open},
};


template <std::size_t N>
constexpr bool In(const std::array<int, N>& set, int n) {
  return std::find(set.begin(), set.end(), n) != set.end();
}

bool AllOf(MatterTrait value, MatterTrait wanted) { return (value & wanted) == wanted; }

const LedgerLayout& Layout() {
  static const LedgerLayout layout =
      InteractionCatalog::BuildLedger(kLedger, SpeciesTable::Count, MaterialCodes::Count);
  return layout;
}

// n is the atomic number, not the material code. One of Gas, Liquid and Solid is chosen first, Gas
// winning over Liquid, and the tests below only add traits to it.
MatterTrait SampleTraits(int n) {
  MatterTrait t = In(InteractionCatalog::Gases, n) ? T::Gas : In(InteractionCatalog::Liquids, n) ? T::Liquid : T::Solid;
  if (In(InteractionCatalog::Alkali, n)) t = t | T::Flammable | T::ReactiveMetal;
  if (n == 1 || n == 6 || n == 12 || n == 15 || n == 16) t = t | T::Flammable;
  if (In(InteractionCatalog::Oxidizers, n)) t = t | T::Oxidizer;
  auto conductors = InteractionCatalog::Conductors();
  if (std::find(conductors.begin(), conductors.end(), n) != conductors.end()) t = t | T::Electric;
  if (n == 9 || n == 17 || n == 35) t = t | T::Corrosive;
  return t;
}

// Runs while Items is being built, so it must ask the ledger directly; a call to Get from here
// would enter the initialiser of the same static again.
InteractionItem CreateItem(int id) {
  InteractionItem item;
  item.Id = id;
  const int species = InteractionCatalog::SpeciesOfItem(id);
  if (species >= 0) {
    const Species& row = SpeciesTable::At(species);
    item.Name = std::string(row.Name);
    item.Traits = InteractionCatalog::LifeTraits(species, row);
    return item;
  }
  const int code = InteractionCatalog::CodeOfItem(id);
  if (code < InteractionCatalog::MaterialCount) {
    item.Name = std::string(InteractionCatalog::LabMaterialName(code));
  } else if (const Chemical* element = ElementCatalog::ByCode(code)) {
    item.Name = element->Name;
  } else if (const AddedMaterial* added = AddedMaterials::ByCode(code)) {
    item.Name = added->Name;
  }
  item.Traits = InteractionCatalog::MaterialTraits(code);
  return item;
}

const std::vector<InteractionItem>& Items() {
  static const std::vector<InteractionItem> items = [] {
    std::vector<InteractionItem> all;
    const int total = Layout().Total;
    all.reserve(static_cast<std::size_t>(total));
    for (int id = 0; id < total; ++id) all.push_back(CreateItem(id));
    return all;
  }();
  return items;
}

}  // namespace

// Added materials count as reactive without a look at their traits. Codes 1 to 150 need a trait
// from the list below, except Soil, Seed and Salt, which pass by code.
bool InteractionCatalog::MayReactRule(std::int32_t code) {
  if (code == Code(Element::Empty)) return false;
  if (code >= AddedMaterials::First && code <= AddedMaterials::Last) return true;
  if (code < 1 || code > 150) return false;
  if (code == Code(Element::Soil) || code == Code(Element::Seed) || code == Code(Element::Salt)) return true;
  constexpr MatterTrait reactive = T::Water | T::Cold | T::Hot | T::Fire | T::Corrosive | T::Flammable |
                                   T::Explosive | T::Oxidizer | T::ReactiveMetal | T::Electric;
  return InteractionCatalog::Has(InteractionCatalog::Get(InteractionCatalog::ToItemId(code)).Traits, reactive);
}

namespace {

// A square of Total by Total bytes: zero for a pair not yet asked, else the result plus one.
std::vector<std::uint8_t>& BetweenCache() {
  static std::vector<std::uint8_t> cache(static_cast<std::size_t>(Layout().Total) * static_cast<std::size_t>(Layout().Total), 0);
  return cache;
}

// Pair rule 59: lye solution against any other item.
ContactResult LyeSolutionWith(const InteractionItem& x) {
  // The order decides for items with several traits: a liquid that also has Fire gives
  // Extinguishes, not Mixes. Species never give Dissolves, but they go on to the Liquid and Gas
  // test.
  const T t = x.Traits;
  if (InteractionCatalog::Has(t, T::Fire)) return R::Extinguishes;
  if (InteractionCatalog::Has(t, T::ReactiveMetal)) return R::Ignites;
  if (InteractionCatalog::Has(t, T::Cold)) return R::Freezes;
  if (!x.Life() && (InteractionCatalog::Has(t, T::Plant) || AllOf(t, T::Organic | T::Solid))) return R::Dissolves;
  if (InteractionCatalog::Has(t, T::Liquid | T::Gas)) return R::Mixes;
  return R::StableContact;
}

// Pair rule 61: sulfur dioxide against any other item.
ContactResult SulfurDioxideWith(const InteractionItem& x) {
  if (!x.Life() && InteractionCatalog::Has(x.Traits, T::Plant)) return R::Dissolves;
  if (InteractionCatalog::Has(x.Traits, T::Liquid | T::Gas)) return R::Mixes;
  return R::StableContact;
}

}  // namespace

// Asks the ledger and not the Living trait, so a species of category Objects counts as life too.
bool InteractionItem::Life() const { return InteractionCatalog::SpeciesOfItem(Id) >= 0; }

std::span<const int> InteractionCatalog::Conductors() { return InteractionTables::Conductors(); }

std::span<const LedgerSegment> InteractionCatalog::Ledger() { return kLedger; }

// Walks the segments in order, numbers each entry by the current size of entryOfItem and fills
// both directions of the mapping. Every code and species must be covered exactly once; a gap, an
// overlap or a segment longer than its source throws std::logic_error. The pinned species are 163
// + 9 = 172, so a 173rd without a new segment ends in "Species 172 has no interaction id".
LedgerLayout InteractionCatalog::BuildLedger(std::span<const LedgerSegment> segments, int speciesCount, int codeCount) {
  LedgerLayout out;
  out.itemOfCode.assign(static_cast<std::size_t>(std::max(0, codeCount)), -1);
  out.itemOfSpecies.assign(static_cast<std::size_t>(std::max(0, speciesCount)), -1);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const LedgerSegment& s = segments[i];
    const bool species = !s.Material();
    const int available = (species ? speciesCount : codeCount) - s.First;
    int count = s.Count;
    if (count == Open) {
      if (i + 1 != segments.size()) throw std::logic_error("Only the final interaction ledger segment may be open");
      count = std::max(0, available);
    }
    if (count > available)
      throw std::logic_error("Interaction ledger segment " + std::to_string(i) + " pins " + std::to_string(count) +
                             " entries but only " + std::to_string(available) + " exist");
    std::vector<std::int32_t>& target = species ? out.itemOfSpecies : out.itemOfCode;
    for (int k = 0; k < count; ++k) {
      const int entry = s.First + k;
      std::int32_t& slot = target[static_cast<std::size_t>(entry)];
      if (slot >= 0)
        throw std::logic_error(std::string("Interaction ledger covers ") + (species ? "species " : "code ") +
                               std::to_string(entry) + " twice");
      slot = static_cast<std::int32_t>(out.entryOfItem.size());
      out.entryOfItem.push_back(entry);
      out.speciesItem.push_back(species);
    }
  }
  for (std::size_t s = 0; s < out.itemOfSpecies.size(); ++s)
    if (out.itemOfSpecies[s] < 0)
      throw std::logic_error("Species " + std::to_string(s) + " has no interaction id: append a ledger segment");
  for (std::size_t c = 0; c < out.itemOfCode.size(); ++c)
    if (out.itemOfCode[c] < 0)
      throw std::logic_error("Material code " + std::to_string(c) + " has no interaction id: append a ledger segment");
  out.Total = static_cast<std::int32_t>(out.entryOfItem.size());
  return out;
}

std::int32_t InteractionCatalog::Total() { return Layout().Total; }

const InteractionItem& InteractionCatalog::Get(std::int32_t id) {
  if (id < 0 || id >= Total()) throw std::out_of_range("id");
  return Items()[static_cast<std::size_t>(id)];
}

// An unknown code gives 0, which is also the number of code 0, so a caller that must tell them
// apart checks the range first. LifeItem answers -1 instead.
std::int32_t InteractionCatalog::ToItemId(std::int32_t code) {
  const auto& items = Layout().itemOfCode;
  if (code < 0 || static_cast<std::size_t>(code) >= items.size()) return 0;
  return items[static_cast<std::size_t>(code)];
}

std::int32_t InteractionCatalog::LifeItem(std::int32_t species) {
  const auto& items = Layout().itemOfSpecies;
  if (species < 0 || static_cast<std::size_t>(species) >= items.size()) return -1;
  return items[static_cast<std::size_t>(species)];
}

// Species and materials share entryOfItem, so speciesItem has to be read before an entry means
// anything. For a valid id exactly one of CodeOfItem and SpeciesOfItem is not negative.
std::int32_t InteractionCatalog::CodeOfItem(std::int32_t id) {
  const LedgerLayout& l = Layout();
  if (id < 0 || id >= l.Total || l.speciesItem[static_cast<std::size_t>(id)]) return -1;
  return l.entryOfItem[static_cast<std::size_t>(id)];
}

std::int32_t InteractionCatalog::SpeciesOfItem(std::int32_t id) {
  const LedgerLayout& l = Layout();
  if (id < 0 || id >= l.Total || !l.speciesItem[static_cast<std::size_t>(id)]) return -1;
  return l.entryOfItem[static_cast<std::size_t>(id)];
}

std::string_view InteractionCatalog::LabMaterialName(std::int32_t code) {
  auto core = InteractionTables::CoreMaterials();
  if (code < 0 || static_cast<std::size_t>(code) >= core.size()) return {};
  return core[static_cast<std::size_t>(code)].name;
}

// Sources are tried in turn: core table, element samples, added materials. A code that none of
// them knows counts as plain Solid.
MatterTrait InteractionCatalog::MaterialTraits(std::int32_t code) {
  auto core = InteractionTables::CoreMaterials();
  if (code >= 0 && static_cast<std::size_t>(code) < core.size()) return core[static_cast<std::size_t>(code)].traits;
  if (const Chemical* element = ElementCatalog::ByCode(code)) return SampleTraits(element->Number);
  if (const AddedMaterial* added = AddedMaterials::ByCode(code)) return added->Traits;
  return T::Solid;
}

MatterTrait InteractionCatalog::LifeTraits(std::int32_t species, const Species& record) {
  if (record.Category == "Plants") return T::Organic | T::Flammable | T::Living | T::Plant;
  if (record.Category != "Objects") return T::Organic | T::Flammable | T::Living;
  for (const ObjectTraitRow& row : InteractionTables::ObjectTraits())
    if (row.species.Contains(species)) return row.traits;
  return T::Solid;
}

const std::array<bool, 65536>& InteractionCatalog::MayReactTable() {
  static const std::array<bool, 65536> table = [] {
    std::array<bool, 65536> t{};
    for (int code = 0; code < 65536; ++code) t[static_cast<std::size_t>(code)] = InteractionCatalog::MayReactRule(code);
    return t;
  }();
  return table;
}

ContactResult InteractionCatalog::Between(std::int32_t a, std::int32_t b) {
  const int total = Total();
  // Pairs with a species are worked out afresh each time. Bad ids go this way too, and Get inside
  // BetweenRule throws std::out_of_range for them.
  if (a < 0 || b < 0 || a >= total || b >= total || SpeciesOfItem(a) >= 0 || SpeciesOfItem(b) >= 0)
    return BetweenRule(a, b);
  std::uint8_t& slot = BetweenCache()[static_cast<std::size_t>(a) * static_cast<std::size_t>(total) + static_cast<std::size_t>(b)];
  if (slot != 0) return static_cast<ContactResult>(slot - 1);
  const ContactResult result = BetweenRule(a, b);
  slot = static_cast<std::uint8_t>(static_cast<int>(result) + 1);
  return result;
}

// Only reads and never fills a slot. A bad id gives 0, the same as a pair not yet asked, so
// VerifyContactTables can skip both.
std::uint8_t InteractionCatalog::CachedBetween(std::int32_t a, std::int32_t b) {
  const int total = Total();
  if (a < 0 || b < 0 || a >= total || b >= total) return 0;
  return BetweenCache()[static_cast<std::size_t>(a) * static_cast<std::size_t>(total) + static_cast<std::size_t>(b)];
}

ContactResult InteractionCatalog::BetweenRule(std::int32_t a, std::int32_t b) {
  const InteractionItem& x = Get(a);
  const InteractionItem& y = Get(b);
  const int ca = CodeOfItem(a);
  const int cb = CodeOfItem(b);
  const T tx = x.Traits;
  const T ty = y.Traits;

  // 1: steam with anything that is liquid water.
  if ((ca == Code(Element::Steam) && AllOf(ty, T::Liquid | T::Water)) ||
      (cb == Code(Element::Steam) && AllOf(tx, T::Liquid | T::Water)))
    return R::Mixes;

  // 2-57: specific pairs of materials.
  if (ca >= 0 && cb >= 0)
    for (const PairRuleRow& row : InteractionTables::SpecificPairs())
      if (row.Matches(ca, cb)) return row.result;

  // These rules come after the specific pairs, so a pair listed there overrides them. Each of them
  // returns, so the three materials never reach the trait rules below.
  const int lye = Code(Element::Lye);
  const int solution = Code(Element::LyeSolution);
  const int dioxide = Code(Element::SulfurDioxide);
  // 58: lye against lye.
  if ((ca == lye || ca == solution) && (cb == lye || cb == solution)) return R::StableContact;
  // 59: lye solution against anything else.
  if (ca == solution) return LyeSolutionWith(y);
  if (cb == solution) return LyeSolutionWith(x);
  // 60: dry lye against anything else.
  if (ca == lye || cb == lye) return R::StableContact;
  // 61: sulfur dioxide against anything else.
  if (ca == dioxide) return SulfurDioxideWith(y);
  if (cb == dioxide) return SulfurDioxideWith(x);
  // 62: two species.
  const int sa = SpeciesOfItem(a);
  const int sb = SpeciesOfItem(b);
  if (sa >= 0 && sb >= 0) return LifeContact(sa, sb);

  // 63-73: generic trait chemistry.
  const T u = tx | ty;
  // Glass would not dissolve without this line either, but the pair could then fall through to a
  // later rule such as Burns or Conducts.
  if (Has(u, T::Corrosive) && (Has(tx, T::Glass) || Has(ty, T::Glass))) return R::StableContact;
  if ((Has(tx, T::Corrosive) && CanDissolve(y)) || (Has(ty, T::Corrosive) && CanDissolve(x))) return R::Dissolves;
  // AllOf on u asks whether the two sides together have both traits. Extinguishes comes before
  // Boils, so water with something both Fire and Hot is an extinguishing contact.
  if (AllOf(u, T::Water | T::Fire)) return R::Extinguishes;
  if (AllOf(u, T::Water | T::Cold)) return R::Freezes;
  if (AllOf(u, T::Water | T::Hot)) return R::Boils;
  if (AllOf(u, T::Water | T::ReactiveMetal)) return R::Ignites;
  const T heat = T::Hot | T::Fire;
  // Heat and Explosive must sit on opposite sides: a test on u would let an item that has both
  // traits explode next to any inert neighbour.
  if ((Has(tx, heat) && Has(ty, T::Explosive)) || (Has(ty, heat) && Has(tx, T::Explosive))) return R::Explodes;
  if (AllOf(u, T::Fire | T::Oxidizer) || (Has(tx, heat) && Has(ty, T::Flammable)) ||
      (Has(ty, heat) && Has(tx, T::Flammable)))
    return R::Burns;
  // One conducting side is enough, but this late in the chain it counts only when no chemistry
  // above matched.
  if (Has(u, T::Electric)) return R::Conducts;
  if (Has(tx, T::Liquid | T::Gas) && Has(ty, T::Liquid | T::Gas)) return R::Mixes;
  return R::StableContact;
}

// Each relation is tried in both directions, so the order of a and b does not matter. Pollination
// goes before crushing and crushing before predation: species 12 with species 7 gives Crushes
// without asking the food web.
ContactResult InteractionCatalog::LifeContact(std::int32_t a, std::int32_t b) {
  if (!SpeciesTable::Valid(a) || !SpeciesTable::Valid(b)) return R::StableContact;
  const Species& sa = SpeciesTable::At(a);
  const Species& sb = SpeciesTable::At(b);
  if ((sa.Category == "Plants" && Pollinator(b)) || (sb.Category == "Plants" && Pollinator(a))) return R::Pollinates;
  constexpr int elephant = 12, researcher = 7;
  if ((a == elephant && (b == researcher || sb.Category == "Objects")) ||
      (b == elephant && (a == researcher || sa.Category == "Objects")))
    return R::Crushes;
  if (FoodWeb::Eats(a, b) || FoodWeb::Eats(b, a)) return R::Predation;
  return R::StableContact;
}

bool InteractionCatalog::CanDissolve(const InteractionItem& item) {
  // One trait from this list is enough to resist. Corrosive is among them, so two corrosive items
  // do not dissolve each other.
  return !Has(item.Traits, T::Gas | T::Water | T::Corrosive | T::Glass | T::Resistant);
}

bool InteractionCatalog::Pollinator(std::int32_t species) {
  // These are species numbers, not item numbers; a new pollinator has to be added here by hand.
  switch (species) {
    case 4: case 19: case 41: case 56: case 89: case 90: case 130: return true;
    default: return false;
  }
}

}  // namespace Kestrum2D
