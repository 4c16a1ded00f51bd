#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "services/SplashQuad.h"

namespace Morrowick::GameServices {

// A 5 x 9 pixel font of the lower-case letters, drawn as quads. Rows 0-6 stand on the baseline,
// rows 7-8 hang below it.
class PixelFont {
 public:
  static constexpr int Advance = 6;
  static constexpr int SpaceAdvance = 4;
  static constexpr int BaselineRow = 7;
  using Glyph = std::array<const char*, 9>;

  // The glyph of a character (looked up lower-cased), or null.
  static const Glyph* Find(char ch);
  static bool Has(char ch);
  // Width in cells of the whole text, characters without a glyph included.
  static int WidthCells(std::string_view text);
  // Appends the first `count` characters; the text is centred as a whole on centerX.
  static void Draw(std::vector<SplashQuad>& quads, std::string_view text, int count, float centerX, float baselineY,
                   float cell, uint32_t colour);
};

}  // namespace Morrowick::GameServices
