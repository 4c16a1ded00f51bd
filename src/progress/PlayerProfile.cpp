/*
 * Keeps the daily record in memory between one load and many saves; a failed load sets a flag that
 * stops later saves from writing.
 */
#include "progress/PlayerProfile.h"

#include <exception>

#include "engine/core/Log.h"
#include "progress/DailyRules.h"

namespace Kestrum2D {

void PlayerProfile::Load() {
  try {
    // An empty result means no saved files exist, so the default record stays in place.
    std::optional<DailySave> loaded =
        LoadRecord<DailySave>(files, path, Capturing(), &DailyRules::Parse, &DailyRules::HasFutureVersion,
                              "Daily lab belongs to a newer game version");
    if (loaded) daily = std::move(*loaded);
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Daily lab kept for recovery: ") + e.what());
    daily = DailySave{};
    keptForRecovery = true;
  }
}

bool PlayerProfile::Save() {
  // A skipped save also returns true; false means a write was tried and failed.
  if (Capturing() || !dirty || keptForRecovery) return true;
  if (!WriteRecord(files, path, Engine::Json::Write(daily), "Daily lab will retry saving: ")) return false;
  dirty = false;
  return true;
}

}  // namespace Kestrum2D
