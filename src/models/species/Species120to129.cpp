// Species 120..129: two big cats, a chimpanzee, sea animals, a firefly, an earthworm, a flytrap,
// a firefighter and a research submarine.
#include <algorithm>
#include <cmath>

#include "life/LifeWorld.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
// Draws ten species as coloured polygons, ovals, strokes and jointed limbs. LatestLife maps an id
// to one drawing method, and each method turns the shared phase, and in a few cases action, into
// small swings added to fixed coordinates. Parts are issued from the far side to the near side,
// with eyes and markings last, so the order of the calls matters. The two cats run through one
// template function fed by constant data, while the earthworm first fills member arrays and then
// draws from them.
constexpr float Pi = 3.1415927f;
}  // namespace

// An id outside 120 to 129 falls through to the default and draws nothing.
void BodyModels::LatestLife(int id) {
  switch (id) {
    case 120: Cheetah(); break;
    case 121: Chimpanzee(); break;
    case 122: Orca(); break;
    case 123: MantaRay(); break;
    case 124: Firefly(); break;
    case 125: Earthworm(); break;
    case 126: VenusFlytrap(); break;
    case 127: SnowLeopard(); break;
    case 128: Firefighter(); break;
    case 129: Submarine(); break;
    default: break;
  }
}

namespace {

// The two spotted cats share one template; only their data differ.
struct SpottedCat {
  float coat[3], light[3], dark[3];
  float hindX, hindY, foreX, foreY, upper, lower, tailWidth;
  // Each array holds flat x, y pairs, so body[20] is ten points. An initializer with too few
  // values still compiles and fills the rest with zeros, which would pull the outline to the
  // origin.
  float body[20], belly[12], tail[8], head[14], muzzle[10], ears[10];
  Engine::Vec2 eye, nose;
  // Spot i sits at x = (stepX * i) % modX - offX and y = (stepY * i) % modY + offY. Note that offX
  // is subtracted and offY added, and that both moduli must be nonzero.
  int spots, stepX, modX, offX, stepY, modY, offY;
  float spotRx, spotRy, lineWidth, line[4];
};

// clang-format off
constexpr SpottedCat CheetahLook{{0.83f, 0.60f, 0.24f}, {0.94f, 0.79f, 0.48f}, {0.08f, 0.07f, 0.045f},
  -31, 42, 29, 42, 25, 23, 5,
  {-55, 45, -48, 62, -28, 70, 0, 72, 28, 68, 47, 55, 44, 38, 22, 30, -20, 29, -45, 34},
  {-27, 36, 0, 31, 30, 33, 38, 40, 15, 43, -15, 41},
  {-46, 55, -72, 62, -92, 52, -77, 43},
  {33, 55, 40, 75, 55, 82, 72, 77, 80, 62, 66, 48, 45, 46},
  {61, 54, 82, 58, 93, 52, 88, 44, 65, 45},
  {48, 77, 48, 91, 56, 84, 64, 93, 67, 79},
  {65, 73}, {89, 51}, 20, 7, 94, 29, 13, 29, 38, 1.5f, 1.3f, 1.2f, {82, 46, 94, 45}};

constexpr SpottedCat SnowLeopardLook{{0.76f, 0.78f, 0.72f}, {0.91f, 0.88f, 0.77f}, {0.20f, 0.23f, 0.22f},
  -29, 44, 27, 44, 24, 22, 7,
  {-50, 48, -44, 68, -27, 77, 0, 79, 26, 74, 42, 60, 40, 42, 20, 33, -20, 32, -42, 37},
  {-29, 41, -2, 35, 28, 38, 35, 45, 10, 48, -18, 46},
  {-43, 61, -66, 70, -84, 59, -72, 48},
  {29, 60, 37, 80, 55, 86, 70, 80, 77, 65, 62, 52, 43, 50},
  {56, 58, 78, 63, 89, 56, 84, 48, 60, 49},
  {42, 79, 40, 92, 49, 84, 57, 94, 63, 82},
  {58, 74}, {85, 55}, 18, 11, 96, 31, 17, 30, 42, 2.1f, 1.4f, 1, {81, 49, 94, 50}};
// clang-format on

// Legs swung by `a`; the tail's second point is raised by `tailBob`.
void DrawSpottedCat(BodyModels& m, const SpottedCat& k, float a, float tailBob) {
  RgbaF coat = m.C(k.coat[0], k.coat[1], k.coat[2]), light = m.C(k.light[0], k.light[1], k.light[2]),
        dark = m.C(k.dark[0], k.dark[1], k.dark[2]);
  // The far legs take the opposite swing and a darker coat, and come before the body so that it
  // overlaps their tops. The near legs follow after the body with +a.
  m.LegPair(k.hindX, k.hindY, k.foreX, k.foreY, k.upper, k.lower, -a, BodyModels::ScaledAll(coat, 0.72f));
  m.P(coat, k.body);
  m.P(light, k.belly);
  // Only the second point gets the bob, so the root and the tip of the tail stay where the data
  // puts them.
  m.L(coat, k.tailWidth, k.tail[0], k.tail[1], k.tail[2], k.tail[3] + tailBob, k.tail[4], k.tail[5], k.tail[6],
      k.tail[7]);
  m.LegPair(k.hindX, k.hindY, k.foreX, k.foreY, k.upper, k.lower, a, coat);
  m.P(coat, k.head);
  m.P(light, k.muzzle);
  m.P(coat, k.ears);
  m.Oval(dark, k.eye.x, k.eye.y, 2, 2);
  m.Oval(dark, k.nose.x, k.nose.y, 2, 2);
  // The remainders scatter the spots without random numbers, so they keep their places from frame
  // to frame. For the cheetah, i = 5 gives x = 35 % 94 - 29 = 6 and y = 65 % 29 + 38 = 45.
  for (int i = 0; i < k.spots; ++i)
    m.Oval(dark, static_cast<float>((k.stepX * i) % k.modX - k.offX),
           static_cast<float>((k.stepY * i) % k.modY + k.offY), k.spotRx, k.spotRy);
  m.L(dark, k.lineWidth, k.line[0], k.line[1], k.line[2], k.line[3]);
}
}  // namespace

void BodyModels::Cheetah() {
  // The legs swing by at most 0.72, and the tail reuses the same value times 7, so it bobs by
  // about 5 units in step with them.
  float a = 0.72f * std::sin(1.8f * phase);
  DrawSpottedCat(*this, CheetahLook, a, 7 * a);
}

void BodyModels::SnowLeopard() {
  float s = std::sin(phase);
  DrawSpottedCat(*this, SnowLeopardLook, 0.40f * s, 6 * s);
}

void BodyModels::Chimpanzee() {
  RgbaF coat = C(0.22f, 0.17f, 0.13f), chest = C(0.52f, 0.36f, 0.27f), eye = C(0.06f, 0.05f, 0.04f);
  // Each arm and the leg on its side get opposite signs of b, so the left arm moves with the right
  // leg.
  float b = 0.38f * std::sin(phase);
  P(coat, -25, 28, -34, 52, -29, 80, -13, 96, 11, 95, 29, 79, 34, 52, 26, 29, 8, 20, -10, 20);
  Oval(chest, 1, 80, 19, 17);
  P(coat, -14, 90, -15, 110, -4, 121, 12, 118, 18, 104, 13, 89);
  P(C(0.71f, 0.53f, 0.37f), -8, 101, 1, 108, 12, 101, 8, 91, -3, 91);
  Oval(eye, -6, 105, 2, 2);
  Oval(eye, 8, 105, 2, 2);
  Joint(coat, {-24, 70}, b, -6, 5, -21, -14, -37, -39, -34, -58, -19, -50, -6, -19);
  Joint(coat, {25, 70}, -b, -6, 5, 21, -14, 37, -39, 34, -58, 19, -50, 6, -19);
  // These ovals keep a fixed x and only move up and down by at most 8 * 0.38, about 3 units. They
  // are placed apart from the arm joints, so a change to an arm's shape needs a matching change
  // here.
  Oval(chest, -58, 23 + 8 * b, 7, 5);
  Oval(chest, 58, 23 - 8 * b, 7, 5);
  Joint(coat, {-11, 35}, -b, -6, 4, -9, -16, -11, -34, 0, -37, 5, -17);
  Joint(coat, {11, 35}, b, -6, 4, 9, -16, 11, -34, 0, -37, -5, -17);
}

void BodyModels::Orca() {
  RgbaF black = C(0.045f, 0.075f, 0.09f), white = C(0.90f, 0.94f, 0.91f), inside = C(0.20f, 0.35f, 0.40f);
  float w = 8 * std::sin(phase);
  // Only the four points with w move. The two points at the body and the notch at (-76, 43) stay
  // fixed, so the flukes sway without parting from the trunk.
  P(black, -39, 39, -66, 58 + w, -92, 69 + w, -76, 43, -91, 18 + w, -62, 25 + w, -35, 34);
  P(black, -45, 35, -35, 52, -10, 62, 20, 64, 50, 58, 75, 48, 90, 35, 78, 22, 40, 15, -20, 20);
  P(white, -27, 24, 0, 14, 30, 10, 55, 14, 68, 24, 40, 31, 0, 29);
  P(white, 34, 49, 58, 49, 65, 40, 43, 39);
  Oval(white, 60, 40, 5, 3);
  Oval(black, 66, 43, 2, 2);
  P(black, -2, 60, 8, 92, 20, 81, 30, 62);
  P(black, -10, 19, -1, -9, 12, 9, 23, 20);
  P(inside, 16, 26, 0, 5, 29, 14, 39, 25);
  // The lower ends step by 22 and the upper ends by 20, so the slant shrinks along the body: the
  // first line leans 10 units and the last one 4, from (36, 29) to (40, 45).
  for (int k = 0; k < 4; ++k) L(inside, 0.8f, -30 + 22.0f * k, 29, -20 + 20.0f * k, 45);
}

void BodyModels::MantaRay() {
  float f = 13 * std::sin(1.4f * phase), s = std::sin(phase);
  // The left wing adds f and the right wing subtracts it, so one rises while the other sinks. The
  // lighter layer below uses the same f to stay inside this outline.
  P(C(0.09f, 0.17f, 0.21f), -4, 39, -48, 62 + f, -92, 69 + f, -72, 42, -35, 24, 0, 19, 35, 24, 72, 42, 92, 69 - f, 48,
    62 - f, 4, 39);
  P(C(0.19f, 0.31f, 0.36f), -3, 43, -44, 57 + f, -78, 62 + f, -60, 43, -28, 29, 0, 24, 29, 29, 60, 43, 78, 62 - f, 44,
    57 - f, 3, 43);
  P(C(0.58f, 0.70f, 0.70f), -17, 33, 0, 27, 19, 34, 10, 18, -9, 18);
  RgbaF eye = C(0.04f, 0.07f, 0.08f);
  L(C(0.09f, 0.17f, 0.21f), 3, 0, 24, -4, 2 + 3 * s, -8, -22);
  Oval(eye, -11, 35, 2, 2);
  Oval(eye, 11, 35, 2, 2);
  constexpr RgbaF gill{0.55f, 0.75f, 0.76f, 0.55f};
  // In C++ the remainder keeps the sign of j, so odd j does not give one height: j = -3 and -1 end
  // at y 50, even j at 53, and j = 1 and 3 at 56.
  for (int j = -3; j <= 3; ++j) L(gill, 0.7f, 11.0f * j, 45, 16.0f * j, 53 + 3.0f * (j % 2));
}

void BodyModels::Firefly() {
  RgbaF body = C(0.09f, 0.10f, 0.075f);
  // The glow g runs from 0.30 to 1.0, so the lamp dims but never goes out. It has its own rate,
  // separate from the wing beat b.
  float b = 0.65f * std::sin(2 * phase), g = 0.65f + 0.35f * std::sin(1.3f * phase);
  Oval(body, 0, 31, 9, 17);
  Oval(C(0.32f, 0.31f, 0.12f), 0, 51, 8, 13);
  Oval(RgbaF{0.86f, 1, 0.24f, g}, 0, 57, 6, 8);
  constexpr RgbaF wing{0.65f, 0.82f, 0.80f, 0.72f};
  Joint(wing, {-4, 38}, b, -2, 1, -17, 4, -31, 18, -17, 24, -3, 12);
  Joint(wing, {4, 38}, -b, -2, 1, 17, 4, 31, 18, 17, 24, 3, 12);
  Oval(body, 0, 14, 8, 7);
  L(body, 1, -4, 18, -13, 7, -17, 3, 4, 18, 13, 7, 17, 3);
  // The halo's alpha is a fraction of g, so it pulses with the lamp, between 0.054 and 0.18.
  RgbaF halo{0.86f, 1, 0.24f, 0.18f * g};
  // Eight dots at 45 degree steps form a ring of radius 18 around (0, 56); i = 2 lands at the top,
  // (0, 74).
  for (int i = 0; i < 8; ++i) Oval(halo, 18 * std::cos(i * Pi / 4), 56 + 18 * std::sin(i * Pi / 4), 3, 3);
}

void BodyModels::Earthworm() {
  float t = phase / 6, sigma = LifeWorld::WormStretch(t), w = t * 4.8f * 1.7f;
  // The spacing l is derived so that segment 13 stays at x = 50 while the rear end moves. With
  // sigma 0 the rear is at -38 and l is about 6.8; with sigma 1 it is at -64 and l about 8.8.
  float x0 = -38 - 26 * sigma, l = (50 - x0) / 13;
  // All 14 segments are computed before any drawing, because the grooves read the next segment and
  // the head reads the last one.
  for (int i = 0; i < 14; ++i) {
    float f = i == 0 ? 0.62f : (i == 1 ? 0.82f : 1.0f);
    wormX[i] = x0 + l * i;
    wormR[i] = (1 - 0.14f * sigma) * (7.4f + 1.5f * std::sin(w + 0.95f * i)) * f;
    // Adding the segment's own radius makes y the height of its underside plus wormR. The arch
    // factor is zero at both ends, so the ends rest on y = 0 whatever the ripple does.
    wormY[i] = std::sin(Pi * i / 13) * (3 * (1 - sigma) + 3.4f * (0.5f + 0.5f * std::sin(w + 0.8f * i))) + wormR[i];
  }
  RgbaF front = C(0.52f, 0.27f, 0.27f), saddle = C(0.82f, 0.53f, 0.47f), even = C(0.71f, 0.43f, 0.40f),
        odd = C(0.61f, 0.35f, 0.34f), groove = C(0.40f, 0.20f, 0.20f);
  for (int i = 0; i < 14; ++i) {
    bool band = i == 9 || i == 10;
    RgbaF c = i >= 12 ? front : band ? saddle : (i % 2 == 0 ? even : odd);
    // The half width 0.78 * l + 1.6 is more than half the spacing, so neighbours overlap and leave
    // no gaps as l grows.
    Oval(c, wormX[i], wormY[i], 0.78f * l + 1.6f, wormR[i] * (band ? 1.12f : 1.0f));
  }
  for (int i = 0; i <= 10; ++i) {
    // Taking the smaller of the two radii keeps the groove within both neighbours. The loop stops
    // at 10, which leaves the front segments smooth.
    float m = 0.86f * std::min(wormR[i], wormR[i + 1]);
    float mx = 0.5f * (wormX[i] + wormX[i + 1]), my = 0.5f * (wormY[i] + wormY[i + 1]);
    L(groove, 2.1f, mx, my - m, mx + 0.8f, my + m);
  }
  RgbaF sheen = C(0.90f, 0.67f, 0.61f);
  for (int i = 1; i <= 11; ++i) Oval(sheen, wormX[i], wormY[i] + 0.5f * wormR[i], 0.42f * l, 0.2f * wormR[i]);
  // The head and the dot on it are offset by multiples of l from x = 50, so they keep their place
  // relative to the last segment when the spacing changes.
  Oval(front, 50 + 0.7f * l, wormY[13] - 0.4f, 0.55f * l + 1.2f, 0.78f * wormR[13]);
  Oval(groove, 50 + 1.05f * l, wormY[13] - 0.6f, 1.5f, 1.5f);
}

void BodyModels::VenusFlytrap() {
  // In action 6 the offset snaps between 0 and 13, and abs keeps it from going negative; otherwise
  // it drifts between 1 and 7.
  float o = action == 6 ? 13 * std::abs(std::sin(2 * phase)) : 4 + 3 * std::sin(phase);
  RgbaF green = C(0.34f, 0.73f, 0.27f), inner = C(0.76f, 0.24f, 0.28f);
  L(C(0.24f, 0.55f, 0.20f), 5, 0, 3, 1, 45, -4, 75);
  P(green, -2, 31, -14, 45, -31, 42, -20, 27, -5, 25);
  P(green, -2, 31, 14, 45, 31, 42, 20, 27, 5, 25);
  P(green, -5, 70, -35, 84 - o, -52, 102, -28, 104, -4, 88);
  P(green, 5, 70, 35, 84 + o, 52, 102, 28, 104, 4, 88);
  P(inner, -7, 78, -31, 88 - o, -44, 99, -25, 98, -3, 87);
  P(inner, 7, 78, 31, 88 + o, 44, 99, 25, 98, 3, 87);
  RgbaF bristle = C(0.89f, 0.92f, 0.64f);
  // Each step raises the bristles by 3 and spreads them: the outer ends go from x = 13 to 38 on
  // either side, the inner ones from 4 to 19.
  for (int j = 0; j < 6; ++j) {
    float y = 82 + 3.0f * j;
    L(bristle, 1, -13 - 5.0f * j, y, -4 - 3.0f * j, y + 4, 13 + 5.0f * j, y, 4 + 3.0f * j, y + 4);
  }
  Oval(C(0.16f, 0.43f, 0.15f), 0, 4, 16, 5);
}

void BodyModels::Firefighter() {
  RgbaF coat = C(0.72f, 0.54f, 0.13f), red = C(0.75f, 0.15f, 0.10f), skin = C(0.79f, 0.55f, 0.38f);
  float s2 = 0.35f * std::sin(phase);
  Leg(-5, 44, 23, 21, -s2, ScaledAll(coat, 0.75f), false);
  Leg(5, 44, 23, 21, s2, coat, false);
  P(coat, -11, 43, -14, 63, -11, 81, 10, 81, 14, 62, 11, 43);
  L(C(0.91f, 0.88f, 0.51f), 3, -12, 55, 12, 55);
  P(skin, -8, 82, -9, 96, -1, 105, 10, 103, 15, 94, 10, 84);
  P(red, -13, 96, -10, 110, 0, 117, 13, 111, 18, 98);
  P(red, -18, 94, 20, 94, 16, 99, -14, 99);
  Oval(C(0.08f, 0.07f, 0.05f), 9, 96, 1, 1);
  // In action 13 the arm leaves the walking swing and is held between -0.7 and -0.5 with a slight
  // tremor.
  float arm = action == 13 ? 0.1f * std::sin(2 * phase) - 0.6f : s2;
  Joint(coat, {9, 73}, arm, -4, 2, 4, 0, 7, -13, 4, -18, -2, -14);
  L(RgbaF{0.35f, 0.39f, 0.38f, 1}, 3, 12, 65, 27, 51, 39, 49);
  if (action == 13) {
    constexpr RgbaF water{0.44f, 0.77f, 0.96f, 1};
    // The water starts at (39, 49), the end of the grey stroke above, so the two must be moved
    // together. The far ends alternate between y 45 and 49.
    for (int k = 0; k < 5; ++k) L(water, 1, 39, 49, 58 + 5.0f * k, 45 + 4.0f * (k % 2));
  }
  L(C(0.12f, 0.11f, 0.09f), 5, -8, 2, -15, 1, 8, 2, 15, 1);
}

void BodyModels::Submarine() {
  // The shift is set before the first part is drawn, so that hull, ports and propeller bob
  // together by up to 3 units.
  bodyShift = {0, 3 * std::sin(phase)};
  RgbaF hull = C(0.27f, 0.32f, 0.32f), yellow = C(0.83f, 0.63f, 0.15f), prop = C(0.96f, 0.82f, 0.34f);
  P(hull, -70, 28, -58, 51, 40, 58, 72, 46, 82, 32, 66, 17, -47, 15);
  P(yellow, -62, 29, -51, 47, 38, 52, 66, 42, 75, 31, 61, 22, -43, 20);
  RgbaF port = C(0.18f, 0.50f, 0.64f);
  for (int x = -27; x <= 39; x += 22) Oval(port, static_cast<float>(x), 37, 7, 7);
  P(yellow, -12, 52, -5, 76, 17, 76, 24, 54);
  L(hull, 3, 6, 76, 6, 89, 29, 89);
  P(yellow, -58, 34, -86, 48, -97, 40, -82, 27);
  for (int i = 0; i < 4; ++i) {
    // Adding a quarter turn per blade spaces the four evenly around the hub at (-91, 38), and
    // phase turns them all at the same rate.
    float t = phase + i * Pi / 2;
    L(prop, 2, -91, 38, -91 + 17 * std::cos(t), 38 + 17 * std::sin(t));
  }
  P(prop, 70, 37, 94, 48, 94, 29);
  if (action == 5) {
    constexpr RgbaF beam{0.68f, 0.92f, 1, 0.65f};
    // Five lines fan out from (73, 38) to x = 103, ending at y 28, 33, 38, 43 and 48.
    for (int y = 28; y <= 48; y += 5) L(beam, 1, 73, 38, 103, static_cast<float>(y));
  }
}

}  // namespace Kestrum2D
