#pragma once

#include <string>

#include "app/AppClock.h"
#include "engine/core/Vec2.h"
#include "ui/ToastQueue.h"

namespace Kestrum2D {

// What is drawn over the world: the modal card, the live notice and the discovery toasts.
class Overlays {
 public:
  static constexpr float NoticeSeconds = 3;

  explicit Overlays(const AppClock& clock) : clock_(clock) {}

  // The live notice, shown for NoticeSeconds.
  void Note(const std::string& text);

  std::string modal;
  Engine::Vec2 modalScroll;
  std::string notice;
  float noticeUntil = 0;
  ToastQueue discoveryToasts;
  bool discoveryToastCapture = false;

 private:
  const AppClock& clock_;
};

}  // namespace Kestrum2D
