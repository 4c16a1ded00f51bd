/*
 * Paints creature bodies onto a world-sized canvas and checks the per-cell mask and owner arrays
 * that come out of it. Most tests hold a BoxModelScope, build a world and a NativeBodies of the
 * same size, call UpdateCollisionGeometry and read bodyMask and bodyOwners back. BoxModel::draws,
 * a static counter, tells a rebuild from a restored checkpoint, so it is set to zero just before
 * the call under test. Workers::Enabled is shared as well and has to be true again when a test
 * ends. The last tests cover cell scans, drawing without a model hook and outline smoothing.
 */
#include "render/NativeBodies.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "render/BodyFixtures.h"
#include "render/PainterCompare.h"
#include "render/Workers.h"

namespace Kestrum2D {
namespace {

// A made-up address used purely as an identity. No object lives there, so nothing may be read
// through it.
const LifeWorld* const kLife = reinterpret_cast<const LifeWorld*>(0x10);

TEST(BodyGeometry, NoBodiesGiveAnEmptyMask) {
  BoxModelScope scope;
  SandWorld world;
  // Leftovers of an earlier frame: an update with an empty body list still has to wipe them.
  world.bodyMask[5] = 1;
  world.bodyOwners[5] = 3;
  NativeBodies r(world.Width(), world.Height());
  r.UpdateCollisionGeometry(world, {kLife, {}});
  EXPECT_TRUE(world.hasBodyGeometry);
  EXPECT_TRUE(r.WorldCanvas().HasCheckpoint());
  EXPECT_EQ(MaskCount(world), 0);
  EXPECT_EQ(world.bodyOwners[5], 0);
}

TEST(BodyGeometry, MaskHoldsTopmostPixelsAboveAlpha180) {
  BoxModelScope scope;
  // The bound is strict: at 180 the body is painted but stays out of the mask, at 181 the same
  // pixels enter it.
  for (auto [alpha, inMask] : {std::pair{180, false}, std::pair{181, true}}) {
    SandWorld world;
    NativeBodies r(world.Width(), world.Height());
    BoxModel::color = {0.5f, 0.5f, 0.5f, static_cast<float>(alpha) / 255.0f};
    std::vector<CreatureState> bodies = {Body(9, 50, 20)};
    r.UpdateCollisionGeometry(world, {kLife, bodies});
    const PixelPainter& canvas = r.WorldCanvas();
    int painted = 0;
    for (size_t k = 0; k < world.bodyMask.size(); ++k) {
      // Counted for both alphas, so the 180 case proves that a body was drawn and not merely
      // absent.
      painted += canvas.Pixels[k].a > 0;
      // One index serves both arrays, because the canvas has one pixel per world cell.
      EXPECT_EQ(world.bodyMask[k] != 0, canvas.Pixels[k].a > 0 && inMask) << k;
      EXPECT_EQ(world.bodyOwners[k], world.bodyMask[k] ? 9 : 0) << k;
    }
    EXPECT_GT(painted, 100);  // about 11 x 27 cells
  }
}

TEST(BodyGeometry, MovedBodyLeavesNoOldCells) {
  BoxModelScope scope;
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  std::vector<CreatureState> bodies = {Body(1, 40, 10)};
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  const int before = MaskCount(world);
  bodies[0].x = 200;
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  EXPECT_EQ(MaskCount(world), before);
  // The body is about 11 cells wide and stood at x 40, so columns 20 to 59 take in all of its old
  // place and none of the new one at 200.
  for (int y = 0; y < 60; ++y)
    for (int x = 20; x < 60; ++x) EXPECT_EQ(world.bodyMask[static_cast<size_t>(world.Id(x, y))], 0);
}

TEST(BodyGeometry, ReuseWhenNothingChangedAndRebuildOnEveryField) {
  BoxModelScope scope;
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  std::vector<CreatureState> bodies = {Body(1, 40, 10), Body(2, 90, 10)};
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  const std::vector<uint8_t> mask = world.bodyMask;
  BoxModel::draws = 0;
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  EXPECT_EQ(BoxModel::draws, 0);  // restored from the checkpoint
  EXPECT_EQ(world.bodyMask, mask);

  // Every scalar field of the record takes part in the guard.
  int fields = 0;
  auto changed = [&](auto&& change) {
    std::vector<CreatureState> copy = bodies;
    change(copy[1]);
    r.UpdateCollisionGeometry(world, {kLife, bodies});  // settle on the original
    BoxModel::draws = 0;
    r.UpdateCollisionGeometry(world, {kLife, copy});
    return BoxModel::draws > 0;
  };
  auto visit = [&](const char* name, auto& value) {
    using T = std::decay_t<decltype(value)>;
    // A vector has no single value to step by one, so it is skipped and not counted in fields.
    if constexpr (std::is_same_v<T, std::vector<float>>) {
      return;
    } else {
      ++fields;
      // The visitor hands out references into bodies[1]. The byte distance from the start of the
      // record finds the same field again in a copy.
      const size_t offset = reinterpret_cast<const char*>(&value) - reinterpret_cast<const char*>(&bodies[1]);
      bool rebuilt = changed([&](CreatureState& c) {
        T& field = *reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset);
        // Adding 1 to a bool that is true gives 2, which casts back to true and changes nothing,
        // so bools are flipped.
        if constexpr (std::is_same_v<T, bool>) field = !field;
        else field = static_cast<T>(field + 1);
      });
      EXPECT_TRUE(rebuilt) << name;
    }
  };
  CreatureState::JsonFields(bodies[1], visit);
  // A scalar field added to JsonFields breaks this count on purpose and sends its author to this
  // test.
  EXPECT_EQ(fields, 55);
}

TEST(BodyGeometry, FrameStateForcesARebuild) {
  BoxModelScope scope;
  SandWorld world, other;
  NativeBodies r(world.Width(), world.Height());
  std::vector<CreatureState> bodies = {Body(1, 40, 10)};
  const LifeWorld* otherLife = reinterpret_cast<const LifeWorld*>(0x20);
  // One input that may change between two updates. undo puts statics back, since they outlive the
  // test; the other changes can stay because each round settles first.
  struct Case {
    std::string what;
    std::function<void()> change;
    std::function<void()> undo;
  };
  // Reserving more than the capacity makes the vector reallocate: the records keep their values
  // but get new addresses.
  std::vector<Case> cases = {
      {"tick", [&] { ++world.Tick; }, [] {}},
      {"body scale", [] { LifeWorld::BodyScale = 2; }, [] { LifeWorld::BodyScale = 1; }},
      {"blink half", [] { BoxModelScope::now = 0.75; }, [] { BoxModelScope::now = 0.25; }},
      {"body moved in memory", [&] { bodies.reserve(bodies.capacity() + 8); }, [] {}},
  };
  for (const Case& c : cases) {
    // Settles on the present state, so that c.change() is the sole difference seen by the second
    // update.
    r.UpdateCollisionGeometry(world, {kLife, bodies});
    c.change();
    BoxModel::draws = 0;
    r.UpdateCollisionGeometry(world, {kLife, bodies});
    EXPECT_GT(BoxModel::draws, 0) << c.what;
    c.undo();
  }
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  BoxModel::draws = 0;
  r.UpdateCollisionGeometry(world, {otherLife, bodies});
  EXPECT_GT(BoxModel::draws, 0) << "life world";
  BoxModel::draws = 0;
  r.UpdateCollisionGeometry(other, {otherLife, bodies});
  EXPECT_GT(BoxModel::draws, 0) << "grid";
  EXPECT_EQ(MaskCount(other), MaskCount(world));
  // A body holding a NaN never equals itself: it is rebuilt every time, and drawn nowhere.
  bodies[0].vx = std::numeric_limits<float>::quiet_NaN();
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  BoxModel::draws = 0;
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  EXPECT_EQ(MaskCount(world), 0);
}

TEST(BodyGeometry, NonFiniteBodiesDrawNothingAndOthersStay) {
  BoxModelScope scope;
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<CreatureState> bodies = {Body(1, 40, 10), Body(2, 90, 10), Body(3, 140, 10), Body(4, 190, 10)};
  // Each bad body fails for its own reason: infinite growth, a NaN position, and a species number
  // far above those used elsewhere here, which stay below 172. Body 1 stays valid to show that its
  // neighbours do not stop it.
  bodies[1].growth = inf;
  bodies[2].x = std::numeric_limits<float>::quiet_NaN();
  bodies[3].species = 500;
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  // Indexed by body id. Slot 0 gathers the cells without a body and is not checked.
  int owners[5] = {};
  for (int32_t o : world.bodyOwners)
    if (o >= 0 && o < 5) ++owners[o];
  EXPECT_GT(owners[1], 0);
  // Counts cannot be negative, so a zero sum means that each of the three is zero.
  EXPECT_EQ(owners[2] + owners[3] + owners[4], 0);
}

TEST(BodyGeometry, RemovedBodiesAreNotDrawnAndCaughtOnesLieUnderneath) {
  BoxModelScope scope;
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  std::vector<CreatureState> bodies = {Body(1, 50, 10), Body(2, 52, 10), Body(3, 150, 10)};
  bodies[1].reaction = 1;  // caught, listed after body 1 but drawn first
  bodies[1].reactionTime = 0.2f;
  bodies[2].reaction = 3;
  r.UpdateCollisionGeometry(world, {kLife, bodies});
  // Column 51 lies inside both bodies, which stand at 50 and 52, so its owner tells which of them
  // was drawn last.
  EXPECT_EQ(world.bodyOwners[static_cast<size_t>(world.Id(51, 15))], 1);
  bool caughtSeen = false, removedSeen = false;
  // Body 2 stands two cells further right than body 1, so a strip of it shows even though it lies
  // underneath.
  for (int32_t o : world.bodyOwners) caughtSeen |= o == 2, removedSeen |= o == 3;
  EXPECT_TRUE(caughtSeen);
  EXPECT_FALSE(removedSeen);
}

TEST(BodyGeometry, SwallowedBodiesAreCutFromTheTop) {
  BoxModelScope scope;
  // Builds a fresh world and renderer per call, so no result is reused between times, and returns
  // how many mask cells a caught body has left at that time.
  auto cellsOf = [](float reactionTime) {
    SandWorld world;
    NativeBodies r(world.Width(), world.Height());
    std::vector<CreatureState> bodies = {Body(5, 100, 30)};
    bodies[0].reaction = 1;
    bodies[0].reactionTime = reactionTime;
    r.UpdateCollisionGeometry(world, {kLife, bodies});
    return MaskCount(world);
  };
  const int whole = cellsOf(0.2f);        // not swallowed yet: all 100 units are below 115
  EXPECT_GT(whole, 200);
  EXPECT_EQ(cellsOf(3.15f), 0);           // fully swallowed: nothing above the base line
  // The time is 1.65 + 0.975 = 2.625, before the 3.15 at which nothing is left, so some cells must
  // remain but fewer than at 0.2.
  const int half = cellsOf(1.65f + 0.75f * 1.3f);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, whole);
}

TEST(BodyGeometry, ParallelRecordingEqualsSerial) {
  BoxModelScope scope;
  for (int count : {11, 12, 64, 150}) {
    SCOPED_TRACE(count);
    std::vector<CreatureState> bodies;
    for (int i = 0; i < count; ++i) {
      // Steps of 37 and 53 share no factor with 300 and 250, so positions do not repeat within 150
      // bodies but still crowd: body 1 is at x 45, body 9 at x 41. Overlaps make a wrong drawing
      // order visible.
      bodies.push_back(Body(i + 1, 8 + static_cast<float>((i * 37) % 300), static_cast<float>((i * 53) % 250)));
      bodies.back().direction = i % 2 ? 1.0f : -1.0f;
      bodies.back().species = (i * 7) % 172;
    }
    SandWorld a, b;
    NativeBodies ra(a.Width(), a.Height()), rb(b.Width(), b.Height());
    ra.UpdateCollisionGeometry(a, {kLife, bodies});
    // Only the second renderer runs without the pool. The flag is static and goes back on before
    // the next count.
    Workers::Enabled = false;
    rb.UpdateCollisionGeometry(b, {kLife, bodies});
    Workers::Enabled = true;
    EXPECT_EQ(ra.WorldCanvas().ContourCount(), rb.WorldCanvas().ContourCount());
    ExpectSamePainting(ra.WorldCanvas(), rb.WorldCanvas(), true);
    EXPECT_EQ(a.bodyMask, b.bodyMask);
    EXPECT_EQ(a.bodyOwners, b.bodyOwners);
  }
}

TEST(BodyGeometry, NewGridSizeMakesANewCanvas) {
  BoxModelScope scope;
  SandWorld small;
  NativeBodies r(small.Width(), small.Height());
  // Configure sets the size for worlds made after it. big keeps its 400 columns when the next call
  // goes back to 320 x 300.
  SandWorld::Configure(400, 200);
  SandWorld big;
  SandWorld::Configure(320, 300);
  // Column 380 does not exist on a 320-wide canvas, so the body shows only if the canvas was made
  // anew.
  std::vector<CreatureState> bodies = {Body(1, 380, 10)};
  r.UpdateCollisionGeometry(big, {kLife, bodies});
  EXPECT_EQ(r.WorldCanvas().Width, 400);
  EXPECT_GT(MaskCount(big), 0);
}

TEST(BodyGeometry, ScanBandsFindEveryHitInOrder) {
  SandWorld world;
  NativeBodies r(world.Width(), world.Height());
  std::vector<int32_t> expectCorrosion, expectRockets;
  // The uneven step, between 1 and 613, puts hits at cells 0, 1, 565 and so on. They are pushed in
  // rising order, so comparing the vectors checks the order too.
  for (int i = 0; i < world.CellCount(); i += 1 + (i * 7919) % 613) {
    world.corrosion[static_cast<size_t>(i)] = 3;
    expectCorrosion.push_back(i);
  }
  // Dense runs overflow the 256-entry band buffers.
  for (int i = 5000; i < 9000; ++i) {
    world.cells[static_cast<size_t>(i)] = static_cast<uint16_t>(Element::Firework);
    expectRockets.push_back(i);
  }
  // The very last cell is a hit, which catches a final band that stops short.
  world.cells[static_cast<size_t>(world.CellCount() - 1)] = static_cast<uint16_t>(Element::Firework);
  expectRockets.push_back(world.CellCount() - 1);
  // Left out of expectRockets: a scan that compared only low bytes would report cell 17 as an
  // extra hit.
  world.cells[17] = static_cast<uint16_t>(Element::Firework) + 256;  // a code sharing the low byte
  // Both in one pass, on the pool and in turn.
  for (bool pool : {true, false}) {
    Workers::Enabled = pool;
    // A new object for each mode, so hits found on the pool cannot pass for those of the serial
    // run.
    NativeBodies both(world.Width(), world.Height());
    both.ScanEffectCells(world);
    EXPECT_EQ(both.ScannedCorrosion(), expectCorrosion) << pool;
    EXPECT_EQ(both.ScannedFireworks(), expectRockets) << pool;
  }
  Workers::Enabled = true;
  // Scans of different lengths in one pass: each stops at its own.
  std::vector<int32_t> first, second;
  // The contract of a scan: write the hits of [start, end) in rising order and return their
  // number, or -1 when out is full and hits remain. Here every cell is a hit.
  const NativeBodies::ScanFn every = [](const SandWorld&, int start, int end, std::span<int32_t> out) {
    int n = 0;
    for (int i = start; i < end; ++i) {
      if (n == static_cast<int>(out.size())) return -1;
      out[static_cast<size_t>(n++)] = i;
    }
    return n;
  };
  const NativeBodies::CellScan scans[] = {{every, 1000, &first}, {every, 37, &second}};
  r.ScanBands(world, 8, scans);
  ASSERT_EQ(first.size(), 1000u);
  ASSERT_EQ(second.size(), 37u);
  EXPECT_EQ(first.back(), 999);
  EXPECT_EQ(second.back(), 36);
  // Filled beforehand, because a scan over zero cells must empty its output and not leave old hits
  // in it.
  std::vector<int32_t> hits{1, 2};
  const NativeBodies::CellScan none[] = {{[](const SandWorld&, int, int, std::span<int32_t>) { return 0; }, 0, &hits}};
  r.ScanBands(world, 8, none);
  EXPECT_TRUE(hits.empty());
}

TEST(BodyGeometry, WithoutAModelHookNothingIsDrawn) {
  NativeBodies::SetModelDraw(nullptr);
  PixelPainter p(400, 300);
  NativeBodies r(400, 300);
  for (int id : {0, 7, 171, 200, 204}) {
    // Set to a nonzero value before each call to show that Draw resets it even when nothing is
    // drawn.
    r.headAngle = 0.4f;
    r.Draw(p, id, {200, 20}, id >= 200 ? 0.13f : 0.5f, -1, 0, 0, 0, 1, 0, 0);
    // Stronger than finding no pixels: not even an owner slot was taken.
    EXPECT_EQ(p.OwnerCount, 0) << id;
    EXPECT_EQ(r.headAngle, 0.0f) << id;
  }
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

TEST(ModelServices, SmoothingCutsCornersTwiceAndTheOvalIsTheUnitCircle) {
  NativeBodies r(8, 8);
  const std::vector<Engine::Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Each pass puts two points on every edge, at 0.18 and 0.82 of its length, so 4 points become 8
  // and then 16. On the bottom edge the first pass gives 1.8 and 8.2, which are 6.4 apart; the
  // second gives 2.952 and 7.048.
  ASSERT_EQ(r.SmoothInto(square, 4), 16);
  // First pass: (1.8, 0), (8.2, 0), ...; second pass cuts between those.
  EXPECT_NEAR(r.smoothB[0].x, 1.8f + 0.18f * 6.4f, 1e-4f);
  EXPECT_NEAR(r.smoothB[0].y, 0, 1e-4f);
  EXPECT_NEAR(r.smoothB[1].x, 1.8f + 0.82f * 6.4f, 1e-4f);
  // A long outline grows the scratch.
  std::vector<Engine::Vec2> many(100);
  for (int i = 0; i < 100; ++i) many[static_cast<size_t>(i)] = {std::cos(i * 0.0628f), std::sin(i * 0.0628f)};
  EXPECT_EQ(r.SmoothInto(many, 100), 400);
  EXPECT_GE(r.smoothB.size(), 400u);
  // Eighteen points, 20 degrees apart: index 9 is the half turn at (-1, 0), index 3 is at 60
  // degrees.
  const auto& unit = NativeBodies::OvalUnit();
  EXPECT_FLOAT_EQ(unit[0].x, 1);
  EXPECT_NEAR(unit[9].x, -1, 1e-6f);
  EXPECT_NEAR(unit[3].y, std::sin(2 * 3.1415927f * 3 / 18), 1e-6f);
}

}  // namespace
}  // namespace Kestrum2D
