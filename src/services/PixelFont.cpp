/*
 * Turns text into quads for the caller's list, one for each horizontal run of filled cells. Draw
 * takes the left edge from WidthCells, then steps through the characters with the same advances,
 * so the two must agree for the text to stay centred. Find supplies the glyph rows.
 */
#include "services/PixelFont.h"

#include <algorithm>

#include "engine/core/Numbers.h"

namespace Morrowick::GameServices {

extern const PixelFont::Glyph PixelFontGlyphs[26];

const PixelFont::Glyph* PixelFont::Find(char ch) {
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  if (ch < 'a' || ch > 'z') return nullptr;
  return &PixelFontGlyphs[ch - 'a'];
}

bool PixelFont::Has(char ch) { return ch == ' ' || Find(ch) != nullptr; }

int PixelFont::WidthCells(std::string_view text) {
  int width = 0;
  for (char ch : text) width += ch == ' ' ? SpaceAdvance : Advance;
  // The last advance includes a one-cell gap that is not part of the width: "a b" gives 6 + 4 + 6
  // - 1 = 15. Empty text would give -1, hence the floor of 0.
  return std::max(0, width - 1);
}

void PixelFont::Draw(std::vector<SplashQuad>& quads, std::string_view text, int count, float centerX,
                     float baselineY, float cell, uint32_t colour) {
  if (text.empty()) return;
  // Uses the full text, not `count`, so letters stay put while more are revealed.
  const float left = Engine::RoundHalfEven(centerX - WidthCells(text) * cell / 2);
  const float top = Engine::RoundHalfEven(baselineY - BaselineRow * cell);
  int offset = 0;
  for (int index = 0; index < static_cast<int>(text.size()); ++index) {
    const char ch = text[index];
    const Glyph* glyph = ch == ' ' ? nullptr : Find(ch);
    if (index < count && glyph) {
      for (int i = 0; i < 9; ++i) {
        const char* row = (*glyph)[i];
        for (int a = 0; a < 5;) {
          if (row[a] != 'X') {
            ++a;
            continue;
          }
          // Merges neighbouring cells: a row "XXX.X" gives two quads, 3 cells and 1 cell wide.
          int b = a;
          while (b < 5 && row[b] == 'X') ++b;
          quads.push_back({left + (a + offset) * cell, top + i * cell, (b - a) * cell, cell, colour});
          a = b;
        }
      }
    }
    offset += ch == ' ' ? SpaceAdvance : Advance;
  }
}

}  // namespace Morrowick::GameServices
