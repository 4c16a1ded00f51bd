/*
 * Stateless helpers that turn one frame of raw input into pointer state, or a current value into
 * the next one. Touches come before the mouse in both pointer functions, so with one finger down
 * the phase and the position both come from touch 0. The stepping functions only return the new
 * value, and storing it is left to the caller.
 */
#include "app/view/Gestures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/input/Input.h"

namespace Kestrum2D {

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vec2;

namespace {
constexpr std::array<float, 6> Speeds = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
}

Gestures::Phases Gestures::PointerPhases(const Input& input) {
  Phases p;
  int touches = input.TouchCount();
  if (touches == 0) {
    p.press = input.GetMouseButtonDown(0);
    p.held = input.GetMouseButton(0);
    p.release = input.GetMouseButtonUp(0);
  } else if (touches == 1) {
    TouchPhase phase = input.GetTouch(0).phase;
    p.press = phase == TouchPhase::Began;
    p.held = phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
    p.release = !p.held;
  } else {
    p.release = true;
  }
  return p;
}

Vec2 Gestures::PointerScreen(const Input& input) {
  return input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
}

std::optional<float> Gestures::WheelZoomFactor(float wheel) {
  // Written as a negated >= so that NaN is turned away too; a plain < test would let it through to
  // pow.
  if (!(std::fabs(wheel) >= WheelDeadZone)) return std::nullopt;
  return std::pow(WheelZoomBase, std::clamp(wheel, -3.0f, 3.0f));
}

int Gestures::NextMaterial(int s, int lastAdded) {
  // With lastAdded 155, 151 steps to 152, 155 wraps to 0 and 32 wraps to 0 through the modulo.
  if (s > 150 && s < lastAdded) return s + 1;
  if (s == lastAdded) return 0;
  return (s + 1) % 33;
}

int Gestures::NextElement(int s) { return s >= 33 && s <= 134 ? s + 1 : 33; }

float Gestures::NextSpeed(float playback, int direction) {
  if (direction > 0) {
    // The margin stops a value just short of a step from landing on that step: 0.9999 going up
    // gives 2, not 1.
    for (float s : Speeds)
      if (s > playback + 0.001f) return s;
  } else {
    for (auto it = Speeds.rbegin(); it != Speeds.rend(); ++it)
      if (*it < playback - 0.001f) return *it;
  }
  return playback;
}

std::string Gestures::SpeedNotice(float playback) {
  return "Scene speed \u00b7 " + Engine::FormatNumber(playback, "0.##") + "\u00d7";
}

}  // namespace Kestrum2D
