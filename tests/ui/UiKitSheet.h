#pragma once

#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "ui/UiKit.h"

namespace Kestrum2D {

// The kit's panel, chips, buttons in each state and every glyph on one sheet of 800 x 520
// points: a busy interface of rounded faces, rims, icon textures and captions.
class KitSheet {
 public:
  // Sets the kit's clock, taps and results the sheet shows.
  explicit KitSheet(UiKit& kit);
  // Draws it; `cells` gets each glyph's square.
  void Draw(Engine::Gui& gui);
  // Where the pointer rests (pixels at 2 px a point): over the held button.
  Engine::Vec2 Pointer() const { return {(pressed.x + 20) * 2, (pressed.y + 20) * 2}; }

  std::vector<std::string> keys;
  std::vector<Engine::Rect> cells;

 private:
  UiKit& kit;
  Engine::Rect pressed;
};

}  // namespace Kestrum2D
