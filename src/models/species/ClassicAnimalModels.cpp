// Classic animals: wolf, horse, cow, hen, eagle, bat, ant, stag beetle, crocodile, shark,
// salmon and shore crab. Far limbs first, then tail, body, near limbs and the head; marks last.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr RgbaF White{1, 1, 1, 1};
}  // namespace

void BodyModels::Wolf() {
  RgbaF dark = C(0.25f, 0.30f, 0.30f), coat = C(0.46f, 0.50f, 0.49f), light = C(0.73f, 0.72f, 0.62f);
  // Diagonal legs share a sign: far fore and near hind take a, while far hind and near fore take
  // -a. Keep that pairing when changing the swing, or the gait turns into a pace or a hop.
  float a = 0.38f * std::sin(phase);
  Leg(-31, 41, 22, 20, -a, dark, true);
  Leg(27, 43, 21, 20, a, dark, false);
  // The tip rises and falls by 6 at half the leg rate. The two points at the rump stay fixed, so
  // the tail does not come away from the body, which is painted over its root.
  P(dark, -37, 52, -58, 57, -81, 80 + 6 * std::sin(0.5f * phase), -75, 55, -57, 44, -38, 42);
  P(coat, -51, 43, -49, 61, -38, 74, -8, 79, 18, 76, 35, 69, 40, 55, 32, 40, 7, 37, -22, 39);
  P(light, -38, 45, -21, 43, 15, 47, 31, 44, 28, 39, 3, 35, -25, 39);
  Leg(-27, 42, 22, 20, a, coat, true);
  Leg(29, 43, 22, 20, -a, coat, false);

  // Shapes from here to the reset below belong to the head and turn together about this pivot.
  // Anything that should stay on the trunk has to be drawn outside this stretch.
  headPivot = {33, 69};
  headAngle = HeadPose();
  P(coat, 23, 61, 36, 82, 49, 88, 64, 83, 69, 71, 60, 58, 41, 57);
  P(coat, 39, 82, 40, 106, 51, 92, 55, 84);
  P(dark, 52, 85, 64, 105, 66, 81);
  P(light, 58, 68, 79, 71, 91, 65, 87, 57, 67, 55, 53, 58);
  P(dark, 83, 66, 94, 64, 90, 58, 83, 58);
  Oval(C(0.08f, 0.10f, 0.09f), 59, 76, 2, 2);
  Oval(White, 59, 77, 1, 1);
  L(dark, 0.8f, 65, 57, 81, 57);
  // The lower jaw is a separate piece hinged at the mouth and needs feed above zero. While
  // chewing, JawPose gives 0.4 to 0.8, so the jaw turns by -0.28 to -0.56 on top of the head
  // angle.
  if (feed > 0) Joint(light, {65, 58}, -0.7f * JawPose(), -2, 0, 22, 0, 17, -6, 1, -5);
  headAngle = 0;

  // Drawn after the head angle is cleared, so these marks stay on the back. They run from x -37 to
  // 28 in steps of 13.
  for (int k = 0; k < 6; ++k) {
    float x0 = -37.0f + 13.0f * k;
    L(dark, 0.6f, x0 - 6, 69, x0, 62);
  }
}

void BodyModels::Horse() {
  RgbaF body = C(0.62f, 0.31f, 0.17f), belly = C(0.85f, 0.55f, 0.29f), mane = C(0.16f, 0.105f, 0.08f);
  // The far legs use a darker body colour, which separates them from the near pair of the same
  // shape.
  RgbaF far = ScaledAll(body, 0.73f);
  float a = 0.33f * std::sin(phase);
  Leg(-31, 55, 31, 28, -a, far, true);
  Leg(28, 54, 31, 28, a, far, false);
  P(body, -57, 62, -54, 78, -40, 86, -14, 87, 12, 85, 30, 82, 43, 72, 40, 56, 16, 49, -40, 50);
  P(belly, -42, 56, -14, 52, 14, 53, 34, 58, 20, 50, -30, 50);
  // The middle point alone sways, by 7 either way, so the tail bends while its root and end hold
  // still.
  L(mane, 5, -47, 76, -63, 69 + 7 * std::sin(0.5f * phase), -69, 52);
  Leg(-31, 54, 30, 27, a, body, true);
  Leg(29, 54, 30, 27, -a, body, false);
  RgbaF hoof = C(0.12f, 0.11f, 0.11f);
  P(hoof, -40, 1, -40, 7, -22, 7, -22, 1);
  P(hoof, 21, 1, 21, 7, 39, 7, 39, 1);

  headPivot = {28, 76};
  // Feeding takes a further 0.12 off the head angle. The neck and mane are in this group too, and
  // the neck overlaps the trunk in the same colour, so the joint does not show as it turns.
  headAngle = HeadPose() - (feed > 0 ? 0.12f : 0.0f);
  P(body, 18, 64, 30, 94, 50, 111, 63, 104, 49, 84, 40, 64);
  P(mane, 24, 84, 34, 100, 47, 113, 56, 112, 45, 100, 34, 86, 26, 76);
  P(body, 50, 110, 63, 113, 76, 103, 92, 81, 88, 70, 72, 74, 52, 96);
  P(belly, 77, 80, 92, 83, 95, 73, 87, 68, 75, 72);
  P(body, 57, 110, 59, 123, 65, 111);
  P(mane, 62, 111, 67, 121, 69, 108);
  Oval(C(0.06f, 0.055f, 0.05f), 70, 101, 2, 2);
  Oval(C(0.15f, 0.09f, 0.075f), 87, 74, 2, 2);
  L(mane, 0.9f, 59, 93, 68, 89);
  headAngle = 0;
}

void BodyModels::Cow() {
  RgbaF body = C(0.92f, 0.88f, 0.72f), dark = C(0.25f, 0.25f, 0.24f), pink = C(0.80f, 0.50f, 0.49f);
  RgbaF far = ScaledAll(body, 0.75f);
  // The smallest leg swing of the three hoofed and pawed walkers here: 0.24 against 0.33 for the
  // horse and 0.38 for the wolf.
  float a = 0.24f * std::sin(phase);
  Leg(-31, 44, 22, 23, -a, far, true);
  Leg(31, 45, 22, 23, a, far, false);
  P(body, -55, 50, -52, 68, -40, 77, -12, 79, 16, 78, 36, 74, 45, 60, 40, 40, 10, 34, -40, 36);
  P(dark, -44, 58, -38, 72, -22, 76, -14, 64, -22, 52, -38, 50);
  P(dark, 6, 60, 14, 76, 28, 72, 30, 56, 16, 50);
  P(pink, -12, 38, -9, 28, 18, 28, 20, 38);
  // Four teats at fixed places, drawn before the near legs so that a passing leg covers them.
  for (float x : {-7.0f, 0.0f, 7.0f, 14.0f}) Oval(pink, x, 26, 2, 7);
  Leg(-31, 44, 22, 23, a, body, true);
  Leg(31, 45, 22, 23, -a, body, false);
  L(dark, 1.3f, -50, 64, -65, 51 + 7 * std::sin(0.5f * phase), -67, 39);
  // The tuft can have fixed points because the sway above moves the tail's middle point and leaves
  // its end at (-67, 39).
  P(dark, -69, 42, -62, 42, -66, 34);

  headPivot = {33, 65};
  headAngle = HeadPose();
  P(body, 30, 62, 40, 76, 56, 80, 70, 72, 80, 58, 66, 50, 42, 52);
  P(body, 44, 74, 34, 84, 46, 80);
  P(dark, 60, 78, 70, 88, 66, 74);
  P(pink, 68, 62, 84, 64, 92, 54, 84, 48, 68, 50);
  Oval(dark, 57, 71, 2, 2);
  RgbaF nostril = C(0.40f, 0.24f, 0.23f);
  Oval(nostril, 77, 55, 2, 2);
  Oval(nostril, 85, 55, 2, 2);
  headAngle = 0;
}

void BodyModels::Chicken() {
  // The feet slide in opposite directions while the hips stay put. At b = 8 they stand at -4 and
  // 3; at b = -8 they spread to -20 and 19.
  float b = 8 * std::sin(phase);
  RgbaF leg = C(0.49f, 0.34f, 0.14f), dark = C(0.20f, 0.13f, 0.08f), body = C(0.82f, 0.57f, 0.31f);
  RgbaF red = C(0.78f, 0.15f, 0.13f);
  L(leg, 2, -9, 22, b - 12, 4, b - 23, 1);
  L(leg, 2, 11, 22, 11 - b, 4, 20 - b, 1);
  P(dark, -30, 44, -46, 66, -40, 70, -22, 58);
  P(body, -37, 46, -30, 60, -12, 66, 14, 67, 31, 56, 28, 36, 8, 23, -24, 28);
  P(C(0.96f, 0.82f, 0.56f), 10, 60, 30, 56, 28, 36, 12, 26, 2, 34, 6, 50);
  // The wing goes over the body and pale breast and turns by no more than 0.1 rad about its
  // shoulder.
  Joint(body, {-5, 45}, 0.1f * std::sin(phase), -16, 3, 10, 8, 17, 1, 11, -13, -7, -12);
  P(body, 18, 58, 26, 78, 40, 80, 46, 66, 38, 54, 24, 52);
  P(red, 26, 80, 28, 92, 33, 86, 37, 98, 40, 88, 44, 80);
  P(C(0.92f, 0.66f, 0.14f), 43, 62, 61, 57, 43, 54);
  Oval(dark, 38, 68, 2, 2);
  P(red, 42, 56, 44, 46, 48, 46, 47, 56);
}

void BodyModels::Eagle() {
  // The wingbeat runs at 1.35 times the phase. Draw never wraps the phase, so such uneven factors
  // cause no jump.
  float w = 0.3f * std::sin(1.35f * phase);
  RgbaF brown = C(0.39f, 0.27f, 0.17f), dark = C(0.21f, 0.18f, 0.14f), gold = C(0.88f, 0.57f, 0.16f);
  P(brown, -18, 42, -50, 28, -65, 24, -56, 38, -20, 54);
  P(brown, -24, 50, -10, 80, 20, 84, 34, 62, 18, 38, -8, 36);
  Joint(brown, {-10, 74}, w, -2, 0, -17, 15, -36, 34, -67, 39, -58, 18, -31, 0);
  Joint(dark, {-31, 88}, w, -7, 2, -26, 28, -46, 47, -39, 23, -22, 1);
  // Five feathers have roots stepping from (-31, 90) to (-59, 102). Each turns about its own root
  // by the same w as the wing parts, which keeps them in time.
  for (int k = 0; k < 5; ++k) Joint(dark, {-31.0f - 7 * k, 90.0f + 3 * k}, w, -2, 0, -5, 5, -10, 2, -4, -5);
  P(C(0.93f, 0.91f, 0.78f), 18, 70, 24, 86, 38, 90, 50, 84, 52, 72, 40, 66, 26, 64);
  P(gold, 48, 80, 58, 80, 62, 71, 50, 74);
  Oval(dark, 36, 80, 2, 2);
  L(gold, 2, -3, 42, -10, 19, -20, 15);
  L(gold, 2, 13, 39, 18, 20, 32, 15);
  L(dark, 1, -20, 15, -27, 10, -30, 10, -33, 10);
  L(dark, 1, 32, 15, 38, 9, 41, 9, 44, 9);
}

void BodyModels::Bat() {
  float w = 0.33f * std::sin(2 * phase);
  RgbaF membrane = C(0.36f, 0.25f, 0.30f), body = C(0.39f, 0.27f, 0.27f);
  // Negating x mirrors one outline for both wings. The points near the body have no w, while the
  // tip moves by 50 w and the wrist by 25 w, about 16 and 8 units at full beat, so the wing bends
  // instead of tilting as a plate.
  for (float m : {1.0f, -1.0f})
    P(membrane, -9 * m, 63, -36 * m, 83 + 25 * w, -79 * m, 96 + 50 * w, -65 * m, 58 + 20 * w, -52 * m, 65 + 18 * w,
      -35 * m, 39, -17 * m, 47);
  // The bones repeat the membrane's moving points, so the two sets of numbers have to be changed
  // together or the bones leave the skin.
  for (float m : {1.0f, -1.0f}) {
    L(body, 1.2f, -9 * m, 61, -35 * m, 83 + 25 * w, -79 * m, 96 + 50 * w);
    L(body, 1, -35 * m, 83 + 25 * w, -65 * m, 58 + 20 * w);
  }
  // Painted after the wings to cover their inner edges.
  P(body, -17, 40, -16, 64, -10, 76, 0, 78, 10, 76, 16, 64, 17, 40, 0, 30);
  P(body, -11, 70, -15, 97, -4, 84);
  P(body, 9, 70, 15, 97, 4, 84);
  RgbaF inner = C(0.72f, 0.45f, 0.46f);
  P(inner, -10, 76, -10, 88, -4, 82);
  P(inner, 10, 76, 10, 88, 4, 82);
  RgbaF eye = C(0.05f, 0.04f, 0.05f);
  Oval(eye, -5, 68, 1.5f, 1.5f);
  Oval(eye, 5, 68, 1.5f, 1.5f);
  L(body, 1, -5, 34, -12, 22, 5, 34, 12, 22);
}

void BodyModels::Ant() {
  // Middle feet rise while the front and rear ones fall, on both sides alike. Foot height is 9
  // plus or minus 5, so it stays between 4 and 14.
  float f = 5 * std::sin(2 * phase);
  RgbaF body = C(0.31f, 0.16f, 0.13f);
  for (float s : {-1.0f, 1.0f})
    for (int j = 0; j < 3; ++j)
      L(body, 2, 10.0f * j - 13, 38, s * (18 + 2 * j), 28.0f + 4 * j, s * (27 + 2 * j), 9 + (j % 2 == 0 ? f : -f));
  Oval(body, -27, 39, 17, 17);
  Oval(C(0.59f, 0.28f, 0.18f), -26, 44, 13, 8);
  Oval(body, 0, 42, 12, 10);
  L(body, 3, 11, 45, 22, 51);
  Oval(body, 25, 52, 12, 11);
  L(body, 1.5f, 28, 58, 36, 75, 47, 78);
  L(body, 1.5f, 22, 58, 20, 74, 13, 79);
  Oval(C(0.06f, 0.04f, 0.035f), 30, 55, 1.5f, 1.5f);
  L(body, 1, 34, 46, 42, 41, 33, 44, 41, 37);
}

void BodyModels::Beetle() {
  // The absolute value keeps the lift between 0 and 12, so the wings rise from rest and never dip
  // below it.
  float h = 12 * std::fabs(std::sin(2 * phase));
  RgbaF body = C(0.11f, 0.14f, 0.12f), cases = C(0.29f, 0.41f, 0.29f), spot = C(0.57f, 0.70f, 0.40f);
  for (float s : {-1.0f, 1.0f})
    for (int j = 0; j < 3; ++j)
      L(body, 2, 14.0f * j - 14, 37, s * (26 + 2 * j), 31.0f + 4 * j, s * (38 + 2 * j),
        10.0f + 2 * j + 3 * std::sin(phase + j));
  // Written out in full because the wing needs an alpha of 0.65, and C is given three channels.
  constexpr RgbaF wing{0.66f, 0.78f, 0.66f, 0.65f};
  for (float m : {1.0f, -1.0f}) P(wing, -18 * m, 48, -56 * m, 74 + h, -48 * m, 93 + h, -1 * m, 64);
  Oval(body, 0, 43, 27, 23);
  // The cases stop one unit short of the centre on each side, and the line drawn next runs down
  // that gap.
  for (float m : {1.0f, -1.0f}) P(cases, -24 * m, 42, -22 * m, 58, -10 * m, 70, -1 * m, 67, -1 * m, 27, -12 * m, 29);
  L(spot, 0.8f, 0, 30, 0, 65);
  for (float x : {-13.0f, 13.0f})
    for (float y : {38.0f, 47.0f, 56.0f}) Oval(spot, x, y, 2, 2);
  Oval(body, 0, 72, 14, 10);
  for (float m : {1.0f, -1.0f}) P(body, -7 * m, 78, -13 * m, 90, -8 * m, 96, -1 * m, 82);
  Oval(White, 5, 75, 1, 1);
}

void BodyModels::Crocodile() {
  float b = 0.26f * std::sin(phase);
  RgbaF skin = C(0.17f, 0.28f, 0.20f), body = C(0.30f, 0.44f, 0.27f), belly = C(0.66f, 0.61f, 0.37f);
  // The far legs swing against the near ones further down, and the two ends of each side oppose
  // each other, so diagonal legs move together.
  Joint(skin, {-37, 27}, -b, -5, 2, 5, 2, 6, -20, 14, -26, -4, -26);
  Joint(skin, {29, 27}, b, -5, 2, 5, 2, 6, -20, 14, -26, -4, -26);
  P(skin, -50, 46, -80, 38, -113, 23, -82, 26, -60, 26, -48, 28);
  P(body, -56, 30, -54, 48, -40, 58, -10, 62, 20, 60, 42, 54, 48, 36, 30, 24, -40, 24);
  P(belly, -44, 28, -20, 24, 10, 23, 36, 26, 20, 30, -30, 31);
  // Ten back spikes, each 8 wide and spaced by 10, start at x -47. Their bases lie inside the body
  // outline, so no gap opens under them.
  for (int k = 0; k < 10; ++k) {
    float x0 = -47.0f + 10.0f * k;
    P(skin, x0, 55, x0 + 3, 67, x0 + 8, 57);
  }
  Joint(body, {-35, 32}, b, -5, 2, 5, 2, 6, -24, 14, -31, -4, -31);
  Joint(body, {33, 32}, -b, -5, 2, 5, 2, 6, -24, 14, -31, -4, -31);

  headPivot = {39, 47};
  headAngle = HeadPose();
  P(body, 36, 36, 40, 54, 56, 62, 68, 64, 76, 56, 90, 54, 98, 48, 92, 40, 62, 38);
  P(belly, 44, 36, 62, 35, 90, 38, 62, 40, 46, 40);
  // Unlike the wolf's, this jaw does not wait for feed, so a roar or a strike opens it as well. A
  // strike at its peak turns it by -0.75 rad.
  Joint(skin, {62, 37}, -0.75f * JawPose(), 0, 0, 34, -1, 28, -8, 2, -9);
  RgbaF tooth = C(0.84f, 0.81f, 0.62f);
  for (int k = 0; k < 6; ++k) {
    float x0 = 64.0f + 6.0f * k;
    // The teeth take the head angle but not the jaw angle, so they stay with the upper jaw as the
    // lower one drops.
    P(tooth, x0 - 2, 39, x0, 39, x0 - 1, 35);
  }
  Oval(C(0.80f, 0.73f, 0.36f), 63, 60, 5, 5);
  Oval(skin, 64, 61, 1.5f, 2);
  Oval(skin, 90, 52, 2, 1);
  headAngle = 0;

  RgbaF bump = C(0.36f, 0.50f, 0.30f);
  for (int k = 0; k < 8; ++k) {
    // The middle row is shifted by 4 against the other two to break up the grid.
    Oval(bump, -38.0f + 10 * k, 34, 2, 1);
    Oval(bump, -34.0f + 10 * k, 40, 2, 1);
    Oval(bump, -38.0f + 10 * k, 46, 2, 1);
  }
}

void BodyModels::Shark() {
  float t = 10 * std::sin(phase);
  RgbaF dark = C(0.22f, 0.37f, 0.43f), body = C(0.43f, 0.57f, 0.62f), belly = C(0.84f, 0.91f, 0.89f);
  // The outer tail points all carry the same t, so the fin moves as one piece while the points at
  // the root stay fixed. The body is drawn next and covers that root.
  P(dark, -38, 46, -69, 73 + t, -80, 73 + t, -61, 45, -80, 17 + t, -65, 22 + t, -35, 40);
  P(body, -49, 40, -40, 52, -18, 60, 10, 64, 40, 60, 64, 54, 83, 42, 76, 32, 52, 26, 10, 22, -30, 30);
  P(dark, -18, 60, -5, 99, 15, 64);
  P(body, 10, 28, 0, 7, 14, 10, 28, 26);
  P(body, -28, 30, -36, 12, -18, 28);
  P(belly, -40, 38, -30, 30, -10, 24, 10, 22, 30, 23, 52, 27, 72, 32, 50, 34, 10, 32);
  P(dark, 62, 34, 86, 36, 80, 28, 66, 28);
  Oval(C(0.04f, 0.07f, 0.08f), 59, 50, 2.3f, 2.3f);
  Oval(White, 60, 51, 0.7f, 0.7f);
  for (float x0 : {39.0f, 33.0f, 27.0f, 21.0f}) L(dark, 1, x0, 49, x0 - 2, 39);
  for (int k = 0; k < 6; ++k) {
    float x0 = 57.0f + 3.0f * k;
    // Pale teeth go on after the dark mouth shape, which they need behind them to show up.
    P(belly, x0 - 2, 30, x0, 30, x0 - 1, 26);
  }
}

void BodyModels::Salmon() {
  float t = 7 * std::sin(phase);
  RgbaF red = C(0.80f, 0.33f, 0.30f), body = C(0.63f, 0.70f, 0.68f), dark = C(0.25f, 0.33f, 0.34f);
  // Both lobes move by t, but the notch at (-69, 50) holds still, so the fork changes shape as the
  // tail beats.
  P(red, -42, 45, -65, 68 + t, -69, 50, -63, 26 + t, -42, 36);
  P(body, -46, 40, -36, 52, -10, 58, 20, 58, 46, 54, 68, 42, 60, 32, 30, 26, 0, 26, -34, 32);
  P(red, -36, 42, -10, 46, 20, 46, 50, 44, 30, 40, 0, 39, -30, 38);
  P(dark, -20, 57, -9, 76, 0, 61);
  P(body, 6, 28, 0, 14, 16, 27);
  P(body, -26, 31, -34, 20, -16, 29);
  Oval(dark, 49, 48, 2, 2);
  L(dark, 0.8f, 58, 36, 68, 38);
  RgbaF spot = C(0.32f, 0.43f, 0.43f);
  for (int k = 0; k < 11; ++k) {
    Oval(spot, -27.0f + 6 * k, 35, 0.65f, 0.65f);
    // The middle row sits 3 units ahead, half the spacing of 6, so its spots fall between those
    // above and below.
    Oval(spot, -24.0f + 6 * k, 41, 0.65f, 0.65f);
    Oval(spot, -27.0f + 6 * k, 47, 0.65f, 0.65f);
  }
}

void BodyModels::Crab() {
  float b = 5 * std::sin(2 * phase);
  RgbaF leg = C(0.43f, 0.15f, 0.11f), shell = C(0.72f, 0.29f, 0.19f), under = C(0.89f, 0.52f, 0.32f);
  for (float s : {-1.0f, 1.0f})
    for (int j = 0; j < 4; ++j)
      L(leg, 2.6f, s * (14 + 5 * j), 34.0f - 2 * j, s * (34 + 7 * j), 43.0f - 2 * j, s * (43 + 8 * j),
        8 + (j % 2 == 0 ? b : -b));
  P(shell, -35, 40, -30, 56, -14, 65, 12, 65, 32, 56, 38, 40, 20, 28, -20, 26);
  P(under, -24, 30, -12, 24, 14, 24, 26, 30);
  RgbaF spot = C(0.85f, 0.39f, 0.22f);
  for (int k = 0; k < 7; ++k) Oval(spot, -22.0f + 7 * k, k % 2 == 0 ? 48.0f : 52.0f, 2, 1);
  for (float s : {-1.0f, 1.0f}) {
    // The side's sign makes one claw rise as the other sinks. The arm's outer points and both claw
    // pieces add the same u, so they stay joined, while the shoulder and the eye stalks keep
    // still.
    float u = s * b;
    L(leg, 4, 28 * s, 49, 47 * s, 56 + u, 61 * s, 70 + u);
    P(shell, 54 * s, 70 + u, 73 * s, 79 + u, 81 * s, 67 + u, 71 * s, 58 + u);
    P(under, 72 * s, 64 + u, 86 * s, 53 + u, 68 * s, 57 + u);
    L(leg, 2, 12 * s, 63, 13 * s, 77);
    Oval(White, 13 * s, 78, 4, 4);
    Oval(leg, 14 * s, 79, 1.5f, 1.5f);
  }
}

}  // namespace Kestrum2D
