/*
 * Checks how a model id leads to a picture, both by calling BodyModels directly and through the
 * hook that Install sets for NativeBodies. Pictures are compared by pixel hash, and ids without a
 * model must leave the canvas blank. The other tests read state a draw leaves behind: the stepped
 * phase, the cleared head angle and the model library held by each renderer. Tests that draw
 * through NativeBodies call Install first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "life/tables/SpeciesTable.h"
#include "models/ModelSheet.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;
using Testing::PaintedBox;
using Testing::PixelHash;

// Counts pixels with any alpha at all, so translucent parts count too.
int Painted(const PixelPainter& p) {
  int n = 0;
  for (auto px : p.Pixels) n += px.a != 0;
  return n;
}

TEST(ModelDispatch, EveryBuiltIdReachesItsOwnRoutine) {
  NativeBodies renderer{8, 8};
  BodyModels m{renderer};
  std::map<uint64_t, int> seen;
  for (int id = -1; id <= 206; ++id) {
    PixelPainter p(160, 160);
    // Reset before each draw, so an angle left by one id cannot fail the ids after it.
    renderer.headAngle = 0;
    m.Draw(p, id, {80, 20}, 1.1f, 1, 0.75f, 0, 0, 1, 0, 0);
    EXPECT_EQ(renderer.headAngle, 0.0f) << id;
    if (!BodyModels::HasModel(id)) {
      EXPECT_EQ(Painted(p), 0) << "id " << id << " has no model and draws nothing";
      // Skipping keeps blank canvases, which all share one hash, out of the map.
      continue;
    }
    EXPECT_GT(Painted(p), 150) << id;
    // Each id has a picture of its own, except the two garden animals that reuse a core model.
    auto [it, fresh] = seen.emplace(PixelHash(p), id);
    // A known hash leaves the map unchanged, so it->second is the lowest id with that picture: 39
    // finds 0 and 43 finds 10.
    if (id == 39) {
      EXPECT_EQ(it->second, 0) << "koi is the goldfish";
    } else if (id == 43) {
      EXPECT_EQ(it->second, 10) << "squirrel is the field mouse";
    } else {
      EXPECT_TRUE(fresh) << id << " draws the same as " << it->second;
    }
  }
  // Every species and the five devices have a model.
  for (int id = 0; id < SpeciesTable::Count; ++id) EXPECT_TRUE(BodyModels::HasModel(id)) << id;
  for (int id = BodyModels::BatteryId; id <= BodyModels::SwitchClosedId; ++id) EXPECT_TRUE(BodyModels::HasModel(id));
}

TEST(ModelDispatch, HookDrawsEveryModelAndNothingForOtherIds) {
  BodyModels::Install();
  ASSERT_EQ(NativeBodies::ModelDraw(), &BodyModels::DrawHook);
  for (int id : {-1, 2, 7, 22, 61, 64, 96, 148, 171, 172, 199, 202, 205}) {
    // Separate renderers keep state from one path out of the other's picture.
    NativeBodies r{8, 8}, own{8, 8};
    BodyModels direct{own};
    PixelPainter viaHook(160, 160), alone(160, 160);
    r.Draw(viaHook, id, {80, 20}, 1, 1, 0.5f, 0, 0, 1, 0, 0);
    direct.Draw(alone, id, {80, 20}, 1, 1, 0.5f, 0, 0, 1, 0, 0);
    EXPECT_EQ(PixelHash(viaHook), PixelHash(alone)) << id;
    EXPECT_EQ(Painted(viaHook) > 0, BodyModels::HasModel(id)) << id;
  }
  // Each renderer keeps a model library of its own.
  NativeBodies a{8, 8}, b{8, 8};
  PixelPainter p(64, 64);
  a.Draw(p, 15, {32, 2}, 0.3f, 1, 0, 0, 0, 1, 0, 0);
  b.Draw(p, 15, {32, 2}, 0.3f, 1, 0, 0, 0, 1, 0, 0);
  ASSERT_NE(a.modelScratch, nullptr);
  EXPECT_NE(a.modelScratch.get(), b.modelScratch.get());
}

TEST(ModelDispatch, PhaseStepsTwelveTimesASecondAtThePaceOfTheAction) {
  NativeBodies renderer{8, 8};
  BodyModels m{renderer};
  PixelPainter p(32, 32);
  // Time is cut down to whole twelfths of a second and then multiplied by a rate set by the
  // action. At 0.09 s one step has passed: 1/12 times 6 gives 0.5 for action 0, and 1/12 times 15
  // gives 1.25 for action 18. At 0.08 s no step is complete, so the phase is 0.
  struct Case {
    int action;
    float time, phase;
  } cases[] = {
      {0, 0.08f, 0}, {0, 0.09f, 0.5f}, {18, 0.09f, 1.25f}, {1, 0.5f, 4.8f},
      {2, 1.0f, 9.6f}, {17, 0.5f, 6}, {5, 0.5f, 3}, {3, 2.04f, 12},
  };
  for (const auto& c : cases) {
    renderer.action = c.action;
    m.Draw(p, 15, {16, 1}, 0.1f, 1, c.time, 0, 0, 1, 0, 0);
    EXPECT_NEAR(m.phase, c.phase, 1e-4f) << c.action << " " << c.time;
  }
}

TEST(ModelDispatch, HeadAngleIsClearedAfterAModelThatLeavesItSet) {
  NativeBodies renderer{8, 8};
  BodyModels::Install();
  CreatureState lion;
  lion.species = 11;
  lion.roarTime = 0.75f;
  renderer.activeCreature = &lion;
  renderer.action = 5;
  PixelPainter turned(200, 200), level(200, 200);
  renderer.Draw(turned, 11, {100, 10}, 1, 1, 0, 0, 0, 1, 0, 0);
  EXPECT_EQ(renderer.headAngle, 0.0f);
  // The renderer holds a pointer to this record, so the second draw sees the change.
  lion.roarTime = 0;
  renderer.action = 0;
  renderer.Draw(level, 11, {100, 10}, 1, 1, 0, 0, 0, 1, 0, 0);
  // The roar raised the head: the mane reaches higher.
  EXPECT_GT(PaintedBox(turned).y1, PaintedBox(level).y1 + 3);
}

}  // namespace
}  // namespace Kestrum2D
