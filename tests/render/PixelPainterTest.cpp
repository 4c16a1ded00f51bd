#include "render/PixelPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Engine::Vec2;

std::vector<Vec2> Square(float x, float y, float side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

Rgba8 At(const PixelPainter& p, int x, int y) { return p.Pixels[static_cast<size_t>(y) * p.Width + x]; }
int OwnerAt(const PixelPainter& p, int x, int y) { return p.Owners[static_cast<size_t>(y) * p.Width + x]; }

int CountPainted(const PixelPainter& p) {
  int n = 0;
  for (auto px : p.Pixels) n += px.a != 0;
  return n;
}

TEST(PixelPainter, WorkedShadingValues) {
  PixelPainter p(16, 16);
  auto sq = Square(0, 0, 10);
  p.Poly(sq, {1, 0.5f, 0.25f, 1}, false);
  EXPECT_EQ(At(p, 0, 5), (Rgba8{195, 98, 49, 255}));

  PixelPainter e(16, 16);
  e.Poly(sq, {1, 0.5f, 0.25f, 1}, true);
  EXPECT_EQ(At(e, 5, 0), (Rgba8{180, 90, 45, 255}));
  // Row 9 has vf 0.9: no top brightening, same bytes as without the edge flag.
  PixelPainter plain(16, 16);
  plain.Poly(sq, {1, 0.5f, 0.25f, 1}, false);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(e, x, 9), At(plain, x, 9)) << x;
  // Exactly the 10 x 10 pixels are painted.
  EXPECT_EQ(CountPainted(p), 100);
}

TEST(PixelPainter, DegenerateAndOutsidePolygonsTakeNoSlot) {
  PixelPainter p(20, 20);
  p.Owner = 4;
  std::vector<Vec2> pts = {{1, 1}, {9, 1}, {9, 9}};
  for (int n = 0; n < 3; ++n) p.Poly(pts, 0, n, {1, 1, 1, 1}, false);
  p.Poly(Square(30, 30, 5), {1, 1, 1, 1}, false);
  p.Poly(Square(-10, 2, 5), {1, 1, 1, 1}, false);
  // Not-a-number or infinite points draw nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  p.Poly(std::vector<Vec2>{{0, 0}, {nan, 5}, {5, 5}}, {1, 1, 1, 1}, false);
  p.Poly(std::vector<Vec2>{{0, 0}, {std::numeric_limits<float>::infinity(), 5}, {5, 5}}, {1, 1, 1, 1}, false);
  EXPECT_EQ(p.OwnerCount, 0);
  EXPECT_EQ(CountPainted(p), 0);
  // A huge but finite point is only cut to the canvas.
  PixelPainter far(20, 20);
  far.Poly(std::vector<Vec2>{{0, 0}, {1e30f, 5}, {5, 5}}, {1, 1, 1, 1}, false);
  EXPECT_GT(CountPainted(far), 0);
  for (int y = 0; y < p.Height; ++y) EXPECT_EQ(p.OwnedRowEnd[static_cast<size_t>(y)], -1);
}

TEST(PixelPainter, PartlyOutsideIsCutButShadedByWholeBox) {
  PixelPainter cut(10, 10);
  cut.Poly(Square(-5, 0, 10), {0.8f, 0.8f, 0.8f, 1}, false);
  PixelPainter whole(20, 10);
  whole.Poly(Square(0, 0, 10), {0.8f, 0.8f, 0.8f, 1}, false);
  // Cut column c of the first painter is column c + 5 of the whole square... except the dither,
  // which follows the canvas column: compare against the same columns of a shifted whole square.
  PixelPainter shifted(20, 10);
  shifted.Poly(Square(-5, 0, 10), {0.8f, 0.8f, 0.8f, 1}, false);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(cut, x, y), At(shifted, x, y));
  EXPECT_EQ(CountPainted(cut), 50);
  // The horizontal bulge peaks mid-box (x = 0 is the box's middle), not mid-visible-part.
  EXPECT_GT(At(cut, 0, 4).r, At(cut, 4, 4).r);
  ASSERT_EQ(cut.OwnerCount, 1);
  EXPECT_EQ(cut.OwnerX0[0], 0);
  EXPECT_EQ(cut.OwnerX1[0], 4);
}

TEST(PixelPainter, CrossingsAreHalfOpen) {
  // Edges exactly on pixel centres: x from 2.5 to 6.5 covers centres 2.5 .. 5.5 (columns 2..5).
  PixelPainter p(10, 10);
  p.Poly(std::vector<Vec2>{{2.5f, 0}, {6.5f, 0}, {6.5f, 4}, {2.5f, 4}}, {1, 1, 1, 1}, false);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(At(p, x, 1).a != 0, x >= 2 && x <= 5) << x;
  // Rows likewise: y from 0.5 to 3.5 covers rows 0..2.
  PixelPainter q(10, 10);
  q.Poly(std::vector<Vec2>{{0, 0.5f}, {4, 0.5f}, {4, 3.5f}, {0, 3.5f}}, {1, 1, 1, 1}, false);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(At(q, 1, y).a != 0, y <= 2) << y;
}

TEST(PixelPainter, ClipKeepsPixelsButWidensSpansAndBox) {
  PixelPainter p(12, 12);
  p.Owner = 2;
  p.Poly(Square(0, 0, 10), {0, 0, 1, 1}, false);
  const Rgba8 before = At(p, 7, 3);
  p.Owner = 5;
  p.Clip = [](int x, int) { return x < 4; };
  p.Poly(Square(0, 0, 10), {1, 0, 0, 1}, false);
  EXPECT_EQ(OwnerAt(p, 3, 3), 5);
  EXPECT_EQ(OwnerAt(p, 7, 3), 2);
  EXPECT_EQ(At(p, 7, 3), before);
  int slot = p.SlotOf(5);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(p.OwnerX0[slot], 0);
  EXPECT_EQ(p.OwnerX1[slot], 9);
  EXPECT_EQ(p.OwnedRowEnd[3], 9);
}

TEST(PixelPainter, ClipAsksBaseUnitsAtScaleTwo) {
  PixelPainter p(12, 12, 2);
  EXPECT_EQ(p.Width, 24);
  std::vector<std::pair<int, int>> asked;
  p.Clip = [&](int x, int y) {
    asked.emplace_back(x, y);
    return true;
  };
  p.Poly(Square(0, 0, 10), {1, 1, 1, 1}, false);
  EXPECT_EQ(CountPainted(p), 400);
  // Pixel column 13 of row 0 is asked as x 6.
  EXPECT_EQ(asked[13], (std::pair<int, int>{6, 0}));
  for (auto [x, y] : asked) {
    EXPECT_LT(x, 10);
    EXPECT_LT(y, 10);
  }
}

TEST(PixelPainter, LaterOwnerWinsOverlapAndBothBoxesStay) {
  PixelPainter p(20, 20);
  p.Owner = 3;
  p.Poly(Square(0, 0, 10), {1, 0, 0, 1}, false);
  p.Owner = 7;
  p.Poly(Square(5, 5, 10), {0, 1, 0, 1}, false);
  EXPECT_EQ(OwnerAt(p, 7, 7), 7);
  EXPECT_EQ(At(p, 7, 7).r, 0);
  EXPECT_GT(At(p, 7, 7).g, 0);
  EXPECT_EQ(OwnerAt(p, 2, 2), 3);
  ASSERT_EQ(p.OwnerCount, 2);
  int s3 = p.SlotOf(3), s7 = p.SlotOf(7);
  EXPECT_EQ((std::vector<int>{p.OwnerX0[s3], p.OwnerY0[s3], p.OwnerX1[s3], p.OwnerY1[s3]}), (std::vector<int>{0, 0, 9, 9}));
  EXPECT_EQ((std::vector<int>{p.OwnerX0[s7], p.OwnerY0[s7], p.OwnerX1[s7], p.OwnerY1[s7]}), (std::vector<int>{5, 5, 14, 14}));
  // Owner 0 also takes a slot but leaves the row spans alone.
  PixelPainter q(20, 20);
  q.Poly(Square(0, 0, 4), {1, 1, 1, 1}, false);
  EXPECT_EQ(q.OwnerCount, 1);
  EXPECT_EQ(q.OwnerIds[0], 0);
  EXPECT_EQ(q.OwnedRowEnd[1], -1);
}

TEST(PixelPainter, StrengthAndRounding) {
  struct Case {
    float strength;
    RgbaF color;
    Rgba8 expected;
  } cases[] = {
      // Flat colour at strength 0: round-half-even(c * 255).
      {0.0f, {0.2f, 0.4f, 1.0f, 0.5f}, {51, 102, 255, 128}},
      // 0.5 / 255 * 255 = 0.5 rounds to 0; 1.5 / 255 * 255 rounds to 2.
      {0.0f, {0.5f / 255.0f, 1.5f / 255.0f, 2.5f / 255.0f, 1}, {0, 2, 2, 255}},
      // Negative and above-one channels clamp.
      {0.0f, {-1, 2, 0.5f, 1}, {0, 255, 128, 255}},
  };
  for (const auto& c : cases) {
    PixelPainter p(8, 8);
    p.ShadeStrength = c.strength;
    p.Poly(Square(0, 0, 4), c.color, false);
    EXPECT_EQ(At(p, 1, 1), c.expected);
  }
  // Strength 1.5 behaves as 1.
  PixelPainter one(16, 16), more(16, 16);
  more.ShadeStrength = 1.5f;
  one.Poly(Square(0, 0, 10), {1, 0.5f, 0.25f, 1}, true);
  more.Poly(Square(0, 0, 10), {1, 0.5f, 0.25f, 1}, true);
  EXPECT_EQ(one.Pixels, more.Pixels);
  // A bright colour pushed above 1 by the top-row factor clamps to 255.
  PixelPainter bright(40, 40);
  bright.Poly(Square(0, 0, 40), {1, 1, 1, 1}, true);
  EXPECT_EQ(At(bright, 20, 39).r, 255);
  EXPECT_EQ(PixelPainter::Channel(0.5f), 128);
  EXPECT_EQ(PixelPainter::Channel(-3), 0);
  EXPECT_EQ(PixelPainter::Channel(7), 255);
  // Every half step, its neighbours and a fine sweep round as nearbyint does.
  for (int k = -600; k <= 66000; ++k) {
    const float base = static_cast<float>(k) / 256.0f;
    for (float v : {base / 255.0f, std::nextafter(base, -1e9f) / 255.0f, std::nextafter(base, 1e9f) / 255.0f}) {
      const float want = std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f);
      ASSERT_EQ(PixelPainter::Channel(v), static_cast<uint8_t>(want)) << v;
    }
  }
  EXPECT_EQ(PixelPainter::Channel(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(PixelPainter, DitherFollowsTheColumnAcrossClippedPixels) {
  // A clip that skips every other column must not shift the dither of the columns it keeps.
  PixelPainter full(24, 4), holes(24, 4);
  holes.Clip = [](int x, int) { return x % 2 == 0; };
  full.Poly(Square(0, 0, 24), {0.6f, 0.6f, 0.6f, 1}, false);
  holes.Poly(Square(0, 0, 24), {0.6f, 0.6f, 0.6f, 1}, false);
  for (int x = 0; x < 24; x += 2) EXPECT_EQ(At(full, x, 2), At(holes, x, 2)) << x;
}

TEST(PixelPainter, ScaleClampsToOneToThree) {
  struct Case {
    int arg, scale;
  } cases[] = {{0, 1}, {-1, 1}, {1, 1}, {2, 2}, {3, 3}, {5, 3}};
  for (auto c : cases) {
    PixelPainter p(10, 7, c.arg);
    EXPECT_EQ(p.CoordinateScale, c.scale);
    EXPECT_EQ(p.Width, 10 * c.scale);
    EXPECT_EQ(p.Height, 7 * c.scale);
  }
}

TEST(PixelPainter, ClearWipesBoxesAndResetsSlots) {
  PixelPainter p(30, 30);
  p.Owner = 1;
  p.Poly(Square(1, 1, 8), {1, 0, 0, 1}, true);
  p.Owner = 9;
  p.Line({12, 12}, {25, 20}, 3, {0, 0, 1, 1});
  p.Owner = 0;
  p.Poly(Square(20, 2, 5), {0, 1, 0, 1}, false);
  ASSERT_GT(CountPainted(p), 0);
  p.Clear();
  EXPECT_EQ(CountPainted(p), 0);
  for (int o : p.Owners) ASSERT_EQ(o, 0);
  EXPECT_EQ(p.OwnerCount, 0);
  EXPECT_EQ(p.SlotOf(1), -1);
  for (int y = 0; y < p.Height; ++y) {
    EXPECT_EQ(p.OwnedRowStart[static_cast<size_t>(y)], p.Width);
    EXPECT_EQ(p.OwnedRowEnd[static_cast<size_t>(y)], -1);
  }
}

TEST(PixelPainter, SlotsGrowPastThirtyTwo) {
  PixelPainter p(40, 40);
  for (int id = 1; id <= 33; ++id) {
    p.Owner = id;
    p.Poly(Square(static_cast<float>(id % 8) * 5, static_cast<float>(id / 8) * 5, 3), {1, 1, 1, 1}, false);
  }
  EXPECT_EQ(p.OwnerCount, 33);
  EXPECT_EQ(p.OwnerIds.size(), 64u);
  for (int id = 1; id <= 33; ++id) {
    int s = p.SlotOf(id);
    ASSERT_EQ(s, id - 1);
    EXPECT_EQ(p.OwnerX0[s], (id % 8) * 5);
    EXPECT_EQ(p.OwnerY1[s], (id / 8) * 5 + 2);
  }
}

TEST(PixelPainter, LineIsAQuadOfTheWidth) {
  PixelPainter p(20, 20);
  p.Line({2, 10}, {12, 10}, 4, {1, 1, 1, 1});
  // Horizontal segment of width 4: rows 8..11, columns 2..11.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(p, x, y).a != 0, y >= 8 && y <= 11 && x >= 2 && x <= 11) << x << "," << y;
  PixelPainter z(20, 20);
  z.Line({5, 5}, {5, 5}, 4, {1, 1, 1, 1});
  EXPECT_EQ(CountPainted(z), 0);
  EXPECT_EQ(z.OwnerCount, 0);
}

TEST(PixelPainter, ApplyUploadsThePixels) {
  PixelPainter p(12, 8, 2);
  ASSERT_EQ(p.Texture->Width(), 24);
  ASSERT_EQ(p.Texture->Height(), 16);
  p.Poly(Square(1, 1, 4), {1, 0, 0, 1}, false);
  const int before = p.Texture->UpdateCount();
  p.Apply();
  EXPECT_EQ(p.Texture->UpdateCount(), before + 1);
  EXPECT_EQ(p.Texture->GetImage().pixels, p.Pixels);
  EXPECT_EQ(p.Texture->Filter(), Engine::FilterMode::Point);
}

// Frame after frame the texture matches the pixels, though only the boxes of this and the last
// upload are copied, and the uploaded boxes hold every painted pixel.
TEST(PixelPainter, ApplyCopiesTheBoxesOfThisAndTheLastUpload) {
  PixelPainter p(40, 30);
  auto expectUploaded = [&](int frame) {
    const std::span<const Rgba8> tex = p.Texture->Pixels();
    ASSERT_EQ(tex.size(), p.Pixels.size());
    const std::vector<PixelPainter::Box>& boxes = p.UploadedBoxes();
    for (int y = 0; y < p.Height; ++y)
      for (int x = 0; x < p.Width; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(p.Width) + static_cast<size_t>(x);
        ASSERT_EQ(tex[i], p.Pixels[i]) << "frame " << frame << " at " << x << "," << y;
        if (tex[i].a == 0) continue;
        ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const auto& b) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }))
            << frame;
      }
  };
  for (int frame = 0; frame < 12; ++frame) {
    p.Clear();
    // Two bodies moving apart, a faint effect without owner, and frames with nothing at all.
    if (frame % 4 != 3) {
      p.Owner = 1;
      p.Poly(Square(2.0f + 2 * static_cast<float>(frame), 3, 6), {0.8f, 0.4f, 0.2f, 1}, true);
      p.Owner = 2;
      p.Poly(Square(30.0f - 2 * static_cast<float>(frame), 18, 5), {0.2f, 0.6f, 0.9f, 1}, false);
      p.Owner = 0;
      if (frame % 2) p.Line({5, 25}, {20, 27}, 1, {1, 1, 1, 0.3f});
    }
    if (frame == 6) p.Checkpoint();
    if (frame == 9) p.RestoreCheckpoint();
    p.Apply();
    expectUploaded(frame);
    if (frame % 4 == 3) {
      EXPECT_TRUE(p.UploadedBoxes().empty());
    }
  }
  // A texture written elsewhere is copied whole again.
  p.Texture->Fill({9, 9, 9, 9});
  p.Texture->Apply(false);
  p.Apply();
  expectUploaded(99);
}

TEST(PixelPainter, InsideIsEvenOdd) {
  auto sq = Square(0, 0, 10);
  EXPECT_TRUE(PixelPainter::Inside(sq, 5, 5));
  EXPECT_FALSE(PixelPainter::Inside(sq, 11, 5));
  EXPECT_FALSE(PixelPainter::Inside(sq, 5, -0.1f));
  // A self-overlapping star's centre is outside under the even-odd rule.
  std::vector<Vec2> star;
  for (int i = 0; i < 5; ++i) {
    float a = 3.1415927f / 2 + static_cast<float>(i) * 4 * 3.1415927f / 5;
    star.push_back({std::cos(a) * 10, std::sin(a) * 10});
  }
  EXPECT_FALSE(PixelPainter::Inside(star, 0, 0));
  EXPECT_TRUE(PixelPainter::Inside(star, 0, 8));
}

TEST(PixelPainter, ConcaveAndCrossedPolygonsFillByPairs) {
  // A U shape: the notch between the arms stays empty.
  PixelPainter p(12, 12);
  p.Poly(std::vector<Vec2>{{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}}, {1, 1, 1, 1}, false);
  EXPECT_NE(At(p, 1, 6).a, 0);
  EXPECT_EQ(At(p, 4, 6).a, 0);
  EXPECT_NE(At(p, 7, 6).a, 0);
  EXPECT_NE(At(p, 4, 1).a, 0);
}

}  // namespace
}  // namespace Kestrum2D
