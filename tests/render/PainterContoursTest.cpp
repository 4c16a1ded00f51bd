/*
 * Checks that polygons recorded as contours and rasterised later give the same picture as polygons
 * painted at once. Scene makes repeatable random shapes, Paint sends them to a painter with their
 * pen settings, and ExpectSamePainting compares two painters that got the same shapes by different
 * routes. The usual order is BeginContours, Paint, EndContours; the checkpoint tests go on with
 * Checkpoint and AppendContours, then restore the painter or seed another from it. Serial runs
 * switch off the static Workers::Enabled, which must be true again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/PainterCompare.h"
#include "render/PixelPainter.h"
#include "render/Workers.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;

// One Poly call together with the pen settings it needs, so the same list can be painted into
// several painters.
struct Shape {
  std::vector<Vec2> points;
  RgbaF color;
  int owner = 0;
  bool edge = false;
  float strength = 1;
  bool clipped = false;  // a clip that rejects every third column
};

// Overlapping polygons of many owners, sizes and shapes, a few clipped, some of owner 0.
std::vector<Shape> Scene(int count, int w, int h, unsigned seed) {
  std::vector<Shape> shapes;
  unsigned s = seed;
  // A xorshift generator giving 0 to 0.9999, so a seed yields the same scene on each run. The seed
  // must not be 0: shifting and xoring zero gives zero for ever.
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s % 10000) / 10000.0f;
  };
  for (int i = 0; i < count; ++i) {
    Shape shape;
    float cx = next() * w, cy = next() * h, r = 2 + next() * 14;
    // Gives 3 to 11 corners, since next() stays below 1. No shape is degenerate by its point
    // count.
    int n = 3 + static_cast<int>(next() * 9);
    for (int k = 0; k < n; ++k) {
      float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
      // Each corner gets its own radius, 0.6 to 1 times r, so outlines can turn concave and cross
      // a row more than twice.
      float rr = r * (0.6f + 0.4f * next());
      shape.points.push_back({cx + rr * std::cos(a), cy + rr * 0.8f * std::sin(a)});
    }
    // Braces evaluate from left to right, so the channels take their random numbers in a fixed
    // order. As function arguments they could come in another order on another compiler.
    shape.color = {next(), next(), next(), 0.5f + 0.5f * next()};
    // Shapes 4, 9, 14 and so on have no owner. The rest share ids 1 to 9, so in a large scene
    // several shapes add to the same owner's box.
    shape.owner = i % 5 == 4 ? 0 : 1 + static_cast<int>(next() * 9);
    shape.edge = next() > 0.5f;
    shape.strength = next() > 0.7f ? 0.45f : 1.0f;
    shape.clipped = i % 7 == 3;
    shapes.push_back(shape);
  }
  return shapes;
}

// Sets all three pens before each Poly, then puts them back to neutral so that the caller's next
// polygon does not inherit the last shape's clip or owner. strengthScale multiplies every shape's
// own strength.
void Paint(PixelPainter& p, const std::vector<Shape>& shapes, float strengthScale = 1) {
  for (const Shape& shape : shapes) {
    p.Owner = shape.owner;
    p.ShadeStrength = shape.strength * strengthScale;
    p.Clip = shape.clipped ? PixelPainter::ClipFn([](int x, int) { return x % 3 != 0; }) : nullptr;
    p.Poly(shape.points, shape.color, shape.edge);
  }
  p.Owner = 0;
  p.Clip = nullptr;
  p.ShadeStrength = 1;
}

// Switches the pool off for a scope, and back on even when a failed ASSERT returns early. It sets
// true and not the earlier value, so scopes must not be nested.
struct WorkersOff {
  WorkersOff() { Workers::Enabled = false; }
  ~WorkersOff() { Workers::Enabled = true; }
};

TEST(PainterContours, TopFirstRasterEqualsPaintingInOrder) {
  for (int count : {1, 2, 9, 40}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << count << " contours at scale " << scale);
      auto shapes = Scene(count, 60, 40, 7u + static_cast<unsigned>(count));
      PixelPainter direct(60, 40, scale), deferred(60, 40, scale);
      // The two painters get the 0.45 by different routes: here Paint multiplies it in, below
      // DeferredShadeScale does. A shape of strength 0.45 ends at 0.2025 either way.
      Paint(direct, shapes, 0.45f);
      deferred.DeferredShadeScale = 0.45f;
      deferred.BeginContours(true);
      Paint(deferred, shapes);
      EXPECT_EQ(deferred.OwnerCount, 0);  // nothing drawn while deferred
      EXPECT_EQ(deferred.ContourCount(), count);
      deferred.EndContours();
      ExpectSamePainting(direct, deferred, false);
    }
  }
}

TEST(PainterContours, LaterContourWinsAndClipLetsTheLowerOneThrough) {
  PixelPainter p(20, 10);
  p.BeginContours(true);
  p.Owner = 3;
  // Red covers columns 0 to 11 and blue, recorded later, columns 6 to 19, so they contest 6 to 11.
  p.Poly(std::vector<Vec2>{{0, 0}, {12, 0}, {12, 10}, {0, 10}}, {1, 0, 0, 1}, false);
  p.Owner = 7;
  p.Clip = [](int x, int) { return x != 8; };
  p.Poly(std::vector<Vec2>{{6, 0}, {20, 0}, {20, 10}, {6, 10}}, {0, 0, 1, 1}, false);
  p.Clip = nullptr;
  p.EndContours();
  // The index is row times width plus column: row 5 of a painter 20 pixels wide.
  EXPECT_EQ(p.Owners[5 * 20 + 7], 7);
  EXPECT_EQ(p.Owners[5 * 20 + 8], 3);  // rejected by the top clip, painted by the one below
  EXPECT_EQ(p.Owners[5 * 20 + 2], 3);
  EXPECT_GT(p.Pixels[5 * 20 + 7].b, 0);
  // The lower contour adds nothing where the upper one was drawn: no red is mixed in.
  EXPECT_EQ(p.Pixels[5 * 20 + 7].r, 0);
  // Slots are taken in the order owners first draw from the top down.
  ASSERT_EQ(p.OwnerCount, 2);
  EXPECT_EQ(p.OwnerIds[0], 7);
  EXPECT_EQ(p.OwnerIds[1], 3);
}

TEST(PainterContours, ImmediateRecordingDrawsOnceAndKeepsTheList) {
  PixelPainter p(20, 20), plain(20, 20);
  auto shapes = Scene(6, 20, 20, 3);
  p.BeginContours(false);
  Paint(p, shapes);
  p.EndContours();  // already drawn: nothing more
  Paint(plain, shapes);
  EXPECT_EQ(FirstPixelDifference(p, plain), -1);
  EXPECT_EQ(p.ContourCount(), 6);
  EXPECT_FALSE(p.Recording());
  // Degenerate polygons are recorded but draw nothing.
  p.BeginContours(false);
  p.Poly(std::vector<Vec2>{{1, 1}, {5, 5}}, {1, 1, 1, 1}, false);
  p.StopRecording();
  EXPECT_EQ(p.ContourCount(), 1);
}

// The shapes rasterised top-first on the pool and on the calling thread alone.
void PoolAndSerial(const std::vector<Shape>& shapes, PixelPainter& pool, PixelPainter& serial) {
  // Both painters record while the pool is on, so only the rasterising in EndContours differs
  // between them.
  for (PixelPainter* p : {&pool, &serial}) {
    p->BeginContours(true);
    Paint(*p, shapes);
  }
  pool.EndContours();
  // Lasts until the function returns. It has to come after pool.EndContours(), or both painters
  // would take the serial path.
  WorkersOff off;
  serial.EndContours();
}

TEST(PainterContours, BandedRasterEqualsSerial) {
  if (Workers::Count() < 2) GTEST_SKIP() << "one worker: the banded raster cannot run";
  // Starts at 48, the smallest count that takes the banded path on a painter this high; 47 is
  // tried further down.
  for (int count : {48, 120, 400}) {
    for (int scale : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << count << " contours at scale " << scale);
      PixelPainter banded(160, 90, scale), serial(160, 90, scale);
      PoolAndSerial(Scene(count, 160, 90, 11u * static_cast<unsigned>(count)), banded, serial);
      ExpectSamePainting(banded, serial, true);
      // The same slot order too: both merge the boxes from the top down.
      for (int s = 0; s < serial.OwnerCount; ++s) EXPECT_EQ(banded.OwnerIds[s], serial.OwnerIds[s]);
    }
  }
  // 47 contours, or a painter under 32 rows, take the serial path; the picture is the same.
  for (auto [count, h] : {std::pair{47, 90}, std::pair{200, 31}}) {
    PixelPainter a(160, h), b(160, h);
    PoolAndSerial(Scene(count, 160, h, 5), a, b);
    ExpectSamePainting(a, b, true);
  }
}

TEST(PainterContours, RecordersAppendedInOrderEqualOneRecording) {
  auto shapes = Scene(30, 80, 60, 21);
  PixelPainter one(80, 60), joined(80, 60);
  one.BeginContours(true);
  Paint(one, shapes);
  one.EndContours();

  PixelPainter r1(80, 60, PixelPainter::RecordOnlyTag{}), r2(80, 60, PixelPainter::RecordOnlyTag{}), empty(80, 60, PixelPainter::RecordOnlyTag{});
  r1.BeginContours(true);
  r2.BeginContours(true);
  // Cuts the 30 shapes into 12 and 18. Later contours cover earlier ones, so r1 has to be appended
  // before r2 to give the same picture.
  Paint(r1, {shapes.begin(), shapes.begin() + 12});
  Paint(r2, {shapes.begin() + 12, shapes.end()});
  r1.StopRecording();
  r2.StopRecording();
  joined.BeginContours(true);
  joined.AppendRecorded(r1);
  joined.AppendRecorded(empty);  // changes nothing
  joined.AppendRecorded(r2);
  EXPECT_EQ(joined.ContourCount(), 30);
  // Equal totals show that no points were lost or doubled in the joining, which the contour count
  // alone would not tell.
  EXPECT_EQ(joined.VertexCount(), one.VertexCount());
  joined.EndContours();
  ExpectSamePainting(one, joined, true);
}

TEST(PainterContours, RestoreCheckpointBringsBackTheCheckpoint) {
  auto shapes = Scene(20, 50, 50, 9);
  PixelPainter p(50, 50);
  p.BeginContours(true);
  Paint(p, shapes);
  p.EndContours();
  EXPECT_FALSE(p.HasCheckpoint());
  p.Checkpoint();
  // A full copy taken at the moment of the checkpoint, as the reference for what the restore
  // brings back.
  PixelPainter copy = p;

  // Keeps the 20 recorded contours and adds to them, giving 20 + 15 = 35. BeginContours would
  // start an empty list.
  p.AppendContours();
  Paint(p, Scene(15, 50, 50, 99));
  p.EndContours();
  // Makes sure that the extra shapes changed the picture; otherwise the restore below would prove
  // nothing.
  EXPECT_NE(FirstPixelDifference(p, copy), -1);
  EXPECT_EQ(p.ContourCount(), 35);
  p.RestoreCheckpoint();
  EXPECT_EQ(FirstPixelDifference(p, copy), -1);
  EXPECT_EQ(p.OwnedRowStart, copy.OwnedRowStart);
  EXPECT_EQ(p.OwnedRowEnd, copy.OwnedRowEnd);
  ASSERT_EQ(p.OwnerCount, copy.OwnerCount);
  for (int s = 0; s < p.OwnerCount; ++s) {
    EXPECT_EQ(p.OwnerIds[s], copy.OwnerIds[s]);
    EXPECT_EQ(p.OwnerX0[s], copy.OwnerX0[s]);
    EXPECT_EQ(p.OwnerY1[s], copy.OwnerY1[s]);
  }
  // The contours added after the checkpoint are dropped as well, so 35 falls back to 20.
  EXPECT_EQ(p.ContourCount(), 20);
}

TEST(PainterContours, SeedingEqualsReplay) {
  // Zero bodies tests an empty checkpoint: all that is seen then comes from the effects added
  // after it.
  for (int bodies : {0, 12, 60}) {
    SCOPED_TRACE(bodies);
    PixelPainter world(90, 60);
    world.DeferredShadeScale = 0.45f;
    world.BeginContours(true);
    Paint(world, Scene(bodies, 90, 60, 4));
    world.EndContours();
    world.Checkpoint();
    world.AppendContours();
    auto effects = Scene(25, 90, 60, 77);
    for (auto& e : effects) e.owner = 0;
    Paint(world, effects);
    world.EndContours();

    PixelPainter seeded(90, 60), replayed(90, 60);
    // Must equal the DeferredShadeScale under which the checkpoint was drawn, or CanSeed refuses
    // the target.
    seeded.ReplayShadeScale = replayed.ReplayShadeScale = 0.45f;
    ASSERT_TRUE(world.CanSeed(seeded));
    // Seeding starts from the checkpoint, while the replay draws the whole list onto a cleared
    // painter. Both have to end in the same picture.
    world.SeedFromCheckpoint(seeded);
    replayed.Clear();
    world.ReplayContours(replayed);
    ExpectSamePainting(seeded, replayed, false);
    // Some effect contours carry a clip, so this shows that the pens are handed back neutral after
    // they are drawn.
    EXPECT_EQ(seeded.Owner, 0);
    EXPECT_FALSE(static_cast<bool>(seeded.Clip));
  }
}

// A painter seeded frame after frame, and restored after drawing more, holds what a fresh one
// would, byte for byte, whether last frame's bodies covered more, less or other pixels.
TEST(PainterContours, SeedingAndRestoringOverAnEarlierFrameLeaveNothingOfIt) {
  // Declared outside the loop on purpose, so that each round seeds over what the last one left.
  // world is new in each round.
  PixelPainter seeded(90, 60);
  seeded.ReplayShadeScale = 0.45f;
  // The counts fall from 60 to 12 to 0, rise to 30, and then stay at 30 with another seed, which
  // moves the bodies.
  for (auto [bodies, seed] : {std::pair{60, 4u}, {12, 8u}, {0, 2u}, {30, 5u}, {30, 6u}}) {
    SCOPED_TRACE(bodies);
    PixelPainter world(90, 60);
    world.DeferredShadeScale = 0.45f;
    world.BeginContours(true);
    Paint(world, Scene(bodies, 90, 60, seed));
    world.EndContours();
    world.Checkpoint();
    PixelPainter fresh = world;
    world.AppendContours();
    Paint(world, Scene(25, 90, 60, seed + 70));
    world.EndContours();

    PixelPainter replayed(90, 60);
    replayed.ReplayShadeScale = 0.45f;
    ASSERT_TRUE(world.CanSeed(seeded));
    world.SeedFromCheckpoint(seeded);
    world.ReplayContours(replayed);
    ExpectSamePainting(seeded, replayed, false);
    // Lighting the seeded bodies widens what the next frame finds drawn.
    Paint(seeded, Scene(10, 90, 60, seed + 90));

    world.RestoreCheckpoint();
    ExpectSamePainting(world, fresh, true);
  }
}

TEST(PainterContours, CanSeedRefusals) {
  PixelPainter world(40, 30);
  world.DeferredShadeScale = 0.45f;
  PixelPainter target(40, 30);
  target.ReplayShadeScale = 0.45f;
  EXPECT_FALSE(world.CanSeed(target));  // no checkpoint yet
  world.Checkpoint();
  EXPECT_TRUE(world.CanSeed(target));
  EXPECT_FALSE(world.CanSeed(world));
  // Each of these differs from the checkpoint in one respect only: width, scale or replay shade.
  PixelPainter wider(41, 30), finer(40, 30, 2), shade(40, 30);
  wider.ReplayShadeScale = finer.ReplayShadeScale = 0.45f;
  EXPECT_FALSE(world.CanSeed(wider));
  EXPECT_FALSE(world.CanSeed(finer));
  EXPECT_FALSE(world.CanSeed(shade));  // replay shade 1, checkpoint shade 0.45
  target.BeginContours(false);
  EXPECT_FALSE(world.CanSeed(target));
  // With the recording stopped, the target is acceptable again, so the refusal at the end is down
  // to world alone.
  target.StopRecording();
  world.BeginContours(true);  // the checkpoint's contours are gone
  world.Poly(std::vector<Vec2>{{1, 1}, {5, 1}, {5, 5}}, {1, 1, 1, 1}, false);
  world.StopRecording();
  // The first checkpoint was taken with no contours and had none to lose. This one holds a
  // contour, which the next BeginContours discards.
  world.Checkpoint();
  world.BeginContours(true);
  EXPECT_FALSE(world.CanSeed(target));
}

TEST(PainterContours, ReplayIntoARecordingPainterRecordsWithThePens) {
  PixelPainter src(30, 30);
  src.BeginContours(true);
  Paint(src, Scene(5, 30, 30, 2));
  src.StopRecording();
  PixelPainter dst(30, 30);
  // Multiplied into each contour on its way over: a strength of 0.45 is recorded as 0.225.
  dst.ReplayShadeScale = 0.5f;
  // An odd pen value that must neither leak into the replayed contours nor be lost: it is still
  // 0.8 at the end.
  dst.ShadeStrength = 0.8f;
  dst.BeginContours(true);
  src.ReplayContours(dst);
  EXPECT_EQ(dst.ContourCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(dst.ContourAt(i).shadeStrength, src.ContourAt(i).shadeStrength * 0.5f);
    EXPECT_EQ(dst.ContourAt(i).owner, src.ContourAt(i).owner);
  }
  EXPECT_FLOAT_EQ(dst.ShadeStrength, 0.8f);
  EXPECT_EQ(dst.Owner, 0);
}

TEST(PainterContours, CoverageStampWrapsToOne) {
  PixelPainter p(8, 8);
  // Each call raises the stamp by one, so a pass needs no clearing of the coverage array.
  p.BeginCoverage();
  p.BeginCoverage();
  EXPECT_EQ(p.CoverageStamp(), 2);
  // One below the largest 32-bit int. The next pass goes back to 1 and zeroes the array, because
  // old marks could otherwise match the small stamps when they come round again.
  p.SetCoverageStamp(2147483646);
  p.BeginCoverage();
  EXPECT_EQ(p.CoverageStamp(), 1);
  for (int32_t v : p.Coverage()) EXPECT_EQ(v, 0);
  // A pass after the wrap still paints every pixel.
  p.BeginContours(true);
  p.Poly(std::vector<Vec2>{{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {1, 1, 1, 1}, false);
  p.EndContours();
  for (auto px : p.Pixels) EXPECT_EQ(px.a, 255);
}

}  // namespace
}  // namespace Kestrum2D
