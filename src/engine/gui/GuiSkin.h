#pragma once
#include <memory>

#include "engine/gui/GuiStyle.h"

namespace Engine {

// The default styles that controls use and that callers copy and adjust.
struct GuiSkin {
  std::shared_ptr<Font> font;  // "Fonts/Inter-Regular" when installed
  int fontSize = 13;
  GuiStyle label;
  GuiStyle textField;
  GuiStyle box;
  GuiStyle verticalScrollbar;
  GuiStyle verticalScrollbarThumb;

  // The built-in skin, made on first use.
  static const GuiSkin& Default();
};

}  // namespace Engine
