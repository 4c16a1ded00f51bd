#pragma once

#include <array>

#include "engine/core/Rect.h"

namespace Kestrum2D {

// The screen in UI points: pixels per point, the size of the interface and its safe insets.
struct UiScreen {
  float displayRatio = 1;
  float scale = 1;
  float uiShrinkApplied = 1;
  float UIW = 450;
  float UIH = 900;
  float safeLeft = 0;
  float safeRight = 0;
  float safeTop = 0;

  // A screen of width x height pixels with its safe area (pixels, y up). Phones scale by the
  // short side; elsewhere the display ratio is the least scale. Portrait shrinks by `uiShrink`.
  static UiScreen Measure(float width, float height, Engine::Rect safe, float ratio, bool phone,
                          float uiShrink = 0.88f);
};

// The layout of the interface: the screen in UI points (set by LayOut), the state the drawer shape depends on,
// and pure getters for every metric of the drawer, the headers and the HUDs. Nothing is cached:
// each getter recomputes from the current values.
class UiLayout : public UiScreen {
 public:
  static constexpr float uiShrink = 0.88f;

  // The world rectangle, set by LayOut.
  Engine::Rect field;

  // --- State the shapes read ---
  bool campaignRun = false;
  bool playground = false;
  bool playgroundCatalogOpen = false;
  int tab = 0;
  bool expanded = false;
  bool viewMode = false;

  // Takes the screen over and sets the world rectangle `field` for the current state.
  void LayOut(const UiScreen& screen);

  // --- Breakpoints ---
  bool Short() const { return UIH < 500; }
  bool CompactSandboxDrawer() const;
  bool SlimDrawer() const;
  bool WideDrawer() const { return DrawerWidth() >= 850; }
  bool NarrowCompact() const { return DrawerWidth() < 584; }
  static bool NarrowSceneSettings(float width) { return width < 424; }
  bool PlaygroundQuickTools() const { return playground && !playgroundCatalogOpen; }
  bool CompactCampaign() const { return campaignRun && Short() && UIW >= 620; }
  bool HasCollectionStrip() const { return !campaignRun && !PlaygroundQuickTools() && tab < 3; }

  // --- Sizes ---
  float DrawerWidth() const;
  float DrawerLeft() const { return safeLeft + 10; }
  float DrawerRight() const { return UIW - safeRight - 10; }
  float TouchSize() const;
  float SettingsHeight() const { return TouchSize() + 4; }
  float ItemWidth() const;
  float ItemHeight() const;
  float DrawerHeaderHeight() const;
  float CollectionStripHeight() const;
  float NavigationWidth() const;
  static float CategoryWidth() { return 44; }
  static float CatalogArrowWidth() { return 0; }
  float PinnedToolWidth() const { return CompactSandboxDrawer() ? 96.0f : 0.0f; }
  float ControlsHeight() const;
  float PlaygroundToolHeight() const;
  float DrawerBaseHeight() const;
  float NormalDrawerBaseHeight() const;

  // --- Edges and rectangles ---
  float DrawerTop() const;
  float RestingDrawerTop() const;
  float ItemTop() const;
  Engine::Rect CategoryViewport() const;
  Engine::Rect CatalogViewport() const;
  Engine::Rect CompactCurrentToolRect() const;
  Engine::Rect CompactViewRect() const;
  Engine::Rect CompactSettingsRect() const;
  Engine::Rect CompactSearchRect() const;
  std::array<Engine::Rect, 7> CompactActionRects() const;
  // Home, Play, the four tabs, the category strip, Undo, Tools.
  std::array<Engine::Rect, 9> CompactHeaderRects() const;
  // Home, Play, the four tabs, Undo, Tools.
  std::array<Engine::Rect, 8> SlimHeaderRects() const;

  // --- HUDs that toasts and the canvas pointer keep clear of ---
  Engine::Rect PlaygroundHud() const;
  float CampaignHudBottom() const;
  Engine::Rect TutorialBanner() const;
  // The toast card: under the mode's HUD, and under the tutorial's banner while it runs.
  Engine::Rect ToastRect(bool tutorialRunning) const;

 private:
  float Ratio(float points) const { return displayRatio * points / scale; }
  float ShownStripHeight() const { return HasCollectionStrip() ? CollectionStripHeight() : 0.0f; }
};

}  // namespace Kestrum2D
