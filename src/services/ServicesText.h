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
  // The trimmed address when it is a web page the game may open: "https://" and a host, with
  // no spaces or control characters; otherwise empty.
  static std::string SafePageUrl(std::string_view text);
};

}  // namespace Morrowick::GameServices
