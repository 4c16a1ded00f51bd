#include <gtest/gtest.h>

#include <cmath>

#include "app/AppFixture.h"
#include "engine/input/Key.h"
#include "life/BodyRecords.h"

namespace Kestrum2D {
namespace {

using Engine::Key;
using Engine::Vec2;

class LifeAppTest : public SandboxInputTest {
 protected:
  LifeWorld& Life() { return *lumbra->Session().life; }
  std::string Bodies() { return BodyRecords::ToJson(Life().Snapshot()).dump(); }
};

TEST_F(LifeAppTest, PointerAndReturnPlaceTheSelectedSpeciesWithTheirNotices) {
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 3);
  EXPECT_EQ(lumbra->Overlay().notice, std::string(LifeWorld::SpeciesOf(3).Behaviour));
  const Vec2 at{400, 300};
  const Vec2 cell = CellAt(at);
  Tap(at);
  ASSERT_EQ(Life().Count(), 1);
  EXPECT_EQ(lumbra->Overlay().notice, "Red deer placed");
  EXPECT_NEAR(Life().Creatures()[0].x, cell.x, 0.01f);
  EXPECT_NEAR(Life().Creatures()[0].homeY, cell.y, 0.01f);
  EXPECT_EQ(LifeWorld::BodyScale, 2);  // the sandbox's body scale

  // The keyboard cursor places at the cursor.
  lumbra->Studio().keyboard = true;
  lumbra->Studio().cursor = {900, 150};
  backend->PressKey(Next(), Key::Return);
  Frames(1);
  ASSERT_EQ(Life().Count(), 2);
  EXPECT_EQ(Life().Creatures()[1].x, 900);
  lumbra->Studio().keyboard = false;

  // A fish needs water under the pointer.
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 0);
  Tap(at);
  EXPECT_EQ(lumbra->Overlay().notice, "Place fish inside a pool of water.");
  EXPECT_EQ(Life().Count(), 2);
  lumbra->Session().world->Paint(static_cast<int>(cell.x), static_cast<int>(cell.y), 6, Element::Water);
  Tap(at);
  EXPECT_EQ(lumbra->Overlay().notice, "Goldfish placed");

  // An aiming toy turns around when tapped again.
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 166);
  const Vec2 fanAt{700, 300};
  Tap(fanAt);
  EXPECT_EQ(lumbra->Overlay().notice, "Wind fan placed \u00b7 tap it again to turn it around");
  const int count = Life().Count();
  const float facing = Life().Creatures().back().direction;
  Tap(fanAt);
  EXPECT_EQ(lumbra->Overlay().notice, "Wind fan turned around");
  EXPECT_EQ(Life().Count(), count);
  EXPECT_EQ(Life().Creatures().back().direction, -facing);

  // A selection from outside data that names no species places nothing.
  lumbra->Studio().selectedLife = 172;
  Tap(at);
  lumbra->PlaceBody(10, 10);
  EXPECT_EQ(Life().Count(), count);
  BodyPlacement stray;
  stray.species = -4;
  EXPECT_FALSE(lumbra->SpawnBody(stray));

  // Erasing takes the bodies under the brush.
  lumbra->SelectMaterial(0);
  lumbra->Studio().brush = 4;
  Tap(fanAt);
  EXPECT_EQ(Life().Count(), count - 1);
}

TEST_F(LifeAppTest, BodiesLiveInTheFrameLoopAndBackspaceClearsThem) {
  lumbra->SelectToken(Lumbra::LifeTokenOffset + 7);
  Tap({400, 300});
  ASSERT_EQ(Life().Count(), 1);
  lumbra->Session().paused = false;
  Frames(20);
  EXPECT_GT(Life().Creatures()[0].age, 0.2f);
  Life().Eaten = 4;
  backend->PressKey(Next(), Key::Backspace);
  Frames(1);
  EXPECT_EQ(Life().Count(), 0);
  EXPECT_EQ(Life().Eaten, 0);
  lumbra->Undo();
  EXPECT_EQ(Life().Count(), 1);
  EXPECT_EQ(Life().Eaten, 4);
}

// The blank sandbox in a small window: a small grid, quick to save and step.
class LifeSaveAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    options.width = 640;
    options.height = 600;
    Start();
    lumbra->StartBlankSandbox();
    lumbra->Session().paused = true;
  }
  LifeWorld& Life() { return *lumbra->Session().life; }
  std::string Bodies() { return BodyRecords::ToJson(Life().Snapshot()).dump(); }
};

TEST_F(LifeSaveAppTest, SavedWorldWithBodiesLoadsAndStepsAsTheOriginal) {
  SandWorld& w = *lumbra->Session().world;
  w.Rect(0, 0, w.Width(), 10, Element::Stone);
  ASSERT_GE(w.Width(), 300) << w.Height();
  w.Rect(20, 10, 120, 30, Element::Water);
  for (auto [species, x, y] : {std::tuple{0, 60.0f, 25.0f}, {2, 100.0f, 20.0f}, {8, 180.0f, 100.0f},
                               {9, 188.0f, 100.0f}, {126, 230.0f, 10.0f}, {9, 236.0f, 16.0f}, {16, 270.0f, 40.0f}}) {
    BodyPlacement b;
    b.species = species;
    b.x = x;
    b.y = y;
    ASSERT_TRUE(lumbra->SpawnBody(b));
  }
  // Material contact reads the body geometry, which a saved world does not hold: both runs
  // rebuild it after every step, and the restored one once before its first step.
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      lumbra->StepSimulation();
      lumbra->RebuildGeometry();
    }
  };
  step(20);
  Life().Fights = 2;

  const std::string text = lumbra->Snapshot().ToJson();
  step(300);
  const std::int64_t hash = lumbra->Session().world->Hash();
  const std::string bodies = Bodies();
  const std::vector<std::int32_t> stats = Life().SaveStats();
  EXPECT_GT(Life().Eaten, 0);

  lumbra->Restore(SavedWorld::FromJson(text));
  EXPECT_EQ(Life().Fights, 2);
  EXPECT_EQ(SavedWorld::FromJson(lumbra->Snapshot().ToJson()).ToJson(), text);
  lumbra->RebuildGeometry();
  step(300);
  EXPECT_EQ(lumbra->Session().world->Hash(), hash);
  EXPECT_EQ(Bodies(), bodies);
  EXPECT_EQ(Life().SaveStats(), stats);
}

TEST_F(LifeSaveAppTest, DamagedBodyRecordsNeverReplaceTheRunningWorld) {
  for (int s : {2, 7}) {
    BodyPlacement b;
    b.species = s;
    b.x = 100.0f + static_cast<float>(s) * 20;
    b.y = 20;
    lumbra->SpawnBody(b);
  }
  for (int i = 0; i < 5; ++i) lumbra->StepSimulation();
  const SavedWorld good = lumbra->Snapshot();
  const std::string text = good.ToJson();
  const std::int64_t hash = lumbra->Session().world->Hash();
  const std::string bodies = Bodies();

  struct Bad {
    const char* name;
    std::string record;
    const char* message;
  };
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  const Bad bads[] = {
      {"species past the table", with("\"species\":2,", "\"species\":172,"), "Invalid creature"},
      {"age not a number", with("\"age\":", "\"age\":null,\"old\":"), "Invalid body reaction state"},
      {"x beyond float", with("\"x\":", "\"x\":1e60,\"old\":"), "Invalid body reaction state"},
      {"facing half", with("\"direction\":1.0", "\"direction\":0.5"), "Body reaction state is outside supported bounds"},
      {"long heat map", with("\"heat\":[", "\"heat\":[0.5,"), "Invalid body surface"},
      {"body not an object", with("\"creatures\":[{", "\"creatures\":[3,{"), "Invalid creature"},
      {"counter zero", with("\"lifeStats\":[0,0,0,0,0,0,0,0,0,0,0,0,3]", "\"lifeStats\":[0,0,0,0,0,0,0,0,0,0,0,0,0]"),
       "Invalid saved creature identity counter"},
  };
  for (const Bad& b : bads) {
    try {
      lumbra->Restore(SavedWorld::FromJson(b.record));
      ADD_FAILURE() << b.name << " was restored";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), b.message) << b.name;
    }
    EXPECT_EQ(lumbra->Session().world->Hash(), hash) << b.name;
    EXPECT_EQ(Bodies(), bodies) << b.name;
  }

  // A body that holds a NaN is never written: the save fails and the slot keeps its world.
  lumbra->Save();
  const std::string saved = Text(UserData() / "mobile-experiment.json");
  Life().Creatures()[0].cooldown = NAN;
  lumbra->Save();
  EXPECT_EQ(Text(UserData() / "mobile-experiment.json"), saved);
  EXPECT_FALSE(lumbra->Overlay().modal.empty());
}

// A busy scene with bodies, saved at many points: each reload steps on for 200 ticks exactly
// as the original did from there, grid and bodies alike. The body mask is no part of the record:
// a restore draws it again at once (the restore renders the bodies), so the copy starts with the
// mask the original had.
TEST_F(LifeSaveAppTest, BusySceneSavedAtManyPointsStepsOnAsTheOriginal) {
  // Lions, deer and an elephant walking into each other on a floor, fish in a pool, and sand.
  SandWorld& w = *lumbra->Session().world;
  w.Rect(0, 0, w.Width(), 10, Element::Stone);
  w.Rect(200, 10, 90, 30, Element::Water);
  w.Paint(150, 120, 8, Element::Sand);
  for (auto [species, x, y] : {std::tuple{11, 40.0f, 10.0f}, {3, 75.0f, 10.0f}, {12, 110.0f, 10.0f}, {11, 150.0f, 10.0f},
                               {3, 175.0f, 10.0f}, {0, 230.0f, 25.0f}, {0, 260.0f, 20.0f}, {12, 320.0f, 10.0f}}) {
    BodyPlacement b;
    b.species = species;
    b.x = x;
    b.y = y;
    ASSERT_TRUE(lumbra->SpawnBody(b)) << species;
  }
  auto step = [&] {
    lumbra->StepSimulation();
    lumbra->RebuildGeometry();
  };
  struct Point {
    int tick;
    std::string text;
    std::vector<std::uint8_t> mask;
    std::int64_t hash = 0;
    std::string bodies;
  };
  std::vector<Point> points;
  for (int tick = 5; tick <= 150; tick += 5) points.push_back({tick, {}, {}, 0, {}});
  const int last = points.back().tick + 200;
  for (int tick = 1; tick <= last; ++tick) {
    step();
    for (Point& p : points) {
      if (tick == p.tick) {
        p.text = lumbra->Snapshot().ToJson();
        p.mask = lumbra->Session().world->bodyMask;
      }
      if (tick == p.tick + 200) {
        p.hash = lumbra->Session().world->Hash();
        p.bodies = Bodies();
      }
    }
  }
  int differing = 0;
  for (const Point& p : points) {
    lumbra->Restore(SavedWorld::FromJson(p.text));
    ASSERT_EQ(lumbra->Snapshot().ToJson(), p.text);
    EXPECT_EQ(lumbra->Session().world->bodyMask, p.mask) << "saved at tick " << p.tick;
    for (int i = 0; i < 200; ++i) step();
    const bool same = lumbra->Session().world->Hash() == p.hash && Bodies() == p.bodies;
    if (!same)
      ADD_FAILURE() << "saved at tick " << p.tick << (lumbra->Session().world->Hash() == p.hash ? "" : ": grid")
                    << (Bodies() == p.bodies ? "" : ": bodies");
    differing += same ? 0 : 1;
  }
  EXPECT_EQ(differing, 0) << "of " << points.size();
}

}  // namespace
}  // namespace Kestrum2D
