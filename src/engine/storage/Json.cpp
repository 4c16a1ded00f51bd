#include "engine/storage/Json.h"

namespace Engine {

namespace {

// True when lists and objects nest deeper than `limit` anywhere in the text (text inside strings
// does not count). Such a value would be copied and printed by recursion.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

JsonValue Json::Parse(std::string_view text) {
  if (NestsDeeperThan(text, MaxDepth)) throw JsonError("Invalid JSON: nested deeper than " + std::to_string(MaxDepth) + " levels");
  try {
    return JsonValue::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("Invalid JSON: ") + e.what());
  }
}

std::string Json::Dump(const JsonValue& value, bool pretty) {
  return value.dump(pretty ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
