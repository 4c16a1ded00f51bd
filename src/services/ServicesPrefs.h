#pragma once
#include <exception>
#include <string>

#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "services/ServicesLog.h"

namespace Morrowick::GameServices {

// Small records kept as compact JSON strings in the preferences store (the running app's, or
// an in-memory one without an app).
class ServicesPrefs {
 public:
  static Engine::Preferences& Store();

  // A default record when the key is absent or empty; on any error also a default record,
  // with the warning "Could not read <key>: <message>". Never throws.
  template <class T>
  static T Load(const std::string& key) {
    try {
      std::string text = Store().GetString(key, "");
      if (text.empty()) return T{};
      Engine::JsonValue j = Engine::Json::Parse(text);
      if (j.is_null()) return T{};
      T value{};
      Engine::Json::FromJson(j, value);
      return value;
    } catch (const std::exception& e) {
      ServicesLog::Warn("Could not read " + key + ": " + e.what());
      return T{};
    }
  }

  // Stores the record and flushes the store; false (with a warning) when it could not be written.
  template <class T>
  static bool Save(const std::string& key, const T& value) {
    try {
      Store().SetString(key, Engine::Json::Write(value));
    } catch (const std::exception& e) {
      ServicesLog::Warn("Could not store " + key + ": " + e.what());
      return false;
    }
    return Flush(key);
  }

  static bool Delete(const std::string& key);
  static bool Flush(const std::string& key);
};

}  // namespace Morrowick::GameServices
