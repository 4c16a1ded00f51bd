/*
 * Trims white space at both ends, steps over a leading plus and requires from_chars to consume all
 * that remains, so trailing characters or an overflow fail before value is assigned.
 */
#include "app/session/ProgressNumber.h"

#include <cctype>
#include <charconv>

namespace Kestrum2D {

bool ReadProgressNumber(const std::string& text, int& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // from_chars takes a minus sign itself but refuses a plus.
  if (begin < end && text[begin] == '+') {
    ++begin;
    // One sign only: "+-233" is no number.
    if (begin == end || !std::isdigit(static_cast<unsigned char>(text[begin]))) return false;
  }
  if (begin == end) return false;
  int parsed = 0;
  auto [stop, error] = std::from_chars(text.data() + begin, text.data() + end, parsed);
  if (error != std::errc() || stop != text.data() + end) return false;
  value = parsed;
  return true;
}

}  // namespace Kestrum2D
