// The road vehicles: sprung rolling wheels, struts, cracked glass, panel wear, dents and wrecks
// read from the body, and a sheet of every vehicle in its damage states
// ("road-vehicles-sheet.png" beside the test program) for a person to judge.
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
constexpr float Pi = 3.1415927f;

const int Vehicles[] = {22, 61, 62, 63, 64, 96, 148};

CreatureState Vehicle(int species) {
  CreatureState b;
  b.species = species;
  b.id = 3;
  return b;
}

// Opaque pixels of the given colour, within two steps of rounding.
int CountColour(const Testing::Shot& s, RgbaF c) {
  auto near = [](uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255 + 0.5f)) <= 2; };
  return s.Count([&](Rgba8 px) { return px.a == 255 && near(px.r, c.r) && near(px.g, c.g) && near(px.b, c.b); });
}

TEST(RoadVehicles, WheelHeightAndSpinFollowTheBody) {
  NativeBodies r{8, 8};
  BodyModels m{r};
  m.size = 0.2f;
  // Without a body the wheels stand at rest and do not turn.
  EXPECT_EQ(m.DVWheelY(51, 17), 17);
  EXPECT_EQ(m.DVWheelAngle(15), 0);
  CreatureState car = Vehicle(22);  // height 20 at scale 1
  car.suspensionFront = 0.2f;
  car.suspensionRear = 0.6f;
  car.x = 2 * Pi * 15 * 0.2f;
  r.activeCreature = &car;
  EXPECT_NEAR(m.DVWheelY(51, 17), 16, 1e-5f);
  EXPECT_NEAR(m.DVWheelY(0, 17), 14, 1e-5f) << "a wheel at x = 0 is sprung by the rear";
  EXPECT_NEAR(m.DVWheelY(-51, 17), 14, 1e-5f);
  m.dir = 1;
  EXPECT_NEAR(m.DVWheelAngle(15), -2 * Pi, 1e-4f) << "one circumference rolled, one turn";
  // Going forward turns the wheel clockwise in model space, so on screen it rolls the way the
  // body goes whichever way it faces.
  for (float facing : {1.0f, -1.0f}) {
    m.dir = facing;
    car.x = 5;
    float before = m.DVWheelAngle(15);
    car.x = 5 + facing * 0.5f;
    EXPECT_LT(m.DVWheelAngle(15), before) << facing;
  }
  car.x = 0;
  m.size = 0;
  EXPECT_EQ(m.DVWheelAngle(15), 0) << "a wheel of no size does not divide by zero";
  // Rolling one full turn draws the same wheel again; half a spoke step draws another.
  auto wheelAt = [&](float x) {
    CreatureState b = Vehicle(22);
    b.x = x;
    return PixelHash(Draw(22, 1.2f, {.body = &b}).p);
  };
  EXPECT_NE(wheelAt(0), wheelAt(2 * Pi * 15 * 1.2f / 10));
}

TEST(RoadVehicles, DamageShowsOnlyPastEachThreshold) {
  // chassisDamage: up to 0.08 nothing; past it scratches; past 0.2 a crease; past 0.22 every
  // window cracks; past 0.25 the ripple moves every point. Between thresholds nothing changes.
  auto at = [](int id, float damage) {
    CreatureState b = Vehicle(id);
    b.chassisDamage = damage;
    return PixelHash(Draw(id, 2, {.body = &b}, 400, 300, {200, 20}).p);
  };
  for (int id : {22, 61, 96, 148}) {
    EXPECT_EQ(at(id, 0.08f), at(id, 0)) << id;
    EXPECT_NE(at(id, 0.09f), at(id, 0.08f)) << id << " scratches";
    EXPECT_EQ(at(id, 0.2f), at(id, 0.09f)) << id;
    EXPECT_NE(at(id, 0.21f), at(id, 0.2f)) << id << " crease";
    EXPECT_EQ(at(id, 0.22f), at(id, 0.21f)) << id;
    EXPECT_NE(at(id, 0.23f), at(id, 0.22f)) << id << " crack";
    EXPECT_EQ(at(id, 0.25f), at(id, 0.23f)) << id;
    EXPECT_NE(at(id, 0.26f), at(id, 0.25f)) << id << " ripple";
  }
  // The spoked vehicles show their damage only through the model transform.
  for (int id : {62, 63, 64}) EXPECT_EQ(at(id, 0.25f), at(id, 0)) << id;
}

TEST(RoadVehicles, FrontDamageCrumplesTheFrontAndLeavesTheRear) {
  CreatureState b = Vehicle(22);
  b.damageFront = 1;
  auto dented = Draw(22, 1.2f, {.body = &b}), intact = Draw(22, 1.2f);
  auto d = PaintedBox(dented.p), i = PaintedBox(intact.p);
  EXPECT_EQ(d.x0, i.x0) << "the rear end stays";
  EXPECT_LT(d.x1, i.x1 - 15) << "the front is pushed in";
  // The front wheel's hub moves 6.56 units back: the crumple of the model transform.
  NativeBodies r{8, 8};
  BodyModels m{r};
  r.activeCreature = &b;
  m.size = 1;
  m.dir = 1;
  m.origin = {0, 0};
  EXPECT_NEAR(m.V(51, 17).x, 51 - 6.56f, 0.01f);
  EXPECT_NEAR(m.V(-51, 17).x, -51, 1e-4f);
}

TEST(RoadVehicles, CrushedFormsFollowTheirOwnRules) {
  struct Case {
    int id, bodyAction, rendererAction;
    bool wreck;
  } cases[] = {
      {22, 9, 12, true},  {22, 0, 9, true},  {61, 9, 12, true},  {62, 9, 12, false}, {62, 0, 9, true},
      {63, 0, 9, true},   {64, 0, 9, true},  {96, 9, 9, false},  {148, 9, 9, false}, {22, 0, 12, false},
  };
  for (const auto& c : cases) {
    CreatureState b = Vehicle(c.id);
    b.action = c.bodyAction;
    auto shot = Draw(c.id, 1.2f, {.action = c.rendererAction, .body = &b});
    // A wreck is flattened to about a third of the intact height.
    int height = PaintedBox(shot.p).y1 - PaintedBox(shot.p).y0;
    int intact = PaintedBox(Draw(c.id, 1.2f).p).y1 - PaintedBox(Draw(c.id, 1.2f).p).y0;
    EXPECT_EQ(height < intact / 2, c.wreck) << c.id << " body " << c.bodyAction << " renderer " << c.rendererAction;
  }
  // The truck's wreck is the car's, lower and in its own colour.
  CreatureState truck = Vehicle(61), car = Vehicle(22);
  truck.action = car.action = 9;
  auto t = Draw(61, 1.2f, {.body = &truck}), k = Draw(22, 1.2f, {.body = &car});
  EXPECT_LT(PaintedBox(t.p).y1, PaintedBox(k.p).y1);
  EXPECT_GT(CountColour(t, {0.61f, 0.45f, 0.23f, 1}), 50);
  EXPECT_GT(CountColour(k, {0.46f, 0.17f, 0.14f, 1}), 50);
}

TEST(RoadVehicles, SuspensionMovesOnlyItsOwnWheel) {
  // suspensionFront 0.2 on a car 20 high: the front wheel and its strut foot 1 unit lower, the
  // rear unchanged.
  CreatureState sprung = Vehicle(22), still = Vehicle(22);
  sprung.suspensionFront = 0.2f * 5;  // 5 units at size 4 show as 20 pixels
  auto a = Draw(22, 4, {.body = &sprung}, 800, 480, {400, 40}), b = Draw(22, 4, {.body = &still}, 800, 480, {400, 40});
  auto lowest = [](const Testing::Shot& s, int x0, int x1) {
    int y = s.p.Height;
    for (int yy = 0; yy < s.p.Height; ++yy)
      for (int x = x0; x < x1; ++x)
        if (s.At(x, yy).a > 180) y = std::min(y, yy);
    return y;
  };
  EXPECT_EQ(lowest(a, 560, 660), lowest(b, 560, 660) - 20) << "front tyre 5 units lower";
  EXPECT_EQ(lowest(a, 140, 240), lowest(b, 140, 240)) << "rear tyre stays";
}

TEST(RoadVehicles, PoliceLampsAlternateAndActionsShowTheirParts) {
  // Lamp centres at size 3: left (-5.5, 82), right (8.5, 82) from (120, 20).
  auto lamps = [](float time) {
    auto shot = Draw(96, 3, {.time = time}, 240, 300);
    return std::pair{shot.At(103, 266), shot.At(145, 266)};
  };
  auto [left0, right0] = lamps(0);  // phase 0: sin 0 is not above 0
  EXPECT_LT(left0.r, 130);
  EXPECT_GT(right0.b, 200);
  auto [left1, right1] = lamps(1.0f / 12);  // phase 0.5: sin 1.35 > 0
  EXPECT_GT(left1.r, 200);
  EXPECT_LT(right1.b, 170);

  // Water strokes, light blue, over the fire engine's cab.
  auto blue = [](Rgba8 px) { return px.b > 200 && px.r < 160 && px.a > 150; };
  EXPECT_GT(Draw(64, 1.2f, {.action = 13}).Count(blue), 10);
  EXPECT_EQ(Draw(64, 1.2f).Count(blue), 0);
  // Braking snaps the spoked wheels to angle 0.
  EXPECT_EQ(PixelHash(Draw(63, 1.2f, {.time = 0.5f, .action = 14}).p), PixelHash(Draw(63, 1.2f, {.action = 14}).p));
  EXPECT_NE(PixelHash(Draw(63, 1.2f, {.time = 0.5f}).p), PixelHash(Draw(63, 1.2f).p));
  // The working tractor throws clods behind it.
  auto rear = [](int action) { return PaintedBox(Draw(62, 3, {.action = action}, 600, 300, {300, 20}).p).x0; };
  EXPECT_LT(rear(15), rear(0) - 10);
}

// Columns: intact, scratched and cracked (0.24), rippled with a dented front and sagging rear,
// crushed, and facing left fully oiled with the suspension at work.
TEST(RoadVehicles, SheetOfEveryVehicleInItsDamageStates) {
  constexpr int Cell = 200, Cols = 5;
  const int rows = static_cast<int>(std::size(Vehicles));
  PixelPainter sheet(Cell * Cols, 100 * rows);
  NativeBodies r{8, 8};
  BodyModels m{r};
  for (int row = 0; row < rows; ++row) {
    int id = Vehicles[row];
    for (int col = 0; col < Cols; ++col) {
      CreatureState b = Vehicle(id);
      b.x = 3.1f * col;
      if (col == 1) b.chassisDamage = 0.24f;
      if (col == 2) b.chassisDamage = 0.4f, b.damageFront = 0.8f, b.suspensionRear = 0.8f;
      if (col == 3) b.action = 9;
      if (col == 4) b.suspensionFront = -1, b.suspensionRear = 1;
      r.action = col == 3 ? 9 : 0;
      r.activeCreature = &b;
      sheet.Owner = row * Cols + col + 1;
      m.Draw(sheet, id, {static_cast<float>(col * Cell + Cell / 2), static_cast<float>(sheet.Height - (row + 1) * 100 + 8)},
             0.75f, col == 4 ? -1.0f : 1.0f, 0.4f * col, 0, 0, 1, 0, col == 4 ? 3.0f : 0.0f);
    }
  }
  Engine::Image out = Testing::Composite(sheet, {236, 236, 228, 255});
  for (int row = 0; row < rows; ++row)
    for (int x = 0; x < out.width; ++x) out.At(x, sheet.Height - (row + 1) * 100 + 7) = {150, 140, 120, 255};
  Testing::WritePng(Testing::SheetDir() / "road-vehicles-sheet.png", out);
  EXPECT_TRUE(std::filesystem::exists(Testing::SheetDir() / "road-vehicles-sheet.png"));
}

}  // namespace
}  // namespace Kestrum2D
