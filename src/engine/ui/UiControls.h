#pragma once
#include <functional>

#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiObject.h"

namespace Engine {

// A control the event system presses and clicks: a press and a release on the same control.
class UiSelectable : public UiComponent {
 public:
  bool interactable = true;
  UiImage* targetGraphic = nullptr;  // darkened while pressed

  void SetPressed(bool pressed);
  bool Pressed() const { return pressed_; }
  virtual void Click() = 0;

 private:
  bool pressed_ = false;
};

class UiButton : public UiSelectable {
 public:
  std::function<void()> onClick;
  void Click() override;
};

// A switch: a click flips it; the check graphic shows while it is on.
class UiToggle : public UiSelectable {
 public:
  UiObject* checkGraphic = nullptr;
  std::function<void(bool)> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Shows the state; runs onValueChanged when it changed and notify is set.
  void SetIsOn(bool on, bool notify = true);
  void Click() override { SetIsOn(!isOn_); }

 private:
  bool isOn_ = false;
};

// Marks that the UI takes pointer input (the event system of the retained UI).
class UiEventSystem : public UiComponent {};

// A screen-space canvas: its object is a root of the retained UI, drawn in sorting order above
// the world and the immediate-mode GUI. With scaleWithScreen, canvas units scale from the
// reference resolution by the screen's width, height, or by its shape (height when the
// screen is wider than tall, else width); without, one unit is one pixel.
class UiCanvas : public UiComponent {
 public:
  enum class Match { Width, Height, ByShape };
  int sortingOrder = 0;
  bool scaleWithScreen = false;
  Vec2 referenceResolution{1080, 1920};
  Match match = Match::ByShape;
  bool raycaster = true;  // presses reach its graphics

  float ScaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace Engine
