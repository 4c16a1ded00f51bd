#include <filesystem>

#include "app/FramePacing.h"
#include "app/Lumbra.h"
#include "app/SaveStore.h"
#include "engine/storage/Files.h"

namespace Kestrum2D {

std::string Lumbra::DailyPath() const {
  return (std::filesystem::path(root) / "UserData" / "daily-lab.json").string();
}

void Lumbra::LoadDaily() {
  profile.path = DailyPath();
  profile.reviewCapture = &captureReview;
  profile.files.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  profile.files.read = [](const std::string& path, const std::function<DailySave(const std::string&)>& parse) {
    return SaveStore::Read<DailySave>(path, parse);
  };
  profile.files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  profile.files.readText = [](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadAllText(Engine::Files::Path(path));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  profile.Load();
  // The day roll joins here with the Daily Lab.
}

void Lumbra::SaveDaily() { profile.Save(); }

}  // namespace Kestrum2D
