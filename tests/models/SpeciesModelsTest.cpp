#include <gtest/gtest.h>

#include <cmath>

#include "life/tables/SpeciesTable.h"
#include "models/ModelShot.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Engine::Vec2;
using Testing::Draw;
using Testing::PaintedBox;
using Testing::PixelHash;
using Testing::Pose;
using Testing::Shot;
using Testing::Solid;

TEST(SpeciesModels, DrawnHeightFollowsSpeciesHeightAndGrowth) {
  // Bodies that stand or grow on the ground line.
  const std::vector<int> grounded = {3, 10, 11, 12, 14, 15, 16, 17, 21, 24, 25, 26, 27, 28,
                                     30, 31, 32, 34, 36, 43, 45, 46, 47};
  for (int id = 0; id < SpeciesTable::Count; ++id) {
    if (!BodyModels::HasModel(id)) continue;
    float h = SpeciesTable::At(id).Height();
    const float k = 200 / h;  // a body 200 cells tall, to keep rounding small
    Shot full = Draw(id, h * k / 100, {}, 600, 400, {340, 50});
    Shot half = Draw(id, h * k / 200, {}, 600, 400, {340, 50});
    auto a = PaintedBox(full.p, 180), b = PaintedBox(half.p, 180);
    ASSERT_FALSE(a.Empty()) << id;
    float top = (a.y1 + 1 - 50) / (h * k), bottom = (a.y0 - 50) / (h * k);
    SCOPED_TRACE(id);
    // Later species reach further: the diplodocus neck to 1.68, the manta's tail and long legs
    // below the ground line, the low earthworm and the floating storm cloud. The ostrich's head
    // and the oak's crown rise far above; the giraffe's and camel's long legs and the toucan's and
    // macaw's tails reach below the ground line.
    const bool late = id >= 100;
    EXPECT_GE(top, late ? 0.2f : 0.25f) << id;
    EXPECT_LE(top, late ? 1.75f : id == 91 || id == 95 ? 1.8f : 1.6f) << id;
    EXPECT_GE(bottom, late ? -0.25f : id == 66 ? -0.24f : id == 85 ? -0.14f : id == 89 || id == 90 ? -0.12f : -0.1f) << id;
    EXPECT_LE(bottom, late ? 0.4f : 0.3f) << id;
    if (std::find(grounded.begin(), grounded.end(), id) != grounded.end()) {
      EXPECT_LE(std::fabs(bottom), 0.05f) << id;
    }
    // Half the growth is the same drawing at half the size.
    float tol = std::max(3.0f, 0.05f * (a.y1 + 1 - 50));
    EXPECT_NEAR((b.y1 + 1 - 50) * 2.0f, (a.y1 + 1 - 50) * 1.0f, tol) << id;
    if (a.x0 > 0 && a.x1 < 459) {
      EXPECT_NEAR((b.x1 - b.x0) * 2.0f, (a.x1 - a.x0) * 1.0f, tol) << id;
    }
  }
}

TEST(SpeciesModels, FacingLeftMirrorsTheSilhouette) {
  for (int id : {0, 3, 11, 13, 17, 18, 37, 47}) {
    Shot right = Draw(id, 1, {.time = 0.3f}), left = Draw(id, 1, {.time = 0.3f, .facing = -1});
    int differ = 0, solid = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 240; ++x) {
        bool a = Solid(right.At(x, y)), b = Solid(left.At(239 - x, y));
        solid += a;
        differ += a != b;
      }
    EXPECT_GT(solid, 500) << id;
    EXPECT_LT(differ, solid / 50) << id;
  }
}

TEST(SpeciesModels, OilDarkensTheCoatButNotTheRawColours) {
  // The deer has only coat colours: every pixel darkens.
  Shot clean = Draw(3, 1), oiled = Draw(3, 1, {.oil = 3});
  long cleanSum = 0, oiledSum = 0;
  for (size_t i = 0; i < clean.p.Pixels.size(); ++i) {
    cleanSum += clean.p.Pixels[i].r + clean.p.Pixels[i].g;
    oiledSum += oiled.p.Pixels[i].r + oiled.p.Pixels[i].g;
  }
  EXPECT_LT(oiledSum, cleanSum * 6 / 10);
  // The fly's wings are a raw translucent colour: the same bytes with or without oil.
  Shot fly = Draw(9, 2), oilyFly = Draw(9, 2, {.oil = 3});
  int wing = 0;
  for (size_t i = 0; i < fly.p.Pixels.size(); ++i)
    if (fly.p.Pixels[i].a == 204) {
      ++wing;
      EXPECT_EQ(fly.p.Pixels[i], oilyFly.p.Pixels[i]);
    }
  EXPECT_GT(wing, 100);
  // The swan and the daisies are raw white; the duck is not.
  auto white = [](Rgba8 px) { return px.r > 190 && px.r == px.g && px.g == px.b; };
  EXPECT_GT(Draw(38, 1, {.oil = 3}).Count(white), 500);
  EXPECT_GT(Draw(26, 2, {.oil = 3}).Count(white), 100);
  EXPECT_EQ(Draw(37, 1, {.oil = 3}).Count(white), 0);
}

TEST(SpeciesModels, LionOpensItsMouthWhileRoaringOrEating) {
  auto teeth = [](Rgba8 px) { return px.r > 190 && px.r == px.g && px.g == px.b && px.a == 255; };
  CreatureState roaring;
  roaring.species = 11;
  roaring.roarTime = 0.75f;
  struct Case {
    Pose pose;
    bool open;
  } cases[] = {
      {{}, false},
      {{.oil = 3, .action = 5, .body = &roaring}, true},
      {{.eating = 1}, true},
      {{.action = 1, .body = &roaring}, false},  // a roar timer without the roaring pose
  };
  for (const auto& c : cases) EXPECT_EQ(Draw(11, 1.5f, c.pose).Count(teeth) > 5, c.open) << c.pose.action;
  // The wide-open jaw is taller than the one opened at pose 0.
  auto mouth = [](Rgba8 px) { return px.a == 255 && px.r < 45 && px.g < 25 && px.b < 20; };
  EXPECT_GT(Draw(11, 1.5f, {.action = 5, .body = &roaring}).Count(mouth), Draw(11, 1.5f, {.eating = 1}).Count(mouth) * 2);
}

TEST(SpeciesModels, FarLegsOfTheLionAreTranslucentAndOfTheDeerOpaque) {
  auto translucent = [](Rgba8 px) { return px.a == 204; };
  EXPECT_GT(Draw(11, 1).Count(translucent), 100);
  EXPECT_EQ(Draw(3, 1).Count([](Rgba8 px) { return px.a != 0 && px.a != 255; }), 0);
}

TEST(SpeciesModels, DeerAntlersStayUprightWhileTheHeadTurns) {
  CreatureState deer;
  deer.species = 3;
  deer.roarTime = 0.75f;  // head raised by 0.34
  // Above 146 units only the antlers reach; the raised ears stay below.
  Shot level = Draw(3, 1.5f, {}, 300, 300), turned = Draw(3, 1.5f, {.body = &deer}, 300, 300);
  int antlers = 0, headDiff = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      if (y >= 20 + 146 * 1.5f) {
        antlers += level.At(x, y).a != 0;
        EXPECT_EQ(level.At(x, y), turned.At(x, y)) << x << "," << y;
      } else if (y > 20 + 95 * 1.5f) {
        headDiff += level.At(x, y) != turned.At(x, y);
      }
    }
  EXPECT_GT(antlers, 20);
  EXPECT_GT(headDiff, 200);
}

TEST(SpeciesModels, TriceratopsBackSpotsTurnWithItsHead) {
  CreatureState tri;
  tri.species = 14;
  tri.roarTime = 0.75f;
  // The back, x -35..15 and y 68..84 units, holds nothing but body and spots; the turning frill
  // and head stay in front of it, so only the spots can change it.
  const float size = 2;
  Shot level = Draw(14, size, {}, 400, 300, {200, 20}), turned = Draw(14, size, {.body = &tri}, 400, 300, {200, 20});
  int differ = 0;
  for (int y = static_cast<int>(20 + 68 * size); y < 20 + 84 * size; ++y)
    for (int x = static_cast<int>(200 - 35 * size); x < 200 + 15 * size; ++x) differ += level.At(x, y) != turned.At(x, y);
  EXPECT_GT(differ, 40);
}

// The dolphin's head is a rounded melon that drops steeply to a short, flat beak, where the
// shark's snout tapers evenly to its point.
TEST(SpeciesModels, DolphinHasAMelonAndABeak) {
  const float size = 2;
  Shot s = Draw(68, size, {}, 400, 260, {180, 20});
  auto top = [&](float unitX) {
    const int x = static_cast<int>(180 + unitX * size);
    for (int y = s.p.Height - 1; y >= 0; --y)
      if (Solid(s.At(x, y))) return (y - 20) / size;
    return -1.0f;
  };
  const float forehead = top(64) - top(71), beak = top(71) - top(82);
  EXPECT_GT(forehead, 8) << "the melon drops to the beak";
  EXPECT_LT(beak, 4) << "the beak runs nearly level";
  EXPECT_GT(top(82), 30) << "the beak reaches forward";
}

TEST(SpeciesModels, HedgehogBobsTheSameCellsAtEverySize) {
  for (float size : {0.5f, 1.5f}) {
    // Phase 0 and phase 1.5 (time 0.25): a bob of 3 sin 1.5 cells.
    auto a = PaintedBox(Draw(44, size, {.time = 0}).p), b = PaintedBox(Draw(44, size, {.time = 0.25f}).p);
    EXPECT_EQ(b.y0 - a.y0, 3) << size;
  }
}

TEST(DeviceModels, DevicesAreStillPictures) {
  CreatureState busy;
  busy.roarTime = 0.7f;
  for (int id = 200; id <= 204; ++id) {
    Shot a = Draw(id, 0.13f, {.time = 0}, 20, 20, {10, 3});
    Shot b = Draw(id, 0.13f, {.time = 2.7f, .eating = 1, .action = 18}, 20, 20, {10, 3});
    EXPECT_EQ(PixelHash(a.p), PixelHash(b.p)) << id;
    EXPECT_GE(PaintedBox(a.p).y0, 3) << id;
  }
  // The battery, about 7.3 x 12.1 cells, fits the 9 x 13 block of its device.
  auto battery = PaintedBox(Draw(200, 0.13f, {}, 20, 20, {10, 3}).p);
  EXPECT_LE(battery.x1 - battery.x0 + 1, 9);
  EXPECT_LE(battery.y1 + 1 - 3, 13);
  EXPECT_GE(battery.y1 + 1 - 3, 12);
}

// Rows where two device pictures differ, in model units above the base.
std::pair<float, float> DifferingRows(int a, int b) {
  const float size = 2;
  Shot x = Draw(a, size, {}, 240, 240, {120, 10}), y = Draw(b, size, {}, 240, 240, {120, 10});
  float lo = 1e9f, hi = -1e9f;
  for (int row = 0; row < 240; ++row)
    for (int col = 0; col < 240; ++col)
      if (x.At(col, row) != y.At(col, row)) {
        lo = std::min(lo, (row - 10) / size);
        hi = std::max(hi, (row + 1 - 10) / size);
      }
  return {lo, hi};
}

TEST(DeviceModels, LitLampAndClosedSwitchChangeOnlyTheirOwnParts) {
  // The filament (y 74..77), its glow (65..87) and hot core.
  auto [lampLo, lampHi] = DifferingRows(201, 202);
  EXPECT_GE(lampLo, 63);
  EXPECT_LE(lampHi, 89);
  // The rocker (y 34..61) only.
  auto [switchLo, switchHi] = DifferingRows(203, 204);
  EXPECT_GE(switchLo, 33);
  EXPECT_LE(switchHi, 62);
  EXPECT_LT(switchLo, switchHi);
}

TEST(SpeciesModels, GoldenPicturesOfFixedPoses) {
  CreatureState lion;
  lion.species = 11;
  lion.roarTime = 0.5f;
  struct Case {
    int id;
    Pose pose;
    uint64_t hash;
  } cases[] = {
      {11, {.time = 0.5f, .action = 5, .body = &lion}, 0x4a6a122b3b4645c1ull},
      {17, {.time = 1.3f}, 0xe5b2aa2239effd3cull},
      {18, {.time = 0.7f, .facing = -1, .oil = 1.5f}, 0x366b80d89d72d127ull},
      {44, {.time = 0.25f}, 0xc01da08ecdd8b4c5ull},
      {4, {.time = 0.4f}, 0xf5459414c0eb4ce8ull},
      {200, {}, 0x9e9cdacd0892dae5ull},
      {202, {}, 0xf7f779dca56cabd0ull},
  };
  for (const auto& c : cases) {
    uint64_t got = PixelHash(Draw(c.id, 1.2f, c.pose, 200, 200, {100, 10}).p);
    EXPECT_EQ(got, c.hash) << "model " << c.id << " hash 0x" << std::hex << got;
  }
}

}  // namespace
}  // namespace Kestrum2D
