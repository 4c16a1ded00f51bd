// The cat and the dog: planted paws, gait inputs, fur tufts, the burning dog's open jaw, and a
// strip of both walk cycles ("pets-walk-strip.png" beside the test program) for a person to judge.
#include <gtest/gtest.h>

#include <cmath>

#include "models/ModelSheet.h"

namespace Kestrum2D {
namespace {

using Engine::Vec2;
constexpr float Pi = 3.1415927f;

// One row per animal lets a single test body serve both. `id` is used both as the body's species
// and as the model number passed to Draw, and `dog` selects the animal in PlantedPaw.
struct Pet {
  bool dog;
  const char* name;
  int id;
  BodyModels::PetGait (*gait)(const CreatureState*, float);
  // Share of one gait cycle, from 0 to 1, that a paw spends on the ground.
  float stance;
};
const Pet Pets[] = {{false, "cat", 1, &BodyModels::CatGait, BodyModels::CatStance},
                    {true, "dog", 2, &BodyModels::DogGait, BodyModels::DogStance}};

// The body moves 100 model units per unit of gait distance (one body height), so a paw in
// stance keeps its ground position and a paw never jumps between frames.
TEST(PetModels, PlantedPawKeepsItsGroundPositionThroughStance) {
  // Phase of each leg in radians, a quarter cycle apart, added to the travel all four legs share.
  const float offsets[4] = {0, Pi / 2, Pi, 3 * Pi / 2};
  for (const Pet& pet : Pets) {
    for (int leg = 0; leg < 4; ++leg) {
      bool hind = leg == 0 || leg == 2;
      CreatureState body;
      body.species = pet.id;
      float lastWorld = 0, lastX = 0, lastY = 0;
      bool lastStance = false;
      int planted = 0;
      // Starts at step 1 because a gait distance of 0 gives stride 0, which would fail the
      // assertion below. The last step reaches distance 3, which is about 6.4 cat cycles or 5.1
      // dog cycles, so the wrap between cycles is tested too.
      for (int step = 1; step <= 1500; ++step) {
        body.gaitDistance = 0.002f * step;
        auto g = pet.gait(&body, 0);
        ASSERT_EQ(g.stride, 1);
        float cycle = g.travel + offsets[leg];
        // Wraps the phase into 0 to 1: a cycle of 2.5 pi gives 1.25 - 1 = 0.25.
        float c = cycle / (2 * Pi) - std::floor(cycle / (2 * Pi));
        // The margin leaves out touch-down and lift-off, where rounding could put the paw on
        // either side of the boundary.
        bool stance = c < pet.stance - 1e-3f && c > 1e-3f;
        Vec2 paw = BodyModels::PlantedPaw(pet.dog, -30, cycle, hind, 1);
        // Each step carries the body 0.2 units forward, so a planted paw has to move 0.2 back
        // relative to it. The slide tolerance of 0.02 is a tenth of that.
        float world = 100 * body.gaitDistance + paw.x;
        if (step > 1) {
          EXPECT_LT(std::fabs(paw.x - lastX), 1.0f) << pet.name << " leg " << leg << " pops at step " << step;
          EXPECT_LT(std::fabs(paw.y - lastY), 1.0f) << pet.name << " leg " << leg << " pops at step " << step;
          // Both frames must be in stance, since a paw that has just landed has no earlier ground
          // position to keep.
          if (stance && lastStance) {
            EXPECT_NEAR(world, lastWorld, 0.02f) << pet.name << " leg " << leg << " slides at step " << step;
            EXPECT_FLOAT_EQ(paw.y, 2) << pet.name << " leg " << leg;
            ++planted;
          }
        }
        lastWorld = world, lastX = paw.x, lastY = paw.y, lastStance = stance;
      }
      // Counted per leg, so that the stance checks cannot pass merely because they did not run.
      EXPECT_GT(planted, 600) << pet.name;
    }
  }
}

TEST(PetModels, StrideTravelAndBreathFollowTheBody) {
  struct Case {
    const char* what;
    void (*set)(CreatureState&);
    float catStride, dogStride;
  };
  const Case cases[] = {
      {"walked, now still", [](CreatureState&) {}, 1, 1},
      {"never moved", [](CreatureState& b) { b.gaitDistance = 0; }, 0, 0},
      {"airborne", [](CreatureState& b) { b.vy = 0.5f; }, 0, 0},
      {"eating", [](CreatureState& b) { b.mealId = 4; }, 0, 0},
      {"striking", [](CreatureState& b) { b.strikeTime = 0.2f; }, 0, 0},
      {"trapped", [](CreatureState& b) { b.trapped = true; }, 0, 0},
      {"caught", [](CreatureState& b) { b.reaction = 1; }, 0, 0},
      {"struggling", [](CreatureState& b) { b.struggle = 0.5f; }, 0.55f, 0.58f},
  };
  for (const auto& c : cases) {
    CreatureState b;
    b.gaitDistance = 1.2f;
    b.age = 3;
    // Runs after the defaults so that a case can overwrite them, as "never moved" does with the
    // distance.
    c.set(b);
    EXPECT_FLOAT_EQ(BodyModels::CatGait(&b, 0).stride, c.catStride) << c.what;
    EXPECT_FLOAT_EQ(BodyModels::DogGait(&b, 0).stride, c.dogStride) << c.what;
  }
  CreatureState b;
  // 0.32 * 2 / 1.36 is about 0.4706, the cat's distance for one full cycle; the dog's below is
  // about 0.5846.
  b.gaitDistance = 0.32f * 2 / 1.36f;
  b.age = 3;
  EXPECT_NEAR(BodyModels::CatGait(&b, 0).travel, 2 * Pi, 1e-3f);  // one cycle per 0.47
  b.gaitDistance = 0.38f * 2 / 1.3f;
  EXPECT_NEAR(BodyModels::DogGait(&b, 0).travel, 2 * Pi, 1e-3f);
  EXPECT_FLOAT_EQ(BodyModels::CatGait(&b, 0).breath, 3);
  // Struggling takes travel off the walked distance: the dog's distance still stands at one cycle,
  // yet 27 is expected instead of 2 pi.
  b.struggle = 0.5f;
  EXPECT_FLOAT_EQ(BodyModels::CatGait(&b, 0).travel, 30);
  EXPECT_FLOAT_EQ(BodyModels::DogGait(&b, 0).travel, 27);
  // The struggle of 0.5 is still set here, so this also shows that the reaction overrides it.
  b.reaction = 2;
  EXPECT_FLOAT_EQ(BodyModels::CatGait(&b, 0).breath, 0);
  EXPECT_FLOAT_EQ(BodyModels::DogGait(&b, 0).stride, 0);
  // Previews walk on the spot from the phase.
  auto cat = BodyModels::CatGait(nullptr, 6), dog = BodyModels::DogGait(nullptr, 6);
  EXPECT_FLOAT_EQ(cat.travel, 7.5f);
  EXPECT_FLOAT_EQ(dog.travel, 6.3f);
  EXPECT_FLOAT_EQ(cat.stride, 1);
  EXPECT_FLOAT_EQ(cat.breath, 1);
  // With no stride every paw rests on the ground at its rest point.
  for (float cycle : {0.3f, 2.0f, 5.5f}) {
    // The rest point is the given x plus an offset: -1 for the cat's hind paw, +3 for its front
    // paw and 0 for the dog's front paw.
    EXPECT_EQ(BodyModels::PlantedPaw(false, -28, cycle, true, 0), (Vec2{-29, 2}));
    EXPECT_EQ(BodyModels::PlantedPaw(false, 28, cycle, false, 0), (Vec2{31, 2}));
    EXPECT_EQ(BodyModels::PlantedPaw(true, 35, cycle, false, 0), (Vec2{35, 2}));
  }
  // Swing lifts the paw and brings it forward.
  Vec2 mid = BodyModels::PlantedPaw(false, 0, 2 * Pi * 0.84f, true, 1);
  // At this point of the swing the paw is 10 above its ground height of 2, and its x equals the
  // hind rest point, 0 - 1.
  EXPECT_NEAR(mid.y, 12, 1e-3f);
  EXPECT_NEAR(mid.x, -1, 1e-3f);
}

TEST(PetModels, TorsoBendFadesOutBeforeTheHead) {
  Vec2 h{2, 1}, s{-3, 2};
  // At x = -40 the whole of `h` is added. At x = 0 it is the mean of both offsets, (-0.5, 1.5),
  // and at x = 45 nothing is added.
  EXPECT_EQ(BodyModels::CatTorsoPoint(-40, 60, h, s), (Vec2{-38, 61}));
  EXPECT_EQ(BodyModels::CatTorsoPoint(0, 60, h, s), (Vec2{-0.5f, 61.5f}));
  EXPECT_EQ(BodyModels::CatTorsoPoint(45, 70, h, s), (Vec2{45, 70}));
  EXPECT_EQ(BodyModels::DogTorsoPoint(-50, 60, h, s), (Vec2{-48, 61}));
  EXPECT_EQ(BodyModels::DogTorsoPoint(50, 70, h, s), (Vec2{50, 70}));
  Vec2 fade = BodyModels::DogTorsoPoint(34, 70, h, s);  // halfway through the fade
  EXPECT_NEAR(fade.x, 34 - 1.5f, 1e-4f);
  EXPECT_NEAR(fade.y, 71, 1e-4f);
}

TEST(PetModels, FurTuftsPerSegment) {
  // The counts fit length / 2.6 rounded to the nearest whole number, ties to even, with a minimum
  // of one: 6.5 gives 2.5 and so 2, while 9.1 gives 3.5 and so 4.
  const std::pair<float, int> cases[] = {{1.0f, 1}, {2.6f, 1}, {3.9f, 2}, {6.5f, 2}, {9.1f, 4}, {26, 10}};
  for (auto [len, n] : cases) EXPECT_EQ(BodyModels::FurTufts(len), n) << len;
  NativeBodies r{8, 8};
  BodyModels m{r};
  PixelPainter p(80, 80);
  m.target = &p;
  m.origin = {40, 10};
  m.size = 2;
  // Two values make one point and so no segment. This has to be checked before the real row is
  // drawn, because both calls share the painter and the hash is compared with a blank one.
  const float two[2] = {0, 10};
  m.FurFringe({1, 1, 1, 1}, 3, 1, {}, two);
  EXPECT_EQ(Testing::PixelHash(p), Testing::PixelHash(PixelPainter(80, 80)));
  const float row[4] = {-10, 10, 10, 10};
  m.FurFringe({1, 1, 1, 1}, 3, 1, {}, row);
  auto box = Testing::PaintedBox(p);
  EXPECT_GE(box.y1, 10 + 2 * 3);  // tufts stand up off the line on side +1
}

int TongueCells(const PixelPainter& p) {
  int n = 0;
  for (auto px : p.Pixels)
    if (px.a > 200 && px.r > px.g + 45 && px.r > 120 && px.b > 60 && px.b + 25 > px.g) ++n;
  return n;
}

TEST(PetModels, BurningDogPantsAndTheShadeStrengthIsRestored) {
  CreatureState dog;
  dog.species = 2;
  dog.gaitDistance = 0.3f;
  dog.age = 2;
  // Separate painters keep the calm dog's pixels out of the burning dog's count.
  PixelPainter calm(260, 260), burning(260, 260);
  NativeBodies r{8, 8};
  BodyModels m{r};
  r.activeCreature = &dog;
  r.action = 0;
  m.Draw(calm, 2, {60, 10}, 1.8f, 1, 0, 0, 0, 1, 0, 0);
  r.action = 17;
  // Set before the draw so that the check afterwards can tell whether the caller's value survived
  // it.
  burning.ShadeStrength = 0.8f;
  m.Draw(burning, 2, {60, 10}, 1.8f, 1, 0, 0, 0, 1, 0, 0);
  EXPECT_FLOAT_EQ(burning.ShadeStrength, 0.8f);
  EXPECT_EQ(TongueCells(calm), 0);
  EXPECT_GT(TongueCells(burning), 10);

}

// Eight frames of each walk over one cycle; the body walks across its cell so planted paws stand still.
TEST(PetModels, WalkCycleStrip) {
  constexpr int Frames = 8, CellW = 150, CellH = 120;
  PixelPainter p(Frames * CellW, 2 * CellH);
  NativeBodies r{8, 8};
  BodyModels m{r};
  for (int row = 0; row < 2; ++row) {
    const Pet& pet = Pets[row];
    float cycleDistance = pet.dog ? 0.38f * 2 / 1.3f : 0.32f * 2 / 1.36f;
    float s = 0.8f;
    for (int f = 0; f < Frames; ++f) {
      CreatureState body;
      body.species = pet.id;
      body.age = 0.1f * f;
      // The offset of 1 keeps the distance above zero, so even frame 0 has a full stride. The
      // frames cover 0 to 7/8 of a cycle, as a ninth would repeat the first pose.
      body.gaitDistance = 1 + cycleDistance * f / Frames;
      r.activeCreature = &body;
      // Pixels walked so far, at 100 model units per unit of distance times the draw size. A full
      // cat cycle is about 37.6 pixels; any other factor would make the planted paws slide in the
      // strip.
      float walked = 100 * s * cycleDistance * f / Frames;
      // Tags this frame's pixels, 1 to 8 for the cat and 9 to 16 for the dog, so the loop at the
      // end can count each frame separately. It must be set before Draw.
      p.Owner = row * Frames + f + 1;
      m.Draw(p, pet.id, {f * CellW + 70 + walked - 20, static_cast<float>(CellH * (1 - row) + 10)}, s, 1, 0, 0, 0, 1,
             0, 0);
    }
  }
  // The last body went out of scope with the loop, so the renderer must not keep pointing at it.
  r.activeCreature = nullptr;
  Engine::Image strip = Testing::Composite(p, {236, 236, 228, 255});
  Testing::WritePng(Testing::SheetDir() / "pets-walk-strip.png", strip);
  for (int k = 1; k <= 2 * Frames; ++k) {
    int solid = 0;
    for (size_t i = 0; i < p.Owners.size(); ++i) solid += p.Owners[i] == k && p.Pixels[i].a > 180 ? 1 : 0;
    EXPECT_GT(solid, 500) << "frame " << k;
  }
}

}  // namespace
}  // namespace Kestrum2D

namespace Kestrum2D {
namespace {

// Jaw pose 0 shows no mouth; a little shows the mouth inside; more shows the teeth as well.
TEST(TrexModel, MouthAndTeethOpenWithTheJaw) {
  auto countOf = [](const PixelPainter& p, auto pred) {
    int n = 0;
    for (auto px : p.Pixels) n += px.a > 200 && pred(px) ? 1 : 0;
    return n;
  };
  // Matches dark reddish brown, where red leads green by more than 10 and green leads blue.
  auto mouth = [](Engine::Rgba8 px) { return px.r < 70 && px.r > px.g + 10 && px.g > px.b; };
  auto teeth = [](Engine::Rgba8 px) { return px.r > 195 && px.g > 185 && px.b > 130; };
  // Roar time picks the pose: sin(pi * (1.5 - t) / 1.5) * 0.85.
  const struct {
    // The poses come to 0 for time 0, about 0.05 for 1.47 and 0.85 for 0.75.
    float roar;
    bool mouthShows, teethShow;
  } cases[] = {{0, false, false}, {1.47f, true, false}, {0.75f, true, true}};
  // The first case has to be the closed jaw, since its count becomes the baseline for the others;
  // -1 marks it as not yet taken.
  int closedTeeth = -1;  // pale spots of the closed head (the eye's glint)
  for (const auto& c : cases) {
    CreatureState rex;
    rex.species = 6;
    rex.roarTime = c.roar;
    NativeBodies r{8, 8};
    BodyModels m{r};
    r.activeCreature = &rex;
    PixelPainter p(520, 260);
    m.Draw(p, 6, {300, 10}, 2, 1, 0, 0, 0, 1, 0, 0);
    float pose = m.JawPose();
    SCOPED_TRACE(pose);
    EXPECT_EQ(countOf(p, mouth) > 5, c.mouthShows);
    int pale = countOf(p, teeth);
    if (closedTeeth < 0) closedTeeth = pale;
    // The margin of five pixels over the closed head keeps small changes in the pale spots from
    // passing as teeth.
    EXPECT_EQ(pale > closedTeeth + 5, c.teethShow);
  }
}

}  // namespace
}  // namespace Kestrum2D
