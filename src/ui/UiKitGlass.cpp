/*
 * Paints the glass look from a few primitives that all end in Draw, which acts only during a
 * repaint. GlassPanel sorts a fill into plain, tinted or solid, stacks translucent layers to suit,
 * and reports the face to NoteFace, which keeps the list of bright surfaces that text colours
 * depend on. BeginGuiEvent must come first in each event, since it resets that list, the fade and
 * the scale. Gradient textures are built on first use and kept until DestroyToyTextures.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/gui/Gui.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::CornerRadii;
using Engine::EdgeWidths;
using Engine::Rect;
using Engine::Texture2D;
using Engine::Vec2;

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Smoothstep: 0..1 maps to 0..1 with a level start and end, so gradients show no hard edge where
// they begin.
float Smooth(float s) { return 3 * s * s - 2 * s * s * s; }
Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

}  // namespace

UiKit::UiKit() = default;
UiKit::~UiKit() = default;

Engine::Gui* UiKit::Gui() const { return Engine::Gui::Current(); }

void UiKit::BeginGuiEvent() {
  glassAlpha = 1;
  brightFaces.clear();
  uiOverlayLayer = false;
  // Replaces the matrix rather than multiplying into it, so scaling does not build up from event
  // to event.
  if (Engine::Gui* gui = Gui()) gui->matrix = Engine::Matrix2D::Scale({layout.scale, layout.scale});
}

// Reading clears the flag, so several taps between two reads give one cue.
bool UiKit::ConsumeTap() {
  bool due = uiTapPending;
  uiTapPending = false;
  return due;
}

void UiKit::Draw(const Rect& r, const Texture2D* t, Color tint, bool blend, const EdgeWidths& borders,
                 const CornerRadii& radii) {
  Engine::Gui* gui = Gui();
  // The same drawing code runs for input events too; the repaint test makes those draw nothing and
  // leaves drawCalls unchanged.
  if (gui == nullptr || !gui->IsRepaint() || t == nullptr) return;
  ++drawCalls;
  gui->color = tint;
  gui->DrawTexture(r, t, Engine::ScaleMode::StretchToFill, blend, 0, {1, 1, 1, 1}, borders, radii);
  // Resets to white, not to the earlier tint, so a colour set on the Gui by a caller does not
  // survive a draw.
  gui->color = {1, 1, 1, 1};
}

float UiKit::ClampRadius(const Rect& r, float radius) {
  // Width and height must not be negative, or the upper bound of the clamp falls below the lower.
  // Callers return early on empty rectangles.
  return std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
}

void UiKit::Box(const Rect& r, Color c) { Draw(r, Engine::Gui::WhiteTexture(), c, true, {}, {}); }

void UiKit::PaintRound(const Rect& r, float radius, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  Draw(r, Engine::Gui::WhiteTexture(), color, true, {}, CornerRadii::All(ClampRadius(r, radius)));
}

// Applies the kit's fade; PaintRound and Box do not, so use this for anything that should dim with
// glassAlpha.
void UiKit::RoundFill(const Rect& r, float radius, Color color) { PaintRound(r, radius, Faded(color)); }

void UiKit::RoundLine(const Rect& r, float radius, Color color, float width) {
  if (r.width <= 0 || r.height <= 0) return;
  Draw(r, Engine::Gui::WhiteTexture(), Faded(color), true, EdgeWidths::All(width),
       CornerRadii::All(ClampRadius(r, radius)));
}

void UiKit::RoundTexture(const Rect& r, const Texture2D* t, float radius, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  Draw(r, t, Faded(color), true, {}, CornerRadii::All(ClampRadius(r, radius)));
}

void UiKit::HomeRound(const Rect& r, float radius, Color color) {
  if (r.width <= 0 || r.height <= 0) return;
  // Only practically opaque colours are reinterpreted; translucent ones are painted as given.
  // Near-white becomes a faint white film, and a pale colour becomes a stronger but translucent
  // version of its hue: saturation 0.2 gives alpha 0.25.
  if (color.a > 0.99f) {
    float h, s, v;
    Color::ToHsv(color, h, s, v);
    if (s < 0.08f && v > 0.95f) {
      color = {1, 1, 1, 0.13f};
    } else if (s < 0.4f && v > 0.9f) {
      color = Color::FromHsv(h, 0.72f, 1);
      color.a = 0.45f * s + 0.16f;
    } else if (r.width <= 240 && r.height <= 90 && Luminance(color) > 0.5f && s > 0.35f) {
      // Only button-sized, bright, saturated fills are noted. They stay opaque, so light ink on
      // them needs to turn dark.
      NoteFace(r, true);
    }
  }
  PaintRound(r, radius, color);
}

void UiKit::GlassShadow(const Rect& r, float radius, float depth) {
  if (depth <= 0) return;
  for (int n = 3; n >= 1; --n) {
    // Largest layer first, each wider, taller and lower than the next. At depth 4 the outermost is
    // 6.6 wider, 3.3 taller and 4.05 lower than the panel. Where all three overlap, the black adds
    // up to about 0.2.
    float a = n * depth * 0.55f, b = a / 2;
    RoundFill(Rect(r.x - b, r.y + 0.6f * depth + 0.25f * a, r.width + a, r.height + b), radius + b, {0, 0, 0, 0.07f});
  }
}

// The order of the tests decides. See-through, very dark and cream fills are Plain before
// saturation counts; then strong or dim colours are Solid, near-greys Plain, and the pale rest
// Tint. Saturation 0.2 at full brightness gives strength 0.5 and an accent saturation of 0.63. For
// the other kinds accent is just the fill and strength 0.
GlassKind UiKit::ClassifyFill(Color fill, Color& accent, float& strength) {
  accent = fill;
  strength = 0;
  float h, s, v;
  Color::ToHsv(fill, h, s, v);
  if (fill.a < 0.6f || v < 0.12f) return GlassKind::Plain;
  const Color cream = UiPalette::toyCream;
  if (std::fabs(fill.r - cream.r) + std::fabs(fill.g - cream.g) + std::fabs(fill.b - cream.b) < 0.02f)
    return GlassKind::Plain;
  if (s >= 0.42f || v < 0.75f) return GlassKind::Solid;
  if (s < 0.035f) return GlassKind::Plain;
  strength = Clamp01(s / 0.4f);
  accent = Color::FromHsv(h, std::clamp(1.4f * s + 0.35f, 0.45f, 0.85f), 1);
  return GlassKind::Tint;
}

void UiKit::GlassPanel(const Rect& r, float radius, Color fill, float depth) {
  if (r.width <= 0 || r.height <= 0) return;
  Color accent;
  float strength;
  GlassKind kind = ClassifyFill(fill, accent, strength);
  radius = std::min(radius, std::min(r.width, r.height) / 2);
  GlassShadow(r, radius, depth);
  bool bright = false;
  if (kind == GlassKind::Solid) {
    // A solid face loses the fill's own transparency; only glassAlpha can still fade it. Sheen,
    // shade and rim must follow, or this layer would cover them.
    RoundFill(r, radius, {fill.r, fill.g, fill.b, 1});
    RoundTexture(r, GlassSheen(), radius, {1, 1, 1, 0.30f});
    RoundTexture(r, GlassShade(), radius, {1, 1, 1, 0.16f});
    RoundLine(r, radius, {1, 1, 1, 0.38f}, 1);
    bright = Luminance(fill) > 0.5f;
  } else {
    // Fills under 0.6 alpha get thinner glass: the base drops from 0.74 to about 0.41. They are
    // always Plain, so k is 1 in the tinted branch.
    float k = fill.a < 0.6f ? 0.55f : 1.0f;
    Color base = UiPalette::glassBase;
    RoundFill(r, radius, {base.r, base.g, base.b, k * 0.74f});
    Color rim;
    if (kind == GlassKind::Tint) {
      RoundFill(r, radius, {accent.r, accent.g, accent.b, k * (0.2f * strength + 0.07f)});
      rim = {accent.r, accent.g, accent.b, 0.35f * strength + 0.28f};
    } else {
      RoundFill(r, radius, {1, 1, 1, k * 0.045f});
      rim = {1, 1, 1, k * 0.17f};
    }
    RoundTexture(r, GlassSheen(), radius, {1, 1, 1, k * 0.09f});
    RoundLine(r, radius, rim, 1);
  }
  // Dark faces are reported as well, because they may cover a bright one noted earlier. This runs
  // on every event, not just repaints.
  NoteFace(r, bright);
}

void UiKit::ToySurface(const Rect& r, Color fill, float radius, float lip) {
  // Turns a lip into a shadow depth of 3 to 7; a lip of 0 means no shadow. Through UiSurface, a
  // face 50 high has lip 4 and depth 5.6.
  GlassPanel(r, radius, fill, lip > 0 ? std::clamp(lip * 1.4f, 3.0f, 7.0f) : 0.0f);
}

float UiKit::ToyLip(const Rect& r) { return std::clamp(r.height * 0.08f, 3.0f, 5.0f); }

void UiKit::UiSurface(const Rect& r, Color fill, float radius) { ToySurface(r, fill, radius, ToyLip(r)); }

void UiKit::GlassSheet(const Rect& r) {
  // Only the top corners are rounded. The sheet calls Draw directly, so glassAlpha does not fade
  // it.
  CornerRadii top{22, 22, 0, 0};
  Draw(r, Engine::Gui::WhiteTexture(), {0.03f, 0.07f, 0.15f, 0.93f}, true, {}, top);
  Draw(Rect(r.x, r.y, r.width, std::min(r.height, 60.0f)), GlassSheen(), {1, 1, 1, 0.06f}, true, {}, top);
  Draw(Rect(r.x, r.y, r.width, r.height + 30), Engine::Gui::WhiteTexture(), {1, 1, 1, 0.16f}, true,
       EdgeWidths{0, 1, 0, 0}, top);
  HomeRound(Rect(r.x + r.width / 2 - 20, r.y + 5, 40, 4), 2, {1, 1, 1, 0.28f});
}

void UiKit::GlassRing(Vec2 c, float radius, float thick, float fraction, Color color) {
  float side = 2 * radius + thick;
  RoundLine(Rect(c.x - side / 2, c.y - side / 2, side, side), radius + thick / 2, {1, 1, 1, 0.14f}, thick);
  // The arc is a chain of round dots, about 2.6 points apart on larger rings. Radius 6.5 gives 16
  // steps, and a fraction of 2/3 fills 11 of them.
  int n = std::max(12, static_cast<int>(std::ceil(2.4f * radius)));
  int filled = static_cast<int>(std::nearbyint(Clamp01(fraction) * n));
  for (int i = 0; i < filled; ++i) {
    // Subtracting a quarter turn starts at the top; with y pointing down, the dots advance
    // clockwise.
    float angle = 2 * static_cast<float>(M_PI) * i / n - static_cast<float>(M_PI) / 2;
    Vec2 p(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
    RoundFill(Rect(p.x - thick / 2, p.y - thick / 2, thick, thick), thick / 2, color);
  }
}

void UiKit::GlassGlow(Vec2 centre, Vec2 size, Color color) {
  if (size.x <= 0 || size.y <= 0) return;
  // An uneven size stretches the round texture into an ellipse. The colour's alpha is used as it
  // is, so callers that fade must multiply by glassAlpha themselves.
  Draw(Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y), GlassGlowTexture(), color, true, {}, {});
}

const std::array<UiKit::Star, 46>& UiKit::GlassStars() {
  static const std::array<Star, 46> stars = [] {
    std::array<Star, 46> made{};
    // The fixed seed and the standard's exact definition of mt19937 give the same sky on every
    // run. Adding or reordering next() calls would move the stars.
    std::mt19937 random(8102026u);
    auto next = [&] { return static_cast<float>(random() / 4294967296.0); };
    for (Star& s : made) {
      s.x = next();
      s.y = next() * 0.72f;
      s.twinkle = next();
    }
    return made;
  }();
  return stars;
}

void UiKit::ToyBackground() {
  float w = layout.UIW, h = layout.UIH;
  // Drawn first and without blending, so it replaces what was on screen; the glows and stars then
  // blend over it.
  Draw(Rect(0, 0, w, h), ToySky(), {1, 1, 1, 1}, false, {}, {});
  float t = UiTime();
  GlassGlow({0.18f * w, 0.12f * h}, {0.9f * w, 0.32f * h}, {0.31f, 0.89f, 1, 0.07f});
  GlassGlow({0.86f * w, 0.86f * h}, {1.1f * w, 0.42f * h}, {0.37f, 0.95f, 0.73f, 0.06f});
  for (const Star& s : GlassStars()) {
    float size = s.twinkle > 0.82f ? 2.2f : 1.4f;
    float twinkle = std::sin(9 * s.twinkle + t * (s.twinkle + 0.5f));
    // Stars dim towards the bottom and never twinkle below 35% of their own brightness. Under
    // reduced motion t stays 0, so each holds one level.
    float alpha = (1 - 0.6f * s.y) * (0.35f + 0.65f * std::fabs(twinkle)) * 0.55f;
    RoundFill(Rect(s.x * w, s.y * h, size, size), size / 2, {1, 1, 1, alpha});
  }
}

std::shared_ptr<Texture2D> UiKit::Ramp(int n, const std::function<Color(float)>& at, bool vertical) {
  auto t = std::make_shared<Texture2D>(vertical ? 1 : n, vertical ? n : 1);
  for (int i = 0; i < n; ++i) {
    // The first and last texels sample exactly 0 and 1; a single texel samples 0 and avoids
    // dividing by zero. Bilinear filtering smooths the strip when it is stretched.
    Engine::Rgba8 c = at(n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f).ToRgba8();
    t->SetPixel(vertical ? 0 : i, vertical ? i : 0, c);
  }
  t->SetFilter(Engine::FilterMode::Bilinear);
  t->Apply();
  return t;
}

const Texture2D* UiKit::GlassSheen() {
  // Clear up to 0.45, then rising to full white at 1; GlassShade darkens from the opposite end.
  if (!sheen_) sheen_ = Ramp(32, [](float t) { return Color(1, 1, 1, Smooth(Clamp01((t - 0.45f) / 0.55f))); }, true);
  return sheen_.get();
}

const Texture2D* UiKit::GlassShade() {
  if (!shade_) shade_ = Ramp(32, [](float t) { return Color(0, 0, 0, Smooth(Clamp01((0.5f - t) * 2))); }, true);
  return shade_.get();
}

// The colour is white throughout, so the tint given to Draw decides the hue and the mask only the
// shape. Sampling texel centres keeps the shape symmetric about the middle.
std::shared_ptr<Texture2D> UiKit::WhiteMask(int side, const std::function<std::uint8_t(float x, float y)>& alpha) {
  auto t = std::make_shared<Texture2D>(side, side);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      t->SetPixel(j, i, {255, 255, 255, alpha((j + 0.5f) / side - 0.5f, (i + 0.5f) / side - 0.5f)});
  t->SetFilter(Engine::FilterMode::Bilinear);
  t->Apply();
  return t;
}

const Texture2D* UiKit::GlassGlowTexture() {
  if (!glow_) glow_ = WhiteMask(64, [](float x, float y) {
    // Reaches zero at the inscribed circle, so the square's edges do not show. Squaring softens
    // the falloff: halfway out, alpha is 63 of 255.
    float v = 1 - Clamp01(2 * std::sqrt(x * x + y * y));
    return static_cast<std::uint8_t>(v * v * 255);
  });
  return glow_.get();
}

const Texture2D* UiKit::ToySky() {
  if (!sky_) {
    const Color low = UiPalette::Bytes(24, 74, 106), mid = UiPalette::Bytes(14, 42, 80),
                top = UiPalette::Bytes(8, 18, 39);
    // Both halves meet at `mid` when t is 0.5, so there is no visible step.
    sky_ = Ramp(64, [&](float t) { return t < 0.5f ? Lerp(low, mid, 2 * t) : Lerp(mid, top, 2 * (t - 0.5f)); }, true);
  }
  return sky_.get();
}

Rect UiKit::ScreenRect(const Rect& r) const {
  Engine::Gui* gui = Gui();
  return gui != nullptr ? gui->GuiToScreenRect(r) : r;
}

void UiKit::NoteFace(const Rect& r, bool bright) {
  // Stored in screen pixels so that faces drawn under different matrices can be compared.
  Rect s = ScreenRect(r);
  if (bright) {
    brightFaces.push_back(s);
    return;
  }
  // A face that is not bright removes each bright one it overlaps, even partly; merely touching
  // edges do not count. Walking backwards keeps the remaining indexes valid after an erase.
  for (size_t i = brightFaces.size(); i-- > 0;) {
    const Rect& f = brightFaces[i];
    if (s.xMax() > f.x && s.x < f.xMax() && s.yMax() > f.y && s.y < f.yMax())
      brightFaces.erase(brightFaces.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Raw pointers returned earlier by GlassSheen, ToySky and the like must not be used after this;
// ask for them again.
void UiKit::DestroyToyTextures() {
  sheen_.reset();
  shade_.reset();
  glow_.reset();
  sky_.reset();
  burst_.reset();
  glyphs_.clear();
}

}  // namespace Kestrum2D
