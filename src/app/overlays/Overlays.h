#pragma once

#include <string>

#include "engine/core/Vec2.h"
#include "ui/ToastQueue.h"

namespace Kestrum2D {

// What is drawn over the world: the modal card, the live notice and the discovery toasts.
class Overlays {
 public:
  std::string modal;
  Engine::Vec2 modalScroll;
  std::string notice;
  float noticeUntil = 0;
  ToastQueue discoveryToasts;
  bool discoveryToastCapture = false;
};

}  // namespace Kestrum2D
