#pragma once
#include <string_view>

namespace Kestrum2D {

// A display colour as four floats 0..1.
struct RgbaF {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const RgbaF&, const RgbaF&) = default;
};

// Parses an HTML-style colour: "#" followed by 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA,
// RRGGBB, RRGGBBAA). Returns false and leaves `out` alone when the text is anything else.
bool TryParseHtmlColor(std::string_view text, RgbaF& out);

}  // namespace Kestrum2D
