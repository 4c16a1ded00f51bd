// Panda, giraffe, zebra, dolphin, octopus, snake, rhino, gorilla, peacock, flamingo,
// ankylosaurus, raptor, ambulance, bulldozer and rocket.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Models made of hard-coded coordinates are picked by an id from 65 to 79, with one method for
// each id. A method turns the shared member phase into small offsets, angles or wheel turns and
// passes them into its shape calls, while the remaining coordinates stay fixed. Details are issued
// after the shapes they sit on, so the order of calls matters. No pose is accumulated here: it is
// worked out afresh from phase on each call. The panda also sets headPivot and headAngle for its
// head calls and returns headAngle to 0 afterwards.
constexpr RgbaF White{1, 1, 1, 1};
}  // namespace

// An id outside 65 to 79 reaches the default branch and nothing is issued, with no error. MoreLife
// continues the numbering from 80.
void BodyModels::NewLife(int id) {
  switch (id) {
    case 65: Panda(); break;
    case 66: Giraffe(); break;
    case 67: Zebra(); break;
    case 68: Dolphin(); break;
    case 69: Octopus(); break;
    case 70: Snake(); break;
    case 71: Rhino(); break;
    case 72: Gorilla(); break;
    case 73: Peacock(); break;
    case 74: Flamingo(); break;
    case 75: Ankylosaurus(); break;
    case 76: Raptor(); break;
    case 77: Ambulance(); break;
    case 78: Bulldozer(); break;
    case 79: Rocket(); break;
    default: break;
  }
}

void BodyModels::Panda() {
  RgbaF black = C(0.075f, 0.085f, 0.08f), white = C(0.86f, 0.87f, 0.80f);
  // The swing stays within 0.3 either way. At each x the two legs get opposite signs, and the leg
  // at -27 in one pair shares its sign with the leg at 27 in the other, so diagonal legs move
  // together.
  float a = 0.3f * std::sin(phase);
  Leg(-27, 42, 22, 18, -a, black, true);
  Leg(27, 42, 22, 18, a, black, false);
  P(white, -44, 41, -42, 63, -29, 76, -4, 80, 25, 76, 40, 62, 43, 42, 28, 32, -19, 31);
  P(black, -39, 58, -26, 73, -12, 76, -16, 59, -29, 48);
  Leg(-27, 42, 22, 18, a, black, true);
  Leg(27, 42, 22, 18, -a, black, false);

  // Pivot and angle have to be set before the head shapes, because they reach those shapes through
  // members and not through arguments.
  headPivot = {32, 66};
  headAngle = HeadPose();
  Oval(white, 42, 70, 28, 25);
  Oval(black, 22, 87, 9, 10);
  Oval(black, 58, 89, 9, 10);
  Oval(black, 31, 75, 8, 11);
  Oval(black, 52, 75, 8, 11);
  Oval(White, 33, 78, 2, 2);
  Oval(White, 54, 78, 2, 2);
  Oval(black, 44, 63, 5, 4);
  // This extra line appears only while feed is above 0. It is issued before headAngle is cleared,
  // so it belongs to the head group.
  if (feed > 0) L(C(0.38f, 0.63f, 0.20f), 3, 58, 59, 73, 44);
  // Clearing the angle keeps the head's turn from carrying over into later calls. headPivot keeps
  // its last value.
  headAngle = 0;
}

void BodyModels::Giraffe() {
  RgbaF coat = C(0.82f, 0.57f, 0.25f), dark = C(0.24f, 0.16f, 0.10f), patch = C(0.42f, 0.25f, 0.13f);
  float a = 0.25f * std::sin(phase);
  Leg(-25, 47, 34, 33, -a, coat, true);
  Leg(24, 47, 34, 33, a, coat, false);
  P(coat, -43, 50, -40, 68, -24, 78, 10, 78, 30, 72, 36, 54, 20, 36, -30, 38);
  // Column and height come from the same counter: x runs from -31 to 32 in steps of 9 while y
  // cycles through 55, 62 and 69. For i = 4 the patch lands at (5, 62).
  for (int i = 0; i < 8; ++i) Oval(patch, -31.0f + 9 * i, 55.0f + 7 * (i % 3), 4, 5);
  Leg(-25, 47, 34, 33, a, coat, true);
  Leg(24, 47, 34, 33, -a, coat, false);
  P(coat, 23, 66, 29, 104, 39, 128, 48, 126, 45, 90, 38, 63);
  L(dark, 3, 31, 72, 38, 108, 45, 127);
  P(coat, 38, 121, 49, 139, 69, 139, 79, 130, 71, 119, 49, 116);
  P(patch, 48, 134, 56, 139, 62, 134, 57, 127);
  Oval(dark, 68, 130, 2, 2);
  L(dark, 2, 48, 137, 47, 151, 54, 140, 56, 151);
}

void BodyModels::Zebra() {
  RgbaF coat = C(0.88f, 0.87f, 0.78f), stripe = C(0.075f, 0.08f, 0.075f);
  // The plain sine is kept beside the scaled leg angle because the tail uses it too, which keeps
  // tail and legs in step.
  float s = std::sin(phase), a = 0.36f * s;
  Leg(-29, 48, 27, 25, -a, coat, true);
  Leg(29, 48, 27, 25, a, coat, false);
  P(coat, -48, 52, -44, 72, -28, 82, 6, 82, 30, 78, 43, 62, 34, 40, -34, 37);
  for (int n = 0; n < 9; ++n) {
    float x = -39.0f + 9 * n;
    // Nine stripes start at x = -39 to 33, and each leans 5 units to the right as it drops from y
    // = 74 to 47.
    L(stripe, 3, x, 74, x + 5, 47);
  }
  Leg(-29, 48, 27, 25, a, coat, true);
  Leg(29, 48, 27, 25, -a, coat, false);
  P(coat, 29, 67, 38, 93, 51, 103, 67, 96, 75, 82, 69, 67, 48, 62);
  for (float x : {41.0f, 49.0f, 57.0f, 65.0f}) L(stripe, 2, x, 93, x + 5, 71);
  // The root at (-43, 69) is fixed and only the far end moves, between y = 55 and 69.
  L(stripe, 4, -43, 69, -64, 62 + 7 * s);
  Oval(stripe, 59, 91, 2, 2);
  P(stripe, 67, 78, 79, 76, 75, 70, 64, 72);
}

void BodyModels::Dolphin() {
  float t = 9 * std::sin(phase);
  RgbaF body = C(0.31f, 0.57f, 0.66f);
  // The offset t, up to 9 either way, goes to the four outer fluke points only. The points at
  // (-43, 42), (-72, 47) and (-40, 37) stay put, so the tail flexes while its root still overlaps
  // the body.
  P(body, -43, 42, -69, 63 + t, -82, 75 + t, -72, 47, -84, 20 + t, -66, 28 + t, -40, 37);
  // Body with a rounded melon over a short beak.
  P(body, -48, 40, -8, 62, 24, 65, 50, 60, 65, 52, 70, 40, 84, 37, 80, 32, 20, 24, -30, 30);
  P(C(0.72f, 0.86f, 0.85f), -37, 34, -10, 27, 20, 20, 50, 23, 80, 32, 60, 37, 20, 39, -20, 38);
  P(body, -8, 60, 6, 91, 19, 62);
  P(body, 19, 29, 33, 7, 40, 28);
  Oval(C(0.035f, 0.06f, 0.07f), 60, 48, 2, 2);
  L(C(0.18f, 0.35f, 0.40f), 1, 70, 34, 83, 36);
}

void BodyModels::Octopus() {
  RgbaF skin = C(0.65f, 0.23f, 0.36f), pink = C(0.88f, 0.45f, 0.51f);
  for (int i = 0; i < 8; ++i) {
    // Adding i puts each arm one radian ahead of the one before, so the arms ripple instead of
    // swinging together. Arm roots run from x = -30 to 33.
    float w = 8 * std::sin(phase + i), x0 = 9.0f * i - 30;
    // The middle point moves by w and the tip by 0.4 of w the other way, which curls the arm. With
    // x0 = -30 and w = 8 they sit at -22 and -33.2.
    L(skin, 7, x0, 38, x0 + w, 19, x0 - 0.4f * w, 3);
    Oval(pink, x0 + 0.4f * w, 18, 2, 2);
  }
  // The body follows the arms, whose upper ends at y = 38 lie inside this outline.
  P(skin, -37, 35, -35, 63, -24, 82, 0, 91, 24, 82, 35, 63, 37, 35, 22, 25, -22, 25);
  Oval(pink, -11, 56, 7, 9);
  Oval(pink, 12, 56, 7, 9);
  RgbaF pupil = C(0.04f, 0.045f, 0.05f);
  Oval(pupil, -10, 58, 3, 4);
  Oval(pupil, 11, 58, 3, 4);
  L(C(0.40f, 0.12f, 0.20f), 2, -8, 39, 0, 35, 9, 39);
}

void BodyModels::Snake() {
  RgbaF body = C(0.33f, 0.57f, 0.25f), spot = C(0.15f, 0.30f, 0.14f);
  RgbaF odd = ScaledAll(body, 0.9f);
  for (int i = 0; i < 13; ++i) {
    // Each segment is 10 units further right and 3 higher at rest than the last. The 0.7 * i term
    // shifts the wave along the body, so the bends travel as phase changes.
    float x = -62.0f + 10 * i, y = 15.0f + 3 * i + 8 * std::sin(0.7f * i + 0.7f * phase);
    Oval(i % 2 == 0 ? body : odd, x, y, 8, 7);
    if (i % 3 == 0) Oval(spot, x, y + 3, 3, 2);
  }
  // The head follows the end of the body: 51 is the resting height of segment 12 (15 + 3 * 12),
  // and the shift of 9 is close to that segment's 0.7 * 12 = 8.4. Changing the segment count or
  // wave means changing these numbers as well.
  float g = 51 + 7 * std::sin(0.7f * phase + 9);
  P(body, 55, g - 10, 75, g - 6, 87, g + 3, 77, g + 14, 55, g + 12);
  P(C(0.68f, 0.70f, 0.35f), 68, g - 3, 86, g + 3, 76, g + 8);
  Oval(White, 73, g + 7, 2, 2);
  Oval(spot, 74, g + 7, 1, 1);
  L(C(0.76f, 0.14f, 0.16f), 1, 86, g + 3, 97, g + 1 + 3 * std::sin(phase));
}

void BodyModels::Rhino() {
  RgbaF dark = C(0.31f, 0.34f, 0.32f), hide = C(0.52f, 0.53f, 0.48f);
  float s = std::sin(phase), a = 0.25f * s;
  Leg(-30, 43, 23, 20, -a, dark, true);
  Leg(29, 43, 23, 20, a, dark, false);
  P(hide, -50, 46, -46, 68, -28, 79, 8, 78, 34, 72, 45, 54, 34, 34, -36, 32);
  Leg(-30, 43, 23, 20, a, hide, true);
  Leg(29, 43, 23, 20, -a, hide, false);
  P(hide, 31, 62, 48, 80, 69, 78, 84, 65, 85, 49, 71, 40, 47, 45);
  P(C(0.81f, 0.77f, 0.61f), 72, 68, 93, 76, 81, 61);
  P(C(0.72f, 0.69f, 0.57f), 77, 60, 92, 63, 82, 54);
  Oval(dark, 67, 69, 2, 2);
  L(dark, 2, -46, 64, -61, 53 + 5 * s);
}

void BodyModels::Gorilla() {
  RgbaF fur = C(0.20f, 0.22f, 0.21f), face = C(0.12f, 0.13f, 0.12f);
  // The value h slides the head up to 4 units sideways. Each head shape below has to include it,
  // or that feature would stay behind.
  float s = std::sin(phase), h = 4 * s;
  P(fur, -38, 34, -41, 68, -24, 91, 0, 101, 24, 91, 40, 66, 37, 34, 19, 24, -20, 24);
  P(C(0.45f, 0.47f, 0.43f), -27, 67, -15, 91, 13, 91, 28, 67, 19, 51, -19, 51);
  // The two arm angles are exact negatives of each other, with a size between 0.23 and 0.47, so
  // the arms open and close together.
  Joint(fur, {-29, 73}, 0.12f * s - 0.35f, -7, 3, 5, 4, 1, -31, -8, -54, -17, -52, -18, -43, -10, -24);
  Joint(fur, {29, 73}, 0.35f - 0.12f * s, -5, 4, 7, 3, 10, -29, 18, -51, 9, -55, 1, -44, 1, -24);
  Oval(fur, h, 102, 24, 20);
  P(face, h - 14, 104, h - 8, 116, h + 9, 116, h + 15, 104, h + 9, 93, h - 9, 93);
  Oval(White, h - 7, 107, 2, 2);
  Oval(White, h + 8, 107, 2, 2);
  L(face, 2, h - 6, 96, h + 7, 96);
}

void BodyModels::Peacock() {
  RgbaF stalk = C(0.14f, 0.55f, 0.40f), gold = C(0.82f, 0.67f, 0.21f), blue = C(0.08f, 0.25f, 0.42f);
  RgbaF body = C(0.10f, 0.43f, 0.55f);
  // The fan's spread factor stays between 0.6 and 0.9, so the fan never closes fully.
  float k = 0.75f + 0.15f * std::sin(phase);
  for (int i = 0; i < 11; ++i) {
    // The angle is measured from straight up, since its sine goes to x. Feather 5 gets 0 and ends
    // at (0, 107); feathers 0 and 10 get -1.25 * k and 1.25 * k.
    float t = k * (0.25f * i - 1.25f);
    float tx = 60 * std::sin(t), ty = 45 + 62 * std::cos(t);
    L(stalk, 5, 0, 34, tx, ty);
    Oval(gold, tx, ty, 5, 7);
    Oval(blue, tx, ty, 2, 3);
  }
  P(body, -18, 29, -16, 61, -7, 79, 8, 82, 20, 65, 19, 30, 8, 20, -8, 20);
  P(body, 7, 72, 17, 96, 29, 103, 42, 95, 37, 82, 21, 75);
  Oval(White, 28, 94, 3, 3);
  Oval(C(0.03f, 0.04f, 0.04f), 29, 94, 1, 1);
  L(gold, 2, -7, 27, -10, 5, -20, 1, 8, 27, 12, 5, 20, 1);
}

void BodyModels::Flamingo() {
  RgbaF pink = C(0.91f, 0.42f, 0.52f), beak = C(0.16f, 0.12f, 0.13f);
  float f = 8 * std::sin(phase);
  // The lower leg points take f with opposite signs, so the feet part and close. At f = 8 the
  // points nearest each other are x = -2 and 5, so the legs do not cross.
  L(pink, 3, -8, 39, f - 10, 3, f - 23, 1);
  L(pink, 3, 9, 39, 13 - f, 5, 25 - f, 2);
  P(pink, -31, 52, -24, 70, -4, 80, 20, 76, 34, 62, 26, 40, 4, 30, -20, 36);
  P(C(1.0f, 0.68f, 0.70f), -23, 45, -12, 68, 11, 72, 25, 58, 17, 40, -7, 35);
  L(pink, 7, 22, 68, 33, 88, 30, 111, 42, 126);
  P(pink, 38, 121, 51, 132, 67, 126, 72, 114, 62, 105, 46, 109);
  P(beak, 63, 115, 82, 111, 73, 104, 60, 106);
  Oval(beak, 58, 122, 2, 2);
}

void BodyModels::Ankylosaurus() {
  RgbaF dark = C(0.23f, 0.30f, 0.22f), body = C(0.43f, 0.52f, 0.31f), plate = C(0.63f, 0.59f, 0.37f);
  float s = std::sin(phase), a = 0.22f * s;
  Leg(-29, 33, 17, 14, -a, dark, true);
  Leg(27, 33, 17, 14, a, dark, false);
  P(body, -52, 40, -44, 60, -20, 72, 14, 72, 40, 62, 52, 42, 36, 26, -38, 24);
  for (int n = 0; n < 8; ++n) {
    // Plates are 10 wide and 11 apart, which leaves a gap of 1 between neighbours.
    float x = -35.0f + 11 * n;
    P(plate, x, 65, x + 5, 82, x + 10, 65);
  }
  P(body, -46, 47, -70, 43, -91, 31 + 5 * s, -104, 37, -91, 47, -65, 51);
  // The same 5 * s moves a tail vertex in the shape above, so the club rises and falls with the
  // tail.
  Oval(plate, -101, 36 + 5 * s, 12, 10);
  Leg(-29, 33, 17, 14, a, body, true);
  Leg(27, 33, 17, 14, -a, body, false);
  P(body, 39, 58, 57, 62, 74, 55, 82, 43, 72, 34, 49, 34);
  Oval(dark, 68, 53, 2, 2);
}

void BodyModels::Raptor() {
  RgbaF dark = C(0.22f, 0.31f, 0.22f), body = C(0.48f, 0.57f, 0.32f);
  float s = std::sin(phase), a = 0.48f * s;
  // One leg comes before the body and the other after it, with opposite angles.
  Leg(-4, 45, 28, 24, -a, dark, true);
  P(body, -14, 49, -40, 58, -74, 49, -105, 36, -83, 52, -45, 72, -11, 81, 18, 78, 31, 64, 23, 45);
  Leg(8, 45, 28, 24, a, body, true);
  P(body, 20, 72, 28, 90, 46, 99, 66, 96, 80, 86, 84, 72, 62, 59, 30, 62);
  P(dark, 55, 73, 80, 72, 88, 65, 74, 60, 48, 63);
  Oval(White, 61, 88, 2, 2);
  Oval(dark, 62, 88, 1, 1);
  Joint(body, {29, 67}, 0.2f * s, -2, 1, 4, 1, 10, -12, 17, -18, 20, -15, 14, -10);
}

void BodyModels::Ambulance() {
  RgbaF white = C(0.88f, 0.90f, 0.86f), red = C(0.82f, 0.16f, 0.16f);
  P(white, -84, 20, -83, 70, -12, 72, 9, 67, 34, 53, 69, 50, 83, 24);
  P(C(0.25f, 0.52f, 0.64f), 12, 62, 36, 51, 65, 49, 64, 38, 13, 38);
  L(red, 6, -78, 46, 70, 46);
  // Twelve corners trace a cross around (-19.5, 52.5), with a vertical bar 11 wide and a
  // horizontal bar 9 high.
  P(red, -38, 57, -25, 57, -25, 68, -14, 68, -14, 57, -1, 57, -1, 48, -14, 48, -14, 37, -25, 37, -25, 48, -38, 48);
  RgbaF tyre = C(0.10f, 0.12f, 0.13f), hub = C(0.60f, 0.64f, 0.62f);
  VehicleWheel(-52, 17, 16, tyre, hub, 0.55f * phase);
  VehicleWheel(52, 17, 16, tyre, hub, 0.55f * phase);
  constexpr RgbaF Blue{0.22f, 0.56f, 1.0f, 1};
  // The lamp colour follows the shared BlinkOn flag rather than phase, so it can change
  // independently of the wheels.
  Oval(NativeBodies::BlinkOn ? red : Blue, -8, 76, 7, 4);
}

void BodyModels::Bulldozer() {
  RgbaF yellow = C(0.89f, 0.62f, 0.12f), steel = C(0.40f, 0.43f, 0.41f);
  P(yellow, -60, 27, -56, 61, -12, 65, 8, 52, 22, 27);
  P(yellow, 6, 28, 15, 76, 48, 75, 62, 48, 67, 28);
  P(C(0.28f, 0.48f, 0.56f), 20, 69, 44, 69, 53, 48, 20, 48);
  P(steel, 50, 36, 78, 35, 91, 18, 87, 8, 60, 15);
  L(steel, 4, 59, 37, 76, 17);
  RgbaF tyre = C(0.16f, 0.18f, 0.18f);
  VehicleWheel(-40, 18, 19, tyre, steel, 0.42f * phase);
  VehicleWheel(38, 18, 19, tyre, steel, 0.42f * phase);
  // These slanted bars have constant positions; only the wheels receive phase.
  for (float x : {-50.0f, -30.0f, -10.0f, 10.0f, 30.0f}) L(yellow, 2, x - 9, 7, x, 29);
}

void BodyModels::Rocket() {
  RgbaF hull = C(0.86f, 0.88f, 0.84f), red = C(0.79f, 0.16f, 0.14f);
  // The absolute value keeps q between 8 and 22, so the flame pulses twice per sine cycle and
  // never shrinks below 8.
  float q = 8 + 14 * std::fabs(std::sin(1.7f * phase));
  P(hull, -18, 21, -18, 81, -12, 111, 0, 128, 12, 111, 18, 81, 18, 21);
  P(red, -18, 38, -32, 8, -13, 20, 13, 20, 32, 8, 18, 38);
  P(red, -13, 108, 0, 132, 13, 108);
  Oval(C(0.20f, 0.48f, 0.62f), 0, 91, 8, 8);
  Oval(C(0.70f, 0.90f, 0.94f), -2, 94, 3, 3);
  constexpr RgbaF Outer{1, 0.74f, 0.15f, 1}, Inner{1, 0.25f, 0.04f, 1};
  P(Outer, -12, 20, -7, -q, 0, 10, 7, -q, 12, 20);
  // The inner points reach 0.7 and 0.75 of q, so they stay short of the outer tips. At q = 22 they
  // end at y = -15.4 and -16.5 against -22.
  P(Inner, -7, 18, -3, -0.7f * q, 0, 6, 4, -0.75f * q, 7, 18);
}

}  // namespace Kestrum2D
