#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

constexpr float kDt = 0.025f;

float Largest(const std::vector<float>& map) { return *std::max_element(map.begin(), map.end()); }

TEST(Contact, MaterialsActOnABodyAtTheirRates) {
  struct Case {
    const char* name;
    int species;
    Element material;
    int temperature;  // kept as painted when below -1000
    int life;         // cell life, when above 0
    float oilBefore;
    float healthLoss;
    bool burns;
    float oilAfter;
    bool wet;
    float recoil;
    int action;
    float corrosion;
  };
  constexpr int keep = -10000;
  // One tick in a box of one material; 17 or more burning patches burn at 1.4 x the base rate.
  const Case cases[] = {
      {"fire", 3, Element::Fire, keep, 0, 0, 12 * 1.4f * kDt, true, 0, false, 0, 0, 0},
      {"lava", 3, Element::Lava, keep, 0, 0, 12 * 1.4f * kDt, true, 0, false, 0, 0, 0},
      {"hot stone", 3, Element::Stone, 300, 0, 0, 12 * 1.4f * kDt, true, 0, false, 0, 0, 0},
      {"fire on oil", 3, Element::Fire, keep, 0, 5, 24 * 1.4f * kDt, true, 5 - kDt, false, 0, 0, 0},
      {"water", 3, Element::Water, keep, 0, 5, 0, false, 5 - 5 * kDt, true, 0, 0, 0},
      {"oil", 3, Element::Oil, keep, 0, 0, 0, false, 20, false, 0, 0, 0},
      {"acid", 3, Element::Acid, keep, 0, 0, 24 * kDt, false, 0, false, 0, 0, 0.32f * kDt},
      {"ice", 3, Element::Ice, keep, 0, 0, 8 * kDt, false, 0, true, 0.14f, 2, 0},
      {"cold stone", 3, Element::Stone, -50, 0, 0, 8 * kDt, false, 0, false, 0.14f, 2, 0},
      {"live copper", 3, Element::Copper, keep, 5, 0, 12 * kDt, false, 0, false, 0.2f, 0, 0},
      {"dead copper", 3, Element::Copper, keep, 0, 0, 0, false, 0, false, 0, 0, 0},
      {"car in fire", 22, Element::Fire, keep, 0, 0, 12 * 1.4f * kDt, true, 0, false, 0, 0, 0},
      {"excavator in fire", 97, Element::Fire, keep, 0, 0, 2 * kDt, false, 0, false, 0, 0, 0},
      {"car in acid", 22, Element::Acid, keep, 0, 0, 24 * kDt * 0.6f, false, 0, false, 0, 0, 0.32f * kDt * 0.6f},
      {"fire engine in acid", 64, Element::Acid, keep, 0, 0, 24 * kDt * 0.18f, false, 0, false, 0, 0,
       0.32f * kDt * 0.18f},
      {"oiled fish in water", 0, Element::Water, keep, 0, 3, 5 * kDt, false, 3 - 5 * kDt, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LifeFixture f;
    if (c.species == 0) f.world->Rect(75, 10, 50, 40, Element::Water);  // a fish is placed in water
    const int body = f.Put(c.species, 100, 10);
    f.world->Rect(75, 10, 50, 40, c.material);
    for (int y = 10; y < 50; ++y)
      for (int x = 75; x < 125; ++x) {
        if (c.temperature != keep) LifeWorld::SetCellTemperature(*f.world, x, y, c.temperature);
        if (c.life > 0) LifeWorld::SetCellLife(*f.world, x, y, c.life);
      }
    f.At(body).oilTime = c.oilBefore;
    const float health = f.At(body).health;
    f.life.ContactBody(f.At(body), *f.world, kDt);
    EXPECT_NEAR(health - f.At(body).health, c.healthLoss, 1e-4);
    EXPECT_EQ(f.At(body).burnTime > 0, c.burns);
    EXPECT_EQ(f.life.Burned, c.burns ? 1 : 0);
    EXPECT_EQ(Largest(f.At(body).charMap) > 0, c.burns);
    EXPECT_NEAR(f.At(body).oilTime, c.oilAfter, 1e-5);
    EXPECT_EQ(f.At(body).wetTime > 0, c.wet);
    if (c.wet) {
      EXPECT_NEAR(f.At(body).wetTime, 6 * (1 - 0.09f * kDt), 1e-4);
    }
    EXPECT_FLOAT_EQ(f.At(body).recoil, c.recoil);
    EXPECT_EQ(f.At(body).action, c.action);
    if (c.action == 2) {
      EXPECT_FLOAT_EQ(f.At(body).actionTime, 0.2f);
    }
    EXPECT_NEAR(Largest(f.At(body).corrosionMap), c.corrosion, 1e-6);
  }
}

TEST(Contact, FireBurnsOnUntilWaterPutsItOutWithSteam) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 10);
  LifeWorld::Surface(f.At(deer));
  std::fill(f.At(deer).heat.begin(), f.At(deer).heat.end(), 0.7f);
  for (int i = 0; i < 40; ++i) f.life.ContactBody(f.At(deer), *f.world, kDt);
  EXPECT_NEAR(f.At(deer).burnTime, 40 * kDt, 1e-4);
  EXPECT_EQ(f.life.Burned, 1);
  EXPECT_GT(Largest(f.At(deer).heat), 0.75f);  // dry burning patches keep heating
  EXPECT_FALSE(f.life.HasCurrentWaterContact(*f.world, &f.At(deer)));

  // A pool at its feet: the water beside hot patches boils away, the fire goes out.
  f.world->Rect(75, 10, 50, 6, Element::Water);
  f.life.ContactBody(f.At(deer), *f.world, kDt);
  EXPECT_GT(f.world->Count(Element::Steam), 0);
  int steamLife = 0;
  for (int x = 75; x < 125; ++x)
    if (f.world->Get(x, 10) == Code(Element::Steam)) steamLife = f.world->life[static_cast<std::size_t>(f.world->Id(x, 10))];
  EXPECT_EQ(steamLife, 45);
  EXPECT_TRUE(f.life.HasCurrentWaterContact(*f.world, &f.At(deer)));
  EXPECT_TRUE(f.life.HasCurrentCoolingWaterContact(*f.world, &f.At(deer)));
  // Another grid, another object with the same id, or a later tick: no contact.
  SandWorld other;
  EXPECT_FALSE(f.life.HasCurrentWaterContact(other, &f.At(deer)));
  CreatureState copy = f.At(deer);
  copy.age += 1;
  EXPECT_FALSE(f.life.HasCurrentWaterContact(*f.world, &copy));
  EXPECT_FALSE(f.life.HasCurrentWaterContact(*f.world, nullptr));
  ++f.world->Tick;
  EXPECT_FALSE(f.life.HasCurrentWaterContact(*f.world, &f.At(deer)));

  // Patches above the shallow pool burn on; deep water soaks the whole body and puts it out.
  EXPECT_GT(f.At(deer).burnTime, 0);
  f.world->Rect(75, 10, 50, 40, Element::Water);
  f.life.ContactBody(f.At(deer), *f.world, kDt);
  EXPECT_EQ(f.At(deer).burnTime, 0);
  EXPECT_EQ(Largest(f.At(deer).heat), 0);
  EXPECT_EQ(f.life.Extinguished, 1);
  // Still in water, but nothing hot is left to cool.
  f.life.ContactBody(f.At(deer), *f.world, kDt);
  EXPECT_TRUE(f.life.HasCurrentWaterContact(*f.world, &f.At(deer)));
  EXPECT_FALSE(f.life.HasCurrentCoolingWaterContact(*f.world, &f.At(deer)));
}

// Calls the contact step once per grid tick, as the life tick does.
void Contact(LifeFixture& f, CreatureState& body, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    body.age += kDt;
    f.life.ContactBody(body, *f.world, kDt);
    ++f.world->Tick;
  }
}

TEST(Contact, WetBodyCarriesSixCellsAndDripsThemBesideItself) {
  LifeFixture f;
  f.world->Rect(60, 10, 80, 12, Element::Water);
  const int deer = f.Put(3, 100, 10);
  const int before = f.world->Count(Element::Water);
  Contact(f, f.At(deer), 11);  // one cell every 0.3 s
  EXPECT_EQ(f.At(deer).waterHeld, 0);
  Contact(f, f.At(deer), 2);
  EXPECT_EQ(f.At(deer).waterHeld, 1);
  EXPECT_EQ(f.world->Count(Element::Water), before - 1);
  Contact(f, f.At(deer), 200);
  EXPECT_EQ(f.At(deer).waterHeld, 6);  // and no more
  EXPECT_EQ(f.world->Count(Element::Water), before - 6);

  // Out of the pool on a ledge: it drips into the empty cells two rows below its feet, to the
  // side sin(7 age) points at.
  f.world->Rect(60, 10, 80, 12, Element::Empty);
  f.world->Rect(60, 0, 80, 10, Element::Empty);
  f.world->Rect(90, 0, 20, 10, Element::Stone);
  f.At(deer).age = 0.1f;  // sin(0.7 + 7 dt) > 0: the right-hand side
  Contact(f, f.At(deer), 13);
  EXPECT_EQ(f.At(deer).waterHeld, 5);
  EXPECT_EQ(f.world->Get(static_cast<int>(100 + 0.85f * 26), 8), Code(Element::Water));
  EXPECT_EQ(f.world->Count(Element::Water), 1);
}

TEST(Contact, PropsKeepTheirStateCounterBesideWater) {
  LifeFixture f;
  // A lit mega bomb in a pool takes no water, and on a ledge beside a drop drips none: its fuse
  // stays lit. A spent cannon in water stays spent.
  f.world->Rect(60, 10, 40, 12, Element::Water);
  const int bomb = f.Put(165, 80, 10);
  f.At(bomb).waterHeld = 1;
  const int cannon = f.Put(99, 180, 10);
  f.At(cannon).waterHeld = -1;
  f.world->Rect(160, 10, 40, 12, Element::Water);
  const int water = f.world->Count(Element::Water);
  for (int i = 0; i < 40; ++i) {
    for (CreatureState& c : f.life.Creatures()) {
      c.age += kDt;
      f.life.ContactBody(c, *f.world, kDt);
    }
    ++f.world->Tick;
  }
  EXPECT_EQ(f.life.Creatures()[0].waterHeld, 1);
  EXPECT_EQ(f.life.Creatures()[1].waterHeld, -1);
  EXPECT_EQ(f.world->Count(Element::Water), water);

  LifeFixture g;
  g.world->Rect(0, 0, 320, 10, Element::Empty);
  g.world->Rect(90, 0, 20, 10, Element::Stone);
  const int ledge = g.Put(165, 100, 10);
  g.At(ledge).waterHeld = 1;
  Contact(g, g.At(ledge), 60);
  EXPECT_EQ(g.At(ledge).waterHeld, 1);
  EXPECT_EQ(g.world->Count(Element::Water), 0);
  EXPECT_TRUE(LifeWorld::PropCounter(165));
  EXPECT_FALSE(LifeWorld::PropCounter(3));
}

TEST(Contact, WithGeometryOnlyCellsBesideTheBodyCount) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 10);
  SandWorld& w = *f.world;
  // The body's own pixels: a block x 95..104, y 12..29.
  w.hasBodyGeometry = true;
  for (int y = 12; y < 30; ++y)
    for (int x = 95; x < 105; ++x) w.bodyOwners[static_cast<std::size_t>(w.Id(x, y))] = deer;
  // Acid two cells off the body is not touched; moving it to a diagonal neighbour is.
  w.Set(107, 31, Element::Acid);
  f.life.ContactBody(f.At(deer), w, kDt);
  EXPECT_EQ(f.At(deer).health, 100);
  w.Set(107, 31, Element::Empty);
  w.Set(105, 30, Element::Acid);
  f.life.ContactBody(f.At(deer), w, kDt);
  EXPECT_NEAR(f.At(deer).health, 100 - 24 * kDt, 1e-4);
  // The acid cell's surface point is the own pixel below-left of it.
  const int patch = LifeWorld::SurfaceIndex(f.At(deer), 104, 29);
  EXPECT_NEAR(f.At(deer).corrosionMap[static_cast<std::size_t>(patch)], 0.32f * kDt, 1e-6);
  EXPECT_NEAR(Largest(f.At(deer).corrosionMap), 0.32f * kDt, 1e-6);

  // An untouched patch cools slowly; a touched dry hot one keeps heating.
  LifeWorld::Surface(f.At(deer));
  std::fill(f.At(deer).heat.begin(), f.At(deer).heat.end(), 0.5f);
  f.life.ContactBody(f.At(deer), w, kDt);
  EXPECT_NEAR(f.At(deer).heat[0], 0.5f - 0.12f * kDt, 1e-6);  // row 0, column 0: far behind the body
  EXPECT_NEAR(f.At(deer).heat[static_cast<std::size_t>(patch)], 0.5f + 0.16f * kDt, 1e-6);
}

TEST(Contact, BodyOutsideTheGridScansNothing) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 10);
  f.At(deer).x = -500;
  f.At(deer).oilTime = 1;
  LifeWorld::Surface(f.At(deer));
  f.At(deer).wet[3] = 0.5f;
  f.life.ContactBody(f.At(deer), *f.world, kDt);
  EXPECT_FLOAT_EQ(f.At(deer).oilTime, 1 - kDt);
  EXPECT_FLOAT_EQ(f.At(deer).wet[3], 0.5f - 0.09f * kDt);
  EXPECT_EQ(f.At(deer).health, 100);
}

TEST(SurfaceHeat, HotSpotsQueueHeatToTheirNeighbours) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 10);
  LifeWorld::Surface(f.At(deer));
  auto P = [](int col, int row) { return static_cast<std::size_t>(col + 24 * row); };
  f.At(deer).heat[P(0, 5)] = 0.9f;    // column 0: nothing to the left
  f.At(deer).heat[P(10, 19)] = 0.9f;  // row 19: nothing above
  f.At(deer).heat[P(5, 8)] = f.At(deer).heat[P(7, 8)] = 0.9f;  // (6, 8) gets both shares
  f.At(deer).heat[P(12, 12)] = 0.9f;
  f.At(deer).wet[P(12, 12)] = 0.2f;  // wet: no hot spot
  f.At(deer).wet[P(3, 3)] = 0.2f;    // a wet neighbour takes nothing
  f.At(deer).heat[P(3, 4)] = 0.9f;
  ASSERT_TRUE(f.life.QueueSurfaceHeatSources(f.At(deer), false, kDt));
  auto spread = f.life.SurfaceHeatSpread();
  EXPECT_FLOAT_EQ(spread[P(1, 5)], 0.32f * kDt);
  EXPECT_FLOAT_EQ(spread[P(0, 4)], 0.28f * kDt);
  EXPECT_FLOAT_EQ(spread[P(0, 6)], 0.28f * kDt);
  EXPECT_FLOAT_EQ(spread[P(23, 4)], 0);  // no wrap to the row below
  EXPECT_FLOAT_EQ(spread[P(10, 18)], 0.28f * kDt);
  EXPECT_FLOAT_EQ(spread[P(9, 19)], 0.32f * kDt);
  EXPECT_FLOAT_EQ(spread[P(6, 8)], 0.64f * kDt);
  EXPECT_FLOAT_EQ(spread[P(13, 12)], 0);
  EXPECT_FLOAT_EQ(spread[P(3, 3)], 0);
  float total = 0;
  for (float v : spread) total += v;
  EXPECT_NEAR(total, (0.32f + 0.28f + 0.28f) * kDt + (0.32f * 2 + 0.28f) * kDt + 2 * (0.32f * 2 + 0.28f * 2) * kDt +
                         (0.32f * 2 + 0.28f) * kDt,
              1e-5);
  EXPECT_FALSE(f.life.QueueSurfaceHeatSources(f.At(deer), false, 0));
  for (float v : f.life.SurfaceHeatSpread()) EXPECT_EQ(v, 0);
}

TEST(SurfaceHeat, BurningBodyThrowsFireEmbersAndSmoke) {
  struct Case {
    int species;
    float growth;
    float age;
    Element kind;
    int life;
    int cells;
  };
  const Case cases[] = {
      {3, 12.0f / 26, 0.11f, Element::Fire, 35, 3},    // h 12
      {46, 1, 0.45f, Element::Smoke, 80, 5},           // h 20, g 4
      {6, 1, 0.71f, Element::Ember, 35, 8},            // h 38, g 7
      {6, 1, 2.85f, Element::Smoke, 80, 8},            // g 28: a multiple of 4 first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.species);
    LifeFixture f;
    const int body = f.Put(c.species, 150, 10);
    f.At(body).growth = c.growth;
    f.At(body).age = c.age;
    f.At(body).burnTime = 1;
    LifeWorld::Surface(f.At(body));
    std::fill(f.At(body).heat.begin(), f.At(body).heat.end(), 1.0f);
    f.life.EmitSurface(f.At(body), *f.world, body);
    EXPECT_EQ(f.world->Count(c.kind), c.cells);
    for (std::size_t i = 0; i < f.world->cells.size(); ++i)
      if (f.world->cells[i] == Code(c.kind)) {
        EXPECT_EQ(f.world->life[i], c.life);
      }
  }
  // Wet everywhere, too cool, or not burning: nothing.
  for (int variant = 0; variant < 3; ++variant) {
    LifeFixture f;
    const int body = f.Put(6, 150, 10);
    f.At(body).burnTime = variant == 2 ? 0.0f : 1.0f;
    f.At(body).age = 0.11f;
    LifeWorld::Surface(f.At(body));
    std::fill(f.At(body).heat.begin(), f.At(body).heat.end(), variant == 1 ? 0.44f : 1.0f);
    std::fill(f.At(body).wet.begin(), f.At(body).wet.end(), variant == 0 ? 0.21f : 0.0f);
    f.life.EmitSurface(f.At(body), *f.world, body);
    EXPECT_EQ(f.world->Count(Element::Fire), 0) << variant;
  }
}

TEST(LifeEvents, ImpactsReachTheirReceiverOldestFirst) {
  LifeWorld life;
  life.QueueImpact("fall", 2, 5);
  EXPECT_NEAR(life.ImpactEvents()[0].strength, 0.0589f, 1e-4);
  life.DrainImpactEvents(nullptr);  // no receiver: kept
  ASSERT_EQ(life.ImpactEvents().size(), 1u);
  for (int i = 0; i < 48; ++i) life.QueueImpact(i % 2 ? "metal" : "glass", 600, static_cast<float>(i));
  std::vector<std::string> kinds;
  std::vector<float> xs;
  life.DrainImpactEvents([&](std::string_view kind, float strength, float x) {
    kinds.emplace_back(kind);
    xs.push_back(x);
    EXPECT_EQ(strength, 1);
  });
  ASSERT_EQ(xs.size(), 48u);  // the oldest (the fall) was dropped
  EXPECT_EQ(xs.front(), 0);
  EXPECT_EQ(xs.back(), 47);
  EXPECT_EQ(kinds[1], "metal");
  EXPECT_TRUE(life.ImpactEvents().empty());
}

TEST(LifeEvents, MaterialBreaksBelongToOneGridTick) {
  LifeFixture f;
  SandWorld& w = *f.world;
  LifeWorld& life = f.life;
  struct Got {
    int actor, material, x, y;
  };
  std::vector<Got> got;
  auto receive = [&](int actor, int material, int x, int y) { got.push_back({actor, material, x, y}); };
  life.RecordMaterialBreak(w, 7, Code(Element::Glass), 3, 4);
  life.RecordMaterialBreak(w, 8, Code(Element::Wood), 5, 6);
  life.ConsumeMaterialBreaks(w, receive);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].actor, 7);
  EXPECT_EQ(got[0].material, Code(Element::Glass));
  EXPECT_EQ(got[1].x, 5);
  EXPECT_EQ(got[1].y, 6);
  EXPECT_TRUE(life.MaterialBreakEvents().empty());

  // Recorded in tick t, consumed in t + 1: emptied, not delivered.
  got.clear();
  life.RecordMaterialBreak(w, 7, 1, 0, 0);
  ++w.Tick;
  life.ConsumeMaterialBreaks(w, receive);
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(life.MaterialBreakEvents().empty());
  // A later tick or another grid starts the list afresh; the 4097th break is dropped.
  life.RecordMaterialBreak(w, 1, 1, 0, 0);
  ++w.Tick;
  for (int i = 0; i < 4097; ++i) life.RecordMaterialBreak(w, 2, 1, i, 0);
  EXPECT_EQ(life.MaterialBreakEvents().size(), 4096u);
  EXPECT_EQ(life.MaterialBreakEvents().front().actor, 2);
  SandWorld other;
  life.ConsumeMaterialBreaks(other, receive);  // another grid: nothing delivered
  EXPECT_TRUE(got.empty());
  life.RecordMaterialBreak(other, 3, 1, 0, 0);
  life.RecordMaterialBreak(w, 4, 1, 0, 0);
  ASSERT_EQ(life.MaterialBreakEvents().size(), 1u);
  EXPECT_EQ(life.MaterialBreakEvents()[0].actor, 4);
  life.ConsumeMaterialBreaks(w, nullptr);  // no receiver: emptied
  EXPECT_TRUE(life.MaterialBreakEvents().empty());
  life.RecordMaterialBreak(w, 5, 1, 0, 0);
  life.ClearMaterialBreakEvents();
  life.ConsumeMaterialBreaks(w, receive);
  EXPECT_TRUE(got.empty());
}

TEST(LifeEvents, DirectCellWritesStayInsideTheGrid) {
  LifeFixture f;
  SandWorld& w = *f.world;
  EXPECT_TRUE(LifeWorld::SetCellTemperature(w, 5, 5, 650));
  EXPECT_EQ(w.temperature[static_cast<std::size_t>(w.Id(5, 5))], 650);
  EXPECT_TRUE(LifeWorld::SetCellLife(w, 319, 299, 40));
  EXPECT_EQ(w.life[static_cast<std::size_t>(w.Id(319, 299))], 40);
  const std::vector<std::int16_t> temperature = w.temperature;
  const std::vector<std::uint16_t> life = w.life;
  for (auto [x, y] : {std::pair{-1, 5}, {320, 5}, {5, -1}, {5, 300}, {-100000, 100000}}) {
    EXPECT_FALSE(LifeWorld::SetCellTemperature(w, x, y, 650));
    EXPECT_FALSE(LifeWorld::SetCellLife(w, x, y, 40));
  }
  EXPECT_EQ(w.temperature, temperature);
  EXPECT_EQ(w.life, life);
  // Thrown fire near the top corner of the grid stays inside it.
  const int rex = f.Put(6, 300, 10);
  f.At(rex).y = 290;
  f.At(rex).burnTime = 1;
  f.At(rex).age = 0.11f;
  LifeWorld::Surface(f.At(rex));
  std::fill(f.At(rex).heat.begin(), f.At(rex).heat.end(), 1.0f);
  f.life.EmitSurface(f.At(rex), w, rex);
  EXPECT_EQ(w.Count(Element::Fire), 8);
}

}  // namespace
}  // namespace Kestrum2D
