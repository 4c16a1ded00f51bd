// Species 130..149 but the monster truck: birds, dinosaurs, mammals, water animals and three
// fire and bomb machines.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Draws animals and machines from coloured polygons, ovals, strokes and jointed limbs. Three
// dispatchers cover consecutive id ranges and call one method per species. Each method derives its
// swings from the shared phase, and some switch pose or add effects according to action. Far limbs
// come before the trunk and near limbs after it, so call order decides what overlaps. Members such
// as bodyShift, headPivot and headAngle are set before the parts they are meant to affect.
constexpr float Pi = 3.1415927f;
}  // namespace

// Handles 130 to 134 only; any other id draws nothing.
void BodyModels::FinalLife(int id) {
  switch (id) {
    case 130: Hummingbird(); break;
    case 131: Brachiosaurus(); break;
    case 132: Meerkat(); break;
    case 133: Axolotl(); break;
    case 134: BombRobot(); break;
    default: break;
  }
}

void BodyModels::NextLife(int id) {
  switch (id) {
    case 135: ElectricEel(); break;
    case 136: Beaver(); break;
    case 137: Komodo(); break;
    case 138: Pufferfish(); break;
    case 139: WaterTender(); break;
    default: break;
  }
}

// There is no case for 148, so that id reaches the default and draws nothing here.
void BodyModels::FurtherLife(int id) {
  switch (id) {
    case 140: RedPanda(); break;
    case 141: Capybara(); break;
    case 142: Goose(); break;
    case 143: Hammerhead(); break;
    case 144: Nautilus(); break;
    case 145: Leafcutter(); break;
    case 146: Allosaurus(); break;
    case 147: Parasaurolophus(); break;
    case 149: RescueDrone(); break;
    default: break;
  }
}

void BodyModels::Hummingbird() {
  // Set ahead of the first part so the whole bird hovers as one, up to 3 units either way.
  bodyShift = {0, 3 * std::sin(1.3f * phase)};
  RgbaF green = C(0.20f, 0.58f, 0.39f), ink = C(0.045f, 0.07f, 0.055f);
  constexpr RgbaF wing{0.55f, 0.78f, 0.75f, 0.7f}, motion{0.77f, 0.96f, 0.89f, 0.55f};
  Oval(green, -4, 42, 20, 13);
  P(C(0.12f, 0.36f, 0.29f), -14, 40, -36, 34, -52, 17, -40, 18, -20, 30);
  P(green, 8, 34, 14, 56, 28, 64, 45, 60, 40, 44, 24, 36);
  Oval(C(0.72f, 0.14f, 0.18f), 20, 45, 10, 9);
  Oval(green, 37, 56, 10, 9);
  Oval(ink, 40, 60, 2, 2);
  L(ink, 2, 44, 56, 88, 54);
  // The wing beat is fast and wide, up to 1.15 at 3.4 times the phase rate. The two joints take
  // opposite signs so the wings mirror each other.
  float h = 1.15f * std::sin(3.4f * phase);
  Joint(wing, {-5, 49}, h, -4, 1, -28, 12, -54, 39, -30, 43, -5, 19);
  Joint(wing, {3, 49}, -h, -3, 1, 25, 12, 51, 36, 29, 41, 4, 18);
  // These translucent strokes do not depend on phase, so they stay still relative to the body
  // while the wings beat. The first starts at (-24, 37) and the last at (-44, 49).
  for (int i = 0; i < 5; ++i) L(motion, 0.6f, -24 - 5.0f * i, 37 + 3.0f * i, -40 - 4.0f * i, 52 + 3.0f * i);
}

void BodyModels::Brachiosaurus() {
  RgbaF hide = C(0.35f, 0.53f, 0.42f), light = C(0.52f, 0.67f, 0.50f), dark = C(0.17f, 0.31f, 0.27f);
  float a = 0.24f * std::sin(phase);
  RgbaF far = ScaledAll(hide, 0.72f);
  // The signs make diagonal legs move together: far hind and near fore use -a, far fore and near
  // hind use a. The near pair is also set 2 units forward, so the far legs still show when a is
  // zero.
  Leg(-31, 48, 30, 27, -a, far, true);
  Leg(23, 48, 31, 28, a, far, false);
  P(hide, -61, 52, -50, 72, -20, 82, 15, 80, 40, 70, 49, 52, 36, 36, 0, 34, -34, 36, -52, 42);
  L(hide, 8, -48, 61, -75, 68, -102, 56, -119, 44);
  P(hide, 30, 66, 44, 92, 56, 118, 64, 134, 76, 139, 88, 133, 86, 124, 72, 122, 62, 110, 54, 88, 48, 70, 38, 62);
  P(light, -26, 44, 0, 38, 28, 37, 39, 46, 22, 55, -10, 53);
  Leg(-29, 48, 30, 27, a, hide, true);
  Leg(25, 48, 31, 28, -a, hide, false);
  Oval(dark, 75, 130, 2, 2);
  L(dark, 1, 86, 122, 96, 120);
  // The remainders spread the spots over x -40 to 60 and y 49 to 78 in a fixed pattern. For i =
  // 12, x = 108 % 101 - 40 = -33 and y = 204 % 30 + 49 = 73.
  for (int i = 0; i < 16; ++i)
    Oval(dark, static_cast<float>((9 * i) % 101 - 40), static_cast<float>((17 * i) % 30 + 49), 1.4f, 1.1f);
}

void BodyModels::Meerkat() {
  RgbaF fur = C(0.67f, 0.47f, 0.27f), light = C(0.84f, 0.67f, 0.43f), dark = C(0.16f, 0.12f, 0.085f);
  float s = std::sin(phase);
  // The legs swing in opposition by up to 0.35 and come before the trunk, which then covers their
  // tops.
  Joint(fur, {-7, 35}, -0.35f * s, -4, 2, 4, 2, 5, -14, 6, -33, -4, -35, -4, -14);
  Joint(fur, {8, 35}, 0.35f * s, -4, 2, 4, 2, 5, -14, 6, -33, -4, -35, -4, -14);
  P(fur, -18, 28, -23, 50, -21, 75, -14, 92, 0, 99, 14, 93, 21, 75, 23, 50, 18, 28, 0, 27);
  P(light, -8, 33, -10, 60, -6, 86, 6, 88, 11, 60, 8, 31);
  P(fur, 1, 88, 5, 106, 18, 113, 33, 108, 37, 100, 24, 92, 10, 83);
  P(dark, 15, 104, 25, 111, 39, 109, 30, 102);
  Oval(light, 27, 101, 7, 5);
  Oval(dark, 29, 107, 2, 2);
  Oval(dark, 39, 102, 2, 2);
  // Actions 1 and 2 hold the arms still at 0.15. Otherwise they drift slowly between 0.60 and
  // 0.90, mirrored by the sign of b in the two joints.
  float b = (action == 1 || action == 2) ? 0.15f : 0.75f + 0.15f * std::sin(0.6f * phase);
  Joint(fur, {-14, 70}, b, -3, 2, -13, -10, -19, -27, -12, -31, -5, -18);
  Joint(fur, {15, 70}, -b, -3, 2, 13, -10, 19, -27, 12, -31, 5, -18);
  L(fur, 5, -17, 51, -42, 46, -64, 31, -75, 20);
  for (int x = -11; x <= 14; x += 5) L(dark, 1, static_cast<float>(x), 83, x + 3.0f, 78);
}

void BodyModels::Axolotl() {
  RgbaF pink = C(0.77f, 0.43f, 0.51f), light = C(0.91f, 0.66f, 0.67f), ink = C(0.18f, 0.09f, 0.12f),
        gill = C(0.80f, 0.18f, 0.35f);
  float b = 8 * std::sin(phase);
  // The four outer points share one offset while the three at the body stay put, so the tail moves
  // as a piece and remains attached.
  P(pink, -27, 36, -48, 44 + b, -68, 43 + b, -82, 33 + b, -67, 24 + b, -47, 27, -30, 25);
  P(pink, -35, 30, -22, 47, 5, 51, 40, 48, 65, 33, 45, 16, 10, 15, -25, 20);
  P(light, -17, 22, 10, 18, 40, 19, 51, 26, 20, 31, -10, 28);
  Oval(light, 49, 34, 16, 13);
  Oval(ink, 55, 40, 2, 2);
  L(ink, 1, 60, 28, 69, 28);
  // k picks the side and j the stem. For j = 0, y is 27 and the stem runs from (40, 27) to (65,
  // 35) with k = 1, or to (45, 19) with k = -1.
  for (int k = -1; k <= 1; k += 2)
    for (int j = 0; j < 3; ++j) {
      float y = 27 + 8.0f * j;
      L(gill, 2, 40, y, 55 + k * (10 + 2.0f * j), y + k * (8.0f - j));
      for (int n = 0; n < 3; ++n) {
        // The filaments are not exact mirror images: the lower side uses its own x positions and
        // steps backwards, the upper side steps forwards. For j = 0 and n = 0 they run from (45,
        // 23) to (47, 20) and from (55, 31) to (61, 34).
        if (k < 0)
          L(gill, 0.6f, 45 - 3.0f * n, y - 4 - n, 47 - 3.0f * n, y - 7 - n);
        else
          L(gill, 0.6f, 55 + 3.0f * n, y + 4 + n, 61 + 3.0f * n, y + 7 + n);
      }
    }
  // f mirrors each limb by flipping its x values and its angle. The angles are constants, so the
  // limbs hold their pose while the tail moves.
  for (int k = -1; k <= 1; k += 2) {
    float f = static_cast<float>(k);
    Joint(pink, {18 * f, 25}, 0.3f * f, -2, 2, 8 * f, -7, 14 * f, -13, 18 * f, -11);
    Joint(pink, {4 * f, 18}, -0.3f * f, -2, 2, 7 * f, -8, 12 * f, -14, 17 * f, -13);
  }
}

void BodyModels::BombRobot() {
  RgbaF dark = C(0.07f, 0.10f, 0.10f), body = C(0.29f, 0.43f, 0.43f), panel = C(0.52f, 0.66f, 0.62f),
        amber = C(0.91f, 0.67f, 0.18f);
  // In action 15 the arm is raised and wavers between 0.49 and 0.81; otherwise it rests at -0.15.
  float d = action == 15 ? 0.65f + 0.16f * std::sin(2 * phase) : -0.15f;
  P(dark, -52, 10, -45, 34, 42, 34, 53, 12, 42, 3, -44, 3);
  for (int i = -2; i <= 2; ++i) {
    // Adding i gives each wheel's spoke a different starting angle, one radian apart, so the five
    // do not turn in lockstep.
    float x = 20.0f * i, t = 1.7f * phase + i;
    Oval(dark, x, 17, 13, 13);
    Oval(body, x, 17, 8, 8);
    L(panel, 1.5f, x, 17, x + 7 * std::cos(t), 17 + 7 * std::sin(t));
  }
  P(body, -37, 31, -27, 61, 26, 61, 38, 31);
  P(panel, -28, 36, -20, 55, 19, 55, 28, 36);
  P(amber, -10, 58, -5, 76, 16, 76, 22, 59);
  Oval(C(0.88f, 0.18f, 0.12f), 6, 67, 5, 5);
  Joint(body, {26, 50}, d, -5, 4, 14, 0, 34, 8, 48, 3, 51, -4, 35, -2, 16, 8);
  // This stroke ends at (82, 40), where the spray begins, so the two share that point and should
  // be changed together.
  L(dark, 4, 72, 45, 82, 40);
  if (action == 15) {
    constexpr RgbaF spray{0.55f, 0.90f, 0.92f, 0.8f}, foam{0.78f, 0.95f, 0.96f, 0.55f};
    // The far ends climb from (93, 24) to (105, 40), which gives a fan that narrows towards the
    // foam.
    for (int k = 0; k < 5; ++k) L(spray, 1, 82, 40, 93 + 3.0f * k, 24 + 4.0f * k);
    Oval(foam, 102, 39, 8, 6);
  }
  L(amber, 3, -31, 30, 31, 30);
}

void BodyModels::ElectricEel() {
  RgbaF olive = C(0.36f, 0.48f, 0.20f), dark = C(0.09f, 0.14f, 0.06f), spot = C(0.86f, 0.95f, 0.28f);
  constexpr RgbaF spark{0.83f, 0.96f, 0.35f, 0.8f};
  // e is the jitter of the sparks and stays zero outside action 5, where it swings by 1.4 at four
  // times the phase rate.
  float b = 8 * std::sin(phase), e = action == 5 ? 1.4f * std::sin(4 * phase) : 0.0f;
  // Only the points at the tail end carry b, so the sway fades out towards the fixed front half.
  P(olive, -75, 40 + b, -56, 55 + b, -35, 61, -7, 59, 23, 55, 53, 46, 68, 34, 56, 23, 28, 18, -4, 22, -34, 28, -60,
    25 + b);
  P(C(0.70f, 0.72f, 0.28f), -55, 31 + b, -25, 34, -1, 30, 27, 27, 53, 32, 60, 37, 38, 29, 11, 27, -20, 31);
  P(dark, 49, 42, 59, 40, 64, 35, 57, 31);
  Oval(dark, 48, 44, 2, 2);
  for (int i = 0; i <= 10; ++i) {
    // The phase difference of 0.8 per spot makes the row ripple as a wave along the body, with y
    // between 41 and 47.
    float x = -47 + 9.0f * i, y = 44 + 3 * std::sin(0.8f * i + phase);
    if (action == 5) {
      Oval(spot, x, y, 2.1f, 1);
      // Only the middle of the spark shifts, by e, so its first point stays on the spot and its
      // last point stays put too.
      L(spark, 0.8f, x, y, x + 4 + e, y + 5, x + 8, y - 2);
    } else {
      Oval(spot, x, y, 1.3f, 1);
    }
  }
  P(olive, -9, 25, 5, 8, 17, 25, 9, 33);
}

void BodyModels::Beaver() {
  RgbaF fur = C(0.46f, 0.27f, 0.12f), light = C(0.68f, 0.43f, 0.22f), dark = C(0.12f, 0.08f, 0.045f),
        teeth = C(0.94f, 0.88f, 0.67f), stroke = C(0.61f, 0.37f, 0.17f);
  // n nods the head only in action 15, by up to 0.45 at twice the leg rate. At zero the head is
  // drawn unturned.
  float a = 0.32f * std::sin(phase), n = action == 15 ? 0.45f * std::sin(2 * phase) : 0.0f;
  RgbaF far = ScaledAll(fur, 0.72f);
  Leg(-24, 39, 19, 17, -a, far, true);
  Leg(21, 39, 19, 17, a, far, false);
  P(fur, -42, 39, -38, 57, -20, 68, 10, 70, 34, 61, 43, 46, 37, 34, 12, 27, -18, 28, -34, 31);
  P(light, -24, 31, 5, 30, 27, 35, 31, 45, 10, 40, -18, 38);
  Leg(-22, 39, 19, 17, a, fur, true);
  Leg(23, 39, 19, 17, -a, fur, false);
  // The tail takes 0.3 of the leg swing, so it stirs by less than 0.1 while the legs walk.
  Joint(dark, {-37, 45}, 0.3f * a, -6, 3, -25, 1, -48, -5, -63, -14, -62, -24, -46, -23, -26, -12, -4, -1);
  // The pivot and angle are members read by the drawing calls, so both must be in place before the
  // first head polygon. Every part that belongs to the head, teeth included, has to stay inside
  // this span.
  headPivot = {31, 54};
  headAngle = n;
  P(fur, 24, 53, 32, 70, 47, 77, 62, 72, 70, 59, 64, 47, 50, 42, 36, 43);
  P(light, 45, 48, 58, 49, 68, 56, 62, 45, 49, 41);
  Oval(dark, 52, 66, 2, 2);
  Oval(dark, 67, 56, 3, 2);
  P(teeth, 62, 50, 68, 50, 67, 42, 62, 43);
  P(teeth, 57, 51, 62, 50, 61, 43, 56, 44);
  // Clearing the angle ends the head's turn; without it the strokes on the back would tilt as
  // well.
  headAngle = 0;
  for (int x = -29; x <= 19; x += 12) L(stroke, 0.7f, static_cast<float>(x), 61, x + 4.0f, 55);
}

void BodyModels::Komodo() {
  RgbaF olive = C(0.38f, 0.42f, 0.22f), dots = C(0.12f, 0.15f, 0.08f);
  float t = 0.4f * std::sin(phase);
  // The two joints here reach towards negative x and the next two towards positive x. The outer
  // pair at -37 and 33 shares -t and the inner pair shares t, which gives a diagonal gait.
  Joint(olive, {-37, 27}, -t, -3, 2, -10, -8, -17, -13, -25, -11);
  Joint(olive, {3, 27}, t, -3, 2, -9, -7, -17, -12, -24, -10);
  Joint(olive, {-3, 27}, t, -3, 2, 10, -8, 17, -13, 25, -11);
  Joint(olive, {33, 27}, -t, -3, 2, 9, -7, 17, -12, 24, -10);
  P(olive, -48, 30, -40, 44, -15, 51, 20, 50, 45, 44, 61, 34, 50, 22, 20, 17, -15, 18, -40, 22);
  P(C(0.55f, 0.55f, 0.29f), -25, 22, 0, 20, 30, 20, 48, 24, 20, 27, -10, 27);
  P(olive, -39, 36, -60, 35, -85, 30, -105, 24, -80, 22, -55, 24, -39, 26);
  P(olive, 45, 40, 58, 49, 78, 47, 91, 38, 85, 30, 62, 27, 46, 30);
  Oval(dots, 74, 40, 2, 2);
  Oval(dots, 88, 35, 2, 2);
  // The remainder keeps y between 27 and 46 while x advances by 9. For k = 3, the dot lies at x =
  // 1 and y = 27 + 39 % 20 = 46.
  for (int k = 0; k < 12; ++k) Oval(dots, -26 + 9.0f * k, static_cast<float>(27 + (13 * k) % 20), 1, 1);
  // The tongue shows in action 1 or while feed is above zero. Both strokes pass through (107, 32),
  // which makes the fork.
  if (action == 1 || feed > 0) {
    RgbaF red = C(0.74f, 0.12f, 0.18f);
    L(red, 1, 90, 34, 107, 32, 116, 36);
    L(red, 0.7f, 107, 32, 116, 27);
  }
}

void BodyModels::Pufferfish() {
  RgbaF yellow = C(0.77f, 0.55f, 0.17f), pale = C(0.92f, 0.75f, 0.34f), ink = C(0.12f, 0.10f, 0.055f);
  // d swells the body by a quarter in action 2. It also scales the x of the eye and mouth so they
  // keep their place on the wider outline, but their heights and the fins do not change.
  float d = action == 2 ? 1.25f : 1.0f, b = 7 * std::sin(phase);
  Oval(yellow, 0, 45, 34 * d, 30 * d);
  P(pale, -24, 31, -8, 19, 14, 20, 30, 35, 19, 28, -2, 27, -20, 35);
  // The two outer points move in opposite directions, so the tail fin spreads and closes instead
  // of swaying.
  P(yellow, -29, 43, -52, 60 + b, -56, 37 - b, -31, 34);
  P(yellow, -3, 67, 8, 84 + b, 19, 66);
  P(yellow, -4, 23, 5, 6 - b, 15, 25);
  Oval(ink, 21 * d, 53, 4, 5);
  Oval(RgbaF{1, 1, 1, 1}, 22 * d, 55, 1.5f, 1.7f);
  Oval(ink, 33 * d, 42, 3, 2);
  for (int i = 0; i < 18; ++i) {
    float t = 2 * Pi * i / 18, c = std::cos(t), s = std::sin(t);
    // The spines start 2 units outside the body radii of 34 and 30 and are 7 long, one every 20
    // degrees. Since d scales both ends, in action 2 they grow to 8.75 and still clear the larger
    // body.
    L(pale, 1, 36 * d * c, 45 + 32 * d * s, 43 * d * c, 45 + 39 * d * s);
  }
  for (int i = 0; i < 7; ++i) Oval(ink, -18 + 7.0f * i, i % 2 == 0 ? 37.0f : 47.0f, 1, 1);
}

void BodyModels::WaterTender() {
  RgbaF silver = C(0.68f, 0.73f, 0.68f), tyre = C(0.045f, 0.06f, 0.06f);
  P(C(0.46f, 0.055f, 0.045f), -61, 10, -56, 45, -34, 52, 1, 52, 17, 67, 48, 67, 58, 54, 61, 12);
  P(C(0.78f, 0.10f, 0.075f), -56, 17, -52, 46, -29, 55, 5, 55, 18, 64, 45, 64, 54, 49, 55, 17);
  P(C(0.25f, 0.58f, 0.65f), 13, 57, 21, 62, 41, 62, 49, 49, 15, 49);
  P(silver, -34, 54, -28, 67, 2, 67, 9, 57);
  // c offsets the second wheel's spoke by one radian so that the two wheels do not look identical.
  float c = 0;
  for (float x : {-35.0f, 37.0f}) {
    Oval(tyre, x, 15, 14, 14);
    Oval(silver, x, 15, 8, 8);
    float t = 1.8f * phase + c;
    L(tyre, 1.2f, x, 15, x + 7 * std::cos(t), 15 + 7 * std::sin(t));
    c = 1;
  }
  // Seven rungs, each leaning 5 units to match the slant between the two long rails drawn next at
  // y 68 and 89.
  for (int x = -38; x <= 22; x += 10) L(silver, 1.3f, static_cast<float>(x), 70, x + 5.0f, 88);
  L(silver, 2, -42, 68, 31, 68, -36, 89, 38, 89);
  Oval(C(0.95f, 0.74f, 0.16f), 3, 68, 6, 4);
  L(C(0.96f, 0.86f, 0.45f), 1, -5, 17, 12, 17);
  if (action == 13) {
    constexpr RgbaF water{0.38f, 0.82f, 1, 0.86f};
    // All jets leave (55, 49) and bend at their second point. The first goes through (76, 28) to
    // (91, 17), the last through (88, 58) to (109, 53), so the fan opens with distance.
    for (int i = 0; i < 7; ++i) L(water, 1.1f, 55, 49, 76 + 2.0f * i, 28 + 5.0f * i, 91 + 3.0f * i, 17 + 6.0f * i);
  }
}

void BodyModels::RedPanda() {
  RgbaF red = C(0.72f, 0.25f, 0.10f), cream = C(0.91f, 0.72f, 0.47f), dark = C(0.12f, 0.075f, 0.05f);
  float s = std::sin(phase), a = 0.42f * s;
  // Far and near legs share both their anchors and the dark colour here. Only the sign of the
  // swing tells them apart, and they coincide when a is zero.
  Leg(-20, 39, 20, 18, -a, dark, true);
  Leg(19, 39, 20, 18, a, dark, false);
  P(red, -39, 40, -33, 60, -10, 70, 18, 68, 36, 56, 39, 38, 20, 27, -10, 25, -32, 30);
  P(cream, 20, 50, 30, 68, 48, 70, 61, 58, 55, 42, 38, 38, 24, 42);
  P(red, 30, 68, 36, 84, 48, 89, 59, 84, 61, 70, 44, 61);
  P(cream, 41, 70, 44, 82, 55, 80, 58, 70, 50, 66);
  Oval(dark, 49, 79, 2, 2);
  Oval(dark, 60, 72, 2, 2);
  Leg(-20, 39, 20, 18, a, dark, true);
  Leg(19, 39, 20, 18, -a, dark, false);
  // The bend of the tail moves by at most 5 * 0.42, about 2 units. The rings below have fixed
  // positions, so a larger factor would pull the tail out from under them.
  L(red, 8, -34, 56, -58, 63 + 5 * a, -79, 55, -65, 45);
  // This loop and the next interleave: rings at x -50, -64 and -78 here, and lower ones at -57 and
  // -71 there, giving five rings 7 units apart.
  for (int x = -50; x >= -78; x -= 14) L(cream, 3, x + 5.0f, 59, static_cast<float>(x), 50);
  for (int x = -57; x >= -71; x -= 14) L(cream, 3, x + 5.0f, 55, static_cast<float>(x), 47);
}

void BodyModels::Capybara() {
  RgbaF fur = C(0.53f, 0.34f, 0.19f), light = C(0.70f, 0.49f, 0.28f), dark = C(0.13f, 0.09f, 0.06f);
  float a = 0.28f * std::sin(phase);
  RgbaF far = ScaledAll(fur, 0.72f);
  // Far legs are shaded to 0.72 and drawn before the trunk. The near legs use the same anchors
  // with reversed swing and come after it.
  Leg(-27, 38, 18, 17, -a, far, true);
  Leg(24, 38, 18, 17, a, far, false);
  P(fur, -45, 40, -40, 58, -20, 68, 10, 69, 38, 63, 52, 48, 44, 30, 15, 24, -20, 25, -38, 30);
  P(light, -19, 32, 10, 28, 35, 31, 43, 40, 15, 45, -10, 40);
  Leg(-27, 38, 18, 17, a, fur, true);
  Leg(24, 38, 18, 17, -a, fur, false);
  P(fur, 38, 52, 46, 70, 62, 73, 76, 64, 80, 48, 64, 39, 45, 42);
  P(light, 59, 45, 75, 49, 91, 45, 86, 35, 64, 37);
  Oval(dark, 66, 63, 2, 2);
  Oval(dark, 88, 41, 3, 2);
  Oval(fur, 52, 72, 7, 8);
  L(dark, 1, 82, 36, 94, 35);
}

void BodyModels::Goose() {
  RgbaF white = C(0.88f, 0.90f, 0.84f), black = C(0.08f, 0.09f, 0.075f), orange = C(0.88f, 0.43f, 0.08f);
  Oval(C(0.48f, 0.54f, 0.52f), -6, 43, 31, 20);
  P(white, -29, 48, -45, 57, -66, 52, -50, 38, -31, 31);
  // The neck comes before the white head so that the head covers its upper end.
  P(black, 13, 55, 22, 75, 30, 95, 38, 111, 50, 108, 44, 90, 36, 70, 30, 51);
  P(white, 33, 100, 38, 111, 52, 113, 67, 104, 58, 92, 40, 90);
  Oval(black, 52, 104, 2, 2);
  P(orange, 61, 101, 83, 99, 64, 93);
  // The wing is the only moving part. It is drawn after the body oval, so it beats in front of it.
  Joint(white, {-7, 51}, 0.55f * std::sin(1.8f * phase), -4, 2, -22, 11, -47, 28, -29, 34, -7, 17);
  L(orange, 3, -7, 26, -11, 5, -18, 0, 8, 26, 13, 5, 21, 1);
}

void BodyModels::Hammerhead() {
  RgbaF grey = C(0.28f, 0.43f, 0.47f), ink = C(0.04f, 0.08f, 0.09f);
  float b = 7 * std::sin(phase);
  // Five points share the same b, so the tail fin keeps its shape while it moves, and the two
  // points at the body hold it in place.
  P(grey, -38, 40, -60, 48 + b, -85, 70 + b, -93, 62 + b, -78, 30 + b, -90, 8 + b, -40, 24);
  P(grey, -43, 35, -35, 50, -5, 58, 30, 56, 60, 48, 86, 36, 75, 22, 45, 14, 10, 14, -25, 20);
  P(C(0.72f, 0.80f, 0.78f), -29, 22, 0, 12, 35, 10, 69, 20, 50, 29, 10, 27, -20, 27);
  P(grey, -1, 55, 8, 84, 21, 69, 28, 54);
  P(grey, -7, 15, 2, -10, 18, 7, 25, 18);
  // The wide head is a separate polygon that overlaps the front of the body outline; the eyes must
  // follow it to remain visible.
  P(grey, 69, 41, 76, 53, 105, 51, 108, 39, 78, 34);
  Oval(ink, 101, 46, 2, 2);
  Oval(ink, 101, 38, 2, 2);
  L(ink, 1, 86, 29, 98, 29);
}

void BodyModels::Nautilus() {
  RgbaF cream = C(0.86f, 0.66f, 0.35f), brown = C(0.54f, 0.31f, 0.16f), body = C(0.72f, 0.48f, 0.28f);
  float w = 3 * std::sin(phase);
  Oval(cream, -10, 47, 34, 34);
  // The radii go 25, 19, 13, 7 over the base oval of 34. The largest must come first, or it would
  // hide the smaller rings.
  int r = 25;
  for (int k = 0; k < 4; ++k, r -= 6)
    Oval(k % 2 == 0 ? brown : cream, -10, 47, static_cast<float>(r), static_cast<float>(r));
  P(body, 13, 40, 22, 58, 45, 60, 60, 48, 52, 32, 25, 30);
  Oval(C(0.10f, 0.07f, 0.05f), 42, 50, 2, 2);
  // The remainders vary the tentacle lengths and droop without random numbers. For k = 5 the
  // stroke runs from (31, 51) to (59 + w, 47), and w sways only the far end.
  for (int k = 0; k < 8; ++k)
    L(body, 1, 31, 31 + 4.0f * k, 55 + w + (k % 2 ? 4.0f : 0.0f), 21 + 4.0f * k + 3.0f * (k % 3));
  P(cream, -41, 49, -60, 65 + w, -64, 42, -48, 30);
}

void BodyModels::Leafcutter() {
  RgbaF body = C(0.38f, 0.15f, 0.08f), legs = C(0.15f, 0.07f, 0.04f);
  float s = std::sin(phase);
  Oval(body, -20, 22, 10, 9);
  Oval(body, 0, 24, 12, 11);
  Oval(body, 24, 28, 15, 14);
  for (int k = -1; k <= 1; k += 2)
    for (int j = 0; j < 3; ++j) {
      float f = static_cast<float>(k);
      // j spaces the three leg pairs along the body and lengthens them towards the front.
      // Multiplying angle and x by f mirrors the sides, and the angle stays between 0.16 and 0.34,
      // so the legs never cross over.
      Joint(legs, {-10 + 17.0f * j, 22 + 2.0f * j}, f * (0.25f + 0.09f * s), -1, 1, f * (8 + 2.0f * j), -8,
            f * (14 + 3.0f * j), -15);
    }
  Oval(legs, 34, 31, 2, 2);
  L(legs, 1, 31, 34, 44, 42, 50, 49, 31, 34, 43, 29, 51, 25);
  P(C(0.22f, 0.62f, 0.24f), -34, 50, -25, 72, -8, 84, 16, 80, 21, 60, -10, 42);
  L(C(0.56f, 0.79f, 0.35f), 1, -14, 48, 5, 74);
}

void BodyModels::Allosaurus() {
  RgbaF hide = C(0.48f, 0.41f, 0.22f), light = C(0.67f, 0.57f, 0.31f);
  float s = std::sin(phase);
  // The legs have equal shapes and opposite swings of up to 0.45; both are drawn before the trunk,
  // which covers the hips.
  Joint(hide, {-7, 42}, -0.45f * s, -8, 4, 8, 4, 7, -18, 4, -40, 12, -42, -6, -42);
  Joint(hide, {21, 42}, 0.45f * s, -8, 4, 8, 4, 7, -18, 4, -40, 12, -42, -6, -42);
  P(hide, -49, 52, -38, 70, -10, 77, 25, 74, 45, 64, 52, 48, 36, 31, 5, 27, -30, 32);
  P(light, -20, 35, 10, 29, 35, 31, 43, 40, 20, 45, -10, 42);
  L(hide, 9, -39, 62, -70, 70, -102, 54, -126, 41);
  P(hide, 35, 60, 45, 80, 70, 87, 95, 82, 104, 68, 80, 56, 50, 49);
  P(light, 72, 55, 90, 60, 116, 57, 108, 45, 80, 43);
  Oval(C(0.12f, 0.11f, 0.065f), 84, 76, 2, 2);
  RgbaF teeth = C(0.91f, 0.88f, 0.69f);
  // Each tooth is 6 wide but the step is 5, so neighbours overlap by 1 and the row has no gaps.
  // The first has corners (82, 54), (85, 47) and (88, 54), with its tip pointing down.
  for (int x = 88; x <= 118; x += 5) P(teeth, x - 6.0f, 54, x - 3.0f, 47, static_cast<float>(x), 54);
  // The arm has a constant angle and does not take part in the stride.
  Joint(hide, {37, 57}, -0.5f, -3, 2, 13, -7, 23, -15, 30, -12);
}

void BodyModels::Parasaurolophus() {
  RgbaF hide = C(0.43f, 0.60f, 0.35f), light = C(0.65f, 0.72f, 0.42f), dark = C(0.12f, 0.18f, 0.09f);
  float a = 0.3f * std::sin(phase);
  RgbaF far = ScaledAll(hide, 0.72f);
  // The legs pair diagonally, far hind with near fore, because the near calls below reverse both
  // signs.
  Leg(-27, 45, 27, 25, -a, far, true);
  Leg(23, 45, 27, 25, a, far, false);
  P(hide, -55, 50, -44, 70, -15, 78, 20, 76, 43, 64, 50, 46, 30, 31, -10, 29, -42, 35);
  P(light, -22, 38, 10, 33, 35, 35, 43, 44, 20, 50, -10, 47);
  Leg(-27, 45, 27, 25, a, hide, true);
  Leg(23, 45, 27, 25, -a, hide, false);
  L(hide, 8, -45, 62, -75, 66, -102, 53, -118, 40);
  P(hide, 35, 64, 45, 85, 58, 100, 75, 108, 92, 104, 99, 90, 85, 70, 55, 62);
  // The crest follows the head polygon and starts inside its outline, so there is no gap where
  // they meet.
  P(C(0.74f, 0.38f, 0.15f), 71, 104, 51, 130, 87, 115, 99, 99);
  P(light, 76, 70, 90, 78, 111, 72, 105, 63, 80, 64);
  Oval(dark, 82, 98, 2, 2);
  L(dark, 1, 102, 64, 114, 64);
}

void BodyModels::RescueDrone() {
  float s = std::sin(phase), q = 3 * phase;
  bodyShift = {0, 3 * s};
  RgbaF body = C(0.34f, 0.43f, 0.43f), light = C(0.73f, 0.80f, 0.72f), dark = C(0.055f, 0.07f, 0.07f),
        red = C(0.90f, 0.20f, 0.12f);
  P(body, -30, 40, -22, 60, 22, 60, 31, 40, 21, 29, -21, 29);
  P(light, -17, 34, 17, 34, 21, 47, -21, 47);
  Oval(red, 0, 55, 5, 4);
  for (int k = -1; k <= 1; k += 2) {
    float f = static_cast<float>(k);
    L(body, 4, 23 * f, 48, 48 * f, 64);
    L(dark, 2, 48 * f, 64, 67 * f, 64);
    // Multiplying the cosine by 25 and the sine by 5 flattens the rotor's circle, as if seen from
    // the side. The two strokes point opposite ways from the hub; at q = 0 the right rotor spans x
    // 23 to 73.
    L(light, 2, 48 * f, 64, 48 * f - 25 * std::cos(q), 64 - 5 * std::sin(q));
    L(light, 2, 48 * f, 64, 48 * f + 25 * std::cos(q), 64 + 5 * std::sin(q));
    // The leg's angle is constant and mirrored by f, so only the rotors and the hover move.
    Joint(body, {20 * f, 31}, 0.2f * f, -3, 2, 8 * f, -14, 12 * f, -25);
  }
  P(red, -10, 28, -6, 16, 7, 16, 11, 28);
  if (action == 13) {
    constexpr RgbaF spray{0.78f, 0.94f, 0.93f, 0.85f}, foam{0.83f, 0.96f, 0.95f, 0.55f};
    // The remainder keeps the sign of j, so strokes with odd negative j end at y 3, those with odd
    // positive j at -3, and even ones at 0.
    for (int j = -3; j <= 3; ++j) L(spray, 1.1f, 2.0f * j, 17, 4.0f * j, -3.0f * (j % 2));
    Oval(foam, 0, -5, 12, 5);
  }
}

}  // namespace Kestrum2D
