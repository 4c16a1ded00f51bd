#pragma once
#include <cstdint>

namespace Kestrum2D {

// One placed battery, lamp or switch: a 9 x 13 block of its own code, columns x - 4 .. x + 4 and
// rows y .. y + 12, with copper pins at (x - 6, y + 4) and (x + 6, y + 4).
struct CircuitDevice {
  std::int32_t type = 0;  // the block's material code: 27 battery, 28 lamp, 29 switch
  std::int32_t x = 0;     // centre column
  std::int32_t y = 0;     // bottom row
  bool closed = false;    // switch state
  bool lit = false;       // set by every circuit step: a battery on a closed loop, a powered lamp

  friend bool operator==(const CircuitDevice&, const CircuitDevice&) = default;
};

}  // namespace Kestrum2D
