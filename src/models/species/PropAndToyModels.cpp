// Species 150..154 (reactive props) and 163..171 (toys).
#include <cmath>
#include <cstdlib>

#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr float Pi = 3.1415927f;
// Replaces the alpha of a colour that has already gone through C.
RgbaF WithAlpha(RgbaF c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

// An id outside these five draws nothing, unlike ToyProps, which falls back to a shape.
void BodyModels::ReactiveProps(int id) {
  switch (id) {
    case 150: Volcano(); break;
    case 151: StormCloud(); break;
    case 152: DepthCharge(); break;
    case 153: OilRig(); break;
    case 154: FireworkLauncher(); break;
    default: break;
  }
}

void BodyModels::ToyProps(int id) {
  switch (id) {
    case 163: ToyTap(); break;
    case 164: ToyBlackHole(); break;
    case 165: ToyMegaBomb(); break;
    case 167: ToyFreezeRay(); break;
    case 168: ToyFlamethrower(); break;
    case 169: ToyMagnet(); break;
    case 170: ToyLantern(); break;
    case 171: ToyGhost(); break;
    // Catches 166, which has no case of its own, along with every id not listed above.
    default: ToyFan(); break;
  }
}

void BodyModels::Volcano() {
  // Pulses between 0 and 1 and moves two inner corners of the glowing shape, by 8 and 9 units,
  // while its other corners stay on the crater.
  float p = 0.5f + 0.5f * std::sin(2 * phase);
  P(C(0.27f, 0.24f, 0.21f), -58, 3, -45, 31, -29, 55, -12, 78, 10, 78, 29, 55, 47, 31, 60, 3);
  P(C(0.43f, 0.34f, 0.27f), -39, 19, -22, 48, -10, 65, 10, 65, 26, 43, 40, 18, 17, 29, -10, 31);
  P(C(0.10f, 0.09f, 0.08f), -19, 67, -7, 77, 12, 77, 24, 66, 10, 58, -7, 59);
  P(C(0.96f, 0.24f, 0.04f), -10, 62, -4, 42 + 8 * p, 4, 57, 10, 34 + 9 * p, 16, 62);
  constexpr RgbaF smoke{0.35f, 0.35f, 0.34f, 0.75f};
  RgbaF ember = WithAlpha(C(1, 0.69f, 0.08f), 0.7f);
  // Each puff is 11 units higher and larger than the one before. Adding i to the phase makes them
  // drift out of step rather than as one block.
  for (int i = 0; i < 4; ++i) {
    Oval(smoke, 6.0f * i - 7, 82 + 11.0f * i + 5 * std::sin(phase + i), 10 + 2.0f * i, 7.0f + i);
    Oval(ember, 7.0f * i - 9, 80 + 5.0f * i, 2, 3);
  }
}

void BodyModels::StormCloud() {
  // Set before the first shape so that cloud, rain and bolt rise and fall together, by up to 4
  // units.
  bodyShift = {0, 4 * std::sin(phase)};
  Oval(C(0.20f, 0.27f, 0.30f), -26, 54, 24, 17);
  Oval(C(0.40f, 0.48f, 0.52f), -3, 61, 30, 23);
  Oval(C(0.67f, 0.73f, 0.73f), 24, 55, 24, 18);
  P(C(0.40f, 0.48f, 0.52f), -46, 50, -37, 69, -13, 75, 12, 72, 39, 66, 48, 48, 27, 38, -12, 37);
  constexpr RgbaF rain{0.55f, 0.75f, 0.85f, 0.65f};
  // Draws five streaks, at x of -35, -20, -5, 10 and 25, each leaning 4 units from bottom to top.
  for (int x = -35; x <= 25; x += 15) L(rain, 1, x + 4.0f, 36, static_cast<float>(x), 24);
  // Action 5 keeps the bolt lit. Otherwise it flashes for about a fifth of each cycle, while the
  // sine is above 0.8.
  if (action == 5 || std::sin(1.7f * phase) > 0.8f) {
    RgbaF bolt = C(1, 0.86f, 0.20f);
    P(bolt, -2, 39, 9, 39, 1, 20, 14, 20, -7, -7, -1, 13, -12, 13);
    L(bolt, 2, 2, 39, 1, 20, -7, -7);
  }
}

void BodyModels::DepthCharge() {
  RgbaF drum = C(0.34f, 0.41f, 0.41f), cap = C(0.65f, 0.73f, 0.67f);
  Oval(drum, 0, 37, 21, 29);
  P(cap, -13, 48, -8, 62, 8, 62, 14, 48);
  P(C(0.06f, 0.08f, 0.08f), -19, 26, -32, 14, -15, 18, 15, 18, 32, 14, 19, 26);
  P(drum, -8, 64, -5, 78, 6, 78, 9, 64);
  Oval(C(0.85f, 0.16f, 0.10f), 0, 68, 4, 4);
  for (int i = 0; i < 4; ++i) {
    // The four spokes are a quarter turn apart and end on an ellipse of 13 by 18, which keeps them
    // inside the drum's 21 by 29 as they rotate.
    float t = 1.4f * phase + i * Pi / 2;
    L(cap, 1.2f, 0, 37, 13 * std::cos(t), 37 + 18 * std::sin(t));
  }
  constexpr RgbaF bubble{0.62f, 0.86f, 0.95f, 0.55f};
  for (int i = 0; i < 4; ++i) {
    // Bubbles grow from a radius of 2 to 3.2 as they climb, and each bobs a radian out of step
    // with its neighbour.
    float r = 2 + 0.4f * i;
    Oval(bubble, 18 + 5.0f * i, 69 + 8.0f * i + 3 * std::sin(phase + i), r, r);
  }
}

void BodyModels::OilRig() {
  RgbaF steel = C(0.48f, 0.54f, 0.52f);
  L(steel, 5, -42, 2, -30, 68, -18, 2, 18, 2, 30, 68, 42, 2);
  for (int row = 0; row < 4; ++row) {
    float y = 15 + 13.0f * row;
    L(steel, 1, row % 2 == 0 ? -37.7f : -38.0f, y, 36, y);
  }
  P(C(0.76f, 0.48f, 0.14f), -52, 65, -47, 76, 48, 76, 53, 65);
  L(steel, 4, -25, 75, -8, 111);
  // The beam rocks by up to 0.45 radians either way about a point near the top of the mast; its
  // outline is written relative to that pivot.
  Joint(steel, {-8, 106}, 0.45f * std::sin(phase), -3, 2, 28, 4, 57, -6, 70, -2);
  L(steel, 3, 52, 101, 52, 66);
  RgbaF dark = C(0.08f, 0.10f, 0.10f);
  Oval(dark, 54, 61, 6, 5);
  P(C(0.08f, 0.07f, 0.055f), -47, 4, -31, 9, -11, 5, 8, 8, 31, 5, 47, 3, 21, 1, -18, 1);
  constexpr RgbaF hazard{0.83f, 0.64f, 0.25f, 1};
  // Gives four slanted stripes, starting at x of -39, -14, 11 and 36, which stay within the height
  // of the deck.
  for (int x = -39; x <= 36; x += 25) L(hazard, 1, static_cast<float>(x), 68, x + 8.0f, 75);
}

void BodyModels::FireworkLauncher() {
  // `e` shakes the rockets by up to 6 units, and only during action 16. `f` runs from 0 to 1 at
  // all times and drives the glow's size, height and opacity.
  float e = action == 16 ? 6 * std::sin(2 * phase) : 0.0f, f = 0.5f + 0.5f * std::sin(2.7f * phase);
  RgbaF cart = C(0.33f, 0.40f, 0.39f), red = C(0.78f, 0.12f, 0.09f), gold = C(0.91f, 0.62f, 0.12f);
  P(cart, -49, 8, -43, 31, 44, 31, 50, 8);
  for (float x : {-34.0f, 34.0f}) {
    Oval(C(0.06f, 0.07f, 0.07f), x, 12, 12, 12);
    Oval(C(0.62f, 0.67f, 0.62f), x, 12, 6, 6);
  }
  RgbaF fuse = C(0.96f, 0.83f, 0.37f);
  for (float x : {-20.0f, 0.0f, 20.0f}) {
    P(x == 0 ? gold : red, x - 7, 29 + e, x - 5, 65 + e, x + 5, 65 + e, x + 8, 29 + e);
    P(gold, x - 7, 65 + e, x, 78 + e, x + 7, 65 + e);
    // The fuse ignores `e`, so it stays attached to the cart while the rocket above it shakes.
    L(fuse, 1, x, 29, x, 21);
  }
  L(cart, 3, -45, 31, 45, 31);
  Oval(RgbaF{1, 0.62f, 0.12f, 0.45f + 0.5f * f}, 0, 20 + 2 * f, 2 + f, 2 + f);
  if (action == 16) {
    constexpr RgbaF spark{1, 0.55f, 0.12f, 0.75f};
    // The distance from the middle spark sets the height, giving a V: 88, 84, 80, 84, 88.
    for (int k = 0; k < 5; ++k) Oval(spark, -18 + 9.0f * k, 80 + 4.0f * std::abs(k - 2), 2, 3);
  }
}

// Toys share a stand and draw several parts over a darker copy of themselves.
namespace {
// Kept as bare numbers so that each toy passes them through C when it draws, like its other
// colours.
constexpr float Outline[3] = {0.12f, 0.10f, 0.16f};
}

// Toys that use the stand draw it first, so the post or pipe that rises from it covers the top
// edge.
void BodyModels::ToyStand() { P(C(0.30f, 0.33f, 0.40f), -26, 0, -24, 8, 22, 8, 24, 0); }

void BodyModels::ToyTap() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), pipe = C(0.42f, 0.47f, 0.55f), sheen = C(0.62f, 0.68f, 0.76f);
  // Keeps the fractional part, so the drop falls 28 units and then starts again at the spout. At a
  // phase of 1 the fraction is 0.4 and the drop has fallen 11.2, to a height of 28.8.
  float d = 28 * (1.4f * phase - std::floor(1.4f * phase));
  ToyStand();
  P(pipe, -7, 6, -7, 62, 7, 62, 7, 6);
  P(sheen, -4, 8, -4, 60, -1, 60, -1, 8);
  P(pipe, -7, 52, -7, 66, 40, 66, 46, 60, 46, 50, 40, 48, 7, 48);
  P(sheen, -4, 62, 36, 62, 36, 64, -4, 64);
  P(C(0.36f, 0.40f, 0.48f), 36, 44, 36, 52, 50, 52, 50, 44);
  Oval(outline, 0, 76, 13, 13);
  Oval(C(0.93f, 0.26f, 0.30f), 0, 76, 11, 11);
  RgbaF spoke = C(0.70f, 0.14f, 0.18f);
  for (int i = 0; i < 4; ++i) {
    // Four spokes a quarter turn apart rotate slowly about the middle of the handle.
    float t = 0.5f * phase + i * Pi / 2;
    L(spoke, 3, 0, 76, 10 * std::cos(t), 76 + 10 * std::sin(t));
  }
  Oval(C(0.98f, 0.86f, 0.30f), 0, 76, 3.5f, 3.5f);
  Oval(C(0.25f, 0.62f, 0.96f), 43, 40 - d, 3.4f, 4.6f);
  Oval(C(0.85f, 0.95f, 1), 42, 42 - d, 1.1f, 1.4f);
}

// Gets its depth from the order of drawing: the upper half of the disc goes behind the dark ball,
// and the lower half then passes in front of it.
void BodyModels::ToyBlackHole() {
  RgbaF disc = C(0.66f, 0.40f, 1), ring = C(1, 0.66f, 0.32f);
  std::array<float, 40> half{};
  for (int i = 0; i < 20; ++i) {
    // Dividing by 19 puts the twentieth point exactly at Pi, so the half ellipse ends level with
    // its start and closes along a straight edge.
    float t = i * Pi / 19;
    half[2 * i] = 54 * std::cos(t);
    half[2 * i + 1] = 50 + 15 * std::sin(t);
  }
  P(disc, half);
  Oval(ring, 0, 50, 46, 9);
  Oval(C(0.36f, 0.20f, 0.62f), 0, 50, 30, 30);
  Oval(C(0.05f, 0.03f, 0.09f), 0, 50, 25, 25);
  Oval(C(0.22f, 0.12f, 0.40f), -7, 59, 7, 5);
  // Mirrors the same points about height 50, so a top of 65 becomes a bottom of 35. The upper half
  // has to be drawn before this overwrites it.
  for (int i = 0; i < 20; ++i) half[2 * i + 1] = 100 - half[2 * i + 1];
  P(disc, half);
  L(ring, 3.5f, -46, 50, -30, 40, 0, 36, 30, 40, 46, 50);
  RgbaF spark = C(1, 0.92f, 0.70f);
  for (int i = 0; i < 6; ++i) {
    // The step is about a sixth of a turn, which spreads the six sparks evenly round a flat
    // ellipse that matches the disc.
    float t = 0.9f * phase + 1.047f * i;
    Oval(spark, 50 * std::cos(t), 50 + 13 * std::sin(t), 2, 2);
  }
}

void BodyModels::ToyMegaBomb() {
  RgbaF rim = C(0.10f, 0.09f, 0.13f);
  // The absolute value gives two pulses for each full sine cycle; the spark's outer radius runs
  // from 3 to 6.
  float q = std::abs(std::sin(3 * phase));
  Oval(rim, 0, 34, 34, 34);
  Oval(C(0.20f, 0.19f, 0.25f), 0, 34, 31, 31);
  Oval(C(0.40f, 0.40f, 0.48f), -11, 46, 9, 7);
  P(C(0.93f, 0.26f, 0.30f), -31, 30, -29, 40, 29, 40, 31, 30);
  P(rim, -8, 62, -8, 74, 8, 74, 8, 62);
  P(C(0.50f, 0.50f, 0.56f), -6, 64, -6, 72, 6, 72, 6, 64);
  L(C(0.55f, 0.38f, 0.22f), 2.4f, 0, 74, 6, 84, 14, 88, 20, 86);
  Oval(C(1, 0.80f, 0.20f), 21, 87, 3 + 3 * q, 3 + 3 * q);
  Oval(C(1, 0.96f, 0.70f), 21, 87, 1.5f + q, 1.5f + q);
}

void BodyModels::ToyFan() {
  RgbaF base = C(0.18f, 0.48f, 0.70f), post = C(0.30f, 0.72f, 0.95f), blade = C(0.93f, 0.96f, 1);
  P(base, -24, 0, -22, 8, 22, 8, 24, 0);
  P(post, -5, 8, -5, 52, 5, 52, 5, 8);
  Oval(C(Outline[0], Outline[1], Outline[2]), 0, 72, 30, 30);
  Oval(post, 0, 72, 27, 27);
  // One blade, described around the hub as its origin. Each copy is rotated by hand and only then
  // raised by 72, so that it spins about the hub and not about the ground.
  const float pts[8] = {4, 0, 22, 8, 24, -6, 6, -4};
  for (int i = 0; i < 3; ++i) {
    // The three blades are about a third of a turn apart.
    float t = 2.4f * phase + 2.094f * i, c = std::cos(t), s = std::sin(t);
    float q[8];
    for (int k = 0; k < 4; ++k) {
      q[2 * k] = pts[2 * k] * c - pts[2 * k + 1] * s;
      q[2 * k + 1] = 72 + pts[2 * k] * s + pts[2 * k + 1] * c;
    }
    P(blade, q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]);
  }
  Oval(C(0.98f, 0.84f, 0.30f), 0, 72, 6, 6);
  // The guard bars come last so that the blades pass behind them.
  for (int x = -26; x <= 26; x += 13) L(base, 1.4f, static_cast<float>(x), 46, static_cast<float>(x), 98);
}

void BodyModels::ToyFreezeRay() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), post = C(0.26f, 0.44f, 0.70f), body = C(0.88f, 0.94f, 1),
        bar = C(0.42f, 0.80f, 1);
  float p = 0.5f + 0.5f * std::sin(4 * phase);
  ToyStand();
  P(post, -5, 8, -5, 40, 5, 40, 5, 8);
  P(outline, -32, 34, -32, 68, 24, 68, 34, 60, 34, 42, 24, 34);
  P(body, -29, 37, -29, 65, 22, 65, 31, 58, 31, 44, 22, 37);
  for (float x : {-13.0f, -1.0f, 11.0f}) P(bar, x - 7, 38, x - 7, 64, x, 64, x, 38);
  P(outline, 30, 42, 30, 60, 56, 58, 56, 44);
  P(post, 32, 45, 32, 57, 54, 55, 54, 47);
  // Both rings grow by the same amount, so the dark rim stays 2 units wide while the muzzle
  // pulses.
  Oval(outline, 58, 51, 9 + 2 * p, 9 + 2 * p);
  Oval(bar, 58, 51, 7 + 2 * p, 7 + 2 * p);
  Oval(C(0.84f, 0.98f, 1), 58, 51, 3.5f + p, 3.5f + p);
  P(C(0.55f, 0.60f, 0.72f), -29, 62, -36, 80, -27, 80, -20, 65);
  L(body, 1.6f, -8, 52, -2, 52);
  L(body, 1.6f, -5, 49, -5, 55);
}

void BodyModels::ToyFlamethrower() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), post = C(0.58f, 0.61f, 0.68f), tank = C(0.93f, 0.30f, 0.22f),
        nozzle = C(0.62f, 0.16f, 0.14f);
  float q = std::abs(std::sin(7 * phase));
  ToyStand();
  P(post, -5, 8, -5, 38, 5, 38, 5, 8);
  Oval(outline, -14, 52, 22, 18);
  Oval(tank, -14, 52, 19, 15);
  Oval(C(1, 0.58f, 0.48f), -21, 60, 7, 4);
  P(C(0.98f, 0.86f, 0.30f), -30, 46, -30, 50, 2, 50, 2, 46);
  P(outline, 2, 45, 2, 59, 42, 57, 42, 47);
  P(post, 4, 48, 4, 56, 40, 54, 40, 50);
  P(outline, 38, 44, 38, 60, 50, 60, 50, 44);
  P(nozzle, 40, 46, 40, 58, 48, 58, 48, 46);
  // The outer flame's tip moves between 62 and 70 and the inner one's between 56 and 60, so the
  // bright core stays inside.
  P(C(1, 0.58f, 0.10f), 50, 47, 62 + 8 * q, 52, 50, 57);
  P(C(1, 0.93f, 0.55f), 50, 49, 56 + 4 * q, 52, 50, 55);
}

void BodyModels::ToyMagnet() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), face = C(0.86f, 0.89f, 0.95f);
  float h = 101 + 3 * std::abs(std::sin(5 * phase));
  ToyStand();
  P(C(0.42f, 0.47f, 0.55f), -5, 8, -5, 24, 5, 24, 5, 8);
  // Holds one line of 22 points: down the left leg, round the bottom and up the right leg. The arc
  // fills indices 4 to 39, which is what fixes the array's size and the four values written after
  // the loop.
  std::array<float, 44> u{};
  u[0] = -20, u[1] = 84, u[2] = -20, u[3] = 46;
  for (int j = 0; j < 18; ++j) {
    float t = Pi + j * Pi / 17;
    u[4 + 2 * j] = 20 * std::cos(t);
    u[5 + 2 * j] = 46 + 20 * std::sin(t);
  }
  u[40] = 20, u[41] = 46, u[42] = 20, u[43] = 84;
  // The same line is drawn twice, 18 wide and then 13 wide, which leaves a dark edge of 2.5 units
  // on either side.
  LCore(outline, 18, u.data(), 44);
  LCore(C(0.93f, 0.22f, 0.26f), 13, u.data(), 44);
  L(C(1, 0.58f, 0.58f), 3, -24, 50, -24, 80);
  // Each pole piece is 20 units wide and centred on a leg of the line at x of -20 or 20.
  for (float x : {-30.0f, 10.0f}) {
    P(outline, x, 70, x, 92, x + 20, 92, x + 20, 70);
    P(face, x + 3, 73, x + 3, 89, x + 17, 89, x + 17, 73);
  }
  L(C(0.45f, 0.80f, 1), 1.8f, -14, 96, -8, h, -2, 96, 4, h, 10, 96, 14, 100);
}

void BodyModels::ToyLantern() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), pumpkin = C(0.98f, 0.52f, 0.12f), rib = C(0.80f, 0.34f, 0.06f);
  // Ranges from 0.5 to 1 and scales green and blue but not red, so the light turns redder as it
  // dims.
  float f = 0.75f + 0.25f * std::sin(6 * phase);
  RgbaF g = C(1, 0.86f, 0.30f);
  RgbaF glow = C(g.r, g.g * f, g.b * f);  // an oiled glow darkens twice
  Oval(outline, 0, 30, 38, 30);
  Oval(pumpkin, 0, 30, 35, 27);
  Oval(rib, -14, 30, 9, 25);
  Oval(rib, 14, 30, 9, 25);
  // Drawn over the two ribs, this strip leaves their outer parts showing as grooves.
  Oval(pumpkin, 0, 30, 10, 26);
  Oval(C(1, 0.70f, 0.40f), -20, 40, 6, 8);
  P(outline, -4, 56, -4, 68, 6, 72, 8, 66, 4, 56);
  P(C(0.36f, 0.55f, 0.18f), -2, 57, -2, 66, 5, 69, 6, 65, 2, 57);
  P(outline, -22, 34, -10, 48, -4, 34);
  P(outline, 4, 34, 10, 48, 22, 34);
  // The glowing shapes are slightly smaller than the dark ones beneath, which leaves an edge round
  // the eyes and mouth.
  P(glow, -19, 36, -10, 45, -6, 36);
  P(glow, 6, 36, 10, 45, 19, 36);
  P(outline, -24, 22, -16, 14, -10, 20, -4, 12, 2, 20, 8, 12, 14, 20, 20, 14, 26, 22, 18, 10, -18, 10);
  P(glow, -20, 21, -16, 16, -10, 21, -4, 15, 2, 21, 8, 15, 14, 21, 20, 16, 22, 20, 16, 13, -16, 13);
}

void BodyModels::ToyGhost() {
  RgbaF outline = C(Outline[0], Outline[1], Outline[2]), body = C(0.97f, 0.97f, 1);
  float b = 4 * std::sin(3 * phase);
  // Holds 15 points in one loop: nine over the head from right to left, then six along the hem
  // from left to right. The hem ends at x of 26, directly under the first point, so the shape
  // closes cleanly.
  std::array<float, 30> g{};
  for (int i = 0; i <= 8; ++i) {
    g[2 * i] = 26 * std::cos(i * Pi / 8);
    g[2 * i + 1] = 58 + 26 * std::sin(i * Pi / 8);
  }
  for (int j = 0; j < 6; ++j) {
    g[18 + 2 * j] = -26 + 10.4f * j;
    // Neighbouring hem points move in opposite directions, between heights of 2 and 10, which
    // makes the edge ripple.
    g[19 + 2 * j] = 6 + (j % 2 == 0 ? b : -b);
  }
  P(outline, g);
  // Shrinks the outline in place towards x of 0 and a height of 8, so the dark copy must be drawn
  // first. The top at 84 comes down to 77.92 and a side at 26 moves in to 22.88, and the body
  // keeps the same ripple.
  for (int i = 0; i < 15; ++i) {
    g[2 * i] *= 0.88f;
    g[2 * i + 1] = 8 + (g[2 * i + 1] - 8) * 0.92f;
  }
  P(body, g);
  P(C(0.80f, 0.82f, 0.95f), -20, 12, -20, 40, -12, 44, -12, 12);
  Oval(outline, -9, 58, 5, 7);
  Oval(outline, 9, 58, 5, 7);
  RgbaF glint = C(1, 1, 1);
  Oval(glint, -10, 61, 1.6f, 2);
  Oval(glint, 8, 61, 1.6f, 2);
  Oval(outline, 0, 44, 5, 6 + 0.5f * std::abs(b));
  // The arms take opposite signs, so one rises as the other falls.
  L(body, 4, -26, 40, -36, 46 + b);
  L(body, 4, 26, 40, 36, 46 - b);
}

}  // namespace Kestrum2D
