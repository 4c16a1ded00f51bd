/*
 * Trims, changes case, shortens and checks text without consulting the locale. Case and blanks are
 * ASCII only, so the bytes of multi-byte UTF-8 characters pass through unchanged.
 */
#include "services/ServicesText.h"

#include "engine/text/Utf8.h"

namespace Morrowick::GameServices {

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string ServicesText::Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ServicesText::Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string ServicesText::Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Counts characters but cuts at a byte offset: "héllo" with maxChars 2 keeps 3 bytes, as "é" takes
// two. Shorter text comes back whole.
std::string ServicesText::Cut(std::string_view text, size_t maxChars) {
  size_t end = 0;
  for (size_t n = 0; n < maxChars && end < text.size(); ++n) end = Engine::Utf8::Next(text, end);
  return std::string(text.substr(0, end));
}

std::string ServicesText::SafePageUrl(std::string_view text) {
  std::string url = Trim(text);
  constexpr std::string_view scheme = "https://";
  // The scheme alone, 8 characters, is refused. It is compared in lower case, but the address is
  // returned with its own case.
  if (url.size() <= scheme.size() || Lower(url.substr(0, scheme.size())) != scheme) return {};
  const char host = url[scheme.size()];
  if (host == '/' || host == '?' || host == '#' || host == '@') return {};
  // Unsigned matters here: where char is signed, UTF-8 bytes above 0x7f would be negative and
  // count as control characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return {};
  return url;
}

}  // namespace Morrowick::GameServices
