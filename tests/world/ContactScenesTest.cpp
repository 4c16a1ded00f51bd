/*
 * Places two materials side by side in a sand world, runs some ticks and checks what the contact
 * left behind: cell counts, reaction counters, the reaction mark and the logged discovery. Scene
 * tables feed Run, which places, steps and checks through the fixture's current world. Counters
 * and discoveries belong to that world, so the table loops replace it after each scene to keep
 * results apart. A larger pour then compares how fast acid works on three floors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "progress/keys/DiscoveryRules.h"
#include "world/ContactResult.h"
#include "world/Element.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using enum Element;
using R = ContactResult;

constexpr int Any = -1;   // counter not checked
constexpr int None = -1;  // no discovery logged for the pair
// INT_MIN lies outside the 16-bit range of a cell temperature, so it cannot be mistaken for a real
// one.
constexpr int Keep = INT_MIN;

// A pair scene: two cells of a at (69, 0) and (70, 0) beside two cells of b at (71, 0) and
// (72, 0) on the bottom edge, placed after one empty tick so that the first tick with material
// is even and runs left to right. After `steps` ticks: at least n cells of each present code,
// none of each absent code, the counters (Any, 0 for none, else at least that many) and the
// discovery logged for the pair.
struct Scene {
  const char* name;
  Element a;
  Element b;
  int steps;
  // The counts cover the whole world, so starting cells that survive count too: beside two fire
  // cells, only a 3 proves that the fire spread.
  std::vector<std::pair<Element, int>> present;
  std::vector<Element> absent;
  int cooled = Any;
  int burned = Any;
  int corroded = Any;
  int grown = Any;
  int discovered = None;
  int aTemperature = Keep;
  int mark = 0;  // reaction mark type after the scene, 0 not checked
};

class ContactScenes : public WorldTest {
 protected:
  // Needs a world that has not been stepped. On a used one the leading empty tick might not give
  // the wanted parity, and old cells, counters and log entries would count toward the new scene.
  void Run(const Scene& s) {
    SCOPED_TRACE(s.name);
    w().Step();
    for (int x : {69, 70}) {
      w().Set(x, 0, s.a);
      if (s.aTemperature != Keep) w().temperature[w().Id(x, 0)] = static_cast<std::int16_t>(s.aTemperature);
    }
    for (int x : {71, 72}) w().Set(x, 0, s.b);
    Steps(s.steps);
    for (const auto& [code, n] : s.present) EXPECT_GE(w().Count(code), n) << "code " << Code(code);
    for (Element code : s.absent) EXPECT_EQ(w().Count(code), 0) << "code " << Code(code);
    CheckCounter("Cooled", s.cooled, w().Cooled);
    CheckCounter("Burned", s.burned, w().Burned);
    CheckCounter("Corroded", s.corroded, w().Corroded);
    CheckCounter("Grown", s.grown, w().Grown);
    if (s.mark != 0) { EXPECT_EQ(w().ReactionType, s.mark); }
    // A log entry holds the pair key in its low 32 bits and the result above them, so the mask
    // finds the pair whatever its result was.
    const std::int64_t key = DiscoveryRules::Key(Code(s.a), Code(s.b));
    const auto logged = std::find_if(w().Discovered.begin(), w().Discovered.end(),
                                     [&](std::int64_t e) { return (e & 0xFFFFFFFFLL) == key; });
    if (s.discovered == None) {
      EXPECT_TRUE(logged == w().Discovered.end()) << "pair logged";
    } else {
      // A fatal check, because the next line dereferences the iterator. It leaves only Run, so the
      // calling table goes on to its next scene.
      ASSERT_TRUE(logged != w().Discovered.end()) << "pair not logged";
      EXPECT_EQ(*logged >> 32, s.discovered);
    }
  }
  // Zero is exact, while a positive number is a floor: want 1 accepts 1 or 5, but want 0 rejects
  // 1. Any returns first and compares nothing.
  static void CheckCounter(const char* name, int want, int got) {
    if (want == Any) return;
    if (want == 0)
      EXPECT_EQ(got, 0) << name;
    else
      EXPECT_GE(got, want) << name;
  }
};

int I(R r) { return static_cast<int>(r); }

TEST_F(ContactScenes, FeaturedSamples) {
  // A sample's code is 32 plus its atomic number, so hydrogen is 33, carbon 38 and chlorine 49.
  const Element H{33}, C{38}, Mg{44}, P{47}, S{48}, Cl{49};
  // The hydrogen row leaves cells and counters open and rests on the result and the mark.
  // Phosphorus gets three ticks, after which both of its cells must be gone and at least two burns
  // counted.
  const Scene scenes[] = {
      {"hydrogen sample beside fire explodes", H, Fire, 1, {}, {}, Any, Any, Any, Any, I(R::Explodes), Keep, 3},
      {"chlorine sample in water turns to acid", Water, Cl, 1, {{Acid, 1}}, {}, 0, 0, 0, 0, I(R::Dissolves), Keep, 2},
      {"carbon sample in fire turns to coal", C, Fire, 1, {{Coal, 1}}, {}, 0, 0, 0, 0, I(R::Burns), Keep, 3},
      {"magnesium sample on lava sparks", Mg, Lava, 1, {{Spark, 1}}, {}, 0, 1, 0, 0, I(R::Burns), Keep, 3},
      {"phosphorus sample catches fire", P, Fire, 3, {{Fire, 3}}, {P}, 0, 2, 0, 0, I(R::Burns)},
      {"sulfur sample smokes in fire", S, Fire, 1, {{Smoke, 1}}, {}, 0, 1, 0, 0, I(R::Burns), Keep, 3},
  };
  for (const Scene& s : scenes) {
    Run(s);
    // The next scene needs fresh counters, an empty log and a restarted tick count; the first one
    // uses the world the fixture made.
    world = std::make_unique<SandWorld>();
  }
}

TEST_F(ContactScenes, GenericEffects) {
  const Element sodium{43};
  // Slow effects get more ticks: freezing has 12 and acid on sand 40, while fire and water need
  // one. The sodium row shows that a contact can change cells and still log nothing.
  const Scene scenes[] = {
      {"water puts fire out as steam", Water, Fire, 1, {{Steam, 1}, {Water, 2}}, {}, 0, 0, 0, 0, I(R::Extinguishes), Keep, 1},
      {"water beside ice freezes", Water, Ice, 12, {{Ice, 3}}, {}, 1, 0, 0, 0, I(R::Freezes)},
      {"fire feeds on wood", Fire, Wood, 1, {{Fire, 2}, {Wood, 2}}, {}, 0, Any, 0, 0, I(R::Burns)},
      {"acid eats sand", Acid, Sand, 40, {{Smoke, 1}}, {}, 0, 0, 1, 0, I(R::Dissolves), Keep},
      {"fire sets off gunpowder", Fire, Gunpowder, 1, {}, {}, Any, Any, Any, Any, I(R::Explodes)},
      {"water on a sodium sample: fire and steam, not in the book", Water, sodium, 1, {{Steam, 1}, {Fire, 1}}, {}, 0, Any, 0, 0, None},
      {"stone beside sand does nothing", Stone, Sand, 5, {{Stone, 2}, {Sand, 2}}, {}, 0, 0, 0, 0, None},
  };
  for (const Scene& s : scenes) {
    Run(s);
    world = std::make_unique<SandWorld>();
  }
}

TEST_F(ContactScenes, AuthoredGroups) {
  // Some rows show where a rule stops: lava turns clay to brick but fire leaves both clay cells,
  // and acid gets 40 ticks on epoxy, as long as on sand above, without using up a cell. Nitrogen
  // slush must freeze both water cells in its single tick, though only the one at x 70 starts next
  // to it.
  const Scene scenes[] = {
      {"bleach and ammonia give chlorine", Bleach, Ammonia, 1, {{Chlorine, 2}}, {}, 0, 0, 0, 0, I(R::Mixes), Keep, 2},
      {"salt water quenches lava", SaltWater, Lava, 1, {{Obsidian, 1}, {Steam, 1}}, {}, 1, 0, 0, 0, I(R::Boils), Keep, 1},
      {"retardant gel sets lava to stone", FireRetardantGel, Lava, 1, {{Stone, 1}, {Steam, 1}}, {}, 1, 0, 0, 0, I(R::Extinguishes)},
      {"water wets sand", Water, Sand, 1, {{WetSand, 1}}, {}, 0, 0, 0, 0, I(R::Hydrates)},
      {"water and soil make mud", Water, Soil, 1, {{Mud, 1}}, {}, 0, 0, 0, 0, I(R::Mixes)},
      {"water dissolves salt", Water, Salt, 1, {{SaltWater, 1}}, {}, 0, 0, 0, 0, I(R::Mixes)},
      {"water sets molten glass", Water, MoltenGlass, 1, {{Glass, 1}, {Steam, 1}}, {}, 1, 0, 0, 0, I(R::Boils), Keep, 1},
      {"water slakes quicklime", Water, Quicklime, 1, {{Limestone, 1}, {Steam, 1}}, {}, 0, 0, 0, 0, I(R::Boils)},
      {"water and lye make lye solution", Water, Lye, 1, {{LyeSolution, 2}}, {}, 0, 0, 0, 0, I(R::Dissolves), Keep, 2},
      {"sodium bursts in water", Water, SodiumMetal, 1, {{Steam, 1}}, {}, 0, Any, 0, 0, I(R::Explodes), Keep, 3},
      {"nitrogen slush freezes water", Water, NitrogenSlush, 1, {{Ice, 1}}, {Water}, 2, 0, 0, 0, I(R::Freezes)},
      {"lava fires clay to brick", Lava, Clay, 1, {{Brick, 1}}, {}, 0, 0, 0, 0, I(R::Dries)},
      {"fire does not fire clay", Fire, Clay, 1, {{Clay, 2}}, {Brick}, 0, 0, 0, 0, None},
      {"fire melts wax", Fire, Wax, 1, {{MeltedWax, 1}}, {}, 0, 0, 0, 0, I(R::Melts)},
      {"fire dries mud to clay", Fire, Mud, 1, {{Clay, 1}}, {}, 0, 0, 0, 0, I(R::Dries)},
      {"kerosene catches fire", Fire, Kerosene, 1, {{Fire, 3}}, {}, 0, 1, 0, 0, I(R::Burns), Keep, 3},
      {"fire sets off TNT", Fire, TNT, 1, {}, {}, Any, Any, Any, Any, I(R::Explodes), Keep, 3},
      {"thermite gel burns into molten metal", Fire, ThermiteGel, 1, {{MoltenMetal, 1}}, {}, 0, 1, 0, 0, I(R::Burns), Keep, 3},
      {"lye solution neutralises acid", LyeSolution, Acid, 1, {{SaltWater, 2}}, {}, 0, 0, 0, 0, I(R::Fizzes), Keep, 2},
      {"lye solution eats wood", LyeSolution, Wood, 60, {{Smoke, 1}}, {}, 0, 0, 1, 0, I(R::Dissolves)},
      {"sulfur dioxide wilts a plant", SulfurDioxide, Plant, 1, {}, {}, 0, 0, 0, 0, I(R::Dissolves)},
      {"magnetite and aluminium make thermite", Magnetite, AluminiumPowder, 1, {{Thermite, 2}}, {}, 0, 0, 0, 0, I(R::Mixes)},
      {"acid turns slime to water", Acid, Slime, 1, {{Water, 1}, {Smoke, 1}}, {}, 0, 0, 1, 0, I(R::Dissolves), Keep, 2},
      {"acid leaves epoxy alone", Acid, Epoxy, 40, {{Epoxy, 2}, {Acid, 2}}, {}, 0, 0, 0, 0, None},
      {"baking soda fizzes in vinegar", BakingSoda, Vinegar, 1, {{Foam, 1}}, {}, 0, 0, 0, 0, I(R::Fizzes), Keep, 1},
      {"fertilizer grows a seed", Seed, Fertilizer, 1, {{Plant, 1}, {Soil, 1}}, {}, 0, 0, 0, 1, I(R::Grows)},
      {"acetone softens plastic", Acetone, Plastic, 1, {{Slime, 1}}, {}, 0, 0, 0, 0, I(R::Dissolves)},
      {"a bubble pops on stone", Bubble, Stone, 1, {{Stone, 2}}, {}, 0, 0, 0, 0, I(R::Mixes)},
  };
  for (const Scene& s : scenes) {
    Run(s);
    world = std::make_unique<SandWorld>();
  }
}

// The road of one event: water painted beside lava hisses into steam over obsidian, counts the
// cooling, marks it and logs the water-lava pair for the discoveries book.
TEST_F(ContactScenes, WaterBesideLavaGivesSteamAndObsidianAndIsDiscovered) {
  Run({"water beside lava", Water, Lava, 1, {{Obsidian, 1}, {Steam, 1}}, {}, 1, 0, 0, 0, I(R::Boils), Keep, 1});
  const std::int64_t entry = DiscoveryRules::Pack(DiscoveryRules::Key(Code(Water), Code(Lava)), I(R::Boils));
  // The literal pins the packing: 21474967558 is 5 * 4294967296 + 131078, so the result 5 sits
  // above the key, and the key 131078 is 2 * 65536 + 6, one code in each 16-bit half.
  EXPECT_EQ(entry, 21474967558LL);
  // Run only proves that some entry exists; this also rules out duplicates.
  EXPECT_EQ(std::count(w().Discovered.begin(), w().Discovered.end(), entry), 1);
  EXPECT_EQ(w().ReactionX, 70);
  EXPECT_EQ(w().ReactionY, 0);
  // The steam of the quench carries the authored life, 95 less what it has lived since.
  bool steam95 = false;
  for (int i = 0; i < w().CellCount(); ++i)
    if (w().cells[i] == Code(Steam) && w().life[i] >= 93) steam95 = true;
  EXPECT_TRUE(steam95);
}

// Acid poured over a floor of sand, stone and glass: the sand goes fast, the stone slowly, the
// glass never.
TEST_F(ContactScenes, AcidEatsSandFastStoneSlowlyGlassNever) {
  // Glass walls, 12 high, hold the acid over the 30 floor cells; their 2 * 12 cells are the 24
  // added to the glass count below.
  w().Rect(39, 0, 1, 12, Glass);
  w().Rect(70, 0, 1, 12, Glass);
  w().Rect(40, 0, 10, 1, Sand);
  w().Rect(50, 0, 10, 1, Stone);
  w().Rect(60, 0, 10, 1, Glass);
  w().Rect(40, 1, 30, 3, Acid);
  Steps(40);
  const int sandLeft = w().Count(Sand);
  EXPECT_LT(sandLeft, 10);
  EXPECT_EQ(w().Count(Stone), 10);
  Steps(80);
  EXPECT_LT(w().Count(Stone), 10);
  EXPECT_EQ(w().Count(Glass), 10 + 24);
  // sandLeft was taken after 40 ticks, so the count over all 120 must be larger than the sand lost
  // by then: with 3 grains left it has to exceed 7.
  EXPECT_GT(w().Corroded, 10 - sandLeft);
}

}  // namespace
}  // namespace Kestrum2D
