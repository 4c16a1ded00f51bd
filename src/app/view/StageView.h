#pragma once

#include <vector>

#include "app/view/TwoFingerPinch.h"
#include "app/view/WorldView.h"
#include "engine/core/Image.h"
#include "render/PixelPainter.h"

namespace Kestrum2D {

// The view of the world: its layout and camera, the pan and pinch gestures, the close-up view
// mode and what the last frame drew of the world.
class StageView {
 public:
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
};

}  // namespace Kestrum2D
