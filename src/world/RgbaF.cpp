/*
 * Checks the length and every digit into local arrays first and writes the caller's colour only at
 * the end.
 */
#include "world/RgbaF.h"

namespace Kestrum2D {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryParseHtmlColor(std::string_view text, RgbaF& out) {
  if (text.empty() || text[0] != '#') return false;
  std::string_view digits = text.substr(1);
  size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  int values[8];
  for (size_t i = 0; i < n; ++i) {
    values[i] = HexDigit(digits[i]);
    if (values[i] < 0) return false;
  }
  // Alpha keeps its 1 when the text gives only three channels.
  float channels[4] = {1, 1, 1, 1};
  if (n <= 4) {
    // A single digit stands for itself doubled: times 17 turns f (15) into 255, and 8 into 136,
    // which is hexadecimal 88.
    for (size_t i = 0; i < n; ++i) channels[i] = static_cast<float>(values[i] * 17) / 255.0f;
  } else {
    for (size_t i = 0; i < n / 2; ++i) channels[i] = static_cast<float>(values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
  }
  out = RgbaF{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace Kestrum2D
