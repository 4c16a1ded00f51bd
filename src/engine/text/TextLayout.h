#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"

namespace Engine {

// Text broken into lines at one pixel size, all in pixels. Drawing, measuring and caret
// placement all read the same layout, so measured sizes match what is drawn.
class TextLayout {
 public:
  struct Line {
    size_t begin = 0, end = 0;  // code point range [begin, end) drawn on this line
    size_t next = 0;            // first code point of the following line
    float width = 0;            // pen advance of the drawn range, trailing wrap blanks excluded
  };

  // maxWidth <= 0 or wrap off: lines break only at '\n'.
  TextLayout(Font* font, int pixelSize, std::string_view text, bool wrap, float maxWidth);
  TextLayout() = default;
  // Lays out new text in place, keeping the buffers of the last layout.
  void Reset(Font* font, int pixelSize, std::string_view text, bool wrap, float maxWidth);

  const std::u32string& CodePoints() const { return text_; }
  const std::vector<Line>& Lines() const { return lines_; }
  // Pen x of every code point from its line start; entry n (one past the text) is the line end.
  float PenX(size_t index) const { return pens_[index]; }
  size_t LineOf(size_t index) const;
  float Width() const { return width_; }
  float Height() const { return lineHeight_ * static_cast<float>(lines_.size()); }
  float LineHeight() const { return lineHeight_; }
  float Ascender() const { return ascender_; }
  int PixelSize() const { return pixelSize_; }
  Font* GetFont() const { return font_; }
  // The code point index nearest to a point relative to the layout's top left, for carets.
  size_t IndexAt(float x, float y) const;

 private:
  Font* font_ = nullptr;
  int pixelSize_ = 0;
  std::u32string text_;
  std::vector<float> pens_;
  std::vector<Line> lines_;
  float width_ = 0, lineHeight_ = 0, ascender_ = 0;
};

}  // namespace Engine
