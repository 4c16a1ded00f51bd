#pragma once

#include <functional>

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "ui/UiLayout.h"

namespace Kestrum2D {

// Whether a press at a GUI point may paint or place: the world takes it only where no part of
// the interface lies over it.
class PointerGate {
 public:
  using Over = std::function<bool(Engine::Vec2)>;

  // What is open when the question is asked.
  struct Screen {
    bool menu = false;
    bool modalOpen = false;
    bool searchFocused = false;
    bool periodicOpen = false;
    bool tutorialRunning = false;
    int scene = 0;
    Engine::Rect field;
    float drawerTop = 0;
  };

  // Cards, chips and HUDs over the world; the mode or guide that draws one answers for it here.
  // Unset, the game shows none of them.
  Over overQuickStart, overNudge, overReplayChip;
  Over overCampaignHud, overPlaygroundHud, overPlaygroundCatalogClose;
  Over overExperiment;

  bool Allows(Engine::Vec2 p, const Screen& s, const UiLayout& l) const;

  // The tutorial's card, in the banner at the top, while the tutorial runs.
  static bool OverTutorial(Engine::Vec2 p, const Screen& s, const UiLayout& l);
  // The gallery scene's box at the top right.
  static bool OverGalleryBox(Engine::Vec2 p, const UiScreen& l);
};

}  // namespace Kestrum2D
