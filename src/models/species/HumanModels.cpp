// The researcher: swinging legs and arms, a head that turns and is drawn smaller about the neck,
// and its own arm poses when swatting, caught, struggling or burning.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Codes compared with `action`. Caught and Struggling change both the legs and the near arm, while
// Swatting and Burning change the near arm and leave the legs on the walking swing.
constexpr int Swatting = 3, Caught = 11, Burning = 17, Struggling = 18;
}  // namespace

// Gives an angle in radians that drives the legs, the far arm and the near arm at rest. Walking
// peaks at 0.34; being caught or struggling peaks at 0.78 and runs 1.4 times as fast.
float BodyModels::HumanLegSwing() const {
  if (action == Struggling || action == Caught) return 0.78f * std::sin(1.4f * phase);
  return 0.34f * std::sin(phase);
}

// The pair holds angles, not a position: x turns the upper arm, y the forearm. Both are measured
// from hanging straight down, so the forearm's angle is not relative to the upper arm. In a swat x
// runs from 1.40 to 2.30 radians, either side of the horizontal at about 1.57.
Engine::Vec2 BodyModels::HumanNearArm() const {
  switch (action) {
    case Swatting: return {1.85f + 0.45f * std::sin(2 * phase), 1.25f + 0.3f * std::sin(2 * phase + 0.6f)};
    case Caught:
    case Struggling: return {2.25f + 0.65f * std::sin(1.8f * phase), 1.1f + std::sin(2.3f * phase)};
    case Burning: return {1.15f + 0.7f * std::sin(1.7f * phase), 0.55f + 0.4f * std::sin(2 * phase)};
    default: return {0.7f * HumanLegSwing(), -0.18f};
  }
}

void BodyModels::DetailedPetLeg(RgbaF coat, Vec2 hip, float upper, float lower, float swing, bool hind) {
  float t1 = (hind ? 0.8f : 0.7f) * swing;
  float t2 = (hind ? 0.28f : -0.08f) - 0.75f * swing;
  Joint(coat, hip, t1, -5, 4, 3, 5, 7, -4, 5, -0.54f * upper, 2, -2 - upper, -2, -2 - upper, -4, -0.6f * upper, -7, -7);
  Vec2 knee = hip + Turn(t1, 0, -upper);
  Joint(coat, knee, t2, -2, 3, 3, 3, 3, -0.42f * lower, 1, 5 - lower, 5, 3 - lower, 9, 1 - lower, 9, -2 - lower, 5,
        -3 - lower, -4, -3 - lower, -5, 1 - lower, -2, 7 - lower);
  Vec2 foot = knee + Turn(t2, 4, -lower);
  RgbaF toe = Scaled(coat, 0.66f);
  for (float i : {-1.0f, 1.0f, 3.0f}) {
    Vec2 a = foot + Turn(t2, i, -0.1f), b = foot + Turn(t2, i + 0.5f, -2.1f);
    L(toe, 0.5f, a.x, a.y, b.x, b.y);
  }
}

void BodyModels::DetailedHumanFoot(float x, float swing, RgbaF boot) {
  // Repeats the knee and shin angle that DetailedPetLeg finds for a hip at height 46, an upper
  // length of 24 and `hind` false. Change those numbers in both places, or the boot leaves the
  // leg.
  Vec2 knee = Vec2{x, 46} + Turn(0.7f * swing, 0, -24);
  Joint(boot, knee, -0.75f * swing - 0.08f, -2, -17, 2, -17, 2, -18, 6, -19, 9, -20, 9, -23, 4, -24, -4, -24, -5, -20);
}

void BodyModels::DetailedHumanArm(Vec2 shoulder, float upperAngle, float elbowAngle, RgbaF sleeve, RgbaF skin) {
  Joint(skin, shoulder, upperAngle, -3, 2, 3, 3, 5, -3, 4.8f, -9, 3.6f, -16, 2.8f, -22, -2.5f, -23, -3.8f, -17, -4.6f,
        -8);
  Joint(sleeve, shoulder, upperAngle, -4, 3, -1, 5, 3, 4, 5.5f, 0, 6, -6, 4.8f, -12, -3.8f, -12, -5.6f, -7, -5, -1);
  // The sleeve covers only the upper part of the bare arm, and this lighter line marks its hem.
  Vec2 h0 = shoulder + Turn(upperAngle, -3.2f, -11), h1 = shoulder + Turn(upperAngle, 4.5f, -11);
  L(Mix(sleeve, {1, 1, 1, sleeve.a}, 0.18f), 0.7f, h0.x, h0.y, h1.x, h1.y);

  Vec2 elbow = shoulder + Turn(upperAngle, 0, -21);
  Joint(skin, elbow, elbowAngle, -3, 3, 2.6f, 3.5f, 4.3f, -1, 4.6f, -5, 3.6f, -10, 2.3f, -16, 2.1f, -18, -2.1f, -18,
        -2.5f, -13, -3.9f, -6, -4, 0);
  RgbaF lit = C(0.96f, 0.79f, 0.65f), shade = C(0.40f, 0.27f, 0.22f);
  // Both tints take the alpha of `skin`, so mixing them in brings no different opacity.
  lit.a = shade.a = skin.a;
  Joint(Mix(skin, lit, 0.28f), elbow, elbowAngle, 1, 1, 2.6f, 0, 2.8f, -6, 1.5f, -13, 0.5f, -15, 0.3f, -7);

  Vec2 hand = elbow + Turn(elbowAngle, 0, -17);
  Joint(skin, hand, elbowAngle, -2, 2, 2.3f, 2, 3, -1, 5, -3, 4.8f, -5, 3.2f, -4, 2.6f, -3, 2.5f, -8, 1.4f, -9, -1.5f,
        -9, -2.8f, -7, -3, -2);
  RgbaF finger = Mix(skin, shade, 0.28f);
  for (float i : {-1.0f, 0.0f, 1.0f}) {
    Vec2 a = hand + Turn(elbowAngle, i, -5), b = hand + Turn(elbowAngle, i, -8);
    L(finger, 0.35f, a.x, a.y, b.x, b.y);
  }
}

// Draws from back to front: far leg and arm, hips, near leg, shirt, head, near arm. Far limbs get
// the negated swing and darker colours, so the two sides move in opposition.
void BodyModels::DetailedHuman() {
  RgbaF farTrousers = C(0.16f, 0.20f, 0.25f), trousers = C(0.23f, 0.28f, 0.34f);
  RgbaF shirt = C(0.34f, 0.48f, 0.53f), panel = C(0.42f, 0.58f, 0.61f);
  RgbaF skin = C(0.77f, 0.56f, 0.42f), lightSkin = C(0.91f, 0.72f, 0.55f);
  float c = HumanLegSwing();

  DetailedPetLeg(farTrousers, {-4, 46}, 24, 21, -c, false);
  DetailedHumanFoot(-4, -c, C(0.13f, 0.12f, 0.10f));
  DetailedHumanArm({-3, 75}, -0.7f * c, -0.18f, ScaledAll(shirt, 0.72f), ScaledAll(skin, 0.77f));
  P(trousers, -10, 50, -9, 41, -6, 34, 3, 35, 10, 42, 9, 50);
  DetailedPetLeg(trousers, {4, 46}, 24, 21, c, false);
  DetailedHumanFoot(4, c, C(0.21f, 0.17f, 0.13f));

  P(shirt, -9, 47, -11, 61, -10, 72, -6, 78, 0, 81, 7, 79, 12, 73, 10, 61, 10, 48, 2, 46);
  P(panel, -6, 76, -4, 64, -5, 51, 0, 49, 4, 56, 5, 70, 3, 77);
  L(C(0.20f, 0.33f, 0.36f), 0.65f, 7, 77, 5, 67, 6, 58, 9, 51);
  L(C(0.58f, 0.67f, 0.68f), 0.6f, -8, 61, -1, 58, 3, 60);
  P(C(0.19f, 0.20f, 0.20f), -9, 49, 9, 49, 9, 46, -9, 46);
  P(C(0.52f, 0.50f, 0.43f), -1, 49, 2, 49, 2, 46, -1, 46);

  // The head is drawn at 80 % about the neck pivot, which stays where the body puts it.
  headPivot = {1, 83};
  headAngle = HeadPose();
  // ScaleAbout changes the origin and size used by later drawing, so both are kept and put back
  // after the head. With the head unturned, the eye at (10, 93) lands at (8.2, 91).
  Vec2 keptOrigin = origin;
  float keptSize = size;
  ScaleAbout(headPivot, 0.8f);
  P(skin, -3, 77, -2, 85, 5, 86, 8, 78, 3, 76);
  P(skin, -6, 86, -7, 92, -4, 98, 2, 101, 9, 100, 12, 97, 12, 93, 16, 90, 15, 88, 12, 88, 12, 83, 7, 81, 1, 81, -3, 83);
  P(lightSkin, 4, 97, 10, 96, 10, 93, 14, 90, 11, 89, 10, 85, 6, 83, 3, 86, 2, 93);
  P(C(0.18f, 0.12f, 0.085f), -6, 88, -9, 94, -7, 100, -2, 103, 6, 104, 12, 100, 12, 97, 6, 98, 1, 96, -2, 91, -3, 88);
  Oval(C(0.54f, 0.36f, 0.27f), -3, 89, 2, 3);
  L(lightSkin, 0.6f, -4, 90, -3, 88);
  L(C(0.24f, 0.18f, 0.14f), 0.7f, 8, 95, 11, 95);
  Oval(C(0.08f, 0.08f, 0.065f), 10, 93, 1, 0.75f);
  Oval(C(0.96f, 0.92f, 0.75f), 10.4f, 93.4f, 0.35f, 0.35f);
  L(C(0.47f, 0.30f, 0.24f), 0.55f, 10, 86, 13, 86);
  L(C(0.56f, 0.38f, 0.27f), 0.5f, 5, 83, 9, 83);
  // The turn must end here too, or the near arm and buttons would swing with the head.
  headAngle = 0;
  origin = keptOrigin;
  size = keptSize;

  Vec2 arm = HumanNearArm();
  DetailedHumanArm({7, 75}, arm.x, arm.y, shirt, lightSkin);
  RgbaF button = C(0.70f, 0.72f, 0.66f);
  for (float y : {69.0f, 62.0f, 55.0f}) Oval(button, 2, y, 0.5f, 0.5f);
}

}  // namespace Kestrum2D
