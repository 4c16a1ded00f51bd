/*
 * Breaks text into lines in a single forward pass and records a pen position for each code point,
 * measured with the advances of Font::GetGlyph. Reset does all the work; LineOf and IndexAt only
 * read its result. Lines follow each other without gaps, as each begins at the previous line's
 * next, and after Reset there is at least one, even for empty text.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"

namespace Engine {

namespace {
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

TextLayout::TextLayout(Font* font, int pixelSize, std::string_view text, bool wrap, float maxWidth) {
  Reset(font, pixelSize, text, wrap, maxWidth);
}

void TextLayout::Reset(Font* font, int pixelSize, std::string_view text, bool wrap, float maxWidth) {
  font_ = font;
  pixelSize_ = std::clamp(pixelSize, 1, 512);
  Utf8::ToCodePoints(text, text_);
  pens_.assign(text_.size() + 1, 0.0f);
  lines_.clear();
  width_ = lineHeight_ = ascender_ = 0;
  if (font_) {
    const FontMetrics m = font_->Metrics(pixelSize_);
    lineHeight_ = m.lineHeight;
    ascender_ = m.ascender;
  }
  const bool wrapping = wrap && maxWidth > 0;
  const size_t n = text_.size();
  size_t start = 0;
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // index of the first blank of the last blank run on this line
  auto advanceOf = [&](char32_t c) -> float {
    if (!font_ || c == U'\n') return 0.0f;
    // A tab is measured as one space.
    return font_->GetGlyph(c == U'\t' ? U' ' : c, pixelSize_).advance;
  };
  auto closeLine = [&](size_t end, size_t next) {
    Line line;
    line.begin = start;
    line.end = end;
    line.next = next;
    // Read now, because the next line may start at this index and overwrite its pen with 0.
    line.width = end > start ? pens_[end] : 0.0f;
    lines_.push_back(line);
  };
  size_t i = 0;
  while (i < n) {
    const char32_t c = text_[i];
    pens_[i] = pen;
    if (c == U'\n') {
      pens_[i] = pen;
      closeLine(i, i + 1);
      start = i + 1;
      pen = 0;
      lastBreak = SIZE_MAX;
      ++i;
      continue;
    }
    const float adv = advanceOf(c);
    // Blanks never cause a wrap, so they may run past the edge. Requiring i > start leaves at
    // least one code point on a line, however narrow, so the loop moves on. With advances of 10
    // and maxWidth 50, "aaa bbb" overflows at index 5 (60 > 50.01): the line ends at 3 with width
    // 30, and layout resumes at index 4.
    if (wrapping && !IsBlank(c) && pen + adv > maxWidth + 0.01f && i > start) {
      size_t end, next;
      if (lastBreak != SIZE_MAX && lastBreak > start) {
        end = lastBreak;
        next = lastBreak;
        while (next < n && IsBlank(text_[next])) ++next;
      } else {
        // No blank to break at, so the word is cut before this code point.
        end = i;
        next = i;
      }
      closeLine(end, next);
      // Re-measure the carried-over word on the new line.
      start = next;
      pen = 0;
      lastBreak = SIZE_MAX;
      i = next;
      continue;
    }
    if (IsBlank(c) && (i == start || !IsBlank(text_[i - 1]))) lastBreak = i;
    pen += adv;
    pens_[i + 1] = pen;
    ++i;
  }
  pens_[n] = pen;
  // Runs even when nothing is left, so a trailing newline yields an empty last line.
  closeLine(n, n);
  for (const Line& line : lines_) width_ = std::max(width_, line.width);
}

size_t TextLayout::LineOf(size_t index) const {
  for (size_t l = 0; l < lines_.size(); ++l) {
    // Blanks dropped at a wrap and the newline itself lie before next, so they count to the line
    // they end. Indices past the text go to the last line.
    if (index < lines_[l].next || l + 1 == lines_.size()) return l;
  }
  return 0;
}

size_t TextLayout::IndexAt(float x, float y) const {
  if (lines_.empty()) return 0;
  const int li = lineHeight_ > 0 ? static_cast<int>(std::floor(y / lineHeight_)) : 0;
  const Line& line = lines_[static_cast<size_t>(std::clamp(li, 0, static_cast<int>(lines_.size()) - 1))];
  size_t best = line.begin;
  float bestDist = std::fabs(x - pens_[line.begin]);
  for (size_t k = line.begin + 1; k <= line.end; ++k) {
    const float d = std::fabs(x - pens_[k]);
    // The strict comparison keeps the earlier index on a tie.
    if (d < bestDist) best = k, bestDist = d;
  }
  return best;
}

}  // namespace Engine
