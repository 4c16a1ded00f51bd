// Species 100..119: quadrupeds on one template, an otter, an orangutan, pool animals, a flying
// reptile and three machines.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Draws twenty creatures and machines, picked by id in NewestLife, from fixed local coordinates
// with later shapes lying over earlier ones. The walking animals share a template: a far pair of
// legs swung by -a, the body, a near pair swung by a, and a head on top. Motion comes from sines
// of phase added to chosen points, or from angles passed to LegPair and Joint, so no pose is
// stored between calls. The helicopter and the tanker also read action for an extra effect, and
// the helicopter sets bodyShift.
constexpr float Pi = 3.1415927f;

// One unbroken path makes both antlers, so it returns to the fork at (38, 142) after each of the
// first two tines. Dropping a repeated point would join two tips directly.
constexpr float MooseAntlers[] = {49, 119, 38, 142, 24, 151, 38, 142, 26, 137, 38, 142,
                                  48, 153, 55, 121, 67, 142, 82, 148, 68, 141, 82, 135};
}  // namespace

// Ids outside 100 to 119 reach the default and draw nothing. A new species needs its own case here
// as well as its method.
void BodyModels::NewestLife(int id) {
  switch (id) {
    case 100: Leopard(); break;
    case 101: Otter(); break;
    case 102: Moose(); break;
    case 103: Bison(); break;
    case 104: Llama(); break;
    case 105: Sheep(); break;
    case 106: Pig(); break;
    case 107: Donkey(); break;
    case 108: Raccoon(); break;
    case 109: Badger(); break;
    case 110: Orangutan(); break;
    case 111: BrownBear(); break;
    case 112: Lobster(); break;
    case 113: Jellyfish(); break;
    case 114: Seahorse(); break;
    case 115: Pteranodon(); break;
    case 116: Stegosaurus(); break;
    case 117: Helicopter(); break;
    case 118: Sailboat(); break;
    case 119: FuelTanker(); break;
    default: break;
  }
}

void BodyModels::Leopard() {
  RgbaF coat = C(0.77f, 0.58f, 0.25f), light = C(0.90f, 0.77f, 0.49f), dark = C(0.08f, 0.07f, 0.05f);
  float s = std::sin(phase), a = 0.38f * s;
  // The far legs take the opposite swing and a darker coat, and precede the body so that it hides
  // their tops. Hips and lengths must match the near pair's call below, or the two pairs would not
  // line up.
  LegPair(-29, 45, 27, 45, 24, 22, -a, ScaledAll(coat, 0.7f));
  P(coat, -50, 43, -45, 66, -28, 77, 1, 80, 28, 74, 42, 61, 40, 44, 24, 34, -20, 33, -42, 37);
  P(light, -31, 40, -4, 36, 27, 41, 34, 50, 10, 45, -18, 44);
  // Just the second point of the tail moves, by up to 6 units, so the root stays fixed to the
  // body.
  L(coat, 4, -42, 60, -63, 68 + 6 * s, -78, 58, -66, 48);
  LegPair(-29, 45, 27, 45, 24, 22, a, coat);
  P(coat, 28, 58, 39, 83, 57, 89, 73, 80, 77, 65, 61, 51, 43, 52);
  P(light, 56, 64, 80, 66, 89, 58, 79, 50, 58, 50);
  P(dark, 42, 83, 48, 96, 54, 86, 61, 83, 69, 96, 72, 79);
  Oval(dark, 60, 77, 2, 2);
  Oval(dark, 85, 58, 2, 2);
  // Spots sit in four rows, y = 43, 53, 63 and 73. The remainder y % 3 is 1, 2, 0 and 1, so the
  // rows start at x = -27, -23, -31 and -27 and the spots do not form columns.
  for (int y = 43; y <= 73; y += 10)
    for (int x = -31 + 4 * (y % 3); x < 35; x += 13)
      Oval(dark, static_cast<float>(x), static_cast<float>(y), 2.4f, 1.8f);
}

void BodyModels::Otter() {
  RgbaF coat = C(0.43f, 0.28f, 0.18f), belly = C(0.75f, 0.59f, 0.40f), eye = C(0.08f, 0.09f, 0.08f);
  float s = std::sin(phase), t = 7 * s;
  // Only the points carrying t move, by up to 7 units. The two ends at the body stay put, so the
  // tail bends without coming away.
  P(coat, -48, 30, -74, 39 + t, -90, 31 + t, -80, 24, -91, 13 + t, -66, 16 + t, -46, 20);
  P(coat, -50, 28, -42, 45, -20, 54, 10, 55, 40, 50, 67, 40, 55, 20, 25, 15, -10, 15, -38, 18);
  P(belly, -35, 22, -10, 18, 20, 18, 50, 24, 40, 32, 10, 30, -20, 28);
  P(coat, 48, 40, 58, 52, 74, 50, 85, 38, 76, 30, 55, 30);
  Oval(eye, 68, 45, 2, 2);
  Oval(eye, 82, 39, 2, 2);
  // The pairs after the angle are offsets from the pivot at (1, 25), so the paddling limb can be
  // moved by changing the pivot alone.
  Joint(coat, {1, 25}, 0.2f * s, -3, 2, -20, -10, -33, -19, -24, -24, -6, -13);
  // Five whiskers spread from the single point (79, 36) to heights 27, 30, 33, 36 and 39.
  for (int y = 27; y <= 39; y += 3) L(belly, 0.6f, 79, 36, 96, static_cast<float>(y));
}

void BodyModels::Moose() {
  RgbaF coat = C(0.36f, 0.25f, 0.17f);
  float s = std::sin(phase), a = 0.28f * s;
  LegPair(-30, 57, 27, 57, 33, 31, -a, ScaledAll(coat, 0.72f));
  P(coat, -51, 62, -44, 82, -25, 90, 0, 92, 25, 88, 42, 75, 40, 55, 20, 45, -20, 43, -42, 50);
  LegPair(-30, 57, 27, 57, 33, 31, a, coat);
  P(coat, 27, 78, 35, 100, 45, 120, 53, 125, 72, 118, 60, 95, 45, 74);
  P(C(0.63f, 0.48f, 0.32f), 52, 100, 60, 108, 80, 106, 94, 96, 88, 88, 60, 90);
  Oval(C(0.10f, 0.08f, 0.06f), 62, 113, 2, 2);
  // Drawn after the head, so the antler bases at y = 119 and 121 lie over the skull and leave no
  // gap.
  L(C(0.69f, 0.57f, 0.39f), 4, MooseAntlers);
  L(coat, 2, -44, 70, -61, 63 + 4 * s);
}

void BodyModels::Bison() {
  RgbaF coat = C(0.34f, 0.22f, 0.14f), mane = C(0.20f, 0.14f, 0.10f), eye = C(0.08f, 0.07f, 0.06f);
  float s = std::sin(phase), a = 0.24f * s;
  LegPair(-30, 46, 27, 46, 24, 22, -a, ScaledAll(coat, 0.7f));
  P(coat, -54, 50, -48, 72, -30, 82, -5, 84, 20, 80, 38, 65, 36, 45, 15, 34, -25, 32, -45, 38);
  // The shoulder mane goes over the body but under the near legs. The head's mane comes after
  // those legs, and the muzzle and horns after that, so moving any of these calls changes what
  // overlaps.
  P(mane, 9, 40, 11, 78, 27, 94, 48, 91, 62, 75, 64, 48, 47, 31, 26, 31);
  LegPair(-30, 46, 27, 46, 24, 22, a, coat);
  P(mane, 37, 60, 45, 82, 62, 88, 80, 80, 85, 62, 70, 46, 48, 44);
  P(coat, 64, 60, 85, 67, 100, 60, 96, 48, 70, 50);
  P(C(0.82f, 0.73f, 0.52f), 58, 82, 47, 96, 64, 88, 72, 84, 87, 97, 78, 80);
  Oval(eye, 72, 74, 2, 2);
  Oval(eye, 96, 56, 3, 2);
  L(mane, 3, -47, 62, -64, 56 + 4 * s);
}

void BodyModels::Llama() {
  RgbaF coat = C(0.78f, 0.67f, 0.50f), dark = C(0.18f, 0.14f, 0.11f);
  float s = std::sin(phase), a = 0.30f * s;
  LegPair(-28, 47, 25, 47, 29, 27, -a, ScaledAll(coat, 0.72f));
  P(coat, -48, 55, -42, 72, -25, 80, 0, 80, 25, 76, 39, 64, 36, 44, 15, 35, -25, 34, -42, 40);
  LegPair(-28, 47, 25, 47, 29, 27, a, coat);
  // The neck's rear corner at (28, 64) falls inside the body outline, so the two shapes of the
  // same colour merge without a seam there.
  P(coat, 28, 64, 32, 90, 40, 120, 53, 136, 58, 118, 50, 88, 44, 61);
  P(coat, 46, 125, 55, 140, 75, 138, 91, 125, 85, 113, 55, 113);
  P(C(0.91f, 0.84f, 0.67f), 67, 115, 85, 121, 102, 113, 98, 103, 72, 105);
  P(coat, 55, 135, 54, 153, 62, 142, 70, 154, 72, 134);
  Oval(dark, 68, 131, 2, 2);
  L(dark, 1, 96, 111, 104, 109);
  L(coat, 2, -42, 64, -59, 55 + 4 * s);
}

void BodyModels::Sheep() {
  RgbaF fleece = C(0.86f, 0.84f, 0.73f), leg = C(0.33f, 0.29f, 0.25f);
  float s = std::sin(phase), a = 0.28f * s;
  LegPair(-27, 42, 25, 42, 22, 21, -a, ScaledAll(leg, 0.7f));
  for (int i = 0; i < 13; ++i)
    Oval(fleece, 38 * std::sin(2.2f * i) - 8, 19 * std::cos(2.2f * i) + 57 + 4.0f * (i % 3), 15, 13);
  LegPair(-27, 42, 25, 42, 22, 21, a, leg);
  P(leg, 25, 70, 36, 84, 52, 86, 66, 78, 72, 62, 60, 49, 40, 55);
  P(leg, 36, 80, 26, 90, 34, 92, 46, 86, 42, 78);
  Oval(C(0.11f, 0.10f, 0.09f), 57, 76, 2, 2);
  L(leg, 2, -44, 62, -55, 69 + 3 * s);
}

void BodyModels::Pig() {
  RgbaF coat = C(0.76f, 0.47f, 0.45f), dark = C(0.27f, 0.16f, 0.15f);
  float s = std::sin(phase), a = 0.30f * s;
  LegPair(-27, 39, 25, 39, 20, 18, -a, ScaledAll(coat, 0.72f));
  P(coat, -48, 45, -42, 64, -22, 72, 5, 73, 30, 68, 42, 55, 38, 36, 15, 28, -25, 28, -42, 34);
  LegPair(-27, 39, 25, 39, 20, 18, a, coat);
  P(coat, 30, 50, 36, 68, 52, 75, 70, 70, 82, 56, 74, 42, 48, 39);
  // The snout disc must precede the nostrils, which sit 3 units either side of its centre at x =
  // 77.
  Oval(C(0.91f, 0.65f, 0.61f), 77, 53, 10, 7);
  Oval(dark, 74, 54, 1.5f, 2);
  Oval(dark, 80, 54, 1.5f, 2);
  Oval(dark, 58, 66, 2, 2);
  P(coat, 44, 70, 46, 84, 56, 80, 62, 72, 54, 68);
  L(coat, 2, -44, 55, -58, 61, -61, 68 + 5 * s, -55, 72);
}

void BodyModels::Donkey() {
  RgbaF coat = C(0.49f, 0.47f, 0.42f), dark = C(0.16f, 0.14f, 0.12f);
  float s = std::sin(phase), a = 0.32f * s;
  LegPair(-30, 50, 28, 50, 29, 27, -a, ScaledAll(coat, 0.7f));
  P(coat, -51, 58, -45, 75, -25, 82, 0, 82, 25, 78, 42, 66, 40, 46, 20, 38, -25, 37, -45, 44);
  LegPair(-30, 50, 28, 50, 29, 27, a, coat);
  P(coat, 29, 68, 38, 88, 55, 96, 72, 90, 84, 72, 70, 58, 45, 55);
  P(C(0.72f, 0.68f, 0.58f), 64, 68, 82, 75, 100, 70, 98, 58, 72, 57);
  P(coat, 50, 92, 48, 112, 57, 100, 64, 110, 62, 92);
  Oval(dark, 63, 85, 2, 2);
  L(dark, 1, 95, 66, 103, 64);
  // The middle of the tail moves by up to 5 units while root and tip stay fixed, so it flexes like
  // a knee.
  L(coat, 4, -44, 66, -62, 58 + 5 * s, -69, 45);
}

void BodyModels::Raccoon() {
  RgbaF coat = C(0.48f, 0.50f, 0.48f), face = C(0.75f, 0.76f, 0.70f), dark = C(0.11f, 0.12f, 0.12f);
  float s = std::sin(phase), a = 0.35f * s;
  LegPair(-25, 39, 24, 39, 20, 18, -a, ScaledAll(coat, 0.7f));
  P(coat, -45, 45, -40, 62, -22, 71, 5, 70, 28, 64, 39, 52, 35, 35, 12, 28, -22, 28, -40, 34);
  LegPair(-25, 39, 24, 39, 20, 18, a, coat);
  P(coat, 28, 55, 35, 72, 50, 78, 66, 74, 76, 60, 64, 46, 42, 42);
  P(face, 52, 55, 68, 61, 84, 55, 80, 45, 58, 46);
  P(dark, 47, 68, 69, 72, 76, 62, 56, 61);
  // The eye takes the pale face colour because it lies on the dark mask, where a dark one would
  // vanish.
  Oval(face, 59, 69, 2, 2);
  Oval(dark, 80, 53, 2, 2);
  L(coat, 7, -39, 55, -61, 67 + 5 * s, -79, 61);
  for (int k = 0; k < 4; ++k) {
    // Tail bands step 8 units back, at x = -53, -61, -69 and -77, with colour and starting height
    // alternating. The last runs from (-71, 64) to (-77, 70).
    float x = -53 - 8.0f * k, y0 = k % 2 == 0 ? 61.0f : 64.0f;
    L(k % 2 == 0 ? dark : face, 3, x + 6, y0, x, y0 + 6);
  }
}

void BodyModels::Badger() {
  RgbaF body = C(0.43f, 0.43f, 0.40f), dark = C(0.09f, 0.10f, 0.09f);
  float s = std::sin(phase), a = 0.33f * s;
  // Both leg pairs use the same dark colour, so it is the opposite swing that tells them apart.
  LegPair(-24, 35, 22, 35, 18, 17, -a, dark);
  P(body, -45, 40, -40, 58, -20, 67, 5, 67, 30, 62, 43, 50, 38, 32, 15, 24, -20, 24, -40, 30);
  LegPair(-24, 35, 22, 35, 18, 17, a, dark);
  P(C(0.84f, 0.81f, 0.71f), 27, 49, 32, 64, 45, 72, 60, 73, 75, 64, 88, 53, 65, 44, 39, 43);
  P(dark, 35, 63, 48, 70, 55, 43, 65, 70, 79, 61, 74, 43);
  Oval(dark, 55, 65, 2, 2);
  Oval(dark, 85, 51, 2, 2);
  L(dark, 2, -40, 49, -55, 46 + 3 * s);
}

void BodyModels::Orangutan() {
  RgbaF coat = C(0.62f, 0.28f, 0.13f), eye = C(0.13f, 0.09f, 0.07f);
  float b = 0.18f * std::sin(phase);
  P(coat, -30, 25, -36, 55, -32, 85, -18, 102, 0, 104, 18, 102, 32, 85, 36, 55, 30, 25, 0, 22);
  Oval(C(0.45f, 0.28f, 0.20f), 1, 86, 19, 17);
  P(coat, -13, 96, -16, 112, -6, 127, 8, 127, 17, 112, 13, 96);
  Oval(eye, -6, 112, 2, 2);
  Oval(eye, 8, 112, 2, 2);
  // Limbs hang from pivots at the shoulders and hips, with mirrored offsets. An arm shares its
  // angle with the leg on the other side, which gives a diagonal gait. At rest the feet reach 38 -
  // 38 = 0 and the hands 77 - 61 = 16.
  Joint(coat, {-24, 77}, b, -6, 5, -19, -16, -34, -46, -28, -61, -13, -47, -5, -18);
  Joint(coat, {25, 77}, -b, -6, 5, 19, -16, 34, -46, 28, -61, 13, -47, 5, -18);
  Joint(coat, {-12, 38}, -b, -6, 4, -9, -15, -10, -35, 0, -38, 5, -17);
  Joint(coat, {12, 38}, b, -6, 4, 9, -15, 10, -35, 0, -38, -5, -17);
}

void BodyModels::BrownBear() {
  RgbaF coat = C(0.39f, 0.25f, 0.16f), dark = C(0.09f, 0.08f, 0.06f);
  float s = std::sin(phase), a = 0.28f * s;
  LegPair(-31, 45, 29, 45, 24, 22, -a, ScaledAll(coat, 0.7f));
  P(coat, -55, 55, -48, 76, -25, 86, 5, 84, 30, 78, 44, 62, 40, 42, 15, 33, -28, 34, -48, 40);
  LegPair(-31, 45, 29, 45, 24, 22, a, coat);
  P(coat, 28, 65, 36, 85, 55, 94, 72, 88, 80, 70, 66, 56, 42, 53);
  // The ears have the coat's colour and overlap the head outline, so they read as bumps on it.
  Oval(coat, 45, 91, 7, 7);
  Oval(coat, 70, 90, 7, 7);
  P(C(0.64f, 0.46f, 0.29f), 59, 64, 78, 70, 94, 64, 90, 53, 64, 54);
  Oval(dark, 61, 81, 2, 2);
  Oval(dark, 90, 61, 3, 2);
  L(coat, 2, -49, 66, -61, 61 + 3 * s);
}

void BodyModels::Lobster() {
  RgbaF shell = C(0.72f, 0.20f, 0.13f), light = C(0.94f, 0.43f, 0.22f), dark = C(0.18f, 0.08f, 0.06f);
  float c = 0.28f * std::sin(phase);
  Oval(shell, 0, 39, 28, 18);
  // Tail segments shrink as they go back, from 9 by 10 at x = -38 to 5 by 8 at x = -74, in
  // alternating colours.
  for (int k = 0; k < 5; ++k) Oval(k % 2 == 0 ? shell : light, -38 - 9.0f * k, 39, 9.0f - k, 10 - 0.5f * k);
  // Stepping by 2 gives side -1 and then 1, skipping 0. Multiplying x by g mirrors the legs and
  // claws, so one set of numbers describes both halves.
  for (int side = -1; side <= 1; side += 2) {
    float g = static_cast<float>(side);
    for (int j = 0; j < 4; ++j) L(shell, 2, g * (4 + 6.0f * j), 30, g * (24 + 8.0f * j), 13 + 2.0f * j);
    // The angle is multiplied by g as well; without that the mirrored arm would turn the wrong way
    // and the two would not move as a pair.
    Joint(shell, {20 * g, 45}, g * c, -3, 3, 19 * g, 7, 34 * g, 16, 42 * g, 12, 36 * g, 3, 20 * g, 0);
    float y = 5 * g * c;
    Oval(light, 58 * g, 57 + y, 12, 9);
    P(dark, 55 * g, 61 + y, 69 * g, 68 + y, 65 * g, 54 + y);
  }
  Oval(dark, -10, 54, 2, 2);
  Oval(dark, 10, 54, 2, 2);
  L(shell, 1, -10, 55, -18, 73, -25, 80, 10, 55, 18, 73, 25, 80);
}

void BodyModels::Jellyfish() {
  constexpr RgbaF bell{0.55f, 0.72f, 0.82f, 0.82f}, inner{0.82f, 0.92f, 0.94f, 0.75f};
  // The factor runs from 0.92 to 1.08 and scales the x of the four side points, so the rim moves
  // between about 35 and 41 while the crown and underside keep their width.
  float p = 1 + 0.08f * std::sin(phase);
  P(bell, -38 * p, 61, -31 * p, 87, -14, 102, 12, 102, 31 * p, 87, 38 * p, 61, 26, 51, -25, 51);
  P(inner, -27, 81, -13, 94, 0, 98, 15, 94, 28, 80, 18, 85, -18, 85);
  RgbaF tentacle = C(0.25f, 0.39f, 0.48f);
  for (int i = -3; i <= 3; ++i) {
    float x = 9.0f * i;
    // Comparing the remainder with 0 matters, since -3 % 2 is -1 in C++ and a test for 1 would
    // miss the odd tentacles on the left. Adding i shifts the timing of neighbours, and the tips
    // sway at 0.7 of the middle's rate.
    L(i % 2 != 0 ? tentacle : bell, 2, x, 55, x + 7 * std::sin(phase + i), 25, x - 8 * std::sin(0.7f * phase + i), 3);
  }
}

void BodyModels::Seahorse() {
  RgbaF body = C(0.73f, 0.55f, 0.20f), dark = C(0.12f, 0.13f, 0.08f);
  float f = 4 * std::sin(phase);
  P(body, -8, 20, -14, 30, -12, 44, -16, 58, -14, 74, -8, 88, 9, 94, 20, 88, 18, 74, 12, 62, 14, 50, 10, 38, 2, 28, -2,
    22, -5, 18);
  P(body, 2, 96, 3, 110, 12, 120, 24, 124, 31, 117, 30, 106, 22, 98, 10, 90);
  P(C(0.91f, 0.76f, 0.35f), 26, 110, 42, 107, 57, 106, 57, 100, 27, 102);
  P(body, 5, 72, -24, 82 + f, -38, 70, -19, 63);
  // The three curled points share the same sideways shift, so the curl keeps its shape while the
  // tail bends from its fixed root.
  L(dark, 2, -3, 31, f - 20, 15, f - 32, 21, f - 24, 30);
  // Six back ridges, each 10 high but spaced 8 apart, overlap by 2 and leave no gaps. The first
  // has its corners at y = 38, 43 and 48.
  for (int y = 48; y <= 88; y += 8) P(body, -5, y - 10.0f, -16, y - 5.0f, -5, static_cast<float>(y));
  Oval(dark, 29, 116, 2, 2);
  Oval(dark, 52, 101, 2, 2);
}

void BodyModels::Pteranodon() {
  RgbaF wing = C(0.48f, 0.55f, 0.42f), body = C(0.70f, 0.68f, 0.48f), dark = C(0.10f, 0.13f, 0.10f);
  // u and v come from one sine, so the wing's middle and tip move together, the tip a little
  // farther. One wing adds them and the other subtracts them, so the tips move against each other:
  // about 81 and 51 at the extreme.
  float u = 13.5f * std::sin(1.5f * phase), v = 15.3f * std::sin(1.5f * phase), s = std::sin(phase);
  P(wing, -5, 56, -55, 76 + u, -91, 66 + v, -66, 45, -25, 42);
  P(wing, 5, 56, 55, 76 - u, 91, 66 - v, 66, 45, 25, 42);
  P(body, -22, 45, -15, 55, 5, 58, 22, 52, 26, 44, 10, 38, -12, 38);
  P(wing, 16, 50, 26, 74, 36, 94, 50, 98, 52, 86, 30, 48);
  P(wing, 36, 94, 30, 108, 48, 116, 46, 100, 44, 92);
  P(dark, 48, 94, 77, 87, 50, 86, 47, 89);
  Oval(dark, 42, 91, 2, 2);
  P(wing, -8, 40, -31, 13, -15, 35, 4, 41);
  L(dark, 2, -7, 38, -18, 17 + 4 * s);
}

void BodyModels::Stegosaurus() {
  RgbaF coat = C(0.42f, 0.53f, 0.29f), plate = C(0.72f, 0.44f, 0.20f), dark = C(0.15f, 0.21f, 0.12f);
  float s = std::sin(phase), a = 0.27f * s;
  LegPair(-31, 43, 27, 43, 22, 21, -a, ScaledAll(coat, 0.7f));
  P(coat, -57, 48, -48, 66, -25, 76, 0, 78, 25, 72, 44, 60, 49, 45, 30, 32, -10, 29, -45, 35);
  for (int k = 0; k < 7; ++k) {
    // Plates stand 12 units apart, and the distance from k = 3 sets their height: tops run 81, 84,
    // 87, 90 and back down, with the tallest at x = 5.
    float x = -31 + 12.0f * k;
    P(plate, x - 7, 70, x, 90 - 3.0f * std::abs(k - 3), x + 8, 68);
  }
  P(coat, -47, 54, -72, 49, -99, 38 + 5 * s, -108, 31, -93, 34, -65, 42);
  for (int k = 0; k < 4; ++k)
    P(dark, -91 - 4.0f * k, 35.0f + k, -105 - 7.0f * k, 43 + 4.0f * k, -96 - 5.0f * k, 30.0f + k);
  LegPair(-31, 43, 27, 43, 22, 21, a, coat);
  P(coat, 39, 52, 48, 64, 66, 67, 82, 60, 86, 48, 70, 40, 48, 39);
  Oval(dark, 68, 58, 2, 2);
  L(dark, 1, 82, 50, 90, 49);
}

void BodyModels::Helicopter() {
  float s = std::sin(phase), r = std::sin(4 * phase);
  // The hover of up to 8 units goes into bodyShift and the coordinates below stay fixed, whereas
  // the sailboat adds its bob to its points.
  bodyShift = {0, 8 * s};
  RgbaF red = C(0.78f, 0.19f, 0.16f), dark = C(0.10f, 0.12f, 0.13f);
  P(red, -58, 34, -47, 66, -19, 80, 24, 79, 50, 64, 62, 42, 43, 27, 5, 23, -31, 25);
  P(C(0.86f, 0.88f, 0.84f), -49, 42, 51, 42, 43, 56, -46, 57);
  P(C(0.25f, 0.50f, 0.62f), -27, 72, 18, 74, 39, 61, -36, 60);
  P(red, -52, 47, -91, 65, -107, 58, -82, 51);
  P(red, -93, 59, -105, 79, -95, 77, -82, 62);
  L(dark, 3, -35, 21, -22, 9, 35, 9, 49, 21);
  // The path climbs the mast and then crosses from one blade tip to the other. The span changes
  // between 93 and 193 units at four times the body's rate, which suggests a blade turning towards
  // and away from the viewer.
  L(dark, 2, -5, 82, -5, 95, 25 * r - 75, 95, 68 - 25 * r, 95);
  L(dark, 2, -91, 67, -113, 67, -94, 67, -94, 89);
  Oval(C(0.92f, 0.71f, 0.22f), 55, 48, 5, 4);
  // 13 is the value named Spraying in RoadVehicleModels.cpp, so the two must change together. The
  // five streams widen from 8 units either side at the belly to 12 near the ground.
  if (action == 13) {
    constexpr RgbaF water{0.42f, 0.72f, 0.92f, 1};
    for (int k = -2; k <= 2; ++k) L(water, 1, 4.0f * k, 25, 6.0f * k, 1);
  }
}

void BodyModels::Sailboat() {
  // Each y below, the waves included, adds this bob of up to 3 units. A part added without it
  // would slide against the hull.
  float w = 3 * std::sin(phase);
  RgbaF mast = C(0.13f, 0.14f, 0.13f);
  P(C(0.63f, 0.32f, 0.18f), -55, 26 + w, -45, 9 + w, 43, 9 + w, 62, 27 + w, 45, 39 + w, -38, 38 + w);
  L(mast, 3, 0, 30 + w, 0, 115 + w);
  P(C(0.91f, 0.86f, 0.69f), 3, 108 + w, 7, 42 + w, 62, 48 + w, 47, 76 + w);
  P(C(0.24f, 0.50f, 0.61f), -4, 105 + w, -8, 43 + w, -52, 50 + w, -34, 79 + w);
  P(mast, -3, 36 + w, 13, 30 + w, 4, 23 + w);
  constexpr RgbaF wave{0.50f, 0.74f, 0.80f, 0.8f};
  for (int x = -70; x <= 44; x += 38) L(wave, 1, static_cast<float>(x), 4 + w, x + 15.0f, 7 + w);
}

void BodyModels::FuelTanker() {
  RgbaF cab = C(0.72f, 0.19f, 0.15f), tyre = C(0.10f, 0.11f, 0.11f), band = C(0.42f, 0.45f, 0.43f);
  P(cab, -78, 20, -75, 55, -45, 64, -25, 52, -19, 20);
  P(C(0.25f, 0.48f, 0.60f), -66, 55, -45, 58, -30, 47, -68, 45);
  P(C(0.74f, 0.76f, 0.70f), -16, 28, -8, 60, 13, 72, 55, 72, 76, 60, 84, 29, 70, 20, 2, 20);
  for (int x = 2; x <= 62; x += 20) L(band, 2, static_cast<float>(x), 25, static_cast<float>(x), 65);
  // The chassis follows the tank and its bands, covering their lower ends up to y = 29, and
  // precedes the wheels so that they stand in front.
  P(cab, -80, 18, -76, 29, 83, 29, 87, 18);
  for (float x : {-51.0f, 28.0f, 61.0f}) VehicleWheel(x, 16, 15, tyre, band, 0.55f * phase);
  P(C(0.93f, 0.79f, 0.42f), 75, 48, 85, 47, 84, 38, 74, 39);
  L(tyre, 2, -75, 38, -86, 38);
  if (action == 16) {
    constexpr RgbaF burst{1, 0.48f, 0.12f, 1};
    // Eight rays leave (20, 50) at 45-degree steps, 24 units long; i = 2, for example, ends at
    // (20, 74).
    for (int i = 0; i < 8; ++i) L(burst, 2, 20, 50, 20 + 24 * std::cos(i * Pi / 4), 50 + 24 * std::sin(i * Pi / 4));
  }
}

}  // namespace Kestrum2D
