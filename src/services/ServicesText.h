#pragma once
#include <string>
#include <string_view>

namespace Morrowick::GameServices {

// Culture-independent text rules shared by the services.
struct ServicesText {
  static std::string Trim(std::string_view text);
  static std::string Lower(std::string_view text);
  static std::string Upper(std::string_view text);
  static std::string TrimLower(std::string_view text) { return Lower(Trim(text)); }
  static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
  // The first `maxChars` characters (code points), never splitting one.
  static std::string Cut(std::string_view text, size_t maxChars);
};

}  // namespace Morrowick::GameServices
