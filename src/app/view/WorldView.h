#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "ui/UiLayout.h"

namespace Kestrum2D {

// The layout of the GUI surface and the window of the world shown in it.
//
// Three spaces meet here: screen pixels (origin bottom left, y up), GUI points (origin top left,
// y down, one point = `scale` pixels) and cells (origin bottom left, y up). The world surface
// `field` shows the cells around `center` at `zoom` (1 shows the whole grid height). The grid
// size is the process-wide SandWorld::W x SandWorld::H, read on every use.
//
// The drawer's metrics belong to the interface, which sets them on every layout; until there is
// a drawer they stay 0 and the world surface reaches the bottom of the screen.
class WorldView : public UiScreen {
 public:
  enum class Mode { Sandbox, Campaign, Playground };

  static constexpr float MinZoom = 1;
  static constexpr float MaxZoom = 6;
  static constexpr float ZoomStep = 1.4f;
  static constexpr float CloseZoom = 1.8f;

  // --- Layout (the screen in UI points, recomputed by every LayoutSurface) ---
  float uiShrink = 0.88f;
  Engine::Vec2 offset;
  bool playgroundCanvasLayout = false;
  Engine::Rect field{12, 106, 426, 399.375f};

  // --- View ---
  float zoom = 1;
  Engine::Vec2 center{160, 150};
  bool overview = false;
  bool floorAnchored = true;

  // --- What the layout reads of the rest of the app ---
  Mode mode = Mode::Sandbox;
  bool campaignHints = false;     // a campaign level shows its inline hint card
  float campaignHintBottom = 0;   // GUI y of the bottom of that card
  bool phoneZoomCapture = false;  // review capture flags
  bool captureReview = false;
  // Drawer metrics (interface): base height, collection strip shown over the field, expanded
  // controls. 0 while there is no drawer.
  float drawerBaseHeight = 0;
  float collectionStripHeight = 0;
  float controlsHeight = 0;

  // Lays the surface out for a screen of width x height pixels with its safe area (pixels,
  // y up), the display ratio and whether this is a phone.
  void LayoutSurface(float width, float height, Engine::Rect safe, float ratio, bool mobile);

  // GUI point of a screen position.
  Engine::Vec2 Gui(Engine::Vec2 screen, float screenHeight) const;

  float HalfX() const;
  float HalfY() const;
  float HiddenBelow() const;
  float LowestCenterY() const { return HalfY() - HiddenBelow(); }

  // Cell (fractional) under a GUI point, and the GUI point of a cell.
  Engine::Vec2 Cell(Engine::Vec2 p) const;
  Engine::Vec2 CellToGui(Engine::Vec2 c) const;

  float DrawerTop() const;
  float RestingDrawerTop() const;
  // The part of the screen left free for the world by the HUDs and the drawer.
  Engine::Rect ViewWorkspace() const;

  void ClampView();
  // The sandbox overview (campaign and playground framing belong to their modes).
  void FitView();
  void PhoneSandboxView();
  // Zooms about a GUI point: the cell under it stays under it (the floor wins vertically when
  // the view rests on it).
  void ZoomViewAt(float factor, Engine::Vec2 anchor);
  void ZoomView(float factor);
  void ChangeZoom(int direction);
  // Moves the view by a GUI delta (y down): the world follows the finger.
  void PanView(Engine::Vec2 delta);
  void CloseView();

 private:
  bool RestsOnFloor() const;
};

}  // namespace Kestrum2D
