#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Vec2.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiObject.h"

namespace Engine {

class App;
class Input;

// The retained screen-space UI of one app. Each frame, before the updates, the event system
// turns the pointer into presses and clicks on the topmost graphic (by canvas sorting order)
// and, while a canvas is open or a press it took is held, withholds the pointer from the game;
// at the end of the frame every canvas is laid out and drawn over the frame, in sorting order.
// Roots live until destroyed, across scene changes.
class UiSystem {
 public:
  // The app's UI system, made on the first call (a later call for another app replaces it).
  static UiSystem& AttachTo(App& app);
  static UiSystem* Main();
  static void Detach();

  UiObject& CreateRoot(std::string name);
  const std::vector<std::unique_ptr<UiObject>>& Roots() const { return roots_; }
  UiObject* FindRoot(const std::string& name) const;
  // Any live root with a canvas.
  bool AnyCanvasOpen() const;
  UiEventSystem* EventSystem() const;

  // One frame of pointer input: mouse button 0 (touches arrive as it). Positions are screen
  // pixels, y up.
  void ProcessInput(Input& input, int screenWidth, int screenHeight);
  // Lays out and draws every canvas over the frame, then frees destroyed objects.
  void Render(Image& frame);
  // The topmost raycast target under a point (screen pixels, y down), or null.
  UiObject* Raycast(Vec2 pixel, int screenWidth, int screenHeight) const;
  void Purge();

 private:
  std::vector<UiObject*> CanvasesBackToFront() const;
  UiSelectable* Selectable(UiObject* hit) const;

  std::vector<std::unique_ptr<UiObject>> roots_;
  UiObject* pressed_ = nullptr;  // the control a held press began on
  bool ownsPointer_ = false;     // a held press began over an open canvas
};

}  // namespace Engine
