#pragma once
#include <string_view>

#include "engine/backend/Backend.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace Engine {

// The key for a DOM KeyboardEvent.code ("KeyA", "Digit1", "ArrowLeft"); Key::None when unknown.
Key KeyFromDomCode(std::string_view code);

// Applies the events a web page queued since the last frame. One event a line, fields split by
// tabs; positions are canvas pixels from the top left:
//   m x y              pointer moved           d b x y / u b x y   button b pressed / released
//   w notches          wheel (up is positive)  k 1|0 code repeat   key down / up (DOM code)
//   c text             typed characters        t b|m|e|c id x y    touch began, moved, ended, cancelled
//   f 1|0              focus gained / lost     p 1|0               page hidden / shown again
//   h target message argument                  a host message
// Malformed lines are skipped.
void ApplyPageEvents(std::string_view lines, int screenWidth, int screenHeight, Input& input, FrameEvents& events);

}  // namespace Engine
