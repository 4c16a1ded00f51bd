// Damage-aware parts of the road vehicles: sprung rolling wheels, struts, windows that crack,
// scratched panels and the crushed wreck. They read the body being drawn and keep no state.
#include <algorithm>
#include <cmath>

#include "life/tables/SpeciesTable.h"
#include "models/kit/BodyModels.h"

namespace Kestrum2D {

namespace {
constexpr float Pi = 3.1415927f;
constexpr int Crushed = 9;
}  // namespace

// Either the model's own action or the body's is enough, so a wreck can also be drawn with no body
// attached.
bool BodyModels::DVCollapsed() const { return action == Crushed || (activeCreature && activeCreature->action == Crushed); }

float BodyModels::DVDamage() const { return activeCreature ? activeCreature->chassisDamage : 0.0f; }

// Turns suspension travel into model units, where the species height counts as 100. With rest 10,
// travel 3 and height 60 the wheel centre sits at 5. Wheels at x above 0 use the front travel and
// the others the rear; without a body the wheel stays at rest.
float BodyModels::DVWheelY(float x, float rest) const {
  const CreatureState* b = activeCreature;
  if (!b) return rest;
  float travel = x > 0 ? b->suspensionFront : b->suspensionRear;
  float h = SpeciesTable::Valid(b->species) ? SpeciesTable::At(b->species).Height() : 0.0f;
  return rest - 100 * travel / std::max(h, 1.0f);
}

// Distance rolled over the radius, turning the way the wheel rolls: clockwise in model space
// as the body goes forward, whichever way it faces.
float BodyModels::DVWheelAngle(float radius) const {
  // The angle comes straight from the body's position, so no rolling state has to be kept between
  // frames. With size 0.5, radius 20, x 10 and dir 1 it is -1 rad. The floor of 0.1 guards the
  // division for tiny wheels.
  return activeCreature ? -dir * activeCreature->x / std::max(size * radius, 0.1f) : 0.0f;
}

void BodyModels::Block(RgbaF c, float x0, float y0, float x1, float y1) { P(c, x0, y0, x1, y0, x1, y1, x0, y1); }

void BodyModels::DVDisc(RgbaF c, float x, float y, float radius) {
  // The loop fills the whole scratch buffer while the step and the point count are fixed at 32, so
  // the buffer's length and both constants have to change together.
  for (size_t i = 0; i < discScratch.size(); ++i) {
    float t = 2 * Pi * static_cast<float>(i) / 32;
    discScratch[i] = V(x + radius * std::cos(t), y + radius * std::sin(t));
  }
  target->Poly(discScratch, 0, 32, c, true);
}

// Takes the resting height and applies the suspension itself, so callers must not add travel
// first. Discs go from largest to smallest because later ones cover earlier ones.
void BodyModels::DVWheel(float x, float rest, float radius, bool heavy) {
  const float r = radius, y = DVWheelY(x, rest), spin = DVWheelAngle(r);
  DVDisc(C(0.075f, 0.078f, 0.078f), x, y, r);
  DVDisc(C(0.14f, 0.15f, 0.15f), x, y, 0.87f * r);
  DVDisc(C(0.09f, 0.10f, 0.10f), x, y, 0.71f * r);
  DVDisc(C(0.43f, 0.44f, 0.42f), x, y, 0.61f * r);
  DVDisc(C(0.20f, 0.22f, 0.22f), x, y, 0.49f * r);
  DVDisc(C(0.32f, 0.31f, 0.28f), x, y, 0.40f * r);
  // Placed without spin, so this piece stays still while the spokes, drawn afterwards, sweep
  // across it.
  P(C(0.38f, 0.25f, 0.19f), x + 0.31f * r, y - 0.15f * r, x + 0.45f * r, y - 0.09f * r, x + 0.44f * r, y + 0.17f * r,
    x + 0.31f * r, y + 0.21f * r);

  RgbaF spoke = C(0.63f, 0.65f, 0.64f), shine = C(0.85f, 0.86f, 0.82f), bolt = C(0.20f, 0.22f, 0.22f);
  int n = heavy ? 8 : 5;
  for (int i = 0; i < n; ++i) {
    float t = spin + 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
    float c = r * std::cos(t), s = r * std::sin(t);
    // q is a unit vector across the spoke, since c and s already carry the factor r. Its offsets
    // taper the spoke from 0.12 r wide near the hub to 0.11 r at the outer end.
    Vec2 a{x + 0.13f * c, y + 0.13f * s}, b{x + 0.54f * c, y + 0.54f * s}, q{s / r, -c / r};
    Vec2 a0 = a + q * (0.07f * r), b0 = b + q * (0.065f * r), b1 = b - q * (0.045f * r), a1 = a - q * (0.05f * r);
    P(spoke, a0.x, a0.y, b0.x, b0.y, b1.x, b1.y, a1.x, a1.y);
    L(shine, 0.42f, a.x, a.y, b.x, b.y);
    Oval(bolt, x + 0.22f * c, y + 0.22f * s, 0.042f * r, 0.042f * r);
  }
  DVDisc(C(0.65f, 0.68f, 0.65f), x, y, 0.14f * r);
  DVDisc(C(0.24f, 0.26f, 0.25f), x, y, 0.072f * r);

  RgbaF tread = C(0.24f, 0.25f, 0.23f);
  int m = heavy ? 20 : 24;
  float width = heavy ? 1.25f : 0.52f, ri = (heavy ? 0.81f : 0.89f) * r;
  for (int i = 0; i < m; ++i) {
    float t = spin + 2 * Pi * static_cast<float>(i) / static_cast<float>(m), c = std::cos(t), s = std::sin(t);
    // The small offsets across the radius slant the tread marks. They are in model units and do
    // not grow with the wheel, unlike the lengths taken from r.
    L(tread, width, x + ri * c + 0.45f * s, y + ri * s - 0.45f * c, x + 0.97f * r * c - 0.35f * s,
      y + 0.97f * r * s + 0.35f * c);
  }
  L(C(0.33f, 0.35f, 0.33f), 0.5f, x - 0.6f * r, y + 0.63f * r, x - 0.15f * r, y + 0.85f * r, x + 0.43f * r,
    y + 0.74f * r);
}

// Give it the same x and rest as the wheel it carries: both go through DVWheelY, so the lower end
// follows the wheel.
void BodyModels::DVSpring(float x, float top, float rest, float thickness) {
  float w = DVWheelY(x, rest);
  L(C(0.25f, 0.28f, 0.27f), 1.8f * thickness, x - 8, top, x, w + 2, x + 8, top);
  L(C(0.63f, 0.65f, 0.60f), thickness, x, top, x, w + 3);
  RgbaF coil = C(0.47f, 0.49f, 0.45f);
  float a = top - 1, b = w + 5;
  // Five slanted strokes share the gap between a and b, so the coil tightens as the wheel rises.
  // With top 40 and the wheel at 14 they drop 4 apiece; at 19 they drop 3.
  for (int k = 0; k < 5; ++k)
    L(coil, 0.7f * thickness, x - 2, a + (b - a) * static_cast<float>(k) / 5, x + 2,
      a + (b - a) * static_cast<float>(k + 1) / 5);
}

void BodyModels::DVGlass(float rear, float front, float bottom, float roof, bool sloped) {
  // These offsets move the rear top corner of the frame, pane and highlight forward together, so a
  // sloped window keeps its even border.
  float k1 = sloped ? 11.0f : 0.0f, k2 = sloped ? 12.0f : 2.0f, k3 = sloped ? 13.0f : 3.0f;
  P(C(0.055f, 0.065f, 0.068f), rear - 2, bottom - 1, rear + k1, roof + 2, front - 12, roof + 2, front + 3, bottom - 1);
  RgbaF glass = C(0.20f, 0.30f, 0.33f);
  P(glass, rear, bottom + 1, rear + k2, roof, front - 13, roof, front, bottom + 1);
  P(C(0.14f, 0.19f, 0.20f), rear + 7, bottom + 2, rear + 7, roof - 10, rear + 13, roof - 9, rear + 18, bottom + 2);
  P(C(0.12f, 0.17f, 0.18f), front - 18, bottom + 2, front - 23, roof - 12, front - 17, roof - 13, front - 11, bottom + 2);
  Oval(C(0.40f, 0.46f, 0.45f), front - 10, bottom + 6, 4, 4);
  // Painted in the glass colour over the larger oval, which leaves a ring 1.5 thick.
  Oval(glass, front - 10, bottom + 6, 2.5f, 2.5f);
  P(C(0.37f, 0.49f, 0.51f), rear + 5, bottom + 6, rear + 16, roof - 3, rear + 21, roof - 3, rear + 10, bottom + 6);
  L(C(0.64f, 0.72f, 0.71f), 0.6f, rear + k3, roof - 1, front - 14, roof - 1);
  // The crack is one polyline that returns to its second point, which makes the fork without
  // lifting the line.
  if (DVDamage() > 0.22f)
    L(C(0.73f, 0.78f, 0.74f), 0.5f, front - 12, bottom + 4, front - 18, bottom + 10, front - 15, roof - 5, front - 18,
      bottom + 10, front - 27, bottom + 9);
}

void BodyModels::DVPanelWear(float left, float right, float y) {
  float damage = DVDamage();
  if (damage <= 0.08f) return;
  RgbaF scratch = C(0.52f, 0.51f, 0.46f);
  for (int i = 0; i < 5; ++i) {
    // Dividing by 4 puts the first of the five scratches at left and the last at right: -40 to 40
    // gives -40, -20, 0, 20 and 40. Odd ones sit 2 higher.
    float px = left + (right - left) * static_cast<float>(i) / 4, dy = i % 2 ? 2.0f : 0.0f;
    L(scratch, 0.45f, px, y + dy, px + 4, y + 2 + dy);
  }
  // Heavier damage adds a dark crease measured from the right edge, with a pale line one unit
  // inside it to give it depth.
  if (damage > 0.2f) {
    L(C(0.14f, 0.13f, 0.11f), 0.8f, right - 18, y + 14, right - 12, y + 10, right - 17, y + 6, right - 8, y + 2);
    L(scratch, 0.42f, right - 17, y + 14, right - 11, y + 10, right - 16, y + 6);
  }
}

void BodyModels::DVCollapsedCar(bool cargo) {
  // The cargo wreck is flattened by this factor in height and wheel radius but keeps its length:
  // the top point drops from 29 to about 24.7 and the radius from 11 to about 9.4.
  const float e = cargo ? 29.0f / 34.0f : 1.0f;
  P(cargo ? C(0.61f, 0.45f, 0.23f) : C(0.46f, 0.17f, 0.14f), -75, 10 * e, -72, 23 * e, -52, 29 * e, -34, 23 * e, -19,
    27 * e, 4, 21 * e, 25, 27 * e, 49, 22 * e, 68, 25 * e, 75, 12 * e, 67, 8 * e, -64, 8 * e);
  P(C(0.32f, 0.34f, 0.29f), -47, 23 * e, -35, 26 * e, -22, 22 * e, -7, 25 * e, 6, 20 * e, -1, 18 * e, -30, 21 * e);
  L(C(0.63f, 0.62f, 0.54f), 1, -69, 23 * e, -48, 25 * e, -29, 21 * e, -8, 24 * e, 13, 20 * e, 35, 24 * e, 66, 21 * e);
  L(C(0.14f, 0.15f, 0.14f), 1.2f, -68, 20 * e, -37, 16 * e, -12, 21 * e, 21, 15 * e, 58, 20 * e);
  DVWheel(-51, 10 * e, 11 * e, false);
  DVWheel(51, 10 * e, 11 * e, false);
}

}  // namespace Kestrum2D
