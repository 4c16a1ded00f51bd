// The T. rex: three-segment legs with claws, a swinging tail, a toothed jaw and scale spots.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

// A two-legged dinosaur is assembled from a far leg, a body, a near leg, a head group and surface
// marks, in that order. Each leg is a chain: one swing value gives three angles, and each joint's
// position is found by turning an offset from the joint above. Both legs use the same method with
// opposite swings from phase. Inside the head group, HeadPose sets the shared headAngle, and
// JawPose drives the lower jaw, mouth and teeth. That group has to end with headAngle at 0 before
// the small arm and the marks are issued.
void BodyModels::DetailedTrexLeg(RgbaF hide, Vec2 hip, float swing) {
  float t1 = 0.8f * swing + 0.22f;
  Joint(hide, hip, t1, -10, 5, 6, 7, 12, -1, 11, -13, 5, -25, -2, -29, -8, -23, -12, -9);
  // The offset is turned by the same angle as the thigh, so the knee stays on the thigh's lower
  // end. Changing the thigh outline means changing this offset too.
  Vec2 knee = hip + Turn(t1, 2, -26);
  float t2 = -0.7f * swing - 0.55f;
  Joint(hide, knee, t2, -4, 4, 4, 4, 5, -9, 1, -18, -3, -19, -5, -14);
  Vec2 ankle = knee + Turn(t2, 0, -18);
  // The foot turns against the shin by 0.7 of its angle. With no swing the three angles are 0.22,
  // -0.55 and 0.385.
  float t3 = -0.7f * t2;
  Joint(hide, ankle, t3, -3, 3, 3, 3, 4, -6, 10, -9, 14, -11, 13, -14, 5, -13, -5, -14, -7, -11, -3, -8);
  Vec2 toes = ankle + Turn(t3, 8, -11);
  RgbaF claw = C(0.73f, 0.70f, 0.53f);
  for (int i = 0; i < 3; ++i) {
    // The claws start 5 units behind the toe point, 3 apart, each 0.6 lower than the last.
    float x = toes.x + 3.0f * i - 5, y = toes.y + 1 - 0.6f * i;
    P(claw, x, y, x + 5, y - 0.7f, x + 4, y - 2, x, y - 1.5f);
  }
  L(C(0.20f, 0.27f, 0.18f), 0.8f, hip.x - 3, hip.y - 2, knee.x - 2, knee.y + 3, knee.x, knee.y - 3);
}

void BodyModels::DetailedTrex() {
  RgbaF farLeg = C(0.23f, 0.30f, 0.21f), hide = C(0.39f, 0.46f, 0.30f), light = C(0.54f, 0.56f, 0.37f);
  RgbaF belly = C(0.62f, 0.60f, 0.43f);
  // Half the rate of the legs, and up to 3 units. Only the vertices at the tail's tip add b.
  float b = 3 * std::sin(0.5f * phase);

  DetailedTrexLeg(farLeg, {-9, 56}, -0.28f * std::sin(phase));
  const float body[] = {-132, 52 + b, -123, 57 + b, -101, 65, -76, 77, -51, 86,  -31, 85,  -14, 86,     6,
                        86,   23,     83,   33,     77,   40, 64,  32, 50,  16,  44,  -5,  42,  -24,    45,
                        -34,  52,     -37,  66,     -28,  77, -50, 74, -76, 65, -102, 57, -123, 53 + b};
  P(hide, body);
  P(light, -33, 80, -60, 77, -85, 67, -105, 62, -86, 73, -63, 82, -42, 87);
  P(light, -26, 78, -10, 82, 10, 81, 27, 75, 29, 69, 13, 66, -9, 68, -24, 70);
  P(belly, -20, 44, -2, 49, 16, 50, 31, 58, 35, 67, 39, 63, 34, 51, 18, 43, 0, 40);
  DetailedTrexLeg(hide, {10, 54}, 0.28f * std::sin(phase));
  P(hide, 13, 63, 18, 80, 30, 90, 43, 94, 52, 90, 51, 78, 42, 63, 28, 55, 17, 56);
  P(light, 22, 80, 31, 88, 42, 89, 45, 85, 35, 78, 28, 70, 24, 64, 19, 66);

  headPivot = {39, 81};
  headAngle = HeadPose();
  P(hide, 33, 78, 35, 94, 43, 103, 51, 104, 61, 102, 74, 102, 86, 99, 91, 95, 93, 86, 91, 80, 86, 76, 69, 76, 60, 78, 52,
    73, 43, 73, 37, 75);
  P(light, 40, 96, 47, 101, 56, 100, 67, 100, 80, 99, 89, 94, 89, 89, 78, 90, 64, 93, 53, 94, 44, 90);
  P(C(0.32f, 0.39f, 0.25f), 39, 88, 43, 95, 50, 97, 57, 94, 60, 87, 55, 82, 46, 80, 40, 82);
  P(hide, 44, 91, 49, 94, 56, 92, 57, 88, 53, 85, 47, 85);
  P(light, 43, 96, 48, 99, 54, 98, 58, 95, 57, 93, 50, 95, 45, 92);
  Oval(C(0.75f, 0.61f, 0.18f), 53, 90, 2.4f, 1.8f);
  Oval(C(0.045f, 0.055f, 0.03f), 53.8f, 90, 0.9f, 1.6f);
  Oval(C(0.98f, 0.91f, 0.64f), 54.2f, 90.8f, 0.4f, 0.45f);
  P(C(0.35f, 0.42f, 0.28f), 62, 92, 70, 95, 81, 94, 86, 90, 80, 87, 68, 86);
  Oval(farLeg, 85.5f, 86, 2, 1.3f);
  L(light, 0.6f, 81, 88, 87, 88);

  float pose = JawPose();
  // Separate thresholds keep a nearly closed mouth clean: the dark inside needs a pose above 0.03
  // and the teeth need more than 0.08.
  if (pose > 0.03f) P(C(0.20f, 0.115f, 0.09f), 45, 77, 87, 78, 84, 67 - 17 * pose, 61, 63 - 10 * pose, 46, 70);
  float ja = -0.64f * pose;
  Joint(belly, {43, 79}, ja, -3, 2, 4, 1, 16, -1, 30, -2, 44, -1, 45, -6, 40, -10, 27, -13, 10, -13, -1, -8, -4, -2);
  Joint(hide, {43, 79}, ja, -3, 1, 5, 0, 13, -5, 28, -8, 40, -6, 44, -4, 43, -8, 28, -12, 10, -13, -1, -8);
  L(farLeg, 0.8f, 48, 77, 61, 78, 77, 78, 87, 79);
  if (pose > 0.08f) {
    RgbaF upper = C(0.91f, 0.87f, 0.69f), lower = C(0.84f, 0.81f, 0.63f);
    for (int i = 0; i < 8; ++i) {
      // Upper teeth stay fixed to the head, and the first three are slightly longer.
      float x = 59 + 3.6f * i, tip = i < 3 ? 73.6f : 74.2f;
      P(upper, x, 78, x + 1.8f, 78, x + 0.65f, tip);
    }
    for (int i = 0; i < 8; ++i) {
      // Lower teeth repeat the jaw's pivot (43, 79) and angle, so they open with it. Both must
      // match the Joint calls above.
      Vec2 q = Vec2{43, 79} + Turn(ja, 12 + 3.8f * i, -5);
      Vec2 t = q + Turn(ja, 1, 3.7f), r = q + Turn(ja, 2, 0);
      P(lower, q.x, q.y, t.x, t.y, r.x, r.y);
    }
  }
  L(farLeg, 0.65f, 40, 81, 43, 77, 47, 76);
  L(light, 0.7f, 65, 97, 77, 94, 85, 91);
  // The parts below belong to the body and must not inherit the head's angle.
  headAngle = 0;

  Joint(hide, {30, 68}, 0.2f, -3, 1, 3, 1, 5, -6, 9, -9, 8, -13, 3, -12, 2, -7, -2, -4);
  L(farLeg, 1.1f, 36, 57, 39, 52, 40, 57, 43, 53);
  RgbaF spots[2] = {C(0.47f, 0.49f, 0.33f), C(0.30f, 0.37f, 0.25f)};
  for (int i = 0; i < 6; ++i) {
    float y = 52 + 4.1f * i;
    for (int j = 0; j < 14; ++j) {
      // Odd rows shift by 2, nearly half the spacing of 4.4, which staggers the spots. The limit
      // of 27 leaves 13 in each row.
      float x = 4.4f * j - 30 + (i % 2 ? 2.0f : 0.0f);
      if (x > 27) continue;
      Oval(spots[i % 2], x, y, 0.55f, 0.43f);
    }
  }
  for (int i = 0; i < 8; ++i) {
    float x = -40.0f - 8 * i;
    // Marks step 8 left and 2.8 down to follow the slope of the tail.
    L(farLeg, 0.65f, x + 1, 82 - 2.8f * i, x, 79.5f - 2.8f * i);
  }
}

}  // namespace Kestrum2D
