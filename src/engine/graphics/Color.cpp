/*
 * Converts float colours to bytes, to and from hue, saturation and value, and from "#" hex text.
 * The conversions keep no state, and the file-local helpers handle single channels and digits.
 */
#include "engine/graphics/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"

namespace Engine {

namespace {
uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  // 0.5 becomes 127.5, which rounds to the even 128.
  return static_cast<uint8_t>(RoundHalfEven(v * 255.0f));
}
}  // namespace

Rgba8 Color::ToRgba8() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromHsv(float h, float s, float v) {
  // Wraps the hue into one turn: -0.25 becomes 0.75.
  h = h - std::floor(h);
  s = std::clamp(s, 0.0f, 1.0f);
  if (s == 0.0f) return {v, v, v, 1.0f};
  const float sector = h * 6.0f;
  // A tiny negative hue can round up to exactly 1, making sector 6; the remainder brings it back
  // to 0, red.
  const int i = static_cast<int>(std::floor(sector)) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  // Hue 0.25 at full s and v gives sector 1.5, so i is 1, q is 0.5 and the colour is (0.5, 1, 0).
  switch (i) {
    case 0: return {v, t, p, 1.0f};
    case 1: return {q, v, p, 1.0f};
    case 2: return {p, v, t, 1.0f};
    case 3: return {p, q, v, 1.0f};
    case 4: return {t, p, v, 1.0f};
    default: return {v, p, q, 1.0f};
  }
}

void Color::ToHsv(const Color& c, float& h, float& s, float& v) {
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  const float range = hi - lo;
  v = hi;
  s = hi > 0.0f ? range / hi : 0.0f;
  // Greys have no hue, and returning here avoids dividing by zero.
  if (range <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  if (hi == c.r) sector = (c.g - c.b) / range;
  else if (hi == c.g) sector = 2.0f + (c.b - c.r) / range;
  else sector = 4.0f + (c.r - c.g) / range;
  h = sector / 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -1/12, wrapped to 11/12.
  if (h < 0.0f) h += 1.0f;
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::TryParseHtml(std::string_view text, Color& out) {
  if (text.size() < 2 || text[0] != '#') return false;
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8];
  for (size_t i = 0; i < n; ++i)
    if ((values[i] = HexDigit(digits[i])) < 0) return false;
  float channels[4] = {1, 1, 1, 1};
  if (n <= 4) {
    // Times 17 repeats the digit: 8 becomes 136, which is 0x88.
    for (size_t i = 0; i < n; ++i) channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
  } else {
    for (size_t i = 0; i < n / 2; ++i) channels[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

}  // namespace Engine
