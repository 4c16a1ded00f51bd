#pragma once
#include <optional>
#include <string>

#include "engine/core/Vec2.h"

namespace Engine {
class Input;
}

namespace Kestrum2D {

// The pieces of input handling that need no app state: the pointer's press/held/release of a
// frame, the wheel zoom factor and the stepping rules of the selection and speed keys.
class Gestures {
 public:
  struct Phases {
    bool press = false;
    bool held = false;
    bool release = false;
  };

  static constexpr float WheelDeadZone = 0.01f;
  static constexpr float WheelZoomBase = 1.12f;
  static constexpr float DrawerDragSlop = 7;
  static constexpr float TapSuppressSeconds = 0.2f;
  static constexpr float WheelScrollStep = 32;
  static constexpr float ViewKeyPan = 32;

  // No touch: mouse button 0. One touch: its phase. Two or more: released every frame.
  static Phases PointerPhases(const Engine::Input& input);
  // Screen position of touch 0 when a touch is down, else of the mouse.
  static Engine::Vec2 PointerScreen(const Engine::Input& input);
  // 1.12^clamp(w, -3, 3) for |w| >= 0.01; none for a smaller wheel delta.
  static std::optional<float> WheelZoomFactor(float wheel);

  // Key N: added materials step up to the last and wrap to 0; everything else cycles 0..32.
  static int NextMaterial(int selected, int lastAdded);
  // Key J: 33..134 step up by one; anything else goes to 33.
  static int NextElement(int selected);
  // The next playback step up (direction > 0) or down; the same value when there is none.
  static float NextSpeed(float playback, int direction);
  // "Scene speed · 0.25×".
  static std::string SpeedNotice(float playback);
};

}  // namespace Kestrum2D
