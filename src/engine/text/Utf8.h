#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// UTF-8 helpers for text drawing and editing. Malformed bytes decode as U+FFFD, one byte each.
struct Utf8 {
  // Decodes the code point starting at byte i and returns it; len receives its byte length (>= 1).
  static char32_t Decode(std::string_view s, size_t i, size_t& len);
  static std::u32string ToCodePoints(std::string_view s);
  // The same into `out`, which keeps its storage.
  static void ToCodePoints(std::string_view s, std::u32string& out);
  static void Append(std::string& out, char32_t cp);
  static std::string FromCodePoints(std::u32string_view cps);
  // Byte index of the code point boundary before / after byte i (clamped to the string).
  static size_t Previous(std::string_view s, size_t i);
  static size_t Next(std::string_view s, size_t i);
  // Number of code points.
  static size_t Length(std::string_view s);
};

}  // namespace Engine
