// Models of the first species: fish, deer, butterfly, fern, spider, fly, mouse, lion,
// elephant, birds, triceratops, grass, wildflowers, sunflower, rabbit, bee, frog and tortoise.
// Far parts first, then the body, near parts and the head; later parts lie on top.
#include <cmath>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr float Pi = 3.1415927f;
constexpr RgbaF White{1, 1, 1, 1};
}  // namespace

// GardenAnimal also draws this model for its kind 2, so a change here shows in the garden too. The
// tail comes first so that the body covers its root; the scales and fin rays come last because
// they lie on both.
void BodyModels::Fish() {
  float s = std::sin(phase);
  // t stays between -9 and 9 and moves just the four outer tail points. The root points at x -30
  // and -28 and the notch at (-62, 48) hold still, so the tail bends without coming away from the
  // body.
  float t = 9 * s;
  P(C(0.84f, 0.28f, 0.055f), -30, 47, -45, 69 + t, -68, 78 + t, -62, 48, -69, 19 + t, -45, 26 + t, -28, 41);
  P(C(0.96f, 0.42f, 0.09f), -36, 46, -28, 60, -8, 68, 16, 70, 36, 64, 52, 52, 46, 38, 26, 30, 0, 28, -26, 34);
  P(C(0.82f, 0.30f, 0.07f), -10, 67, -8, 91, 2, 86, 19, 71);
  P(C(0.98f, 0.83f, 0.43f), -20, 36, 0, 30, 22, 32, 40, 40, 30, 44, 6, 42, -14, 41);
  P(C(0.95f, 0.57f, 0.27f), -2, 33, -17, 9, 7, 20, 15, 32);
  P(C(0.90f, 0.52f, 0.20f), 17, 49, 1, 26, 31, 37);
  Oval(C(0.14f, 0.10f, 0.05f), 39, 54, 6, 6);
  Oval(C(0.92f, 0.75f, 0.34f), 39, 54, 4, 4);
  Oval(C(0.025f, 0.035f, 0.03f), 40, 54, 2.7f, 3.5f);
  Oval(White, 41, 56, 1, 1);
  L(C(0.70f, 0.22f, 0.04f), 1, 29, 62, 24, 52, 26, 39);
  RgbaF scale = C(0.97f, 0.65f, 0.25f);
  for (int i = 0; i < 5; ++i) {
    float y = 37.0f + 5.0f * i;
    for (int n = 0; n < 7; ++n) {
      // Odd rows start 3 units further right than even ones, which staggers the scales like roof
      // tiles. Scales are 6 wide and 8 apart, so row 0 begins at x -24 and its seventh scale runs
      // from 24 to 30.
      float x = (i % 2 == 0 ? -24.0f : -21.0f) + 8.0f * n;
      L(scale, 0.6f, x, y, x + 3, y + 2, x + 6, y);
    }
  }
  RgbaF ray = C(0.94f, 0.58f, 0.30f);
  // The five rays end at heights 25, 36, 47, 58 and 69. Adding t / 2 makes them follow the tail at
  // half its travel, at most 4.5 units either way.
  for (int r = 25; r <= 69; r += 11) L(ray, 0.6f, -33, 46, -60, r + t / 2);
}

void BodyModels::Quadruped() {
  RgbaF coat = C(0.65f, 0.37f, 0.21f);
  // The far rear and near front legs get -a, the far front and near rear legs get a, so diagonal
  // legs swing together. Lion, Elephant, Triceratops, Anteater and Diplodocus use the same signs;
  // flipping one of them breaks the gait.
  float a = 0.32f * std::sin(phase);
  RgbaF far = Scaled(coat, 0.72f);
  Leg(-27, 61, 31, 29, -a, far, true);
  Leg(30, 61, 31, 29, a, far, false);
  P(coat, -44, 70, -40, 84, -28, 90, -10, 91, 8, 89, 24, 88, 36, 86, 40, 78, 38, 64, 28, 56, 8, 54, -20, 55, -38, 60);
  P(C(0.62f, 0.44f, 0.30f), -39, 79, -49, 82, -52, 74, -43, 68);
  P(C(0.92f, 0.77f, 0.50f), -24, 62, -16, 68, 4, 68, 22, 67, 29, 62, 18, 56, -10, 56);
  Leg(-25, 61, 31, 29, a, coat, true);
  Leg(30, 61, 31, 29, -a, coat, false);

  // headPivot and headAngle are members, not locals, so they must be set before the first head
  // part is drawn. headAngle goes back to 0 after the muzzle, which leaves the belly and back
  // strokes further down without a head turn.
  headPivot = {31, 83};
  headAngle = HeadPose();
  P(coat, 26, 84, 38, 116, 49, 112, 45, 96, 40, 80, 30, 79);
  P(coat, 38, 112, 44, 120, 56, 121, 68, 114, 77, 106, 75, 98, 60, 100, 44, 102);
  P(coat, 44, 118, 38, 134, 47, 129, 51, 119);
  P(coat, 51, 120, 59, 133, 66, 134, 59, 118);
  Oval(C(0.04f, 0.04f, 0.03f), 58, 112, 1.6f, 1.6f);
  Oval(C(0.08f, 0.06f, 0.05f), 75, 103, 2, 2);
  headAngle = 0;

  L(C(0.74f, 0.63f, 0.43f), 2, 43, 123, 37, 145, 27, 152, 38, 142, 47, 154, 44, 139, 54, 146);
  L(C(0.69f, 0.54f, 0.37f), 2, -20, 60, 3, 63, 22, 64);
  RgbaF back = C(0.55f, 0.36f, 0.20f);
  for (int n = 0; n < 8; ++n) {
    // The eight coat marks start at x -29, -21 and so on up to 27, each slanting 3 units right
    // while it drops from 84 to 79. That keeps them just inside the upper edge of the body.
    float x = -29.0f + 8.0f * n;
    L(back, 0.5f, x, 84, x + 3, 79);
  }
}

namespace {
// Wing outlines of the monarch, before the flap scales their height.
constexpr float FarForewing[] = {0, 0, -6, 26, -22, 50, -44, 58, -54, 46, -46, 24, -26, 6};
// The lists are flat x, y pairs measured from the wing root at (0, 0). Hindwing heights are zero
// or negative and forewing heights zero or positive, so one positive flap factor spreads both away
// from the root.
constexpr float FarHindwing[] = {0, 0, -10, -6, -28, -22, -34, -38, -20, -42, -6, -24};
// The edge and fill lists have six points each, and the fill is slightly smaller, so the dark edge
// shows as a rim around it. Move matching points together or the rim becomes uneven.
constexpr float HindwingEdge[] = {0, 0, -10, -6, -30, -22, -38, -40, -24, -48, -6, -26};
constexpr float HindwingFill[] = {-3, -4, -11, -9, -28, -23, -34, -38, -23, -44, -8, -25};
constexpr float HindwingVein1[] = {-4, -5, -28, -36};
constexpr float HindwingVein2[] = {-6, -10, -16, -40};
// The forewing uses the same pairing with seven points. Its tip is at (-46, 62) on the edge and
// (-42, 54) on the fill, which leaves a broad dark border there for the row of dots.
constexpr float ForewingEdge[] = {0, 0, -6, 26, -22, 52, -46, 62, -58, 48, -48, 22, -24, 2};
constexpr float ForewingFill[] = {-3, 4, -8, 24, -23, 46, -42, 54, -51, 45, -44, 24, -24, 6};
constexpr float ForewingVein1[] = {-4, 6, -34, 46};
constexpr float ForewingVein2[] = {-8, 5, -46, 36};
constexpr float ForewingVein3[] = {-6, 4, -18, 30, -38, 54};
// Wing outlines of the honeybee.
constexpr float BeeFarWing[] = {0, 0, -18, 10, -34, 22, -36, 32, -24, 30, -6, 14};
constexpr float BeeNearWing[] = {0, 0, -14, 14, -28, 30, -28, 40, -16, 38, -2, 18};
constexpr float BeeVein[] = {-2, 4, -22, 30};
}  // namespace

void BodyModels::ToyMonarch() {
  // fabs folds the sine so that the wing opens twice per sine cycle. w runs from 0.55 to 1, so the
  // wings never close to a line, and h, used for the hindwings, runs from 0.495 to 0.9.
  float w = 0.55f + 0.45f * std::fabs(std::sin(1.8f * phase));
  float h = 0.9f * w;
  RgbaF orange = C(0.97f, 0.52f, 0.10f), dark = C(0.08f, 0.06f, 0.07f), farOrange = C(0.74f, 0.34f, 0.08f),
        dots = C(0.99f, 0.95f, 0.84f);
  // The far wings have their roots 8 units to the right of the near ones and a little higher, and
  // use a darker orange. This offset is what lets both pairs be seen from the side.
  P(farOrange, S(8, 56, 1, w, FarForewing));
  P(farOrange, S(8, 52, 1, h, FarHindwing));
  P(dark, S(0, 50, 1, h, HindwingEdge));
  P(orange, S(0, 50, 1, h, HindwingFill));
  L(dark, 1.1f, S(0, 50, 1, h, HindwingVein1));
  L(dark, 1.1f, S(0, 50, 1, h, HindwingVein2));
  // The dots are placed by hand with the hindwing's root height 50 and factor h, so they ride on
  // its rim. At h = 0.9 the first one sits at 50 - 36 = 14. The extra 0.4 keeps the dots from
  // getting too thin when w is small.
  for (int i = 0; i < 4; ++i) Oval(dots, -36.0f + 6 * i, 50 + (-40.0f - 1.5f * i) * h, 1.5f, 1.5f * w + 0.4f);
  P(dark, -2, 49, -20, 41, -28, 36, -23, 33, -6, 42);
  P(dark, -6, 50, -4, 57, 3, 60, 10, 58, 12, 51, 8, 44, 0, 42);
  Oval(dark, 12, 62, 5, 5);
  Oval(White, 14, 64, 1.3f, 1.3f);
  L(dark, 1, 12, 66, 21, 80);
  L(dark, 1, 10, 66, 15, 82);
  Oval(dark, 21, 80, 1.7f, 1.7f);
  Oval(dark, 15, 82, 1.7f, 1.7f);
  // The near forewing comes after the body, head and antennae so that its root covers the
  // shoulder. Edge, fill and veins must share the same root and w, or the pattern slides off the
  // wing.
  P(dark, S(0, 52, 1, w, ForewingEdge));
  P(orange, S(0, 52, 1, w, ForewingFill));
  L(dark, 1.2f, S(0, 52, 1, w, ForewingVein1));
  L(dark, 1.2f, S(0, 52, 1, w, ForewingVein2));
  L(dark, 1.2f, S(0, 52, 1, w, ForewingVein3));
  // These six dots follow the forewing edge with root height 52 and factor w. For i = 0 and w = 1
  // the height is 52 + 47 = 99; at w = 0.55 it falls to 77.85.
  for (int i = 0; i < 6; ++i) Oval(dots, -55.0f + 6 * i, 52 + (47.0f + 1.8f * i) * w, 1.7f, 1.7f * w + 0.4f);
}

void BodyModels::Fern() {
  RgbaF stem = C(0.37f, 0.55f, 0.22f), leaf = C(0.37f, 0.67f, 0.30f);
  for (int i = 0; i < 9; ++i) {
    // An angle of 0 points straight up. The nine fronds fan from -1.3 to 1.26 radians, and the
    // sway adds at most 0.16. The 0.3 * i term delays each frond a little, so the motion passes
    // through the plant as a wave.
    float th = -1.3f + 0.32f * i + 0.16f * std::sin(0.3f * i + 0.36f * phase);
    Vec2 T{52 * std::sin(th), 16 + 74 * std::cos(th)};
    L(stem, 1.6f, 0, 0, 0.45f * T.x, 0.6f * T.y, T.x, T.y);
    RgbaF c = ScaledAll(leaf, 0.8f + 0.026f * i);
    // The division needs a tip away from the origin. The angle stays within 1.46 radians of
    // upright, so T.y is at least about 24 and the length cannot reach zero. Widening the fan a
    // lot would end that guarantee.
    Vec2 d = T / T.Length();
    Vec2 side{-d.y, d.x};
    // Starting at 2 leaves the foot of the stem bare, and stopping at 10 of 11 keeps leaflets off
    // the very tip. The length shrinks along the frond: j = 2 gives 2 + 22 * 9 / 11 = 20, and j =
    // 10 gives 4.
    for (int j = 2; j <= 10; ++j) {
      float u = j / 11.0f;
      Vec2 B{u * T.x, 4 + u * (T.y - 4)};
      float len = 2 + 22 * (1 - u);
      for (int m = -1; m <= 1; m += 2) {
        // side is the frond direction turned by a quarter, so m = -1 and 1 give mirrored leaflets.
        // Q also moves 5 units along the frond, which makes the leaflets slant towards the tip
        // instead of standing out squarely.
        Vec2 Q = B + d * 5 + side * (m * len);
        Quad(c, B, Q - d * 4, Q, B + d * 5);
      }
    }
  }
  L(C(0.27f, 0.21f, 0.11f), 1, 0, 5, -8, 0, 0, 4, 7, 0);
}

void BodyModels::Spider() {
  RgbaF dark = C(0.24f, 0.17f, 0.13f), light = C(0.48f, 0.32f, 0.19f);
  for (int sigma = -1; sigma <= 1; sigma += 2) {
    for (int j = 0; j < 4; ++j) {
      float sg = static_cast<float>(sigma);
      Vec2 hip{5 * sg, 42.0f + 5 * j}, knee{sg * (23.0f + 3 * j), 56.0f - j};
      // The j % 2 term adds half a turn for every second leg, so neighbours on one side step in
      // opposite directions. Adding sg sets the two sides 2 radians apart, which keeps them from
      // moving as mirror images.
      Vec2 foot{sg * (43.0f + 5 * j), 15.0f + 7 * j + 3 * std::sin(Pi * (j % 2) + phase + sg)};
      L(dark, 2.5f, hip.x, hip.y, knee.x, knee.y, foot.x, foot.y);
      // The thinner light stroke covers just the hip-to-knee part, leaving a dark outline around
      // it and a fully dark lower leg. The hips themselves disappear under the body ovals drawn
      // afterwards.
      L(light, 1, hip.x, hip.y, knee.x, knee.y);
    }
  }
  Oval(light, 0, 68, 18, 24);
  Oval(C(0.26f, 0.16f, 0.075f), 0, 43, 12, 13);
  Oval(dark, 0, 29, 8, 8);
  RgbaF eye = C(0.65f, 0.49f, 0.31f);
  for (int x = -4; x <= 4; x += 4) Oval(eye, static_cast<float>(x), 29, 1, 1);
  L(dark, 2, -5, 25, -9, 18, 0, 23, 0, 17, 5, 25, 9, 18);
}

void BodyModels::Fly() {
  // b runs from 10 to 34 and lifts the two outer points of both wings equally, while their roots
  // stay at heights 49 and 57. The factor 5 makes the beat much faster than the leg swing of the
  // walking animals.
  float b = 10 + 24 * std::fabs(std::sin(5 * phase));
  // The colour is written out in full because it needs a fourth value, an alpha of 0.8. The wings
  // are drawn before the body, so nothing of the body shows through them.
  RgbaF wing{0.52f, 0.67f, 0.65f, 0.8f};
  P(wing, -2, 49, -42, 49 + b, -31, 62 + b, 1, 57);
  P(wing, 2, 49, 43, 49 + b, 32, 62 + b, 1, 57);
  RgbaF body = C(0.34f, 0.43f, 0.40f);
  Oval(body, -6, 40, 16, 24);
  Oval(body, 9, 55, 12, 12);
  Oval(C(0.43f, 0.10f, 0.06f), 17, 63, 8, 8);
  L(body, 1.5f, 0, 36, 16, 17, 8, 45, 34, 26, -9, 35, -23, 14);
  RgbaF band = C(0.35f, 0.41f, 0.30f);
  for (int y = 29; y <= 50; y += 7) L(band, 1, -16, y - 1, 2, y);
}

void BodyModels::Mouse() {
  float s = std::sin(phase);
  RgbaF fur = C(0.57f, 0.48f, 0.40f), pink = C(0.85f, 0.54f, 0.47f);
  // Just the third tail point moves, by up to 8 units, while the root and the tip stay fixed. The
  // tail therefore ripples in the middle; the body drawn later hides its root.
  L(pink, 3, -38, 33, -61, 24, -80, 29 + 8 * s, -95, 39);
  Leg(-22, 27, 13, 12, 0.4f * s, fur, true);
  Leg(22, 26, 12, 11, -0.4f * s, fur, false);
  P(fur, -43, 38, -38, 56, -20, 67, 0, 69, 18, 66, 34, 58, 48, 46, 58, 32, 52, 24, 30, 20, -28, 21);
  P(C(0.76f, 0.69f, 0.60f), -30, 24, -10, 33, 14, 33, 34, 28, 28, 21, -20, 21);
  Oval(fur, 23, 60, 16, 21);
  // The ear is three nested ovals, each smaller than the one before, so fur, pink and light pink
  // show as rings. Changing their order would hide the inner ones.
  Oval(pink, 25, 61, 10, 14);
  Oval(C(0.91f, 0.66f, 0.60f), 24, 62, 5, 8);
  Oval(C(0.08f, 0.07f, 0.05f), 43, 41, 4, 4);
  Oval(White, 44, 42, 1, 1);
  Oval(pink, 57, 28, 3, 3);
  L(C(0.80f, 0.76f, 0.65f), 1, 52, 29, 75, 35, 52, 28, 74, 25);
  L(C(0.70f, 0.53f, 0.49f), 0.7f, 53, 28, 70, 17, 53, 29, 72, 31);
  Oval(pink, -23, 2, 7, 3);
  Oval(pink, 24, 2, 7, 3);
}

void BodyModels::Lion() {
  float s = std::sin(phase);
  RgbaF coat = C(0.84f, 0.62f, 0.29f), mane = C(0.43f, 0.25f, 0.13f);
  float a = 0.3f * s;
  RgbaF far = ScaledAll(coat, 0.8f);
  Leg(-34, 45, 23, 20, -a, far, true);
  Leg(31, 45, 24, 19, a, far, false);
  // The tail end and the tuft on the next line share the term 7 * s. Change both together, or the
  // tuft drifts away from the tail.
  L(coat, 4, -47, 62, -69, 69, -82, 88 + 7 * s);
  Oval(mane, -83, 91 + 7 * s, 5, 8);
  P(coat, -49, 55, -44, 74, -25, 81, 10, 79, 38, 78, 49, 66, 45, 45, 24, 38, -14, 37, -40, 42);
  Leg(-32, 46, 24, 20, a, coat, true);
  Leg(32, 45, 24, 20, -a, coat, false);

  headPivot = {33, 68};
  headAngle = HeadPose();
  // The head is built in layers: dark mane, a smaller lighter mane, then the face. Each covers the
  // middle of the one before, so both manes remain visible around the face.
  P(mane, 22, 80, 30, 104, 48, 112, 66, 106, 72, 88, 70, 62, 58, 45, 38, 43, 25, 58);
  P(C(0.65f, 0.39f, 0.17f), 30, 78, 37, 98, 52, 105, 64, 98, 66, 70, 54, 52, 36, 54);
  P(coat, 43, 82, 48, 98, 60, 104, 72, 99, 79, 88, 81, 74, 75, 63, 60, 61, 47, 68);
  Oval(coat, 48, 102, 6, 8);
  Oval(C(0.12f, 0.10f, 0.06f), 66, 88, 2, 2);
  Oval(C(0.20f, 0.12f, 0.07f), 78, 74, 3, 2);
  if (action == 5 || feed > 0) {
    float j = JawPose();
    // As j grows, the mouth opens mainly downwards. At j = 0 the oval reaches from 63 to 69, and
    // at j = 1 from 49 to 73, because the centre drops by 5 while the half height grows by 9. The
    // teeth follow it so that they lie on top.
    Oval(C(0.15f, 0.07f, 0.06f), 71, 66 - 5 * j, 10, 3 + 9 * j);
    P(White, 65, 70, 68, 70, 67, 64, 73, 70, 76, 70, 75, 64);
  } else {
    L(mane, 1, 62, 67, 75, 66);
  }
  RgbaF strand = C(0.75f, 0.47f, 0.20f);
  for (int n = 0; n < 7; ++n) L(strand, 1, 28.0f + 4 * n, 83, 32.0f + 3 * n, 60);
}

void BodyModels::Elephant() {
  float s = std::sin(phase);
  RgbaF hide = C(0.52f, 0.57f, 0.58f), dark = C(0.33f, 0.40f, 0.43f);
  float a = 0.16f * s;
  // These legs are single rigid outlines given relative to the hip. Their lowest point is -44 and
  // the hip is at height 44, so an unswung foot reaches 0. Changing one of these numbers calls for
  // the other.
  Joint(dark, {-37, 44}, -a, -10, 5, 9, 5, 9, -35, 13, -43, -10, -44, -12, -35);
  Joint(dark, {31, 44}, a, -10, 5, 9, 5, 9, -35, 13, -43, -10, -44, -12, -35);
  P(hide, -63, 62, -58, 86, -40, 98, -15, 100, 12, 98, 36, 94, 52, 84, 57, 66, 52, 46, 30, 36, -10, 34, -48, 40);
  L(dark, 3, -57, 73, -70, 56, -71, 30);
  RgbaF nail = C(0.72f, 0.73f, 0.65f);
  Joint(hide, {-35, 44}, a, -10, 5, 10, 5, 10, -35, 14, -43, -10, -44, -12, -35);
  for (int x = -39; x <= -27; x += 6) Oval(nail, static_cast<float>(x), 3, 2, 3);
  Joint(hide, {32, 44}, -a, -10, 5, 10, 5, 10, -35, 14, -43, -10, -44, -12, -35);
  for (int x = 28; x <= 40; x += 6) Oval(nail, static_cast<float>(x), 3, 2, 3);
  // Head and trunk are one outline, and just the point at x 96 near the trunk tip moves, by up to
  // 4 units. The rest stays still, so the trunk curls without opening a gap at the face.
  P(hide, 37, 82, 48, 100, 66, 100, 77, 87, 78, 66, 84, 48, 87, 23, 96, 19 + 4 * s, 97, 11, 83, 11, 75, 22, 68, 48, 61,
    66, 45, 62);
  // The ear is a dark outline with a smaller hide-coloured one on top, which leaves a dark rim
  // that separates it from the head of the same colour.
  P(dark, 34, 90, 50, 93, 62, 84, 63, 62, 55, 45, 40, 41, 29, 60);
  P(hide, 37, 84, 50, 87, 58, 80, 58, 63, 52, 50, 42, 47, 35, 62);
  P(C(0.92f, 0.87f, 0.70f), 70, 58, 81, 48, 92, 46, 82, 44, 72, 49);
  Oval(C(0.07f, 0.10f, 0.11f), 70, 80, 2, 2);
  for (int x = -42; x <= 26; x += 17) L(dark, 0.8f, x - 2.0f, 78, x - 5.0f, 66, static_cast<float>(x), 53);
  L(C(0.69f, 0.72f, 0.70f), 1, -45, 91, -19, 96, 13, 93, 29, 88);
}

// Both birds share body, wings, beak and feet. The flag chooses the colours and the face: the owl
// gets a pale disc and a tuft, the other bird a plain eye with a highlight.
void BodyModels::Bird(bool owl) {
  RgbaF body = owl ? C(0.65f, 0.53f, 0.37f) : C(0.40f, 0.46f, 0.41f);
  RgbaF breast = owl ? C(0.91f, 0.83f, 0.65f) : C(0.93f, 0.40f, 0.20f);
  float f = 0.9f * std::sin(2 * phase);
  P(body, -15, 48, -50, 39, -75, 26, -66, 50, -37, 62, -14, 66);
  // The far wing is drawn before the body and turned by -f, the near wing after it and turned by
  // f. With the factor 2, the wings beat twice while phase advances one full turn.
  Joint(body, {-5, 61}, -f, -10, 0, -51, 18, -62, 65, -41, 53, -13, 30, 17, 8);
  P(body, -34, 52, -26, 70, -6, 80, 18, 82, 38, 74, 43, 56, 30, 38, -8, 32);
  P(breast, -12, 41, 8, 37, 28, 41, 35, 55, 21, 65, 1, 62);
  // The near wing is a shade darker than the body so that it reads over it.
  Joint(Scaled(body, 0.86f), {0, 57}, f, -11, 0, -45, 15, -57, 58, -40, 44, -10, 24, 15, 7);
  Oval(body, 33, 70, 17, 19);
  if (owl) {
    Oval(breast, 39, 74, 13, 13);
    Oval(C(0.10f, 0.09f, 0.06f), 42, 75, 4, 5);
    P(body, 23, 85, 23, 100, 34, 88);
  } else {
    Oval(C(0.05f, 0.07f, 0.06f), 40, 76, 3, 3);
    Oval(White, 41, 77, 1, 1);
  }
  P(C(0.87f, 0.68f, 0.30f), 47, 69, 62, 64, 48, 62);
  L(C(0.56f, 0.38f, 0.23f), 2, 5, 34, 11, 23, 22, 26, 14, 34, 24, 23, 32, 25);
  RgbaF feather = C(0.82f, 0.76f, 0.57f);
  for (int n = 0; n < 4; ++n) L(feather, 1, -29.0f - 6 * n, 47, -45.0f - 5 * n, 37);
}

void BodyModels::Triceratops() {
  RgbaF hide = C(0.49f, 0.59f, 0.56f), dark = C(0.30f, 0.41f, 0.40f);
  float a = 0.22f * std::sin(phase);
  Leg(-35, 43, 22, 19, -a, dark, true);
  Leg(32, 43, 23, 18, a, dark, false);
  P(hide, -47, 58, -38, 80, -15, 91, 12, 90, 36, 82, 48, 66, 42, 44, 10, 34, -30, 38);
  P(hide, -43, 58, -64, 55, -92, 44, -66, 65, -42, 75);
  Leg(-33, 43, 22, 19, a, hide, true);
  Leg(31, 43, 23, 18, -a, hide, false);

  headPivot = {32, 54};
  headAngle = HeadPose();
  P(dark, 28, 70, 36, 100, 52, 109, 66, 96, 71, 76, 60, 52, 40, 43);
  P(hide, 41, 60, 46, 80, 58, 89, 70, 84, 84, 72, 94, 58, 88, 44, 66, 36, 48, 42);
  // A single outline makes all three horns, with tips at (65, 117), (82, 100) and (103, 73). It
  // comes after the frill and face so that the horn bases lie over both.
  P(C(0.89f, 0.87f, 0.73f), 55, 86, 65, 117, 63, 87, 70, 77, 82, 100, 77, 72, 88, 58, 103, 73, 96, 49);
  Oval(C(0.13f, 0.20f, 0.17f), 74, 64, 2, 2);
  RgbaF spot = C(0.71f, 0.76f, 0.64f);
  for (int i = 0; i < 7; ++i) Oval(spot, -30.0f + 10 * i, i % 2 == 0 ? 72.0f : 79.0f, 2.5f, 2);
}

void BodyModels::Grass() {
  for (int i = 0; i < 13; ++i) {
    float b = 9 * std::sin(0.38f * phase + i);
    float x0 = 6.0f * i - 35;
    // The remainder gives heights that look random but are the same in every frame. Blades 0 to 4
    // are 35, 52, 69, 37 and 54 tall, and the tallest of the thirteen is 75.
    float h = 35.0f + static_cast<float>((17 * i) % 49);
    RgbaF c = C(0.28f + 0.05f * (i % 3), 0.59f + 0.12f * (i % 2), 0.24f);
    // The two ground points get no sway, the point at 0.6 * h gets half of b, and the tip gets all
    // of it. The blade therefore bends from a fixed root instead of sliding sideways.
    P(c, x0, 0, x0 - 3, 0.4f * h, x0 - 15 + b, h, x0 + 0.5f * b, 0.6f * h, x0 + 3, 0);
  }
}

void BodyModels::Flower() {
  float f = 7 * std::sin(0.33f * phase);
  RgbaF green = C(0.32f, 0.62f, 0.28f), vein = C(0.67f, 0.83f, 0.35f), centre = C(0.96f, 0.68f, 0.14f);
  const RgbaF petals[3] = {C(0.96f, 0.51f, 0.68f), C(0.81f, 0.66f, 0.93f), C(0.96f, 0.85f, 0.69f)};
  for (int i = 0; i < 3; ++i) {
    // The three flowers stand at x -30, 0 and 30 with heights 48, 65 and 82, so the heads do not
    // hide one another.
    float x0 = 30.0f * i - 30, h = 48.0f + 17 * i;
    L(green, 2, x0, 0, x0 + 0.4f * f, 0.5f * h, x0 + f, h);
    P(green, x0, 0.25f * h, x0 - 23, 0.54f * h, x0 - 7, 0.56f * h, x0 + 0.5f * f, 0.42f * h);
    P(green, x0, 0.45f * h, x0 + 28, 0.72f * h, x0 + 16, 0.44f * h);
    L(vein, 0.7f, x0 - 19, 0.52f * h, x0 - 7, 0.54f * h, x0 + 0.5f * f, 0.42f * h, x0 + 23, 0.68f * h);
    // The head uses the full sway f, exactly like the top of the stem. Keep the two equal or the
    // flower comes off its stalk.
    float cx = x0 + f;
    for (int j = 0; j < 8; ++j) {
      float ang = 2 * Pi * j / 8, dist = 12 + 1.5f * std::sin(1.7f * j + 0.4f * phase);
      Oval(petals[i], cx + dist * std::cos(ang), h + dist * std::sin(ang), 6, 6);
    }
    Oval(centre, cx, h, 6, 6);
  }
}

void BodyModels::DetailedSunflower() {
  float a = 3 * std::sin(0.22f * phase), c = std::sin(0.65f * phase);
  RgbaF leaf = C(0.34f, 0.51f, 0.22f), stem = C(0.31f, 0.46f, 0.20f), midrib = C(0.63f, 0.71f, 0.37f),
        vein = C(0.50f, 0.64f, 0.30f);
  // The stem sways by 0.35 * a halfway up and by a at the top. The flower head and the small leaf
  // behind it are also placed from a, so they stay attached as it leans by up to 3 units.
  P(stem, -2, 0, 2, 0, 3, 25, 0.35f * a + 2, 51, a + 1, 79, a - 2, 80, 0.35f * a - 2, 50, -2, 26);
  L(vein, 0.8f, 0.8f, 3, 1.5f, 28, 0.35f * a + 1, 54, a, 78);
  float reach = 30 + 1.5f * c;
  for (int side = -1; side <= 1; side += 2) {
    float sg = static_cast<float>(side);
    float y0 = side < 0 ? 30.0f : 48.0f, tip = side < 0 ? 40.0f : 56.0f;
    P(leaf, sg, y0, 10 * sg, y0 + 9, 19 * sg, y0 + 13, reach * sg, tip, 23 * sg, y0 - 2, 14 * sg, y0 - 6, 5 * sg, y0 - 2);
    L(midrib, 0.7f, sg, y0, 14 * sg, y0 + 3, reach * sg, tip);
    for (int j = 0; j < 4; ++j) {
      float v = sg * (8.0f + 4 * j), y = y0 + 1.5f * j;
      // The stroke returns to (v, y) between its two ends, so one call draws both branches of a
      // side vein.
      L(vein, 0.42f, v, y, v + 5 * sg, y + 6, v, y, v + 4 * sg, y - 4);
    }
  }
  P(leaf, a, 69, a - 11, 74, a - 18, 79, a - 13, 83, a - 5, 79, a + 1, 73);
  L(midrib, 0.5f, a, 71, a - 16, 80);
  Vec2 centre{a, 79};
  float turn = 0.025f * std::sin(0.2f * phase);
  RgbaF petalDeep = C(0.96f, 0.70f, 0.15f), petal = C(0.98f, 0.82f, 0.28f), midline = C(0.76f, 0.52f, 0.13f);
  for (int i = 0; i < 20; ++i) {
    float th = Pi * i / 10 + turn;
    Vec2 e{std::cos(th), std::sin(th)}, n{-std::sin(th), std::cos(th)};
    // m cycles through -1, 0 and 1 to vary the petal lengths. Petal tips lie at 20.5, 21 or 21.5
    // and the green tips behind them at 21.3, 22 or 22.7, so a little green shows past every
    // petal.
    float m = static_cast<float>(i % 3 - 1);
    Quad(stem, centre + e * 8, centre + e * 15 + n * 3, centre + e * (22 + 0.7f * m), centre + e * 15 - n * 3);
    Quad(i % 3 == 0 ? petalDeep : petal, centre + e * 8.5f, centre + e * 15.7f + n * 2.6f, centre + e * (21 + 0.5f * m),
         centre + e * 15.7f - n * 2.6f);
    Vec2 p0 = centre + e * 11, p1 = centre + e * 19;
    L(midline, 0.4f, p0.x, p0.y, p1.x, p1.y);
  }
  Oval(C(0.41f, 0.27f, 0.14f), a, 79, 11, 11);
  Oval(C(0.52f, 0.35f, 0.18f), a - 0.9f, 80.1f, 9.3f, 9.1f);
  RgbaF seedLight = C(0.69f, 0.48f, 0.23f), seedDark = C(0.28f, 0.22f, 0.12f);
  for (int j = 0; j < 96; ++j) {
    // Each seed turns about 137.5 degrees from the last, which avoids visible spokes. The square
    // root spreads the seeds evenly over the area: seed 24 lies at 8.7 * 0.5 = 4.35, and the last
    // stays just under 8.7, inside the disc.
    float ang = 2.3999631f * j, r = 8.7f * std::sqrt(j / 96.0f);
    Oval(j % 4 == 0 ? seedLight : seedDark, a + r * std::cos(ang), 79 + r * std::sin(ang), 0.48f, 0.57f);
  }
  L(C(0.66f, 0.47f, 0.24f), 0.65f, a - 7, 85, a - 3, 88, a + 2, 88);
}

void BodyModels::Rabbit() {
  float s = std::sin(phase);
  RgbaF fur = C(0.74f, 0.65f, 0.53f), pale = C(0.94f, 0.85f, 0.70f);
  Oval(pale, -36, 32, 12, 13);
  P(fur, -40, 40, -34, 62, -18, 74, 2, 76, 20, 68, 27, 50, 20, 26, 0, 17, -28, 20);
  Leg(-22, 29, 12, 13, 0.2f * s, fur, true);
  Leg(24, 27, 12, 11, -0.2f * s, fur, false);
  P(fur, 11, 64, 18, 82, 34, 87, 48, 80, 57, 62, 52, 46, 36, 41, 18, 48);
  // The angle runs from -0.22 to -0.08 radians, so this ear twitches but never changes its side.
  // The pale ear keeps a fixed angle of 0.2, and both pivots lie on the head drawn before them.
  Joint(fur, {25, 79}, 0.07f * s - 0.15f, -5, 0, -9, 28, -6, 48, 1, 52, 7, 42, 6, 0);
  Joint(pale, {39, 81}, 0.2f, -3, 0, -1, 31, 6, 48, 12, 42, 9, 14, 4, 0);
  Oval(C(0.12f, 0.09f, 0.07f), 45, 68, 3, 4);
  Oval(pale, 51, 54, 7, 5);
}

void BodyModels::ToyBee() {
  float w = 0.6f + 0.4f * std::fabs(std::sin(3 * phase));
  // The middle leg subtracts l while the outer two add it, so it moves against them by up to 4
  // units.
  float l = 4 * std::sin(2 * phase);
  RgbaF yellow = C(0.99f, 0.77f, 0.16f), dark = C(0.12f, 0.09f, 0.08f);
  P(RgbaF{0.80f, 0.93f, 0.98f, 0.8f}, S(6, 58, 1, w, BeeFarWing));
  P(yellow, -40, 46, -36, 62, -20, 70, 0, 68, 10, 58, 8, 42, -6, 34, -26, 34);
  P(dark, -31, 36, -33, 65, -25, 69, -22, 35);
  P(dark, -15, 34, -16, 69, -8, 70, -6, 34);
  P(dark, -40, 50, -51, 48, -40, 45);
  L(dark, 1.8f, 4, 46, 0, 32 + l);
  L(dark, 1.8f, 14, 44, 14, 30 - l);
  L(dark, 1.8f, 22, 46, 26, 32 + l);
  Oval(C(0.88f, 0.62f, 0.20f), 14, 56, 14, 13);
  Oval(yellow, 16, 58, 10, 9);
  Oval(dark, 30, 56, 10, 10);
  Oval(C(0.99f, 0.99f, 1.0f), 33, 59, 3.4f, 3.4f);
  Oval(dark, 34, 59, 1.7f, 1.7f);
  L(dark, 1.3f, 32, 64, 38, 76, 44, 78);
  L(dark, 1.3f, 28, 65, 30, 78, 35, 82);
  // The near wing is drawn last and is slightly transparent, so the body shows through. The vein
  // on the next line must keep the same root and w, or it leaves the wing during the beat.
  P(RgbaF{0.90f, 0.97f, 1.0f, 0.88f}, S(8, 62, 1, w, BeeNearWing));
  L(C(0.55f, 0.75f, 0.85f), 0.9f, S(8, 62, 1, w, BeeVein));
}

void BodyModels::Frog() {
  RgbaF skin = C(0.35f, 0.65f, 0.32f);
  // The hind leg is the one moving part of this model. It is drawn before the body, which covers
  // the hip.
  Joint(skin, {-15, 23}, 0.3f * std::sin(phase), -5, 0, -35, 14, -44, -6, -18, -15, 0, -7);
  P(skin, -37, 28, -30, 50, -10, 64, 14, 67, 34, 60, 43, 40, 30, 20, -10, 15);
  P(C(0.77f, 0.79f, 0.44f), -12, 24, 10, 19, 35, 26, 35, 34, 10, 34);
  Oval(skin, 24, 58, 11, 13);
  Oval(C(0.95f, 0.79f, 0.34f), 28, 62, 6, 7);
  Oval(C(0.09f, 0.15f, 0.08f), 30, 62, 3, 5);
  L(skin, 5, 20, 27, 35, 6, 48, 7);
  RgbaF spot = C(0.20f, 0.40f, 0.19f);
  for (int i = 0; i < 8; ++i) Oval(spot, 6.0f * i - 25, i % 2 == 0 ? 44.0f : 53.0f, 2, 2);
}

void BodyModels::Turtle() {
  RgbaF skin = C(0.53f, 0.59f, 0.32f);
  float a = 0.18f * std::sin(phase);
  Leg(-30, 27, 10, 14, a, skin, true);
  Leg(26, 27, 10, 14, -a, skin, false);
  P(C(0.46f, 0.42f, 0.23f), -47, 22, -40, 48, -24, 70, 0, 79, 24, 72, 40, 52, 45, 26, 20, 17, -22, 17);
  L(C(0.75f, 0.67f, 0.40f), 3, -43, 24, -17, 21, 16, 21, 43, 27);
  RgbaF scute = C(0.24f, 0.26f, 0.15f);
  // x takes the values -27, -3 and 21, giving three plates across the shell. Each open stroke
  // starts and ends at height 29, above the pale rim line.
  for (int x = -27; x <= 21; x += 24) {
    float fx = static_cast<float>(x);
    L(scute, 2, fx, 29, fx - 4, 49, fx + 7, 62, fx + 17, 47, fx + 13, 29);
  }
  P(skin, 33, 34, 43, 46, 60, 45, 71, 35, 68, 24, 51, 23, 39, 27);
  Oval(C(0.10f, 0.14f, 0.08f), 62, 36, 2, 2);
}

}  // namespace Kestrum2D
