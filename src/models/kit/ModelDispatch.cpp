/*
 * Picks and runs the drawing routine for a numeric model id, and supplies the pose maths for jaws
 * and legs. Draw stores the painter, placement, facing and animation phase in members, and the
 * chosen routine works from those instead of taking arguments. It reads action without setting it,
 * and the pose helpers read activeCreature, so both must already describe the current body when
 * Draw runs. Legs are worked out from the hip down, or from two fixed ends when the knee has to be
 * found between them.
 */
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "life/tables/SpeciesTable.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr float Pi = 3.1415927f;

float PaceOf(int action) {
  switch (action) {
    case 1:
    case 2: return 1.6f;
    case 17: return 2.0f;
    case 18: return 2.5f;
    default: return 1.0f;
  }
}
}  // namespace

// Both ends of the prop span count, so a prop id outside it needs this test widened as well as a
// case in Draw.
bool BodyModels::HasModel(int id) {
  return SpeciesTable::Valid(id) || (id >= BatteryId && id <= SwitchClosedId);
}

void BodyModels::Draw(PixelPainter& p, int id, Vec2 at, float s, float facing, float time, float burn, float eating,
                      float growth, float wet, float oil) {
  (void)burn;
  (void)growth;
  (void)wet;
  target = &p;
  transformReady = false;
  oilcoat = oil;
  origin = at;
  size = s;
  dir = facing;
  feed = eating;
  // Time is cut into twelfths of a second before scaling, so poses step instead of gliding. At
  // pace 1 a step is 0.5 rad; action 18 has pace 2.5 and steps 1.25 rad.
  phase = std::floor(time * 12.0f) / 12.0f * 6.0f * PaceOf(action);

  switch (id) {
    case 0: Fish(); break;
    case 1: DetailedCat(); break;
    case 2: DetailedDog(); break;
    case 3: Quadruped(); break;
    case 6: DetailedTrex(); break;
    case 7: DetailedHuman(); break;
    case 4: ToyMonarch(); break;
    case 5: Fern(); break;
    case 8: Spider(); break;
    case 9: Fly(); break;
    case 10: Mouse(); break;
    case 11: Lion(); break;
    case 12: Elephant(); break;
    case 13: Bird(false); break;
    case 14: Triceratops(); break;
    case 15: Grass(); break;
    case 16: Flower(); break;
    case 17: DetailedSunflower(); break;
    case 18: Rabbit(); break;
    case 19: ToyBee(); break;
    case 20: Frog(); break;
    case 21: Turtle(); break;
    case 22: DetailedCityCar(); break;
    case 23: Bird(true); break;
    case 49: Wolf(); break;
    case 50: Horse(); break;
    case 51: Cow(); break;
    case 52: Chicken(); break;
    case 53: Eagle(); break;
    case 54: Bat(); break;
    case 55: Ant(); break;
    case 56: Beetle(); break;
    case 57: Crocodile(); break;
    case 58: Shark(); break;
    case 59: Salmon(); break;
    case 60: Crab(); break;
    case 61: DetailedCargoTruck(); break;
    case 62:
    case 63:
    case 64: NewVehicle(id); break;
    case 96: DetailedPoliceCruiser(); break;
    case 148: DetailedMonsterTruck(); break;
    case BatteryId: Battery(); break;
    case LampOffId: Bulb(false); break;
    case LampOnId: Bulb(true); break;
    case SwitchOpenId: Switch(false); break;
    case SwitchClosedId: Switch(true); break;
    default:
      // Ids with their own case never get here: 96 and 148 lie inside ranges below but are drawn
      // by their cases. An id that matches nothing draws nothing.
      if (id >= 24 && id <= 36)
        GardenPlant(id - 24);
      else if (id >= 37 && id <= 48)
        GardenAnimal(id - 37);
      else if (id >= 65 && id <= 79)
        NewLife(id);
      else if (id >= 80 && id <= 99)
        MoreLife(id);
      else if (id >= 100 && id <= 119)
        NewestLife(id);
      else if (id >= 120 && id <= 129)
        LatestLife(id);
      else if (id >= 130 && id <= 134)
        FinalLife(id);
      else if (id >= 135 && id <= 139)
        NextLife(id);
      else if (id >= 140 && id <= 149)
        FurtherLife(id);
      else if (id >= 150 && id <= 154)
        ReactiveProps(id);
      else if (id >= 155 && id <= 162)
        HorizonModels(id);
      else if (id >= 163 && id <= 171)
        ToyProps(id);
      break;
  }
  // Cleared so that a head turn left by one model cannot carry into the next draw.
  headAngle = 0;
}

float BodyModels::HeadPose() const { return LifeWorld::HeadArticulation(activeCreature); }

// Roaring wins over striking, and striking over eating. A roar opens and closes the jaw once over
// 1.5, peaking at 0.85 when 0.75 remains; a strike peaks at 1 with 0.4 left; chewing swings
// between 0.4 and 0.8 and never shuts.
float BodyModels::JawPose() const {
  const CreatureState* b = activeCreature;
  if (!b) return 0;
  if (b->roarTime > 0) return std::sin(std::clamp((1.5f - b->roarTime) / 1.5f, 0.0f, 1.0f) * Pi) * 0.85f;
  if (b->strikeTime > 0) return std::sin((0.8f - b->strikeTime) / 0.8f * Pi);
  if (b->mealId != 0 || b->feedTime > 0) return std::fabs(std::sin(b->age * 7.0f)) * 0.4f + 0.4f;
  return 0;
}

void BodyModels::Leg(float hipX, float hipY, float upper, float lower, float angle, RgbaF color, bool hind) {
  Joint(color, {hipX, hipY}, angle, -5, 3, 3, 4, 6, -0.25f * upper, 4, -0.65f * upper, 2, -upper, -2, -upper, -3,
        -0.7f * upper, -6, -0.3f * upper);
  // The shin hangs from the end of the swung thigh, so this must use the same length and angle as
  // the joint above. Angle 0 puts the knee straight below the hip.
  Vec2 knee{hipX + upper * std::sin(angle), hipY - upper * std::cos(angle)};
  // The shin takes back 0.7 of the thigh's swing, so the foot stays flatter: a hind thigh at 0.38
  // gives 0.3 - 0.266 = 0.034.
  Joint(color, knee, (hind ? 0.3f : -0.12f) - 0.7f * angle, -2, 2, 3, 2, 3, -0.35f * lower, 1, 5 - lower, 6,
        2 - lower, 8, -lower, 7, -2 - lower, -3, -2 - lower, -4, 1 - lower, -2, 6 - lower);
}

void BodyModels::LegPair(float hindX, float hindY, float foreX, float foreY, float upper, float lower, float angle,
                         RgbaF color) {
  Leg(hindX, hindY, upper, lower, angle, color, true);
  Leg(foreX, foreY, upper, lower, -angle, color, false);
}

// Finds the knee between two fixed ends by the law of cosines: a runs along the line from root to
// distal, h stands off it, and the sign of bend picks the side. With upper 3, lower 4 and distance
// 5, a is 1.8 and h is 2.4.
Engine::Vec2 BodyModels::AnatomicalKnee(Vec2 root, Vec2 distal, float upper, float lower, float bend) {
  Vec2 v = distal - root;
  float len = v.Length();
  Vec2 u = len > 0 ? v / len : Vec2{0, 0};
  // Keeps the divisor above zero and the limb just short of straight. If the ends coincide, u is
  // zero and the result is root itself.
  float d = std::clamp(len, 0.01f, std::max(0.01f, upper + lower - 0.01f));
  float a = (upper * upper - lower * lower + d * d) / (2 * d);
  float h = std::sqrt(std::max(upper * upper - a * a, 0.0f));
  return root + u * a + Vec2{-u.y, u.x} * (h * bend);
}

}  // namespace Kestrum2D
