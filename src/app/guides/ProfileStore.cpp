#include "app/guides/ProfileStore.h"

#include <filesystem>

#include "app/session/FramePacing.h"
#include "app/session/SavedRecords.h"
#include "app/session/WorldSession.h"
#include "engine/storage/Files.h"
#include "progress/PlayerProfile.h"

namespace Kestrum2D {

std::string ProfileStore::DailyPath() const {
  return (std::filesystem::path(session_.root) / "UserData" / "daily-lab.json").string();
}

void ProfileStore::LoadDaily() {
  profile_.path = DailyPath();
  profile_.reviewCapture = &session_.captureReview;
  profile_.files.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text, SavedRecords::DailyLab);
    BrowserPersistence::Flush(false);
  };
  profile_.files.read = [](const std::string& path, const std::function<DailySave(const std::string&)>& parse) {
    return SaveStore::Read<DailySave>(path, SavedRecords::DailyLab, parse);
  };
  profile_.files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  profile_.files.readText = [](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadOwnText(Engine::Files::Path(path), SavedRecords::DailyLab.maxBytes);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  profile_.Load();
  // The day roll joins here with the Daily Lab.
}

void ProfileStore::SaveDaily() { profile_.Save(); }

}  // namespace Kestrum2D
