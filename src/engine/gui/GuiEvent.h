#pragma once
#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/input/Key.h"

namespace Engine {

enum class GuiEventType { MouseDown, MouseUp, MouseDrag, ScrollWheel, KeyDown, Repaint, Layout, Used, Ignore };

// One GUI event. The pointer position is in screen pixels with y down (origin top left); the GUI
// maps it to local points for each control. Wheel delta: y > 0 scrolls content towards its end.
struct GuiEvent {
  GuiEventType type = GuiEventType::Repaint;
  Vec2 pixelPosition;
  int button = 0;
  Vec2 delta;
  Key keyCode = Key::None;  // Key::None for a typed character alone
  char32_t character = 0;   // typed text, 0 for keys without one
  bool shift = false, control = false, alt = false, command = false;

  bool IsMouse() const {
    return type == GuiEventType::MouseDown || type == GuiEventType::MouseUp || type == GuiEventType::MouseDrag ||
           type == GuiEventType::ScrollWheel;
  }
};

}  // namespace Engine
