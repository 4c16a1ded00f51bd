#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Vec2.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Texture2D.h"
#include "engine/gui/GuiCanvas.h"

namespace Engine {

class Font;

// Where text sits inside its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// Overflowing text is cut at the rect (Clip) or drawn past it (Overflow).
enum class TextClipping { Overflow, Clip };

// Inner margins in GUI points.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// What a style draws in one state: an optional background and the text colour.
struct GuiStyleState {
  std::shared_ptr<Texture2D> background;  // null: no background
  Color textColor{0, 0, 0, 1};
};

// How a control or label looks: font, size, anchor, wrapping, clipping, padding and per-state
// colours. Sizes are GUI points; text is rasterised at fontSize times the GUI matrix scale.
struct GuiStyle {
  std::string name;
  std::shared_ptr<Font> font;  // null: the skin's font
  int fontSize = 0;            // 0: the skin's size
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  TextClipping clipping = TextClipping::Overflow;
  bool richText = false;  // accepted for callers; markup is drawn as plain text
  RectOffset padding;
  CornerRadii backgroundRadii;  // corners of the background
  float fixedWidth = 0, fixedHeight = 0;
  GuiStyleState normal, hover, active, focused;

  // The size of text on one line (no wrapping), padding included, at the current GUI scale.
  Vec2 CalcSize(std::string_view text) const;
  // The height of text wrapped (when wordWrap) to width, padding included.
  float CalcHeight(std::string_view text, float width) const;

  static const GuiStyle& None();
};

}  // namespace Engine
