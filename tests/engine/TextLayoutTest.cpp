/*
 * Checks font loading with its symbol fallback, and the layout of text into lines, widths and
 * caret positions. Expected widths are measured with the same font rather than written as numbers,
 * so the tests don't depend on its exact metrics. Most tests work at a size of 20 pixels.
 */
#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

namespace Engine {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = Font::Load("Fonts/Inter-Regular");
    // A skip in SetUp also keeps the test body from running, so the tests may use font without a
    // null check.
    if (!font) GTEST_SKIP() << "fonts-inter is not installed";
  }
  // Lays the text out without wrapping, so the result is the natural width of its longest line.
  float Width(std::string_view s, int px = 20) { return TextLayout(font.get(), px, s, false, 0).Width(); }
  std::shared_ptr<Font> font;
};

TEST_F(TextLayoutTest, FontsLoadByResourceNameWithSymbolFallback) {
  auto bold = Font::Load("Fonts/Inter-SemiBold");
  ASSERT_TRUE(bold);
  EXPECT_EQ(Font::Load("Fonts/Inter-Regular"), font);  // cached
  EXPECT_EQ(Font::Load("Fonts/NoSuchFont"), nullptr);
  ASSERT_TRUE(Font::SymbolFallback());
  // Inter lacks some symbols; they come from the fallback with real ink.
  for (char32_t c : std::u32string(U"★✓·×−←☰▶Ⅱ")) {
    EXPECT_TRUE(font->CanDraw(c)) << static_cast<uint32_t>(c);
    EXPECT_TRUE(bold->CanDraw(c)) << static_cast<uint32_t>(c);
    const Glyph& g = font->GetGlyph(c, 20);
    EXPECT_GT(g.width * g.height, 0) << static_cast<uint32_t>(c);
    EXPECT_GT(g.advance, 0) << static_cast<uint32_t>(c);
  }
  // HasGlyph asks about the font's own glyphs, while CanDraw above also counts the fallback.
  EXPECT_FALSE(font->HasGlyph(U'☰'));
  const FontMetrics m = font->Metrics(20);
  EXPECT_GT(m.ascender, 0);
  EXPECT_LT(m.descender, 0);
  EXPECT_GE(m.lineHeight, m.ascender - m.descender);
}

TEST_F(TextLayoutTest, WidthIsTheSumOfAdvancesAndScalesWithSize) {
  float sum = 0;
  for (char32_t c : std::u32string(U"Water")) sum += font->GetGlyph(c, 20).advance;
  EXPECT_FLOAT_EQ(Width("Water"), sum);
  // Advances need not double exactly with the size, hence the tolerance of 3 pixels.
  EXPECT_NEAR(Width("Water", 40), 2 * Width("Water", 20), 3);
  EXPECT_EQ(Width(""), 0);
  const TextLayout empty(font.get(), 20, "", false, 0);
  // Empty text still has one line, so it has a height.
  EXPECT_EQ(empty.Lines().size(), 1u);
  EXPECT_EQ(empty.Height(), empty.LineHeight());
}

TEST_F(TextLayoutTest, WrapsAtBlanksThenInsideLongWords) {
  const float w = Width("hello world");
  const TextLayout two(font.get(), 20, "hello world again", true, w + 1);
  ASSERT_EQ(two.Lines().size(), 2u);
  EXPECT_EQ(two.Lines()[0].begin, 0u);
  // end is exclusive: the letters take 0 to 10, the blank is 11 and the next line begins at 12.
  EXPECT_EQ(two.Lines()[0].end, 11u);    // "hello world", the blank left out
  EXPECT_EQ(two.Lines()[1].begin, 12u);  // "again"
  EXPECT_FLOAT_EQ(two.Lines()[0].width, w);
  EXPECT_FLOAT_EQ(two.Width(), w);
  EXPECT_FLOAT_EQ(two.Height(), 2 * two.LineHeight());
  // A word wider than the box breaks between letters; every line keeps at least one.
  const TextLayout narrow(font.get(), 20, "abcdefgh", true, Width("abc") + 0.5f);
  ASSERT_EQ(narrow.Lines().size(), 3u);
  for (const auto& line : narrow.Lines()) EXPECT_LE(line.width, Width("abc") + 0.5f);
  // One pixel is too narrow for either letter, yet each line takes one, so wrapping moves forward.
  const TextLayout tiny(font.get(), 20, "ab", true, 1);
  EXPECT_EQ(tiny.Lines().size(), 2u);
  // Line breaks always break; no wrap keeps long lines whole.
  const TextLayout lines(font.get(), 20, "one\ntwo three", false, 5);
  ASSERT_EQ(lines.Lines().size(), 2u);
  EXPECT_FLOAT_EQ(lines.Lines()[1].width, Width("two three"));
}

TEST_F(TextLayoutTest, CaretIndexFromPoint) {
  const TextLayout layout(font.get(), 20, "abc", false, 0);
  EXPECT_EQ(layout.IndexAt(-5, 0), 0u);
  // A point just right of the pen position before "c" still belongs to index 2; points outside the
  // text clamp to 0 or to its length.
  EXPECT_EQ(layout.IndexAt(layout.PenX(2) + 0.4f, 3), 2u);
  EXPECT_EQ(layout.IndexAt(1000, 0), 3u);
  EXPECT_EQ(layout.LineOf(3), 0u);
}

}  // namespace
}  // namespace Engine
