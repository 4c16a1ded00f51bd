/*
 * Checks the lookups that tell whether two touching materials can do anything: Inert for pairs
 * with no effect and Authored for pairs that a special rule may handle. Hand-written cases fix the
 * answers at the borders, and sweeps over the material codes compare the sets and shortcuts with a
 * separate list of rule partners, and the table answers with the rules. The memos are static and
 * fill as questions are asked, so the test of their first use depends on its pair not having been
 * asked about before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AuthoredRulePartners.h"
#include "world/AddedMaterials.h"
#include "world/ContactRules.h"
#include "world/Element.h"
#include "world/ElementCatalog.h"
#include "world/InteractionCatalog.h"
#include "world/MaterialCodes.h"
#include "world/SandContactTables.h"
#include "world/SandTables.h"

namespace Kestrum2D {
namespace {

using CT = SandContactTables;
using CR = ContactRules;
using enum Element;
namespace AP = AuthoredRulePartners;

int Kind(int code) { return Code(SandTables::KindOf(static_cast<uint16_t>(code))); }

std::set<int> Codes(std::span<const Element> set) {
  std::set<int> out;
  for (Element e : set) out.insert(Code(e));
  return out;
}

std::set<int> Union(const std::vector<AP::Kinds>& rows) {
  std::set<int> out;
  for (const AP::Kinds& row : rows)
    for (Element e : row) out.insert(Code(e));
  return out;
}

bool Contains(const AP::Kinds& kinds, int kind) {
  return std::find(kinds.begin(), kinds.end(), static_cast<Element>(kind)) != kinds.end();
}

// Whether some authored rule names the pair, read from the rule partners alone.
bool NamedByAuthoredRules(int ca, int cb) {
  const int ka = Kind(ca), kb = Kind(cb);
  const std::set<int> water = Union(AP::WaterRows), fire = Union(AP::FireRows);
  // Tests one direction, with p as the acting side. The code cq comes along because iron is told
  // from other samples by its code, while the remaining rules look at the kind.
  const auto oneWay = [&](int kp, int kq, int cq) {
    if ((kp == Code(Water) || kp == Code(SaltWater)) && (water.count(kq) || cq == AP::IronSample)) return true;
    if ((kp == Code(Fire) || kp == Code(Lava)) && fire.count(kq)) return true;
    if (Contains(AP::AnyPartner, kp)) return true;
    for (const AP::PairRow& row : AP::OtherPairs)
      if (Contains(row.first, kp) && Contains(row.second, kq)) return true;
    return false;
  };
  // Either side may act, so both orders are tried: sand beside water is named through the second
  // call.
  return oneWay(ka, kb, cb) || oneWay(kb, ka, ca);
}

TEST(ContactSets, CountsAndMembers) {
  EXPECT_EQ(CR::WetsWithSet().size(), 40u);
  // The set drops repeats, so equal sizes show that the list has none.
  EXPECT_EQ(Codes(CR::WetsWithSet()).size(), 40u);
  EXPECT_EQ(CR::FuelSet().size(), 54u);
  EXPECT_EQ(Codes(CR::FuelSet()).size(), 54u);
  for (int code : Codes(CR::FuelSet())) {
    EXPECT_GE(code, AddedMaterials::First) << "no core code is a fuel";
    EXPECT_LE(code, 258) << code;
  }
  // Goes through the whole 16-bit range and -1, so codes outside the materials must answer false
  // too.
  for (int k = -1; k < 65536; ++k) {
    ASSERT_EQ(CR::WetsWith(k), Codes(CR::WetsWithSet()).count(k) == 1) << k;
    ASSERT_EQ(CR::Fuel(k), Codes(CR::FuelSet()).count(k) == 1) << k;
  }
  std::set<int> featured, charge;
  for (int c = -1; c < 300; ++c) {
    if (CR::Featured(c)) featured.insert(c);
    if (CR::ChargeKind(c)) charge.insert(c);
  }
  EXPECT_EQ(featured, (std::set<int>{33, 38, 44, 47, 48, 49}));
  EXPECT_EQ(charge, (std::set<int>{Code(Spark), Code(Ember), Code(Plasma)}));
}

TEST(ContactSets, MatchTheAuthoredRulePartners) {
  EXPECT_EQ(AP::WaterRows.size(), 33u);  // the 34th water row is the iron sample
  EXPECT_EQ(AP::FireRows.size(), 46u);
  EXPECT_EQ(Codes(CR::WetsWithSet()), Union(AP::WaterRows));
  EXPECT_EQ(Codes(CR::FuelSet()), Union(AP::FireRows));
}

TEST(ContactSets, AuthoredShortcutCoversExactlyTheNamedPairs) {
  const int k = MaterialCodes::Count;
  for (int a = 0; a < k; ++a)
    for (int b = 0; b < k; ++b) ASSERT_EQ(CR::AuthoredMayAct(a, b), NamedByAuthoredRules(a, b)) << a << " " << b;
}

TEST(ContactRules, AuthoredOneByKind) {
  struct Case {
    Element p, q;
    // The partner's own code; -1 takes the code of q. The mineral rows need it, where 58 is the
    // iron sample and 59 must not pass for it.
    int cq;
    bool authored;
  };
  // The question has a direction: water acting on sand is authored, sand acting on water is not.
  // Bubble acts even on Empty, yet stone acting on a bubble is not authored.
  const Case cases[] = {
      {Fire, Wax, -1, true},           {Lava, Thermite, -1, true},     {Fire, Wood, -1, false},
      {Water, Lava, -1, true},         {SaltWater, Lava, -1, true},    {Water, Mineral, 58, true},
      {Water, Mineral, 59, false},     {Water, Sand, -1, true},        {Water, Stone, -1, false},
      {Seed, Compost, -1, true},       {Acid, KevlarFibre, -1, true},  {Acid, Stone, -1, false},
      {Bubble, Stone, -1, true},       {Bubble, Empty, -1, true},      {Pollen, Plant, -1, true},
      {Cryogel, Lava, -1, true},       {Cryogel, Fire, -1, false},     {Lye, Stone, -1, true},
      {Magnetite, Charcoal, -1, true}, {Magnetite, Sand, -1, false},   {Sand, Water, -1, false},
      {Stone, Bubble, -1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CR::AuthoredOne(Code(c.p), Code(c.q), c.cq < 0 ? Code(c.q) : c.cq), c.authored)
        << Code(c.p) << " " << Code(c.q);
}

TEST(ContactTables, InertAndAuthoredAnswers) {
  struct Case {
    int a, b;
    bool inert, authored;
  };
  // Both answers false means that the pair still has to be worked out, as for fire on wood. A code
  // out of range gives not inert and authored, so it is not passed over as a pair without effect.
  const Case cases[] = {
      {Code(Sand), Code(Stone), true, false},
      {Code(Water), Code(Lava), false, true},
      {Code(Fire), Code(Wood), false, false},       // burns with a flammable side
      {Code(Steam), Code(Water), true, false},      // mixes
      {Code(Copper), Code(Copper), true, false},
      {Code(Copper), Code(Spark), false, false},    // a charge kind
      {Code(Water), Code(Ice), false, false},       // freezes with a water side
      {Code(Water), Code(Sand), false, true},
      {0, 300, false, true},                        // out of range
      {300, 0, false, true},
      {-1, 0, false, true},                         // 65535 as 16 bits
      {Code(Acid), Code(Glass), true, false},
      {Code(Acid), Code(Stone), false, false},      // dissolves
      {Code(Fire), Code(CarbonDioxide), false, true},
      {Code(Fire), Code(Clay), false, true},        // clay is a fuel, though only lava fires it
      {Code(Spark), Code(Gunpowder), false, false}, // explodes
      {33, Code(Water), false, false},              // featured sample beside water
      {49, Code(Lava), false, false},
      {33, Code(Sand), true, false},
      {Code(Lava), Code(Ice), true, false},         // extinguishes, but neither kind is Fire
      {Code(Steam), Code(Ice), true, false},        // freezes, no water kind
      {Code(Steam), Code(Stone), true, false},
      {Code(Coolant), Code(Lava), true, false},     // extinguishes, but neither kind is Fire
      {Code(MoltenMetal), Code(Ice), true, false},  // freezes, but neither kind is Water
      {Code(Permanganate), Code(Sugar), true, false},
      {Code(Saltpeter), Code(CharcoalDust), true, false},  // ignites without water or metal
      {Code(Fire), Code(Glass), true, false},
      {Code(Ember), Code(Copper), false, false},
      {Code(Battery), Code(Copper), true, false},   // conducts without a charge kind
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CT::Inert(c.a, c.b), c.inert) << c.a << " " << c.b;
    EXPECT_EQ(CT::Inert(c.b, c.a), c.inert) << c.b << " " << c.a;
    EXPECT_EQ(CT::Authored(c.a, c.b), c.authored) << c.a << " " << c.b;
  }
}

TEST(ContactTables, MemosAreFilledOnFirstQuestion) {
  const int a = Code(Snow), b = Code(Rubber);
  // In the memo 0 is not asked yet, 1 is yes and 2 is no. These zeros need a pair that nothing has
  // asked about earlier in the process, so keep snow beside rubber out of the cases above.
  EXPECT_EQ(CT::InertMemo(a, b), 0);
  EXPECT_EQ(CT::AuthoredMemo(a, b), 0);
  const bool inert = CT::Inert(a, b);
  EXPECT_EQ(CT::InertMemo(a, b), inert ? 1 : 2);
  EXPECT_EQ(CT::AuthoredMemo(a, b), 0) << "authored memo is its own table";
  EXPECT_EQ(CT::InertMemo(b, a), 0) << "memos are per ordered pair";
  EXPECT_EQ(CT::Inert(a, b), inert);
  const bool authored = CT::Authored(Code(Water), Code(Salt));
  EXPECT_TRUE(authored);
  EXPECT_EQ(CT::AuthoredMemo(Code(Water), Code(Salt)), 1);
  EXPECT_FALSE(CT::Authored(Code(Stone), Code(Salt)));
  EXPECT_EQ(CT::AuthoredMemo(Code(Stone), Code(Salt)), 2);
  // An out of range pair reads 0 here, even after the cases above have asked Inert about it.
  EXPECT_EQ(CT::InertMemo(0, 300), 0);
}

TEST(ContactTables, RulesAreSymmetricForEveryPair) {
  const int k = CT::K();
  // Codes run from 0 to 268. The inner loop below can start at a because its body asks both orders
  // itself.
  ASSERT_EQ(k, 269);
  for (int a = 0; a < k; ++a)
    for (int b = a; b < k; ++b) {
      ASSERT_EQ(CT::Inert(a, b), CT::Inert(b, a)) << a << " " << b;
      ASSERT_EQ(CT::Authored(a, b), CT::Authored(b, a)) << a << " " << b;
      ASSERT_EQ(CT::Inert(a, b), CR::ContactRuleInert(a, b)) << a << " " << b;
      if (CT::Authored(a, b)) {
        ASSERT_FALSE(CT::Inert(a, b)) << a << " " << b;
      }
    }
}

TEST(ContactTables, ConductiveCodes) {
  std::set<int> expected = {Code(Copper), Code(SaltWater), Code(Mercury), Code(MoltenMetal), Code(CopperSulfate),
                            Code(AluminiumPowder), Code(IronFilings), Code(GraphitePowder), Code(MoltenSalt),
                            Code(Plasma), Code(ConductiveInk), Code(GraphenePowder), Code(LiquidGallium)};
  for (int n : InteractionCatalog::Conductors()) expected.insert(32 + n);
  std::set<int> conductive;
  for (int code = 0; code < 65536; ++code)
    if (CT::ConductiveTable()[static_cast<std::size_t>(code)]) conductive.insert(code);
  EXPECT_EQ(conductive, expected);
  // The 13 named codes and 59 samples make 72. A sample equal to a named code would merge in the
  // set and lower the total.
  EXPECT_EQ(expected.size(), 1u + 59u + 12u);
  EXPECT_TRUE(conductive.count(32 + 80)) << "mercury sample";
  // The Electric trait alone does not make a code conductive.
  for (Element device : {Battery, Lamp, Switch}) {
    EXPECT_FALSE(CT::ConductiveTable()[Code(device)]);
    EXPECT_TRUE(HasAny(CT::Traits(Code(device)), MatterTrait::Electric));
  }
}

TEST(ContactTables, TraitsAndBetweenByCode) {
  EXPECT_EQ(CT::Traits(Code(Water)), MatterTrait::Liquid | MatterTrait::Water);
  // 269 is the first code past the last material, 268, and -4 lies below the first; both fall back
  // to Solid.
  EXPECT_EQ(CT::Traits(269), MatterTrait::Solid);
  EXPECT_EQ(CT::Traits(-4), MatterTrait::Solid);
  EXPECT_EQ(CT::Traits(Code(KevlarFibre)), InteractionCatalog::Get(InteractionCatalog::ToItemId(253)).Traits);
  // This is the general answer for the pair; in a running world the authored rule logs Boils
  // instead.
  EXPECT_EQ(CT::Between(Code(Water), Code(Lava)), ContactResult::Extinguishes);
  EXPECT_EQ(CT::Between(Code(Copper), Code(Copper)), ContactResult::Conducts);
  // Compares addresses: both names must lead to one table, not to equal copies.
  EXPECT_EQ(&CT::MayReactTable(), &InteractionCatalog::MayReactTable());
}

TEST(ContactTables, SelfCheckFindsNoProblem) {
  // Asks about all 269 * 269 = 72361 ordered pairs first, so the inert memos are filled when the
  // check runs.
  for (int a = 0; a < CT::K(); ++a)
    for (int b = 0; b < CT::K(); ++b) CT::Inert(a, b);
  const auto report = CR::VerifyContactTables();
  // The report is read only when the expectation fails, which is when it holds a value.
  EXPECT_FALSE(report.has_value()) << *report;
}

}  // namespace
}  // namespace Kestrum2D
