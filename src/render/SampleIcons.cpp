/*
 * Draws a small texture for each material code and each catalog element, all in the constructor,
 * and afterwards only looks them up. Draw puts a fresh PixelPainter into p, runs one design on it,
 * uploads it and returns the texture. The designs are built from helpers that write to p, so they
 * work only once Draw has set it. Parts are painted in call order, later ones over earlier ones,
 * and y grows upwards. An element's design follows from its state and number, with a pattern
 * derived from the number added on top.
 */
#include "render/SampleIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/graphics/Color.h"
#include "world/AddedMaterials.h"
#include "world/ElementCatalog.h"

namespace Kestrum2D {

namespace {

constexpr float Pi = 3.1415927f;

// Scales alpha as well: an opaque colour at k = 0.63 comes out with alpha 0.63. Darker is the
// variant that keeps alpha.
RgbaF Times(RgbaF c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
RgbaF Darker(RgbaF c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel the fraction k of the way to 1, alpha included: 0.5 at k = 0.32 becomes 0.66.
RgbaF Lighter(RgbaF c, float k) { return {c.r + k * (1 - c.r), c.g + k * (1 - c.g), c.b + k * (1 - c.b), c.a + k * (1 - c.a)}; }
RgbaF Hsv(float h, float s, float v) {
  Engine::Color c = Engine::Color::FromHsv(h, s, v);
  return {c.r, c.g, c.b, 1};
}

}  // namespace

// Materials is indexed by the code itself, so it needs Last + 1 entries, and codes that neither
// loop visits keep a null texture. Chemicals follows the catalog's order. The type 10 passed with
// an element has no effect, since Draw looks at the element first.
SampleIcons::SampleIcons() {
  Materials.resize(static_cast<size_t>(AddedMaterials::Last) + 1);
  Chemicals.resize(ElementCatalog::Count);
  for (int c = 0; c <= 32; ++c) Materials[static_cast<size_t>(c)] = Draw(c, nullptr);
  for (int c = AddedMaterials::First; c <= AddedMaterials::Last; ++c) Materials[static_cast<size_t>(c)] = Draw(c, nullptr);
  const auto& all = ElementCatalog::All();
  for (size_t i = 0; i < all.size() && i < Chemicals.size(); ++i) Chemicals[i] = Draw(10, &all[i]);
}

// Codes 33..150 map to catalog positions 0..117, and other codes index Materials directly. The
// result is null for a code out of range or without a drawing. This object keeps ownership, so the
// pointer must not outlive it.
const Engine::Texture2D* SampleIcons::Icon(int code) const {
  if (code >= 33 && code <= 150) {
    const size_t i = static_cast<size_t>(code - 33);
    return i < Chemicals.size() ? Chemicals[i].get() : nullptr;
  }
  if (code < 0 || code >= static_cast<int>(Materials.size())) return nullptr;
  return Materials[static_cast<size_t>(code)].get();
}

// The element takes precedence over type. The test for codes above 174 comes before Core's, whose
// second condition would accept them too. A type of 33..150 without an element leaves the canvas
// blank. The texture is shared, so it survives when the next call replaces p.
std::shared_ptr<Engine::Texture2D> SampleIcons::Draw(int type, const Chemical* element) {
  p = std::make_unique<PixelPainter>(Width, Height, 1);
  if (element != nullptr) {
    ElementDesign(*element);
    Signature(element->Number);
  } else if (type > 174) {
    Extended(type);
  } else if (type <= 32 || type >= 151) {
    Core(type);
  }
  p->Apply();
  return p->Texture;
}

// ------------------------------------------------------------------------------------------ pen

void SampleIcons::Poly(RgbaF color, std::span<const float> xy) {
  // Takes at most 40 points from x, y pairs; further points and an odd last number are ignored.
  std::array<Vec2, 40> pts;
  const size_t n = std::min(pts.size(), xy.size() / 2);
  for (size_t i = 0; i < n; ++i) pts[i] = {xy[2 * i], xy[2 * i + 1]};
  p->Poly(std::span<const Vec2>(pts.data(), n), color, true);
}

void SampleIcons::Line(RgbaF color, float width, float x, float y, float xx, float yy) {
  p->Line({x, y}, {xx, yy}, width, color);
}

// A 28-sided polygon. The first point is not repeated because the painter closes the outline;
// point 7, a quarter turn, is the top at y + ry.
void SampleIcons::Oval(RgbaF color, float x, float y, float rx, float ry) {
  std::array<Vec2, 28> pts;
  for (int i = 0; i < 28; ++i) {
    const float a = 2 * Pi * static_cast<float>(i) / 28;
    pts[static_cast<size_t>(i)] = {x + rx * std::cos(a), y + ry * std::sin(a)};
  }
  p->Poly(pts, color, true);
}

void SampleIcons::Ray(RgbaF color, float width, float x, float y, float a, float length) {
  Line(color, width, x, y, x + length * std::cos(a), y + length * std::sin(a));
}

// ------------------------------------------------------------------------------------- elements

void SampleIcons::ElementDesign(const Chemical& e) {
  const RgbaF c = e.Color;
  if (e.State == "Gas") {
    Cloud(c);
    return;
  }
  if (e.State == "Liquid") {
    // Number 35 gets a fixed reddish brown instead of its catalog colour.
    Pool(e.Number == 35 ? RgbaF{0.55f, 0.19f, 0.08f, 1} : c);
    return;
  }
  const RgbaF d = Times(c, 0.63f), l = Lighter(c, 0.32f);
  const int n = e.Number;
  // The n / 18 term shifts the cycle every 18 numbers. Numbers 3, 21, 39 and 57 get designs 3, 2,
  // 1 and 0, where n % 4 alone would alternate between 3 and 1.
  switch ((n + n / 18) % 4) {
    case 0:
      Crystal(d, c, l);
      break;
    case 1:
      Poly(d, {14, 10, 66, 6, 82, 22, 80, 50, 30, 56, 12, 40});
      Poly(c, {20, 16, 62, 12, 72, 26, 70, 46, 34, 50, 20, 38});
      Line(l, 3, 58, 8, 65, 27);
      Line(l, 2, 35, 27, 40, 55);
      break;
    case 2:
      // The shards are 17 wide but 13 apart, so each covers the right edge of the one before by 4.
      for (int k = 0; k < 5; ++k) {
        const float x = 20 + 13.0f * static_cast<float>(k), y = k % 2 == 0 ? 14.0f : 19.0f;
        Poly(d, {x - 7, y, x + 3, y - 5, x + 10, y + 6, x + 6, y + 21, x - 5, y + 18});
        Line(l, 2, x + 3, y - 5, x + 6, y + 18);
      }
      break;
    default:
      // Slabs go from the bottom up, 10 apart, and each overlaps the top of the one below.
      for (int k = 0; k < 4; ++k) {
        const float y = 12 + 10.0f * static_cast<float>(k);
        Poly(d, {14, y - 4, 76, y - 8, 82, y - 2, 20, y + 4});
        Poly(c, {16, y - 1, 74, y - 5, 78, y - 1, 20, y + 5});
        Line(l, 2, 18, y + 3, 70, y);
      }
      break;
  }
}

void SampleIcons::Signature(int n) {
  // 37 and 360 share no factor, so the hue does not repeat within 360 numbers: 1 gives 37 degrees,
  // 2 gives 74 and 10 gives 10.
  const RgbaF bar = Hsv(static_cast<float>((37 * n) % 360) / 360, 0.42f, 0.94f);
  const RgbaF light = Lighter(bar, 0.25f);
  Line(bar, 3, 13, 4, 83, 4);
  for (int i = 0; i < 4; ++i) {
    // Each dot shows two bits of n, lowest pair first, by hanging 3 lower per step. For n = 26 the
    // pairs are 2, 2, 1, 0 and the heights 57, 57, 60, 63. Eight bits are shown, so numbers up to
    // 255 stay distinct.
    const float y = 63 - 3.0f * static_cast<float>((n >> (2 * i)) & 3);
    Dot(i % 2 == 0 ? bar : light, 16 + 20.0f * static_cast<float>(i), y, 2.5f);
  }
}

// ----------------------------------------------------------------------------- shared designs

void SampleIcons::Cloud(RgbaF c) {
  // Multiplying i and taking remainders scatters the puffs the same way on each run. Puff 4 sits
  // at x = 76 % 58 + 20 = 38 and y = 92 % 45 + 13 = 15, with radii 7 and 6 and alpha 0.5.
  for (int i = 0; i < 13; ++i) {
    RgbaF k = c;
    k.a = 0.35f + 0.15f * static_cast<float>(i % 3);
    Oval(k, static_cast<float>((19 * i) % 58 + 20), static_cast<float>((23 * i) % 45 + 13), static_cast<float>(i % 4 + 7),
         static_cast<float>(i % 3 + 5));
  }
  for (int k = 0; k < 5; ++k) Dot({0.83f, 0.93f, 0.92f, 0.8f}, 29 + 9.0f * static_cast<float>(k), 23 + 7.0f * static_cast<float>(k), 1.5f);
}

void SampleIcons::Pool(RgbaF c) {
  Oval(c, 48, 17, 34, 10);
  const float xs[3] = {27, 49, 71}, ys[3] = {26, 38, 26};
  for (int i = 0; i < 3; ++i) {
    const float x = xs[i], y = ys[i];
    Poly(c, {x, y + 29, x - 8, y + 13, x - 8, y + 5, x - 3, y, x + 4, y, x + 9, y + 6, x + 7, y + 16});
    Oval({0.84f, 0.94f, 0.98f, 1}, x - 3, y + 10, 1.8f, 4);
  }
  Line({0.8f, 0.8f, 0.8f, 0.8f}, 1, 29, 19, 56, 20);
}

void SampleIcons::Rock(RgbaF c) {
  Poly(Times(c, 0.73f), {10, 10, 40, 6, 78, 8, 88, 24, 80, 44, 58, 58, 30, 54, 12, 36});
  Poly(c, {16, 14, 44, 10, 74, 12, 82, 26, 74, 42, 56, 52, 32, 48, 18, 34});
  Poly(Times(c, 1.13f), {30, 40, 50, 46, 64, 40, 56, 34, 36, 34});
  for (int i = 0; i < 45; ++i) {
    // 13 and 48 share no factor, so the 45 specks start in 45 different columns, within x 25..72
    // and y 18..40.
    const float x = static_cast<float>((13 * i) % 48 + 25), y = static_cast<float>((17 * i) % 23 + 18);
    Line(Times(c, 0.65f + 0.13f * static_cast<float>(i % 4)), 1, x, y, x + 2, y + 1);
  }
}

void SampleIcons::Mound(RgbaF c, float top, float slope) {
  // Half the base width: where the slope comes down to the floor at y = 8, but at most 40 to stay
  // around the centre x = 48. Top 40 with slope 1 gives 32; SmallHeap's 43 with 0.55 gives about
  // 63.6, cut to 40. slope must be above zero.
  const float w = std::min(40.0f, (top - 8) / slope);
  auto y = [&](float dx) { return std::max(8.0f, top - 2 - slope * dx); };
  Poly(c, {48 - w, 8, 48 + w, 8, 48 + 0.7f * w, y(0.7f * w), 48 + 0.4f * w, y(0.4f * w), 48 + 0.12f * w, y(0.12f * w) - 1,
           48 - 0.12f * w, y(0.12f * w) - 1, 48 - 0.4f * w, y(0.4f * w), 48 - 0.7f * w, y(0.7f * w)});
}

// count is the number of spots tried, not of grains drawn: spots on or above the slope are
// skipped. With top 50 and slope 0.7, spot 1 at (35, 29) lies below 40.9 and is drawn, while spot
// 2 at (58, 48) lies above 43 and is not.
void SampleIcons::Heap(int count, float top, float slope, RgbaF a, RgbaF b, float rx, float ry) {
  Mound(Darker(a, 0.8f), top, slope);
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>((23 * i) % 73 + 12), y = static_cast<float>((19 * i) % 40 + 10);
    if (top - slope * std::abs(x - 48) <= y) continue;
    Oval(i % 3 == 0 ? b : a, x, y, rx, ry);
  }
}

void SampleIcons::SmallHeap(RgbaF c) {
  Mound(Darker(c, 0.78f), 43, 0.55f);
  // Rows 12..45: a step of 17 over 34 rows would only reach rows 12 and 29.
  for (int i = 0; i < 80; ++i) {
    const float x = static_cast<float>((23 * i) % 73 + 12), y = static_cast<float>((19 * i) % 34 + 12);
    if (43 - 0.55f * std::abs(x - 48) <= y) continue;
    // Brightness cycles through 0.8, 0.89 and 0.98, and the same factor replaces the colour's own
    // alpha.
    const float k = 0.8f + 0.09f * static_cast<float>(i % 3);
    Oval({c.r * k, c.g * k, c.b * k, k}, x, y, 1.8f, 1.4f);
  }
}

void SampleIcons::Crystal(RgbaF d, RgbaF c, RgbaF l) {
  Poly(d, {18, 10, 40, 6, 52, 30, 44, 60, 28, 52});
  Poly(c, {42, 8, 70, 10, 80, 36, 64, 64, 50, 52, 54, 30});
  Poly(l, {56, 14, 68, 16, 74, 36, 64, 54, 58, 34});
}

// (x, y) is the middle of the flat bottom. At s = 1 the drop is 24 high and 18 wide.
void SampleIcons::Drop(RgbaF c, float x, float y, float s) {
  Poly(c, {x, y + 24 * s, x - 9 * s, y + 10 * s, x - 8 * s, y + 3 * s, x - 3 * s, y, x + 3 * s, y, x + 8 * s, y + 3 * s,
           x + 9 * s, y + 10 * s});
  Oval({0.9f, 0.96f, 1, 0.9f}, x - 3.5f * s, y + 8 * s, 1.6f * s, 3 * s);
}

// The translucent glass goes first and the liquid over it, so the glass does not tint the liquid.
void SampleIcons::Flask(RgbaF liquid) {
  const RgbaF glass{0.78f, 0.9f, 0.95f, 0.55f};
  Poly(glass, {42, 66, 54, 66, 54, 44, 72, 28, 74, 14, 62, 4, 34, 4, 22, 14, 24, 28, 42, 44});
  Poly(liquid, {26, 26, 70, 26, 70, 15, 60, 7, 36, 7, 26, 15});
  Line({1, 1, 1, 0.9f}, 2, 30, 14, 36, 30);
  Dot(Lighter(liquid, 0.5f), 56, 20, 2.5f);
  Line({0.6f, 0.72f, 0.78f, 1}, 3, 40, 66, 56, 66);
}

// The label comes after the liquid and spans the full body, x 30..66, hiding the liquid behind it.
// The cap comes last, over the neck.
void SampleIcons::Bottle(RgbaF liquid, RgbaF label) {
  const RgbaF glass{0.78f, 0.9f, 0.95f, 0.6f};
  Poly(glass, {40, 66, 56, 66, 56, 52, 66, 42, 66, 6, 30, 6, 30, 42, 40, 52});
  Poly(liquid, {32, 8, 64, 8, 64, 40, 32, 40});
  Poly(label, {30, 16, 66, 16, 66, 32, 30, 32});
  Line({1, 1, 1, 0.85f}, 2, 35, 36, 35, 12);
  Poly({0.3f, 0.3f, 0.34f, 1}, {39, 62, 57, 62, 57, 70, 39, 70});
}

void SampleIcons::Jerrycan(RgbaF c, RgbaF accent) {
  Poly(Times(c, 0.7f), {20, 6, 76, 6, 78, 52, 66, 62, 20, 62});
  Poly(c, {24, 10, 72, 10, 74, 50, 64, 58, 24, 58});
  Line(Times(c, 0.55f), 4, 28, 54, 48, 54);
  Poly({0.22f, 0.22f, 0.24f, 1}, {64, 58, 72, 66, 78, 62, 72, 54});
  Line(accent, 3, 30, 16, 64, 48);
  Line(accent, 3, 30, 48, 64, 16);
}

void SampleIcons::Cylinder(RgbaF c, RgbaF band) {
  Poly(Times(c, 0.75f), {30, 4, 66, 4, 68, 48, 58, 58, 38, 58, 28, 48});
  Poly(c, {34, 8, 62, 8, 63, 46, 55, 54, 41, 54, 33, 46});
  Poly(band, {31, 30, 65, 30, 65, 38, 31, 38});
  Poly({0.4f, 0.42f, 0.45f, 1}, {42, 58, 54, 58, 54, 64, 42, 64});
  Line({0.4f, 0.42f, 0.45f, 1}, 3, 54, 62, 64, 62);
  Line({1, 1, 1, 0.7f}, 2, 38, 12, 38, 46);
}

void SampleIcons::Jar(RgbaF c, RgbaF lid) {
  const RgbaF glass{0.78f, 0.9f, 0.95f, 0.5f};
  Poly(glass, {22, 4, 74, 4, 78, 12, 78, 50, 70, 56, 26, 56, 18, 50, 18, 12});
  // The top edge alternates between 38 and 42, which gives the contents an uneven surface.
  Poly(c, {22, 8, 74, 8, 74, 38, 62, 42, 48, 38, 34, 42, 22, 38});
  Poly(lid, {22, 54, 74, 54, 74, 64, 22, 64});
  Line({1, 1, 1, 0.8f}, 2, 26, 14, 26, 46);
}

// The pouring stream is painted before the pot so that the iron covers its upper part. The last
// oval is the pool at its foot and has to come after the stream.
void SampleIcons::Crucible(RgbaF glow) {
  const RgbaF iron{0.3f, 0.3f, 0.33f, 1};
  Poly(Lighter(glow, 0.3f), {56, 44, 62, 30, 66, 14, 62, 4, 54, 4, 56, 16, 52, 30});
  Poly(iron, {10, 60, 60, 60, 54, 30, 44, 22, 26, 22, 16, 30});
  Poly(glow, {14, 58, 58, 58, 56, 52, 16, 52});
  Oval({1, 0.96f, 0.7f, 1}, 30, 55, 6, 1.5f);
  Line(iron, 4, 10, 50, 2, 44);
  Oval(Lighter(glow, 0.2f), 60, 6, 12, 3);
}

void SampleIcons::ColdFlask(RgbaF liquid) {
  const RgbaF steel{0.62f, 0.68f, 0.74f, 1};
  Poly(steel, {26, 4, 70, 4, 72, 46, 60, 52, 36, 52, 24, 46});
  Poly(liquid, {30, 8, 66, 8, 67, 40, 29, 40});
  Poly({0.45f, 0.5f, 0.56f, 1}, {36, 50, 60, 50, 60, 56, 36, 56});
  const RgbaF vapour{0.92f, 0.98f, 1, 0.55f};
  Oval(vapour, 44, 60, 8, 4);
  Oval(vapour, 54, 64, 7, 4);
  Oval(vapour, 40, 67, 5, 3);
  // Frost on the side.
  for (int k = 0; k < 4; ++k) Dot({0.95f, 1, 1, 0.9f}, 34 + 9.0f * static_cast<float>(k), 30 - 5.0f * static_cast<float>(k % 2), 1.8f);
}

// d fills the whole outline first; the front and the top then cover all of it but the right side.
void SampleIcons::Block(RgbaF d, RgbaF c, RgbaF l) {
  Poly(d, {12, 6, 70, 6, 84, 20, 84, 50, 26, 50, 12, 36});
  Poly(c, {12, 6, 70, 6, 70, 36, 12, 36});
  Poly(l, {12, 36, 70, 36, 84, 50, 26, 50});
}

void SampleIcons::Sticks(RgbaF c, RgbaF band) {
  for (int k = 0; k < 3; ++k) {
    const float x = 26 + 16.0f * static_cast<float>(k);
    Poly(Times(c, 0.8f), {x - 7, 6, x + 7, 6, x + 7, 50, x - 7, 50});
    Poly(c, {x - 5, 8, x + 3, 8, x + 3, 48, x - 5, 48});
  }
  // Painted after the loop so that it runs across all three sticks.
  Poly(band, {16, 22, 80, 22, 80, 30, 16, 30});
  Line({0.35f, 0.3f, 0.25f, 1}, 2, 42, 50, 52, 62);
  Dot({1, 0.85f, 0.3f, 1}, 52, 63, 3);
}

// (x, y) is the middle of the base. The outer flame is 22 * s high, and the yellow core must
// follow it to stay visible.
void SampleIcons::Flame(float x, float y, float s) {
  Poly({1, 0.4f, 0.08f, 1}, {x, y + 22 * s, x - 8 * s, y + 9 * s, x - 6 * s, y, x + 6 * s, y, x + 8 * s, y + 10 * s});
  Poly({1, 0.84f, 0.3f, 1}, {x, y + 13 * s, x - 4 * s, y + 5 * s, x - 3 * s, y + 1 * s, x + 3 * s, y + 1 * s, x + 4 * s, y + 6 * s});
}

void SampleIcons::Bubbles(RgbaF c, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>((29 * i) % 62 + 17), y = static_cast<float>((19 * i) % 40 + 14);
    // Radii run from 4 to 12; bubble 2 gets 4 + 14 % 9 = 9. The highlight scales with the radius
    // and sits up and to the left.
    const float r = 4 + static_cast<float>((7 * i) % 9);
    Oval(c, x, y, r, r);
    Oval({1, 1, 1, 0.85f}, x - r * 0.35f, y + r * 0.35f, r * 0.25f, r * 0.25f);
  }
}

// Spreads count lines evenly over a full turn, leaving the circle of radius inner free. Colours
// repeat when there are fewer than count, and colors must not be empty because its size is the
// divisor.
void SampleIcons::Rays(int count, float x, float y, float inner, float outer, std::span<const RgbaF> colors, float width) {
  for (int i = 0; i < count; ++i) {
    const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(count);
    Line(colors[static_cast<size_t>(i) % colors.size()], width, x + inner * std::cos(a), y + inner * std::sin(a),
         x + outer * std::cos(a), y + outer * std::sin(a));
  }
}

// The order sets the depth: the upper lump and its glint come last and lie over the ones below.
void SampleIcons::Lumps(RgbaF d, RgbaF c, RgbaF l) {
  Poly(d, {10, 6, 34, 4, 42, 20, 30, 32, 12, 26});
  Poly(c, {36, 6, 62, 4, 70, 22, 58, 40, 40, 34});
  Poly(d, {62, 6, 86, 8, 84, 26, 70, 28});
  Poly(l, {44, 22, 54, 34, 60, 24, 52, 14});
  Poly(c, {24, 26, 44, 30, 50, 48, 34, 54, 22, 42});
  Line(l, 2, 28, 44, 38, 50);
}

void SampleIcons::Sheet(RgbaF c, RgbaF l) {
  Poly(Times(c, 0.8f), {18, 8, 70, 4, 76, 56, 24, 60});
  Poly(c, {22, 12, 74, 10, 80, 62, 28, 64});
  // A lighter triangle over the upper right corner, so it has to follow the sheet.
  Poly(l, {66, 62, 80, 62, 80, 50});
}

// The ragged shape leaves a rim of the darker oval showing, and the two glints go on top.
void SampleIcons::Puddle(RgbaF d, RgbaF c, RgbaF l) {
  Oval(d, 48, 14, 38, 10);
  Poly(c, {16, 14, 26, 24, 42, 22, 52, 30, 70, 24, 80, 14, 62, 8, 34, 8});
  Oval(l, 36, 18, 8, 2.5f);
  Oval(l, 62, 16, 5, 2);
}

}  // namespace Kestrum2D
