// Models of the classic animals and of the later animals, plants and machines.
#include <gtest/gtest.h>

#include "life/vehicles/DynamicProps.h"
#include "models/ModelShot.h"

namespace Kestrum2D {
namespace {

using Engine::Rgba8;
using Testing::Draw;
using Testing::PaintedBox;
using Testing::PixelHash;
using Testing::Pose;
using Testing::Shot;

int NearAlpha(const Shot& s, int alpha) {
  return s.Count([&](Rgba8 px) { return std::abs(px.a - alpha) <= 1; });
}

TEST(LaterSpeciesModels, FarLegsCarryTheirOwnAlpha) {
  // Coat times the factor in all four channels; the polar bear's shade legs are opaque.
  struct Case {
    int id;
    float factor;
  } cases[] = {{50, 0.73f}, {51, 0.75f}, {80, 0.72f}, {84, 0.7f}, {85, 0.72f}};
  for (const auto& c : cases) {
    for (float oil : {0.0f, 3.0f}) {
      // Mid-stride, where the near legs do not hide the far ones.
      Shot s = Draw(c.id, 1, {.time = 0.25f, .oil = oil});
      int alpha = static_cast<int>(c.factor * 255 + 0.5f);
      int n = NearAlpha(s, alpha);
      EXPECT_GT(n, 100) << c.id << " oil " << oil;
      EXPECT_EQ(s.Count([&](Rgba8 px) { return px.a != 0 && px.a != 255 && std::abs(px.a - alpha) > 1; }), 0)
          << c.id;
    }
  }
  EXPECT_EQ(Draw(81, 1).Count([](Rgba8 px) { return px.a != 0 && px.a != 255; }), 0);
  // The snake's odd segments at alpha 0.9, the sea turtle's shell lines at 0.72.
  EXPECT_GT(NearAlpha(Draw(70, 1.5f), 230), 200);
  EXPECT_GT(NearAlpha(Draw(88, 1.5f), 184), 40);
}

TEST(LaterSpeciesModels, JawsAndBambooShowOnlyWhileEating) {
  CreatureState roaring;
  roaring.roarTime = 0.75f;
  for (int id : {49, 65, 80, 84}) {
    roaring.species = id;
    Shot idle = Draw(id, 1.2f), eating = Draw(id, 1.2f, {.eating = 1});
    EXPECT_NE(PixelHash(idle.p), PixelHash(eating.p)) << id;
    // A roar opens no jaw on a body that does not eat: only the head turns.
    Shot roar = Draw(id, 1.2f, {.action = 5, .body = &roaring});
    Shot roarEating = Draw(id, 1.2f, {.eating = 1, .action = 5, .body = &roaring});
    EXPECT_NE(PixelHash(roar.p), PixelHash(roarEating.p)) << id;
  }
  // The crocodile's jaw is always drawn and opens with a strike.
  CreatureState striking;
  striking.species = 57;
  striking.strikeTime = 0.4f;
  Shot shut = Draw(57, 1.2f), open = Draw(57, 1.2f, {.body = &striking});
  EXPECT_GT(PaintedBox(shut.p, 180).y1, 0);
  EXPECT_NE(PixelHash(shut.p), PixelHash(open.p));
  // The grazing horse lowers its head: its top comes down.
  EXPECT_LT(PaintedBox(Draw(50, 1.2f, {.eating = 1}).p).y1, PaintedBox(Draw(50, 1.2f).p).y1);
}

TEST(LaterSpeciesModels, RawColoursIgnoreOilAndOilDarkensTheRest) {
  // Pixels of a raw part keep their bytes under a full oil coat; every other colour darkens.
  struct Case {
    int id;
    float time;
    int action;
    int rawPixels;  // at least
  } cases[] = {
      {49, 0, 0, 3},       // wolf eye glint
      {60, 0, 0, 100},     // crab eye whites
      {56, 0, 0, 300},     // beetle flight wings
      {79, 0, 0, 300},     // rocket flame
      {93, 0, 0, 300},     // mosquito wings
      {87, 0.17f, 0, 30},  // whale spout
      {99, 0, 16, 30},     // sparks and muzzle flash
      {51, 0, 0, 0},       // the cow has no raw colour
      {66, 0, 0, 0},
      {95, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Shot clean = Draw(c.id, 2, {.time = c.time, .action = c.action}, 400, 400, {200, 60});
    Shot oiled = Draw(c.id, 2, {.time = c.time, .oil = 3, .action = c.action}, 400, 400, {200, 60});
    int kept = 0;
    long a = 0, b = 0;
    for (size_t i = 0; i < clean.p.Pixels.size(); ++i) {
      auto x = clean.p.Pixels[i], y = oiled.p.Pixels[i];
      kept += x.a != 0 && x == y;
      a += x.r + x.g;
      b += y.r + y.g;
    }
    if (c.rawPixels > 0) {
      EXPECT_GE(kept, c.rawPixels) << c.id;
    } else {
      EXPECT_LT(kept, 20) << c.id;
      EXPECT_LT(b, a * 8 / 10) << c.id;
    }
  }
}

// Painted pixels above `rows` cells of a shot.
int PaintedAbove(const Shot& s, int row) {
  int n = 0;
  for (int y = row; y < s.p.Height; ++y)
    for (int x = 0; x < s.p.Width; ++x) n += s.At(x, y).a != 0;
  return n;
}

TEST(LaterSpeciesModels, AmbulanceBeaconFollowsTheBlink) {
  // The raw blue never darkens; the red follows the oil.
  auto blue = [](Rgba8 px) { return px.b > 215 && px.r < 100 && px.g > 100 && px.g < 180; };
  NativeBodies::BlinkOn = false;
  EXPECT_GT(Draw(77, 2, {.oil = 3}).Count(blue), 10);
  NativeBodies::BlinkOn = true;
  Shot red = Draw(77, 2), redOiled = Draw(77, 2, {.oil = 3});
  NativeBodies::BlinkOn = false;
  EXPECT_EQ(red.Count(blue), 0);
  EXPECT_NE(PixelHash(red.p), PixelHash(Draw(77, 2).p));
  EXPECT_NE(PixelHash(red.p), PixelHash(redOiled.p));
}

TEST(LaterSpeciesModels, ActionDetailsOfTheMachines) {
  // The whale spouts for part of its cycle only, never at phase 0.
  EXPECT_EQ(NearAlpha(Draw(87, 2, {}, 400, 400, {200, 60}), 204), 0);
  EXPECT_GT(NearAlpha(Draw(87, 2, {.time = 0.17f}, 400, 400, {200, 60}), 204), 30);
  // Clods only while the excavator works; any other action draws the same machine.
  uint64_t idle = PixelHash(Draw(97, 1.2f).p);
  EXPECT_EQ(PixelHash(Draw(97, 1.2f, {.action = 14}).p), idle);
  EXPECT_EQ(PixelHash(Draw(97, 1.2f, {.action = 16}).p), idle);
  EXPECT_NE(PixelHash(Draw(97, 1.2f, {.action = 15}).p), idle);
  // The cannon flashes beyond its muzzle only while launching.
  Shot rest = Draw(99, 1.2f, {.time = 0.1f}), launch = Draw(99, 0.8f, {.time = 0.1f, .action = 16});
  EXPECT_EQ(PixelHash(Draw(99, 1.2f, {.time = 0.1f, .action = 15}).p), PixelHash(rest.p));
  EXPECT_GT(PaintedBox(launch.p).x1, PaintedBox(Draw(99, 0.8f, {.time = 0.1f}).p).x1 + 8);
  // The fuse sparks, above 66 units, flicker at every action.
  int sparkRow = static_cast<int>(20 + 66 * 1.2f);
  Shot later = Draw(99, 1.2f, {.time = 0.2f});
  EXPECT_GT(PaintedAbove(rest, sparkRow), 3);
  bool moved = false;
  for (int y = sparkRow; y < 240; ++y)
    for (int x = 0; x < 240; ++x) moved |= rest.At(x, y) != later.At(x, y);
  EXPECT_TRUE(moved);
}

TEST(LaterSpeciesModels, WheelsFollowTheSuspensionOfVehiclesOnly) {
  for (int id : {77, 98, 99}) {
    CreatureState body;
    body.species = id;
    Shot level = Draw(id, 1.5f, {.body = &body});
    body.suspensionFront = body.suspensionRear = 0.3f;
    Shot sprung = Draw(id, 1.5f, {.body = &body});
    bool vehicle = DynamicProps::IsVehicle(id);
    EXPECT_EQ(id != 99, vehicle) << id;
    EXPECT_EQ(PixelHash(level.p) != PixelHash(sprung.p), vehicle) << id;
    if (vehicle) {
      EXPECT_LT(PaintedBox(sprung.p).y0, PaintedBox(level.p).y0) << id;
    }
  }
}

TEST(LaterSpeciesModels, RestPoseAndFixedParts) {
  // The horse's hooves (x -40..-22 and 21..39, y 1..7) stay put while its legs swing.
  Shot still = Draw(50, 1.5f), stepping = Draw(50, 1.5f, {.time = 0.25f});
  EXPECT_NE(PixelHash(still.p), PixelHash(stepping.p));
  int hoof = 0;
  for (int y = 20 + 3; y < 20 + 9; ++y)
    for (int x0 : {-38, 23})
      for (int x = 120 + static_cast<int>(x0 * 1.5f); x < 120 + static_cast<int>((x0 + 14) * 1.5f); ++x) {
        EXPECT_EQ(still.At(x, y), stepping.At(x, y)) << x << "," << y;
        hoof += still.At(x, y).a == 255;
      }
  EXPECT_GT(hoof, 200);
  // At phase 0 the bat's wing tips are level at y 96, symmetric about the body.
  auto bat = PaintedBox(Draw(54, 1.5f).p, 180);
  EXPECT_NEAR(bat.x1 + bat.x0, 2 * 120, 2);
  EXPECT_NEAR(bat.y1 + 1 - 20, 97 * 1.5f, 3);
  // The rocket's flame always reaches below the ground line.
  for (float t : {0.0f, 0.3f}) EXPECT_LT(PaintedBox(Draw(79, 1.5f, {.time = t}).p).y0, 20 - 5) << t;
}

TEST(LaterSpeciesModels, GoldenPicturesOfFixedPoses) {
  CreatureState croc;
  croc.species = 57;
  croc.strikeTime = 0.4f;
  CreatureState tiger;
  tiger.species = 80;
  tiger.roarTime = 0.5f;
  struct Case {
    int id;
    Pose pose;
    uint64_t hash;
  } cases[] = {
      {49, {.time = 0.3f, .eating = 1}, 0x5b50a79639334a93ull},
      {54, {.time = 0.4f, .facing = -1}, 0x13d9c91bf50862ddull},
      {57, {.time = 0.2f, .body = &croc}, 0x455778558f6081deull},
      {66, {.time = 0.6f}, 0x2f44e6614adc6ac1ull},
      {70, {.time = 0.45f, .oil = 1.5f}, 0x220b1e27a0ff398dull},
      {78, {.time = 0.3f}, 0x3ca66bdac9047417ull},
      {80, {.time = 0.5f, .eating = 1, .action = 5, .body = &tiger}, 0xa030eddc057ba5e7ull},
      {91, {.time = 0.2f}, 0xf56fa85db2a03c1full},
      {98, {.time = 0.35f}, 0xf023c674787a9d6dull},
  };
  for (const auto& c : cases) {
    uint64_t got = PixelHash(Draw(c.id, 1.0f, c.pose, 240, 240, {120, 20}).p);
    EXPECT_EQ(got, c.hash) << "model " << c.id << " hash 0x" << std::hex << got;
  }
}

}  // namespace
}  // namespace Kestrum2D
