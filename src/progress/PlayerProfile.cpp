#include "progress/PlayerProfile.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "progress/DailyRules.h"

namespace Kestrum2D {

void PlayerProfile::Load() {
  if (!files.exists(path)) return;
  try {
    for (const std::string& candidate : {path, path + ".bak"}) {
      std::optional<std::string> text = files.readText(candidate);
      if (text && DailyRules::HasFutureVersion(*text))
        throw std::runtime_error("Daily lab belongs to a newer game version");
    }
    if (Capturing()) {
      std::optional<std::string> text = files.readText(path);
      if (!text) text = files.readText(path + ".bak");
      if (!text) throw std::runtime_error("No readable saved state");
      daily = DailyRules::Parse(*text);
    } else {
      daily = files.read(path, [](const std::string& text) { return DailyRules::Parse(text); });
    }
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Daily lab kept for recovery: ") + e.what());
    daily = DailySave{};
    keptForRecovery = true;
  }
}

bool PlayerProfile::Save() {
  if (Capturing() || !dirty || keptForRecovery) return true;
  try {
    files.write(path, Engine::Json::Write(daily));
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Daily lab will retry saving: ") + e.what());
    return false;
  }
  dirty = false;
  return true;
}

}  // namespace Kestrum2D
