/*
 * Rounds numbers and formats them with a small set of decimal patterns.
 */
#include "engine/core/Numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Engine {

// nearbyint follows the current rounding mode, which by default sends ties to even: 2.5 gives 2
// and 3.5 gives 4.
float RoundHalfEven(float value) { return std::nearbyint(value); }
double RoundHalfEven(double value) { return std::nearbyint(value); }

std::string FormatNumber(double value, const char* pattern) {
  // Count fixed ("0") and optional ("#") decimals after the point.
  const char* dot = std::strchr(pattern, '.');
  int fixed = 0, optional = 0;
  if (dot) {
    for (const char* c = dot + 1; *c; ++c) {
      if (*c == '0') ++fixed;
      else if (*c == '#') ++optional;
      else throw std::invalid_argument("Unsupported number pattern");
    }
  }
  const int decimals = fixed + optional;
  // Scaling first settles ties: 0.125 with "0.##" becomes 12.5, then 13, then 0.13.
  const double scale = std::pow(10.0, decimals);
  // Away-from-zero at the last decimal, like the invariant formatter.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
  std::string text = buffer;
  if (optional > 0) {
    // Trailing zeros go only as far as the fixed decimals: "0.0#" turns 2.00 into "2.0", while
    // "0.##" leaves "2." and then drops the point.
    size_t keep = text.find('.') + 1 + static_cast<size_t>(fixed);
    while (text.size() > keep && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace Engine
