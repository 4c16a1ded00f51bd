#pragma once
#include "engine/input/Key.h"

namespace Engine {

// The engine key at an SDL scancode (a position on the keyboard), Key::None when unmapped.
Key KeyFromSdlScancode(int scancode);

}  // namespace Engine
