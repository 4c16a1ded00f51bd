#include "engine/storage/Json.h"

namespace Engine {

JsonValue Json::Parse(std::string_view text) {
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
