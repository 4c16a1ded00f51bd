#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"
#include "engine/input/Key.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom left, y up
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  TouchPhase pendingEnd = TouchPhase::Began;  // Ended/Canceled that arrived in the frame it began
};

// The input of one frame. The backend feeds events between BeginFrame() calls; everything read
// during a frame (the update and every GUI event) sees the same state. A press and a release that
// arrive in the same frame show as the press in that frame and the release in the next one, so
// every press is seen down, held and up.
class Input {
 public:
  static constexpr int MouseButtons = 3;  // 0 left, 1 right, 2 middle

  // --- Feeding (backends and tests) ---
  // Starts a new frame: clears this-frame edges, wheel and text, retires ended touches and marks
  // unmoved touches stationary.
  void BeginFrame();
  void SetMousePosition(Vec2 screen);
  void SetMouseButton(int button, bool down);
  void AddWheel(float delta);  // about +1 per notch scrolled up
  void SetKey(Key key, bool down);
  void AddText(const std::string& utf8);
  // A touch event: Began, Moved (a new position), Ended or Canceled.
  void TouchEvent(int fingerId, TouchPhase phase, Vec2 screen);
  // Forgets everything held (focus lost): buttons and keys go up, touches are cancelled.
  void ReleaseAll();

  // --- Queries ---
  int TouchCount() const { return static_cast<int>(Touches().size()); }
  const Touch& GetTouch(int index) const { return Touches().at(static_cast<size_t>(index)); }
  const std::vector<Touch>& Touches() const { return pointerWithheld_ ? NoTouches() : touches_; }

  bool GetMouseButtonDown(int button) const { return !pointerWithheld_ && Valid(button) && pressed_[button]; }
  bool GetMouseButton(int button) const { return !pointerWithheld_ && Valid(button) && held_[button]; }
  bool GetMouseButtonUp(int button) const { return !pointerWithheld_ && Valid(button) && released_[button]; }
  Vec2 MousePosition() const { return mouse_; }
  float WheelDelta() const { return pointerWithheld_ ? 0.0f : wheel_; }

  // While withheld (until the next BeginFrame), buttons, touches and the wheel read as idle:
  // a retained-UI screen that took the pointer keeps it from the game. The mouse position and
  // the keys stay readable.
  void WithholdPointer(bool withheld) { pointerWithheld_ = withheld; }
  bool PointerWithheld() const { return pointerWithheld_; }

  bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
  bool AnyKeyDown() const;  // any key or mouse button went down this frame
  bool AnyKey() const;      // any key or mouse button is held
  // Characters typed this frame, UTF-8. Backspace is "\b", Return is "\n".
  const std::string& InputString() const { return text_; }

  // When on (the default), the first touch also drives mouse button 0 and the mouse position.
  bool TouchesActAsMouse() const { return touchesActAsMouse_; }
  void SetTouchesActAsMouse(bool on) { touchesActAsMouse_ = on; }

 private:
  // pendingUp: released in the frame it went down; shows as up in the next frame.
  struct KeyState { bool down = false, held = false, up = false, pendingUp = false; };
  static bool Valid(int button) { return button >= 0 && button < MouseButtons; }
  static size_t Index(Key key) { return static_cast<int>(key) < KeyCount ? static_cast<size_t>(key) : 0; }
  Touch* FindTouch(int fingerId);

  std::vector<Touch> touches_;
  void ApplyTouchEnd(Touch& touch, TouchPhase phase);
  void MirrorRelease();

  std::array<bool, MouseButtons> pressed_{}, held_{}, released_{}, pendingRelease_{};
  std::array<KeyState, KeyCount> keys_{};
  Vec2 mouse_;
  float wheel_ = 0;
  std::string text_;
  bool touchesActAsMouse_ = true;
  bool pointerWithheld_ = false;
  static const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
  }
  int mouseFinger_ = -1;  // the touch mirrored as the mouse, -1 when none
};

}  // namespace Engine
