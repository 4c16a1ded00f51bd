#pragma once

#include "engine/core/Vec2.h"

namespace Kestrum2D {

// The home menu and the title splash: which page is open, its focus and scroll, and the
// moments the menu and the world were last shown.
class HomeMenu {
 public:
  bool menu = true;
  int homePage = 0;
  int homeFocus = 0;
  bool homeDragging = false;
  Engine::Vec2 homeDrag;
  Engine::Vec2 roomScroll;
  bool transitionMenu = true;
  float pageChangedAt = -10;
  float worldShownAt = -10;
  float brandStart = -100;
  float suppressTapUntil = 0;
};

}  // namespace Kestrum2D
