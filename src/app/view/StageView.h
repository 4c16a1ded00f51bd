#pragma once

#include <vector>

#include "app/AppClock.h"
#include "app/view/TwoFingerPinch.h"
#include "app/view/WorldView.h"
#include "engine/core/Image.h"
#include "render/PixelPainter.h"

namespace Engine {
class Gui;
}

namespace Kestrum2D {

class Guides;
class HomeMenu;
class Overlays;
class StudioState;
class WorldSession;

// What the view needs from the operations still on the main component.
class ViewHost {
 public:
  virtual void UiFrameState() = 0;
  virtual bool SearchFocused() const = 0;
  virtual bool OverSnapChip(Engine::Vec2 p) const = 0;
  virtual bool OverReplayChip(Engine::Vec2 p) const = 0;
  virtual void CancelCanvasGesture() = 0;
  virtual Engine::Vec2 WorldShake() const = 0;
  virtual bool KitOverlayOpen() const = 0;

 protected:
  ~ViewHost() = default;
};

// The view of the world: its layout and camera, the pan and pinch gestures, the close-up view
// mode and what the last frame drew of the world.
class StageView {
 public:
  struct Parts {
    WorldSession& session;
    StudioState& studio;
    const HomeMenu& home;
    const Overlays& overlays;
    const Guides& guides;
  };

  StageView(const AppClock& clock, ViewHost& host, Parts parts) : clock_(clock), host_(host), parts_(parts) {}

  // The world surface for the screen, ending where the drawer the kit lays out begins.
  void Layout();
  bool CanvasPointerAllowed(Engine::Vec2 p) const;
  void ZoomViewAt(float factor, Engine::Vec2 anchor);
  void ZoomView(float factor);
  void PanView(Engine::Vec2 delta);
  void FitView();
  void CloseView();
  void SetViewMode(bool on);
  void DrawWorld(Engine::Image& frame);
  // The frame pixels the world view writes whole this frame, left out of the frame clear.
  Engine::PixelRect WorldPixels(const Engine::Image& frame) const;
  void SettleFrameClear();
  // The grid's rectangle in GUI points (shaken with the screen), its frame and the scene marks.
  Engine::Rect CanvasRect() const;
  void WorldFrameUI(Engine::Gui& gui);

  WorldView worldView;
  TwoFingerPinch pinch;
  Engine::Vec2 panLast, viewDragLast, down, lastPointer;
  bool viewDragging = false;
  bool rightPanning = false;
  bool viewMode = false;
  int phoneViewFrames = 0;
  // The frame pixels the world view writes whole this frame, left out of the frame clear.
  Engine::PixelRect promisedWorld;
  std::vector<PixelPainter::Box> shownBodyBoxes;  // DrawWorld's, kept from frame to frame

 private:
  const AppClock& clock_;
  ViewHost& host_;
  Parts parts_;
};

}  // namespace Kestrum2D
