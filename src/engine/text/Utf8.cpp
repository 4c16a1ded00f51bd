/*
 * Converts between UTF-8 and code points and steps through a string by whole code points. Decode
 * sets the rules for what is valid; ToCodePoints, Next, Previous and Length build on the length it
 * reports, so they agree on boundaries. That length is at least 1, which keeps the forward loops
 * moving even through broken input.
 */
#include "engine/text/Utf8.h"

namespace Engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

char32_t Utf8::Decode(std::string_view s, size_t i, size_t& len) {
  // Stays 1 on every early return, so decoding resumes at the byte after a bad one.
  len = 1;
  if (i >= s.size()) return 0;
  const auto c0 = static_cast<unsigned char>(s[i]);
  if (c0 < 0x80) return c0;
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((c0 & 0xE0) == 0xC0) {
    extra = 1, cp = c0 & 0x1F, minimum = 0x80;
  } else if ((c0 & 0xF0) == 0xE0) {
    extra = 2, cp = c0 & 0x0F, minimum = 0x800;
  } else if ((c0 & 0xF8) == 0xF0) {
    extra = 3, cp = c0 & 0x07, minimum = 0x10000;
  } else {
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the string.
  if (i + extra >= s.size()) return 0xFFFD;
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(c)) return 0xFFFD;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Rejects overlong forms, values past the Unicode range and surrogates. C0 80, for example,
  // decodes to 0, below the two-byte minimum of 0x80.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  len = static_cast<size_t>(extra) + 1;
  return cp;
}

std::u32string Utf8::ToCodePoints(std::string_view s) {
  std::u32string out;
  ToCodePoints(s, out);
  return out;
}

void Utf8::ToCodePoints(std::string_view s, std::u32string& out) {
  out.clear();
  // A code point takes at least one byte, so this is enough room for any input.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len = 1;
    out.push_back(Decode(s, i, len));
    i += len;
  }
}

void Utf8::Append(std::string& out, char32_t cp) {
  // Values UTF-8 cannot carry are written as U+FFFD, so the appended bytes are valid.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go in the lead byte, the low six bits 0x29 in the next.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8::FromCodePoints(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t cp : cps) Append(out, cp);
  return out;
}

size_t Utf8::Previous(std::string_view s, size_t i) {
  if (i > s.size()) i = s.size();
  if (i == 0) return 0;
  // Walk back over at most three continuation bytes to a lead byte whose sequence ends at i.
  for (size_t back = 1; back <= 4 && back <= i; ++back) {
    size_t start = i - back;
    if (!IsContinuation(static_cast<unsigned char>(s[start])) || back == 4 || start == 0) {
      size_t len = 1;
      Decode(s, start, len);
      // Decoding forward confirms the candidate. In "a" followed by E2 82 AC, with i = 4, the walk
      // passes bytes 3 and 2 and accepts byte 1, whose length 3 ends at 4.
      if (start + len == i) return start;
      if (!IsContinuation(static_cast<unsigned char>(s[start]))) break;
    }
  }
  // No valid sequence ends at i, so step back one byte, matching how Decode treats malformed
  // bytes.
  return i - 1;
}

size_t Utf8::Next(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  size_t len = 1;
  Decode(s, i, len);
  return i + len;
}

size_t Utf8::Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i = Next(s, i)) ++n;
  return n;
}

}  // namespace Engine
