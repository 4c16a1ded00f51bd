/*
 * Turns rectangles into tappable controls. A typical control draws its face with UiFace, lays its
 * icon and text out inside the returned rectangle, and ends with UiHit on the original, unscaled
 * one. UiHit stores the time of an accepted tap under the control's key, and UiFace reads it back
 * under the same key on later events to play the rebound, so both must be given the same key.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/gui/Gui.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

namespace {

// to_chars writes the shortest text that reads back as the same float, whatever the locale: 12
// gives "12" and 40.5 gives "40.5".
std::string Number(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

bool UiKit::UiHit(const Rect& r, const std::string& key) {
  // While an overlay is open, controls of the page beneath stop here, before a button is even
  // placed. Overlay controls pass because uiOverlayLayer is set while they are drawn.
  if (!uiOverlayLayer && state.OverlayOpen()) return false;
  Engine::Gui* gui = Gui();
  if (gui == nullptr || !gui->InvisibleButton(r)) return false;
  // The limit is inclusive: a tap at exactly suppressTapUntil is dropped, leaving no rebound, no
  // cue and the keyboard mode unchanged.
  if (state.now <= state.suppressTapUntil) return false;
  uiTaps[key] = state.now;
  homeKeyboardNavigation = false;
  uiTapPending = true;
  return true;
}

bool UiKit::HomeHit(const Rect& r, int id) {
  // Drawn before the overlay test, so the focused card keeps its bar while an overlay is open.
  if (id == homeFocus) Box(Rect(r.x + 14, r.y + r.height - 4, r.width - 28, 3), UiPalette::toyBerry);
  // Like every other control, a starter card never takes a tap meant for an open overlay.
  if (!uiOverlayLayer && state.OverlayOpen()) return false;
  Engine::Gui* gui = Gui();
  if (gui == nullptr || !gui->InvisibleButton(r)) return false;
  return state.now > state.suppressTapUntil;
}

float UiKit::UiRebound(float age, bool reduced) {
  if (age > BounceSeconds || age < 0 || reduced) return 0;
  // A damped half sine, in points added to each side: zero at the tap, just over 1 at about 0.1 s,
  // and zero again at BounceSeconds.
  return std::sin(static_cast<float>(M_PI) * age / BounceSeconds) * std::exp(-7 * age) * 2.5f;
}

Rect UiKit::UiFace(const Rect& r, const std::string& key, Color fill, bool selected, float corner) {
  Engine::Gui* gui = Gui();
  float b = 0;
  if (auto it = uiTaps.find(key); it != uiTaps.end()) b = UiRebound(state.now - it->second, state.reducedMotion);
  bool enabled = gui == nullptr || gui->enabled;
  bool pressed = false;
  if (gui != nullptr && enabled && gui->HasEvent() && state.pointerHeld) {
    Engine::Vec2 p = gui->EventPosition();
    if (p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax()) {
      pressed = true;
      // A held face shrinks instead of growing, and this replaces any rebound still running. A
      // 40-point-high face loses 1.6 points a side; the loss stops at 2.5.
      b = -std::min(0.04f * r.height, 2.5f);
    }
  }
  Rect face(r.x - b, r.y - b, r.width + 2 * b, r.height + 2 * b);
  // A negative corner asks for the default radius, 0.34 of the height up to 16: a face 40 high
  // gets 13.6.
  float radius = corner >= 0 ? std::min(corner, std::min(face.width, face.height) / 2)
                             : std::min(0.34f * face.height, 16.0f);
  float saved = glassAlpha;
  // Dims only what is drawn until glassAlpha is restored below. Callers draw icon and text after
  // that, so they must dim their own ink, as StudioButton does.
  if (!enabled) glassAlpha *= 0.45f;
  float depth = pressed ? 1.5f : 3.5f;
  if (selected) {
    Color aqua = UiPalette::toyAqua;
    // GlassGlow ignores glassAlpha, so the fade is multiplied in here.
    GlassGlow(face.Center(), {face.width + 36, face.height + 36}, {aqua.r, aqua.g, aqua.b, 0.2f * glassAlpha});
    GlassPanel(face, radius, fill, depth);
    RoundLine(Rect(face.x - 1.5f, face.y - 1.5f, face.width + 3, face.height + 3), radius + 1.5f, aqua, 2);
  } else {
    GlassPanel(face, radius, fill, depth);
  }
  if (pressed) RoundFill(face, radius, {1, 1, 1, 0.07f});
  glassAlpha = saved;
  return face;
}

void UiKit::FocusHome(const Rect& r, int id) {
  // Recorded on every call, so the stored rectangle follows the latest layout; the outline appears
  // only during keyboard navigation.
  homeTargets[id] = r;
  if (homeKeyboardNavigation && id == homeFocus)
    RoundLine(Rect(r.x - 3, r.y - 3, r.width + 6, r.height + 6), 18, UiPalette::toyAqua, 2);
}

bool UiKit::CardAction(const Rect& r, const std::string& key, std::string_view icon, std::string_view label,
                       Color fill) {
  GlassPanel(r, r.height / 2, fill, 4);
  Glyph(icon, Rect(r.x + 14, r.y + r.height / 2 - 7, 14, 14), homePaper);
  FitCaption(Rect(r.x + 34, r.y, r.width - 44, r.height), label, 13, true, homePaper, TextAnchor::MiddleLeft, 10);
  return UiHit(r, key);
}

std::string UiKit::StudioKey(std::string_view icon, std::string_view title, float x, float y) {
  // The position keeps two buttons with the same icon and title apart: "Play", "Go" at 12, 40.5
  // gives "studio-PlayGo12,40.5". A button that moves gets a new key and loses a running rebound.
  return "studio-" + std::string(icon) + std::string(title) + Number(x) + "," + Number(y);
}

bool UiKit::StudioButton(const Rect& r, std::string_view icon, std::string_view title, bool active) {
  std::string key = StudioKey(icon, title, r.x, r.y);
  Rect face = UiFace(r, key, active ? UiPalette::toyAqua : uiPanel, false, -1);
  Engine::Gui* gui = Gui();
  Color ink = homeInk;
  if (gui != nullptr && !gui->enabled) ink = homeMuted * 0.65f;
  // Without a title the icon is slightly larger and centred; with one it sits 12 points in,
  // leaving room for the text at 44.
  float side = title.empty() ? 25.0f : 23.0f;
  float gx = title.empty() ? face.x + (face.width - side) / 2 : face.x + 12;
  Glyph(icon, Rect(gx, face.y + (face.height - side) / 2, side, side), ink);
  if (!title.empty())
    Caption(Rect(face.x + 44, face.y, face.width - 50, face.height), title, 13, true, ink, TextAnchor::MiddleLeft);
  return UiHit(r, key);
}

bool UiKit::GlassIconButton(const Rect& r, std::string_view icon, const std::string& key, bool active) {
  Rect face = UiFace(r, key, active ? UiPalette::toyAqua : UiPalette::white, false, r.height / 2);
  float side = std::min(0.46f * face.height, 21.0f);
  Engine::Vec2 c = face.Center();
  Glyph(icon, Rect(c.x - side / 2, c.y - side / 2, side, side), active ? homePaper : homeInk);
  return UiHit(r, key);
}

bool UiKit::GlassChip(const Rect& r, std::string_view icon, Color iconColor, std::string_view text,
                      const std::string& key) {
  Rect face = UiFace(r, key, UiPalette::white, false, r.height / 2);
  float middle = face.y + face.height / 2;
  if (icon == "Ring") {
    // "Ring" is not looked up as a glyph: it shows the day's progress. Dividing by 3.0f keeps the
    // fraction, so two tasks give 0.667.
    GlassRing({face.x + 16, middle}, 6.5f, 2.6f, state.dailyDone / 3.0f, UiPalette::toyMint);
  } else {
    Glyph(icon, Rect(face.x + 9, middle - 8, 16, 16), iconColor);
  }
  Caption(Rect(face.x + r.height - 4, face.y, face.width - r.height + 2, face.height), text, 12, true, homeInk,
          TextAnchor::MiddleLeft);
  return UiHit(r, key);
}

void UiKit::UiPill(const Rect& r, std::string_view icon, std::string_view text, Color accent) {
  // Keeps 12% of the accent's distance from white, so a channel of 0 becomes 0.88. For channels in
  // 0..1 the fill is too pale and bright for ClassifyFill to call it Solid, so the dark glass
  // shows.
  auto towardWhite = [](float c) { return 1 + (c - 1) * 0.12f; };
  Color fill{towardWhite(accent.r), towardWhite(accent.g), towardWhite(accent.b), towardWhite(accent.a)};
  GlassPanel(r, r.height / 2, fill, 0);
  float s = std::min(r.height - 8, 16.0f);
  Glyph(icon, Rect(r.x + 9, r.y + r.height / 2 - s / 2, s, s), accent);
  Caption(Rect(r.x + 13 + s, r.y, r.width - 19 - s, r.height), text, 11, true, homeInk, TextAnchor::MiddleLeft);
}

float UiKit::ChipWidth(std::string_view text, float h) const {
  Engine::GuiStyle style = StudioText(12, homeInk, true, TextAnchor::MiddleLeft);
  // Wrapping off measures the text as one line. The result leaves GlassChip's caption 10 points
  // more than the text needs, which covers the narrowing of a pressed face.
  style.wordWrap = false;
  Engine::Gui* gui = Gui();
  float width = gui != nullptr ? gui->CalcSize(style, text).x : style.CalcSize(text).x;
  return width + h + 8;
}

}  // namespace Kestrum2D
