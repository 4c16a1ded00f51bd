/*
 * Draws result decorations whose motion is worked out afresh from the clock in UiState, so no
 * per-particle state is kept. NoteResultShown starts the shared result clock, and ResultAge turns
 * it into the seconds that drive the confetti and the star pops. Reduced motion freezes the
 * sunburst, drops the confetti and shows stars and transitions finished.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/gui/Gui.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::Texture2D;
using Engine::Vec2;

// Repeated calls with the same result keep its start time. hasResult_ lets a first result of 0
// start the clock although lastResult_ already holds 0.
void UiKit::NoteResultShown(long long result) {
  if (hasResult_ && result == lastResult_) return;
  hasResult_ = true;
  lastResult_ = result;
  resultShownAt = state.now;
}

float UiKit::ResultAge() const {
  // Ten seconds is well past the pop of a short row of stars: the third one settles at 0.36 + 0.45
  // = 0.81.
  if (resultShownAt < 0 || state.reducedMotion) return 10;
  return state.now - resultShownAt;
}

const Texture2D* UiKit::ToyBurst() {
  if (!burst_) burst_ = WhiteMask(128, [](float x, float y) {
    float rays = std::cos(12 * std::atan2(y, x));
    // Twelve rays fade from full strength near the middle to nothing at the inscribed circle; the
    // clamp keeps the corners transparent. Alpha peaks at 70 on a ray and 7 between rays.
    float d = (2 * std::sqrt(x * x + y * y) - 0.1f) / 0.9f;
    float v = 1 - std::clamp(d, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::trunc(v * v * (0.45f * rays + 0.55f) * 70));
  });
  return burst_.get();
}

void UiKit::ToySunburst(Vec2 centre, float size) {
  Engine::Gui* gui = Gui();
  if (gui == nullptr) return;
  Engine::Matrix2D kept = gui->matrix;
  float angle = state.reducedMotion ? 0.0f : 10 * state.now;
  GlassGlow(centre, {0.55f * size, 0.55f * size}, {0.31f, 0.89f, 1, 0.22f});
  gui->RotateAroundPivot(angle, centre);
  Draw(Rect(centre.x - size / 2, centre.y - size / 2, size, size), ToyBurst(), {0.75f, 0.95f, 1, 0.8f}, true, {}, {});
  gui->matrix = kept;
}

void UiKit::ToyConfetti(const Rect& area) {
  if (state.reducedMotion) return;
  const Color colours[] = {UiPalette::toySun, UiPalette::toyAqua, UiPalette::toyBerry, UiPalette::toyMint,
                           UiPalette::toyGrape};
  float t = ResultAge();
  auto frac = [](float v) { return v - std::floor(v); };
  for (int i = 0; i < 18; ++i) {
    Color c = colours[i % 5];
    float s = 3 + 1.5f * static_cast<float>(i % 3);
    float x = area.x + area.width * frac(0.618f * i) + 8 * std::sin(2 * t + i);
    // frac wraps a piece from the bottom back to the top. Piece 0 falls 0.12 of the height a
    // second, piece 3 falls 0.21.
    float y = area.y + area.height * frac(0.37f * i + t * (0.12f + 0.03f * static_cast<float>(i % 4)));
    GlassGlow({x, y}, {5 * s, 5 * s}, {c.r, c.g, c.b, 0.25f});
    RoundFill(Rect(x - s / 2, y - s / 2, s, s), s / 2, c);
  }
}

void UiKit::ToyRibbon(const Rect& r, std::string_view title, Color fill) {
  Rect inner(r.x + 10, r.y + 24, r.width - 20, std::max(30.0f, r.height - 14));
  GlassGlow(inner.Center(), {0.8f * inner.width, 2 * inner.height}, {fill.r, fill.g, fill.b, 0.18f});
  ToyLabel(inner, title, Engine::RoundHalfEven(std::min(0.6f * inner.height, 25.0f)), UiPalette::glassText,
           Engine::TextAnchor::MiddleCenter);
}

float UiKit::StarScale(float t) {
  if (t <= 0) return 0;
  if (t >= 0.45f) return 1;
  float u = 1 - t / 0.45f;
  // Starts near 0.1, overshoots to about 1.1 at 0.34 s and settles at 1.
  return 1 + 0.22f * std::sin(static_cast<float>(M_PI) * t / 0.45f) - 0.9f * u * u;
}

void UiKit::ToyStars(Vec2 centre, float size, int earned, int total) {
  float gap = 0.12f * size;
  int middle = total / 2;
  float age = ResultAge();
  for (int i = 0; i < total; ++i) {
    float s = size * std::max(0.0f, StarScale(age - 0.18f * i));
    if (i == middle) s *= 1.22f;
    if (s <= 1) continue;
    // Centres the full-size row: three stars of 40 with gaps of 4.8 sit at -44.8, 0 and +44.8,
    // whatever their current scale.
    Vec2 c(centre.x - (total * size + gap * (total - 1)) / 2 + (size + gap) * i + size / 2,
           centre.y - (i == middle ? gap : 0.0f));
    Rect square(c.x - s / 2, c.y - s / 2, s, s);
    if (i < earned) {
      GlassGlow(c, {2.2f * s, 2.2f * s}, {1, 0.78f, 0.36f, 0.3f});
      Glyph("Star", square, UiPalette::toySun);
    } else {
      Glyph("Star", square, UiPalette::toyStarOff);
    }
  }
}

float UiKit::TransitionEase(float since, float length) const {
  if (state.reducedMotion || state.captureReview) return 1;
  float u = (state.now - since) / length;
  if (u < 0) return 0;
  // Cubic ease-out: halfway through gives 0.875. `length` must be above zero.
  float v = 1 - std::min(u, 1.0f);
  return 1 - v * v * v;
}

}  // namespace Kestrum2D
