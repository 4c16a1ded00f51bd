#pragma once
#include <cstdint>

namespace Morrowick::GameServices {

// One rectangle of the studio splash: pixels from the screen's top left, y down; colour RGBA
// with alpha in the top byte.
struct SplashQuad {
  float x = 0, y = 0, w = 0, h = 0;
  uint32_t color = 0;
  friend bool operator==(const SplashQuad&, const SplashQuad&) = default;
};

constexpr uint32_t SplashRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}

}  // namespace Morrowick::GameServices
