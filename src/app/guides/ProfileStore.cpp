/*
 * Connects the player profile to daily-lab.json under the session's root. LoadDaily sets the path,
 * flag and store functions before it loads; SaveDaily sets none of them, so LoadDaily has to come
 * first.
 */
#include "app/guides/ProfileStore.h"

#include <filesystem>

#include "app/guides/RecordStore.h"
#include "app/session/SavedRecords.h"
#include "app/session/WorldSession.h"
#include "progress/PlayerProfile.h"

namespace Kestrum2D {

std::string ProfileStore::DailyPath() const {
  return (std::filesystem::path(session_.root) / "UserData" / "daily-lab.json").string();
}

void ProfileStore::LoadDaily() {
  profile_.path = DailyPath();
  profile_.reviewCapture = &session_.captureReview;
  profile_.files = StoreFiles<DailySave>(SavedRecords::DailyLab);
  profile_.Load();
}

void ProfileStore::SaveDaily() { profile_.Save(); }

}  // namespace Kestrum2D
