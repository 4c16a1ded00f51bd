/*
 * Builds text styles and draws captions, titles and shadowed labels with them. The styles come
 * from StudioText, which multiplies sizes by TextScale, and the ink passes through OnSurface
 * first, so light text turns dark over a bright face. Without a current Gui nothing is drawn,
 * though FitCaption still returns a font size.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/gui/Gui.h"
#include "engine/text/Utf8.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

using Engine::Color;
using Engine::Rect;
using Engine::TextAnchor;

float UiKit::TextScale() const {
  if (state.menu) return 1;
  // Text grows only where the layout scale is small for the display: ratio 3 with scale 2 gives
  // 1.35, and ratio 2 with scale 2 stays at 1.
  return std::max(1.0f, layout.displayRatio * 0.9f / layout.scale);
}

Engine::GuiStyle UiKit::StudioText(float size, Color color, bool strong, TextAnchor align) const {
  Engine::Gui* gui = Gui();
  // A copy, so the changes below do not reach the shared skin. The default skin lets a style be
  // built without a current Gui.
  Engine::GuiStyle style = gui != nullptr ? gui->skin.label : Engine::GuiSkin::Default().label;
  if (std::shared_ptr<Engine::Font> chosen = strong ? bold : font) style.font = chosen;
  // Halves round to the even size: at scale 1.5, size 11 gives 16.5 and becomes 16, while 13 gives
  // 19.5 and becomes 20.
  style.fontSize = static_cast<int>(Engine::RoundHalfEven(TextScale() * size));
  style.alignment = align;
  style.wordWrap = true;
  style.clipping = Engine::TextClipping::Clip;
  style.padding = {};
  style.normal.background.reset();
  style.normal.textColor = color;
  return style;
}

void UiKit::Caption(const Rect& r, std::string_view text, float size, bool strong, Color color, TextAnchor align) {
  Engine::Gui* gui = Gui();
  if (gui == nullptr) return;
  gui->Label(r, text, StudioText(size, OnSurface(r, color), strong, align));
}

int UiKit::FitCaption(const Rect& r, std::string_view text, float size, bool strong, Color color, TextAnchor align,
                      float floor) {
  Engine::GuiStyle style = StudioText(size, OnSurface(r, color), strong, align);
  // Wrapping would let long text fit the width by adding lines, so it is off before measuring.
  style.wordWrap = false;
  Engine::Gui* gui = Gui();
  if (gui == nullptr) return style.fontSize;
  // The floor is scaled like the size. Text still too wide at the floor is drawn anyway and
  // clipped; a floor above the size leaves the size alone.
  int minimum = static_cast<int>(Engine::RoundHalfEven(TextScale() * floor));
  while (minimum < style.fontSize && gui->CalcSize(style, text).x > r.width) --style.fontSize;
  gui->Label(r, text, style);
  return style.fontSize;
}

void UiKit::ToyLabel(const Rect& r, std::string_view text, float size, Color fill, TextAnchor align) {
  Engine::Gui* gui = Gui();
  if (gui == nullptr) return;
  Color ink = OnSurface(r, fill);
  Engine::GuiStyle style = StudioText(size, ink, true, align);
  style.wordWrap = false;
  // Judged on the ink after OnSurface, so a light fill that was swapped for dark ink gets no
  // shadow. The shadow is drawn first to lie beneath the text.
  if (Luminance(ink) > 0.5f) {
    Engine::GuiStyle shadow = style;
    shadow.normal.textColor = {0, 0, 0, 0.3f};
    gui->Label(Rect(r.x, r.y + 1.2f, r.width, r.height), text, shadow);
  }
  gui->Label(r, text, style);
}

int UiKit::PageTitleSize(float width, std::string_view text) {
  // Counts code points, because bytes would overcount non-ASCII text; the minimum of 1 avoids
  // dividing by zero for an empty title.
  float characters = static_cast<float>(std::max<size_t>(1, Engine::Utf8::ToCodePoints(text).size()));
  // Assumes an average character is 0.56 of the font size wide: 20 characters in 200 points give
  // 17.86, so 17.
  return std::clamp(static_cast<int>(std::floor(width / (characters * 0.56f))), 16, 25);
}

void UiKit::PageTitle(const Rect& r, std::string_view text) {
  Caption(r, text, static_cast<float>(PageTitleSize(r.width, text)), true, homeInk, TextAnchor::MiddleLeft);
}

void UiKit::CardTitle(const Rect& r, std::string_view text) {
  // Below 36 points there is room for one line only, so the title shrinks from 15 towards 11
  // instead of wrapping.
  if (r.height < 36) {
    FitCaption(Rect(r.x, r.y, r.width, std::max(r.height, 18.0f)), text, 15, true, homeInk, TextAnchor::UpperLeft, 11);
  } else {
    Caption(r, text, 15, true, homeInk, TextAnchor::UpperLeft);
  }
}

Color UiKit::OnSurface(const Rect& r, Color c) const {
  if (brightFaces.empty() || c.a < 0.3f || Luminance(c) < 0.62f) return c;
  Engine::Gui* gui = Gui();
  // The faces are compared in screen coordinates, so the centre is converted out of the current
  // GUI group first. Only the centre counts: text that merely overlaps a face keeps its colour.
  Engine::Vec2 p = gui != nullptr ? gui->GuiToScreenPoint(r.Center()) : r.Center();
  for (const Rect& f : brightFaces) {
    if (f.x <= p.x && p.x < f.xMax() && f.y <= p.y && p.y < f.yMax()) {
      Color deep = UiPalette::glassDeepInk;
      // Keeps the caller's alpha, so faded text stays equally faded.
      return {deep.r, deep.g, deep.b, c.a};
    }
  }
  return c;
}

}  // namespace Kestrum2D
