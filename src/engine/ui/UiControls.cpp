/*
 * Holds the pressed and on/off state of controls, mirrors it to their optional graphics, and
 * computes the pixels per canvas unit.
 */
#include "engine/ui/UiControls.h"

namespace Engine {

void UiSelectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  if (targetGraphic) targetGraphic->tint = pressed ? Color(0.82f, 0.82f, 0.82f, 1) : Color(1, 1, 1, 1);
}

void UiButton::Click() {
  if (onClick) onClick();
}

void UiToggle::SetIsOn(bool on, bool notify) {
  const bool changed = on != isOn_;
  // State and graphic are updated before the callback, so it sees the new value.
  isOn_ = on;
  if (checkGraphic) checkGraphic->active = on;
  if (changed && notify && onValueChanged) onValueChanged(on);
}

float UiCanvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const bool byHeight = match == Match::Height || (match == Match::ByShape && screenWidth > screenHeight);
  // A 540x960 screen with reference 1080x1920 goes by width under ByShape: 540 / 1080 = 0.5.
  const float s = byHeight ? static_cast<float>(screenHeight) / referenceResolution.y
                           : static_cast<float>(screenWidth) / referenceResolution.x;
  return s > 0 ? s : 1;
}

}  // namespace Engine
