#pragma once

#include "engine/graphics/Color.h"
#include "engine/gui/Gui.h"

namespace Kestrum2D {

// The drawer's colours and the GUI of the event being drawn.
struct DrawerLook {
  static constexpr Engine::Color Panel{1, 1, 1, 1};
  static constexpr Engine::Color Navy{1, 0.972549f, 0.9254902f, 1};

  static Engine::Color Blend(Engine::Color a, Engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  static Engine::Gui* CurrentGui() { return Engine::Gui::Current(); }
};

}  // namespace Kestrum2D
