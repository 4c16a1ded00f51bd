/*
 * Exercises how a body enters, is restored into and leaves the habitat. Spawn answers with a
 * notice and adds a body only when that notice reports a placement, while the fixture's Put
 * returns the new body's identity for later lookups through Find or At. Each case starts from its
 * own fixture with a floor whose top is at y 10, so identities begin at 1 and counts stay exact.
 */
#include <gtest/gtest.h>

#include "life/LifeFixture.h"

namespace Kestrum2D {
namespace {

TEST(Placement, RulesAndNotices) {
  struct Case {
    const char* name;
    int species;
    float x, y;
    const char* notice;
  };
  // A pool of water at x 100..139, y 10..39; salt water beside it.
  const Case cases[] = {
      {"animal on ground", 3, 50, 10, "Red deer placed"},
      {"fish in water", 0, 110, 20, "Goldfish placed"},
      {"fish in the air", 0, 50, 100, "Place fish inside a pool of water."},
      {"fish in salt water", 39, 150, 20, "Place fish inside a pool of water."},
      {"fish outside the grid", 0, -5, 20, "Place fish inside a pool of water."},
      {"boat on land", 118, 50, 10, "Place the boat on water."},
      {"boat on water", 118, 120, 38, "Sailing dinghy placed"},
      {"submarine", 129, 50, 10, "Place the submarine in water."},
      {"depth charge", 152, 50, 10, "Drop the depth charge into water."},
      {"vehicle", 22, 200, 10, "City car placed"},
      {"species below the table", -1, 50, 10, ""},
      {"species past the table", 172, 50, 10, ""},
      {"position not a number", 3, NAN, 10, ""},
  };
  for (const Case& c : cases) {
    LifeFixture f;
    f.world->Rect(100, 10, 40, 30, Element::Water);
    f.world->Rect(140, 10, 20, 30, Element::SaltWater);
    const std::string notice = f.life.Spawn(c.species, c.x, c.y, *f.world);
    EXPECT_EQ(notice, c.notice) << c.name;
    // The expected count follows from the notice, so a refusal that still added a body fails here,
    // also when its notice is empty.
    EXPECT_EQ(f.life.Count(), notice.ends_with(" placed") ? 1 : 0) << c.name;
  }
}

TEST(Placement, EverySpeciesPlacesTicksAndSavesAtBothScales) {
  for (const float scale : {1.0f, 2.0f}) {
    LifeFixture f;
    // BodyScale belongs to the class, so the value set here also governs the copy restored below.
    LifeWorld::BodyScale = scale;
    f.world->Rect(0, 10, 320, 120, Element::Water);
    // All 172 species would overflow the limit of 150 bodies, so they go in four batches of 43,
    // each starting from an emptied list.
    for (int first = 0; first < SpeciesTable::Count; first += 43) {
      f.life.Restore(nullptr, *f.world);
      // Spreads the bodies over x 40 to 279 and y 60 to 100. Species 43, for example, goes to x 40
      // + 301 % 240 = 101 and y 60 + 3 * 10 = 90.
      for (int s = first; s < std::min(first + 43, SpeciesTable::Count); ++s)
        f.Put(s, 40.0f + static_cast<float>((s * 7) % 240), 60.0f + static_cast<float>(s % 5) * 10);
      // 80 ticks of 0.025 s make 2 s.
      f.Run(80);
      const std::vector<CreatureState> saved = f.life.Snapshot();
      LifeWorld copy;
      copy.Restore(&saved, *f.world);
      EXPECT_EQ(copy.Snapshot(), saved) << first;
      for (const CreatureState& c : saved) {
        EXPECT_GT(c.age, 0) << c.species;
        EXPECT_GE(c.x, 0) << c.species;
        EXPECT_GE(c.y, 0) << c.species;
      }
    }
  }
}

TEST(Placement, FullHabitatComesFirstAndIdentitiesGrow) {
  LifeFixture f;
  for (int i = 0; i < LifeWorld::Limit; ++i) f.Put(7, 50 + static_cast<float>(i), 10);
  // A fish in the air would normally get the pool notice, so this answer shows that the limit is
  // checked before the species' own rules.
  EXPECT_EQ(f.life.Spawn(0, 50, 100, *f.world), "Habitat is full. Erase a creature to make room.");
  EXPECT_EQ(f.life.Count(), LifeWorld::Limit);
  EXPECT_EQ(f.life.Creatures()[0].id, 1);
  EXPECT_EQ(f.life.Creatures()[149].id, 150);
  // The refused spawn used up no identity.
  EXPECT_EQ(f.life.NextIdentity(), 151);
}

TEST(Placement, NewBodyFieldsFacingAndPlantsDrop) {
  LifeFixture f;
  const int a = f.Put(2, 60, 10);
  EXPECT_EQ(f.At(a).direction, 1);
  const int b = f.Put(2, 80, 10);
  EXPECT_EQ(f.At(b).direction, -1);
  const CreatureState& whale = f.life.Creatures()[0];
  EXPECT_EQ(whale.air, 12);

  f.world->Rect(200, 10, 40, 40, Element::Water);
  f.Put(87, 220, 30);
  EXPECT_EQ(f.life.Creatures().back().air, 24);

  const int sunflower = f.Put(17, 100, 80);
  EXPECT_EQ(f.At(sunflower).y, 10);  // on the floor
  // homeY keeps the height that was asked for, while y is where the plant came to rest.
  EXPECT_EQ(f.At(sunflower).homeY, 80);
  EXPECT_EQ(f.At(sunflower).growth, 0.7f);
  f.world->Rect(300, 0, 2, 10, Element::Empty);
  EXPECT_EQ(f.At(f.Put(16, 300.5f, 80)).y, 0);  // a column without solid ground

  // Aiming toys face the middle of the grid.
  EXPECT_EQ(f.At(f.Put(166, 100, 10)).direction, 1);
  // The grid is 320 wide, so its middle is x 160, and 250 lies to the right of it.
  EXPECT_EQ(f.At(f.Put(166, 250, 10)).direction, -1);
}

TEST(Placement, FlipNearbyToyTurnsItAround) {
  LifeFixture f;
  const int fan = f.Put(166, 100, 10);
  // Returns the identity of the toy it turned, or 0 for none, which no body can have because
  // identities start at 1.
  EXPECT_EQ(f.life.FlipNearbyToy(166, 105, 20), fan);
  EXPECT_EQ(f.life.Find(fan)->direction, -1);
  EXPECT_EQ(f.life.FlipNearbyToy(166, 100, 5), 0);   // 5 cells below its base
  EXPECT_EQ(f.life.FlipNearbyToy(3, 100, 20), 0);    // not an aiming toy
}

TEST(Placement, EraseRemovesBodiesAndTheirIdsAnswerGone) {
  LifeFixture f;
  const int deer = f.Put(3, 100, 10);   // centre (100, 20.4), half height 13
  const int mouse = f.Put(10, 200, 10);
  f.life.Erase(100, 40, 7);                // 19.6 from the centre: < 7 + 13
  EXPECT_EQ(f.life.Find(deer), nullptr);
  ASSERT_NE(f.life.Find(mouse), nullptr);
  EXPECT_EQ(f.life.Count(), 1);
  f.life.Erase(200, 40, 1);                // 24 from the mouse's centre: > 1 + 5
  EXPECT_EQ(f.life.Count(), 1);
  // A new body never reuses the erased identity.
  EXPECT_EQ(f.Put(3, 100, 10), 3);
}

TEST(Placement, HabitatsBuildTheirBodies) {
  LifeFixture f;
  // A leftover count, so that the reset to 0 below can be seen.
  f.life.Eaten = 5;
  f.life.Habitat(*f.world, 0);
  EXPECT_EQ(f.life.Count(), 15);
  EXPECT_EQ(f.life.Eaten, 0);
  EXPECT_EQ(f.world->Get(156, 250), Code(Element::Glass));
  const CreatureState& elephant = f.life.Creatures()[7];
  EXPECT_EQ(elephant.species, 12);
  EXPECT_EQ(elephant.direction, 1);
  f.life.Habitat(*f.world, 1);
  // 7 and not 22: a habitat replaces the bodies of the one before it.
  EXPECT_EQ(f.life.Count(), 7);
  EXPECT_EQ(f.world->Get(26, 50), Code(Element::Wood));
}

}  // namespace
}  // namespace Kestrum2D
