/*
 * Holds the fixed interface colours as compile-time constants, most of them converted from byte
 * channels by ColorBytes.
 */
#pragma once

#include "engine/graphics/Color.h"

namespace Kestrum2D {

// A colour from 0..255 channel values and an alpha fraction.
constexpr Engine::Color ColorBytes(float r, float g, float b, float a = 1) {
  // 255 becomes 1 and 51 becomes 0.2. Nothing is clamped, and alpha is already a fraction, so it
  // is not divided.
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// The fixed colours of the glass and toy look.
struct UiPalette {
  // Only forwards. The constants below call the free function because a static member function
  // cannot be used in constant initialisers while its own class is still incomplete.
  static constexpr Engine::Color Bytes(float r, float g, float b, float a = 1) { return ColorBytes(r, g, b, a); }
  static constexpr Engine::Color toyInk = ColorBytes(6, 20, 39);
  static constexpr Engine::Color toyCream = ColorBytes(255, 248, 236);
  static constexpr Engine::Color toySun = ColorBytes(255, 198, 92);
  static constexpr Engine::Color toyBerry = ColorBytes(255, 122, 158);
  static constexpr Engine::Color toyAqua = ColorBytes(79, 227, 255);
  static constexpr Engine::Color toyMint = ColorBytes(94, 242, 185);
  static constexpr Engine::Color toyGrape = ColorBytes(169, 139, 255);
  static constexpr Engine::Color toyDisabled = ColorBytes(255, 255, 255, 0.13f);
  static constexpr Engine::Color toyStarOff = ColorBytes(255, 255, 255, 0.24f);
  static constexpr Engine::Color toyWorldField = ColorBytes(10, 19, 40);
  static constexpr Engine::Color glassText = ColorBytes(243, 247, 251);
  static constexpr Engine::Color glassDeepInk = ColorBytes(6, 36, 58);
  static constexpr Engine::Color glassBase{0.035f, 0.075f, 0.155f, 0.74f};
  // The same channels as glassText, written as fractions (243 / 255 is 0.953), at 66 percent
  // opacity.
  static constexpr Engine::Color glassDim{0.953f, 0.969f, 0.984f, 0.66f};
  static constexpr Engine::Color glassLine{1, 1, 1, 0.17f};
  static constexpr Engine::Color white{1, 1, 1, 1};
};

}  // namespace Kestrum2D
