/*
 * Picks the preferences store and writes it out, turning a failed save into a warning and a false
 * result.
 */
#include "services/ServicesPrefs.h"

#include "engine/core/App.h"

namespace Morrowick::GameServices {

Engine::Preferences& ServicesPrefs::Store() {
  if (Engine::App* app = Engine::App::Current()) return app->Prefs();
  // Lives until the process ends; its values are not copied to an app's store later.
  static Engine::Preferences memory;
  return memory;
}

bool ServicesPrefs::Delete(const std::string& key) {
  Store().DeleteKey(key);
  return Flush(key);
}

bool ServicesPrefs::Flush(const std::string& key) {
  try {
    Store().Save();
    return true;
  } catch (const std::exception& e) {
    ServicesLog::Warn("Could not save " + key + ": " + e.what());
    return false;
  }
}

}  // namespace Morrowick::GameServices
