#pragma once
#include <functional>

#include "engine/core/Vec2.h"

namespace Kestrum2D {

// Two-finger zoom and pan. Each frame it reads the GUI points of touches 0 and 1 and answers
// what the view should do: zoom by the change of finger distance about the midpoint (only when
// both distances exceed 8 points), then pan with the midpoint when it moved more than half a
// point.
class TwoFingerPinch {
 public:
  static constexpr float MinDistance = 8;

  struct Step {
    bool zoom = false;
    float factor = 1;
    Engine::Vec2 anchor;
    bool pan = false;
    Engine::Vec2 delta;
  };

  bool pinching = false;
  float pinchDistance = 0;
  Engine::Vec2 pinchMid;

  // touches: how many are down; blocked: the menu, a modal or the periodic table has the input;
  // allowed: whether a GUI point may act on the world (asked when a pinch would begin).
  Step Update(int touches, Engine::Vec2 a, Engine::Vec2 b, bool blocked,
              const std::function<bool(Engine::Vec2)>& allowed);
};

}  // namespace Kestrum2D
