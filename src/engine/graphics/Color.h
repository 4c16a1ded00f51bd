#pragma once
#include <array>
#include <string_view>

#include "engine/core/Image.h"

namespace Engine {

// k / 255.0f for every byte k, so that conversions from bytes need no division.
inline constexpr std::array<float, 256> kByteToUnit = [] {
  std::array<float, 256> t{};
  for (int k = 0; k < 256; ++k) t[k] = static_cast<float>(k) / 255.0f;
  return t;
}();

// A colour with float channels, nominally 0..1, as display values (no sRGB conversion).
struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  friend bool operator==(const Color&, const Color&) = default;

  // Each channel clamped to 0..1, times 255, rounded half to even.
  Rgba8 ToRgba8() const;
  static Color FromRgba8(Rgba8 c) { return {kByteToUnit[c.r], kByteToUnit[c.g], kByteToUnit[c.b], kByteToUnit[c.a]}; }
  // Hue, saturation and value in 0..1 (hue wraps); alpha 1.
  static Color FromHsv(float h, float s, float v);
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Hue, saturation and value in 0..1 of the colour's red, green and blue.
  static void ToHsv(const Color& c, float& h, float& s, float& v);
  // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (alpha 1 when absent). Anything else returns
  // false and leaves `out` as it was.
  static bool TryParseHtml(std::string_view text, Color& out);

  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
};

}  // namespace Engine
