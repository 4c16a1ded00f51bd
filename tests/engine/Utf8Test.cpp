/*
 * Checks UTF-8 decoding, encoding and stepping, with well-formed and broken input.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace Engine {
namespace {

TEST(Utf8, DecodesAndEncodesRoundTrip) {
  // One character each of one, two and three bytes or more: 12 bytes in total but 5 code points.
  const std::string text = "a·×★😀";
  const std::u32string cps = Utf8::ToCodePoints(text);
  EXPECT_EQ(cps, (std::u32string{U'a', U'·', U'×', U'★', U'😀'}));
  EXPECT_EQ(Utf8::FromCodePoints(cps), text);
  EXPECT_EQ(Utf8::Length(text), 5u);
}

TEST(Utf8, MalformedBytesBecomeReplacementOneByteEach) {
  // The literal is split because \x98 followed by b would be read as one longer hex escape. Both
  // the cut-off star and the overlong C0 80 give two replacements.
  const std::string bad = std::string("a\xE2\x98") + "b" + "\xC0\x80" + "\xFF";
  const std::u32string cps = Utf8::ToCodePoints(bad);
  EXPECT_EQ(cps, (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD, 0xFFFD}));
  // A truncated sequence at the very end.
  EXPECT_EQ(Utf8::ToCodePoints("\xE2\x98"), (std::u32string{0xFFFD, 0xFFFD}));
  std::string out;
  Utf8::Append(out, 0xD800);  // lone surrogate
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Utf8, StepsOverWholeCodePoints) {
  const std::string s = "x★y";  // bytes: x, 3 for the star, y
  EXPECT_EQ(Utf8::Next(s, 0), 1u);
  EXPECT_EQ(Utf8::Next(s, 1), 4u);
  EXPECT_EQ(Utf8::Previous(s, 4), 1u);
  EXPECT_EQ(Utf8::Previous(s, 1), 0u);
  EXPECT_EQ(Utf8::Previous(s, 0), 0u);
  // Offset 5 is the end of the string, and stepping on stays there.
  EXPECT_EQ(Utf8::Next(s, 5), 5u);
}

}  // namespace
}  // namespace Engine
