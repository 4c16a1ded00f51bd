/*
 * Runs tables of colours through HTML parsing and HSV conversion, comparing parsed and
 * round-tripped colours as 8-bit channels so that small float errors do not matter.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Color.h"

using Engine::Color;
using Engine::Rgba8;

TEST(ColorParsing, HtmlForms) {
  struct Case {
    const char* text;
    Rgba8 bytes;
  } ok[] = {{"#FF8000", {255, 128, 0, 255}}, {"#0a141e", {10, 20, 30, 255}}, {"#F80", {255, 136, 0, 255}},
            {"#F808", {255, 136, 0, 136}},   {"#00000080", {0, 0, 0, 128}}};
  // Short forms repeat each digit, so the 8 in "#F80" becomes 0x88 = 136; alpha is 255 unless
  // given.
  for (const auto& c : ok) {
    Color out;
    ASSERT_TRUE(Color::TryParseHtml(c.text, out)) << c.text;
    EXPECT_EQ(out.ToRgba8(), c.bytes) << c.text;
  }
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#GG0000", "#FF8000 ", "red", "#FF80000"}) {
    // Starts from a recognisable colour to show that a failed parse leaves the output untouched.
    Color out(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(Color::TryParseHtml(bad, out)) << bad;
    EXPECT_EQ(out, Color(0.5f, 0.5f, 0.5f, 0.5f)) << bad;
  }
}

TEST(ColorParsing, HsvRoundTrips) {
  struct Case {
    Color rgb;
    float h, s, v;
  } cases[] = {{{1, 0, 0}, 0, 1, 1},           {{0, 1, 0}, 1 / 3.0f, 1, 1}, {{0, 0, 1}, 2 / 3.0f, 1, 1},
               {{1, 0, 1}, 5 / 6.0f, 1, 1},    {{0.5f, 0.5f, 0.5f}, 0, 0, 0.5f}, {{0, 0, 0}, 0, 0, 0},
               {{1, 0.5f, 0}, 1 / 12.0f, 1, 1}};
  // Hue is a fraction of a full turn, so magenta at 300 degrees is 5/6. Greys and black have no
  // hue, and 0 is expected for them.
  for (const auto& c : cases) {
    float h, s, v;
    Color::ToHsv(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    Color back = Color::FromHsv(h, s, v);
    EXPECT_EQ(back.ToRgba8(), c.rgb.ToRgba8());
  }
}
