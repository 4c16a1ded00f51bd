/*
 * Plays each prop and toy in a small scene and judges it by the cells and bodies it leaves behind.
 * A table row gives a name, a number of 0.025 s ticks, a function that builds the scene and
 * returns the body identities, and a check that receives them in the same order. One parameterized
 * test hands every row to Play. Written cells stay where the props put them, which is why the
 * checks can name exact positions, even for a trail laid many ticks earlier.
 */
#include <gtest/gtest.h>

#include <vector>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

int Action(BodyAction a) { return static_cast<int>(a); }

// Every prop and toy in a scene of its own, judged by the cells it changed and the bodies it moved.
const Scene kPropScenes[] = {
    {"VolcanoErupts", 60,
     [](LifeFixture& f) { return std::vector<int>{f.Put(150, 100, 30)}; },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& v = Body(f, ids[0]);
       // Placed at 30, it dropped to the floor first, so its vent row is 28 above that, at 38.
       EXPECT_EQ(v.y, 10);
       EXPECT_EQ(f.world->Get(97, 38), Code(Element::Smoke));
       EXPECT_EQ(f.world->Get(100, 38), Code(Element::Lava));
       EXPECT_EQ(f.world->Get(103, 38), Code(Element::Smoke));
       EXPECT_EQ(f.world->life[f.world->Id(100, 38)], 180);
       EXPECT_EQ(f.world->Get(100, 41), Code(Element::Ash));
       EXPECT_EQ(v.action, Action(BodyAction::Launching));
       // It erupted at 1.2 s and the scene ends at 1.5 s, which leaves about 3.9 of the 4.2 s.
       EXPECT_GT(v.cooldown, 3.8f);
     }},
    {"StormCloudStrikesCopperBelow", 1,
     [](LifeFixture& f) {
       // 50 rows below the cloud, within its reach.
       f.world->Rect(150, 70, 1, 1, Element::Copper);
       return std::vector<int>{f.Put(151, 150, 120)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& cloud = Body(f, ids[0]);
       // Six jagged points from the cloud down to the copper.
       EXPECT_EQ(f.CountCells(140, 70, 160, 122, Element::Spark), 6);
       // The bolt ends two columns beside its target, so the copper is not overwritten by a spark.
       EXPECT_EQ(f.world->Get(148, 70), Code(Element::Spark));
       EXPECT_EQ(f.world->Get(150, 120), Code(Element::Spark));
       EXPECT_EQ(f.world->Get(150, 70), Code(Element::Copper));
       EXPECT_EQ(cloud.action, Action(BodyAction::Roaring));
       EXPECT_FLOAT_EQ(cloud.cooldown, 2.3f);
       // The cloud drifts even in the tick in which it strikes.
       EXPECT_GT(cloud.x, 150);
     }},
    {"DepthChargeSinksAndDetonates", 62,
     [](LifeFixture& f) {
       f.world->Rect(80, 10, 80, 60, Element::Water);
       return std::vector<int>{f.Put(152, 120, 60)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& c = Body(f, ids[0]);
       // It went off where it had sunk to, 8 cells a second for 1.5 s.
       EXPECT_GE(f.world->Explosions, 1);
       ASSERT_FALSE(f.world->VisualBlasts.empty());
       EXPECT_EQ(f.world->VisualBlasts[0].x, 120);
       // 60 - 8 * 1.5 = 48. The margin of 1 covers rounding to a whole cell.
       EXPECT_NEAR(f.world->VisualBlasts[0].y, 48, 1);
       EXPECT_EQ(c.waterHeld, 1);
       // The charge is used up by its own blast and dies like any other body without health.
       EXPECT_LE(c.health, 0);
       EXPECT_TRUE(c.Is(BodyReaction::Dying));
     }},
    {"BurningOilRigSpillsOilAndFire", 1,
     [](LifeFixture& f) {
       const int rig = f.Put(153, 200, 10);
       f.At(rig).burnTime = 5;
       return std::vector<int>{rig};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       for (int x = 180; x <= 220; x += 4) EXPECT_EQ(f.world->Get(x, 18), Code(Element::Oil)) << x;
       // Columns 180 to 220 in steps of 4 are 11 cells, so this count rules out oil between them.
       EXPECT_EQ(f.CountCells(170, 18, 230, 19, Element::Oil), 11);
       EXPECT_EQ(f.world->Get(200, 20), Code(Element::TNT));
       EXPECT_EQ(f.world->Get(201, 20), Code(Element::Fire));
       EXPECT_EQ(Body(f, ids[0]).waterHeld, 1);
       EXPECT_EQ(Body(f, ids[0]).action, Action(BodyAction::Launching));
     }},
    {"BurningLauncherFiresAVolleyOfThree", 1,
     [](LifeFixture& f) {
       const int launcher = f.Put(154, 240, 10);
       // Less than one tick of burning still sets off a volley.
       f.At(launcher).burnTime = 0.01f;
       return std::vector<int>{launcher};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       EXPECT_EQ(f.world->Fireworks.Launched, 3);
       ASSERT_EQ(f.world->Fireworks.Particles.size(), 3u);
       // The three rockets start 5 columns apart, at 235, 240 and 245, and 24 rows above the
       // launcher's base.
       EXPECT_EQ(f.world->Fireworks.Particles[0].x, 235);
       EXPECT_EQ(f.world->Fireworks.Particles[2].x, 245);
       EXPECT_EQ(f.world->Fireworks.Particles[1].y, 34);
       EXPECT_EQ(f.world->Count(Element::Firework), 0);
       EXPECT_EQ(Body(f, ids[0]).waterHeld, 1);
       // Still the full value, as the volley sets the cooldown after this tick's countdown.
       EXPECT_FLOAT_EQ(Body(f, ids[0]).cooldown, 0.85f);
     }},
    {"TeslaCoilArcsToCopper", 1,
     [](LifeFixture& f) {
       f.world->Rect(130, 10, 10, 3, Element::Copper);
       return std::vector<int>{f.Put(159, 100, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& coil = Body(f, ids[0]);
       EXPECT_GE(f.CountCells(95, 12, 135, 40, Element::Spark), 7);
       // The arc picks the top left cell of the copper, the corner towards the coil.
       EXPECT_EQ(f.world->life[f.world->Id(130, 12)], 24);
       ASSERT_EQ(f.world->Circuits.Charges.size(), 1u);
       EXPECT_EQ(f.world->Circuits.Charges[0].x, 130);
       EXPECT_EQ(f.world->Circuits.Charges[0].y, 12);
       // The charge lasts 2.1 s and the coil rests for only 1.7 s, so the copper is charged again
       // before the first charge runs out.
       EXPECT_FLOAT_EQ(f.world->Circuits.Charges[0].seconds, 2.1f);
       EXPECT_EQ(coil.action, Action(BodyAction::Roaring));
       EXPECT_FLOAT_EQ(coil.cooldown, 1.7f);
     }},
    {"MeteorFallsWithATrailAndStrikes", 220,
     [](LifeFixture& f) { return std::vector<int>{f.Put(160, 160, 200)}; },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& m = Body(f, ids[0]);
       EXPECT_TRUE(m.strikeHit);
       // The fall from 200 to the floor takes about 190 ticks at one cell each, which leaves some
       // 30 ticks of the 220 for the strike.
       EXPECT_EQ(m.y, 10);
       EXPECT_GE(f.world->Explosions, 1);
       // A fire trail between two smoke trails, one cell a tick all the way down.
       EXPECT_GT(f.CountCells(160, 40, 161, 200, Element::Fire), 140);
       EXPECT_GT(f.CountCells(158, 40, 159, 200, Element::Smoke), 140);
       EXPECT_GT(f.CountCells(162, 40, 163, 200, Element::Smoke), 140);
       // Either material will do as the mark of the impact.
       EXPECT_GE(f.CountCells(150, 10, 171, 40, Element::Lava) + f.CountCells(150, 10, 171, 40, Element::Ash), 1);
     }},
    {"TornadoLiftsSandAndPushesGrass", 20,
     [](LifeFixture& f) {
       f.world->Rect(140, 10, 40, 20, Element::Sand);
       // The lid shows that stone resists the wind, and it also carries the grass, whose base is
       // at 34.
       f.world->Rect(140, 30, 40, 4, Element::Stone);
       const int t = f.Put(161, 160, 25);
       return std::vector<int>{t, f.Put(15, 170, 34)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& t = Body(f, ids[0]);
       const CreatureState& grass = Body(f, ids[1]);
       EXPECT_EQ(t.direction, 1);
       // 20 ticks are 0.5 s, at 15 cells per second.
       EXPECT_NEAR(t.x, 160 + 15 * 0.5f, 0.01f);
       // Sand moves and is never lost; the stone lid stays where it was.
       EXPECT_EQ(f.world->Count(Element::Sand), 800);
       // Fewer grains in the old block with an unchanged total means that sand was moved out and
       // not destroyed.
       EXPECT_LT(f.CountCells(140, 10, 180, 30, Element::Sand), 800);
       EXPECT_EQ(f.CountCells(140, 30, 180, 34, Element::Stone), 160);
       // Pushed to the right, the way the tornado moves, at 22 cells per second: 170 + 11 = 181.
       EXPECT_NEAR(grass.x, 170 + 22 * 0.5f, 0.01f);
       EXPECT_GT(grass.stress, 0.4f);
       EXPECT_EQ(grass.action, Action(BodyAction::Fleeing));
     }},
    {"GeyserErupts", 45,
     [](LifeFixture& f) {
       // Stands in the path of the jet, which has to leave it as it is.
       f.world->Rect(100, 15, 1, 1, Element::Stone);
       return std::vector<int>{f.Put(162, 100, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       EXPECT_EQ(f.world->Get(100, 15), Code(Element::Stone));
       // The jet is water low down and steam from about row 50 up. 45 ticks end at 1.125 s, so all
       // of it comes from the single eruption at 1 s.
       EXPECT_EQ(f.world->Get(100, 20), Code(Element::Water));
       EXPECT_EQ(f.world->Get(99, 30), Code(Element::Water));
       EXPECT_EQ(f.world->Get(101, 45), Code(Element::Water));
       EXPECT_EQ(f.world->Get(102, 50), Code(Element::Steam));
       EXPECT_EQ(f.world->Get(98, 60), Code(Element::Steam));
       // Ten water cells, less any the geyser's own wet body soaked up.
       EXPECT_GE(f.CountCells(90, 10, 110, 70, Element::Water), 9);
       // Rows from 36 up are out of the geyser's own reach, so here the number of water cells is
       // exact.
       EXPECT_EQ(f.CountCells(90, 36, 110, 70, Element::Water), 4);
       EXPECT_EQ(f.CountCells(90, 10, 110, 70, Element::Steam), 6);
       EXPECT_EQ(Body(f, ids[0]).action, Action(BodyAction::Spraying));
     }},
    {"TapPoursWaterFromItsSpout", 1,
     [](LifeFixture& f) { return std::vector<int>{f.Put(163, 40, 10)}; },
     [](LifeFixture& f, const std::vector<int>&) {
       EXPECT_EQ(f.CountCells(48, 16, 51, 17, Element::Water), 3);
       // The total equals the count at the spout, so no water was put anywhere else.
       EXPECT_EQ(f.world->Count(Element::Water), 3);
     }},
    {"BlackHoleEatsItsCoreAndPullsSandAndGrass", 8,
     [](LifeFixture& f) {
       // The core lies 9 above the base, at (160, 19), so this block surrounds it completely.
       f.world->Rect(159, 18, 3, 3, Element::Stone);
       f.world->Rect(166, 19, 1, 1, Element::Stone);
       // 8 cells above the core: it has to be drawn in before it can be swallowed, all within 8
       // ticks.
       f.world->Rect(160, 27, 1, 1, Element::Sand);
       const int hole = f.Put(164, 160, 10);
       return std::vector<int>{hole, f.Put(15, 180, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       EXPECT_EQ(f.CountCells(159, 18, 162, 21, Element::Stone), 0);
       EXPECT_EQ(f.world->Get(166, 19), Code(Element::Stone));  // fixed: never pulled
       EXPECT_EQ(f.world->Count(Element::Sand), 0);             // pulled in and swallowed
       // The floor, 10 rows of 320 cells, is untouched.
       EXPECT_EQ(f.CountCells(0, 0, 320, 10, Element::Stone), 3200);
       // Drawn left towards the hole at 6 cells per second for 0.2 s, from 180 to 178.8.
       EXPECT_NEAR(Body(f, ids[1]).x, 180 - 6 * 0.2f, 0.01f);
       EXPECT_EQ(Body(f, ids[0]).action, Action(BodyAction::Spraying));
     }},
    {"LitMegaBombBlastsOneSecondLater", 42,
     [](LifeFixture& f) {
       const int bomb = f.Put(165, 200, 10);
       f.At(bomb).burnTime = 0.01f;
       return std::vector<int>{bomb};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& bomb = Body(f, ids[0]);
       EXPECT_EQ(bomb.waterHeld, 2);
       EXPECT_LE(bomb.health, 0);
       // Two ticks run after the fuse ends at 1 s, and they must not add a second blast.
       ASSERT_EQ(f.world->VisualBlasts.size(), 1u);
       EXPECT_EQ(f.world->VisualBlasts[0].x, 200);
       // The blast is centred 6 above the bomb's base.
       EXPECT_EQ(f.world->VisualBlasts[0].y, 16);
       EXPECT_EQ(f.world->VisualBlasts[0].radius, 26);
     }},
    {"WindFanBlowsSandAndGrassAway", 1,
     [](LifeFixture& f) {
       // Odd distances go to row 13 and even ones to row 12. The grain 44 out can therefore move
       // into column 105, because the one placed 45 out is in the other row.
       for (int k : {5, 44, 45, 46}) f.world->Set(60 + k, 12 + k % 2, Element::Sand);
       const int fan = f.Put(166, 60, 10);
       return std::vector<int>{fan, f.Put(15, 80, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       EXPECT_EQ(f.world->Get(66, 13), Code(Element::Sand));
       EXPECT_EQ(f.world->Get(65, 13), Code(Element::Empty));
       // The grain at 104 lies 44 from the fan, the last distance tested that still moves.
       EXPECT_EQ(f.world->Get(105, 12), Code(Element::Sand));
       EXPECT_EQ(f.world->Get(104, 12), Code(Element::Empty));
       EXPECT_EQ(f.world->Get(105, 13), Code(Element::Sand));  // 45 out: stays
       EXPECT_EQ(f.world->Get(106, 12), Code(Element::Sand));  // 46 out: stays
       // 5 cells per second for one tick of 0.025 s is 0.125 of a cell.
       EXPECT_NEAR(Body(f, ids[1]).x, 80 + 5 * 0.025f, 1e-4f);
     }},
    {"FreezeRayFreezesUpToTheFirstStone", 1,
     [](LifeFixture& f) {
       f.world->Rect(60, 18, 10, 3, Element::Water);
       f.world->Set(75, 19, Element::Lava);
       f.world->Set(78, 20, Element::Steam);
       f.world->Set(80, 18, Element::Fire);
       // Ice and snow lie in the middle row ahead of the stone. That column 90 still freezes shows
       // that neither of them stops the ray.
       f.world->Set(84, 19, Element::Ice);
       f.world->Set(86, 19, Element::Snow);
       f.world->Set(90, 19, Element::Stone);
       // One water cell in the stone's column and one just behind it fix where the ray ends: it
       // finishes the column it is in and goes no further.
       f.world->Set(90, 20, Element::Water);
       f.world->Set(91, 19, Element::Water);
       const int ray = f.Put(167, 40, 10);
       const int grass = f.Put(15, 70, 10);
       f.At(grass).burnTime = 5;
       return std::vector<int>{ray, grass};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       // The pool is 10 columns by 3 rows, so all 30 cells froze in a single tick.
       EXPECT_EQ(f.CountCells(60, 18, 70, 21, Element::Ice), 30);
       EXPECT_EQ(f.world->Get(75, 19), Code(Element::Obsidian));
       EXPECT_EQ(f.world->Get(78, 20), Code(Element::Water));
       EXPECT_EQ(f.world->Get(80, 18), Code(Element::Empty));
       EXPECT_EQ(f.world->Get(90, 20), Code(Element::Ice));    // the stone's own column freezes
       EXPECT_EQ(f.world->Get(91, 19), Code(Element::Water));  // past the stone
       EXPECT_EQ(f.world->Get(52, 21), Code(Element::Snow));
       // Exactly 0 after one tick from a burn time of 5: the ray puts the fire out, where burning
       // alone would have left most of it.
       EXPECT_EQ(Body(f, ids[1]).burnTime, 0);
     }},
    {"FlamethrowerFiresToTheWall", 1,
     [](LifeFixture& f) {
       // A single stone cell at the height of the flame is enough to end it.
       f.world->Set(59, 18, Element::Stone);
       return std::vector<int>{f.Put(168, 40, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       // Columns 53..58, one flickering cell each; nothing from the wall on.
       EXPECT_EQ(f.CountCells(53, 17, 59, 20, Element::Fire), 6);
       EXPECT_EQ(f.CountCells(59, 0, 320, 300, Element::Fire), 0);
       EXPECT_EQ(Body(f, ids[0]).action, Action(BodyAction::Spraying));
     }},
    {"MagnetPullsColdIronFilings", 1,
     [](LifeFixture& f) {
       f.world->Set(160, 40, Element::IronFilings);
       f.world->Set(140, 23, Element::IronFilings);
       // 800 degrees is above iron's curie point of 770, so these filings are no longer magnetic.
       LifeWorld::SetCellTemperature(*f.world, 140, 23, 800);
       f.world->Set(180, 43, Element::Sand);
       return std::vector<int>{f.Put(169, 160, 10)};
     },
     [](LifeFixture& f, const std::vector<int>&) {
       EXPECT_EQ(f.world->Get(160, 39), Code(Element::IronFilings));
       EXPECT_EQ(f.world->Get(160, 40), Code(Element::Empty));
       EXPECT_EQ(f.world->Get(140, 23), Code(Element::IronFilings));  // too hot to pull
       // Sand is not magnetic and stays, although it is loose.
       EXPECT_EQ(f.world->Get(180, 43), Code(Element::Sand));
     }},
    {"JackOLanternLightsAndSpitsEmbers", 20,
     [](LifeFixture& f) {
       f.world->Set(106, 14, Element::Fire);
       return std::vector<int>{f.Put(170, 100, 10)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       EXPECT_EQ(Body(f, ids[0]).waterHeld, 1);
       // The embers come out in row 25, 15 above the base.
       EXPECT_GE(f.CountCells(98, 25, 103, 26, Element::Ember), 1);
     }},
    {"GhostFloatsThroughAWallSnuffingFlames", 80,
     [](LifeFixture& f) {
       const int tortoise = f.Put(21, 110, 10);
       // Two columns by 80 rows, the 160 cells counted at the end to show that the passing ghost
       // left the wall whole.
       f.world->Rect(105, 10, 2, 80, Element::Stone);
       f.world->Set(99, 40, Element::Fire);
       f.world->Set(101, 42, Element::Ember);
       return std::vector<int>{tortoise, f.Put(171, 100, 30)};
     },
     [](LifeFixture& f, const std::vector<int>& ids) {
       const CreatureState& ghost = Body(f, ids[1]);
       EXPECT_NEAR(ghost.x, 100 + 6 * 2.0f, 0.05f);  // through the wall at 105
       // The bob swings around the height it was placed at: 4 * sin(2.8) is about 1.34, so it ends
       // near 31.34.
       EXPECT_NEAR(ghost.y, 30 + 4 * std::sin(1.4f * 2.0f), 0.05f);
       // Fire and ember both turn to smoke and are not simply removed.
       EXPECT_EQ(f.world->Get(99, 40), Code(Element::Smoke));
       EXPECT_EQ(f.world->Get(101, 42), Code(Element::Smoke));
       EXPECT_EQ(f.CountCells(105, 10, 107, 90, Element::Stone), 160);
       EXPECT_GT(Body(f, ids[0]).stress, 1.5f);
     }},
};

// Needs no state of its own, since every scene gets its fixture when it is played.
class PropScene : public testing::TestWithParam<Scene> {};

TEST_P(PropScene, ChangesTheExpectedCellsAndBodies) { Play(GetParam()); }

// The scene names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Life, PropScene, testing::ValuesIn(kPropScenes),
                         [](const testing::TestParamInfo<Scene>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace Kestrum2D
