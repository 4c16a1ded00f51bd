#include <filesystem>

#include "app/session/FramePacing.h"
#include "app/Lumbra.h"
#include "app/session/SaveStore.h"
#include "engine/storage/Files.h"

namespace Kestrum2D {

std::string Lumbra::DailyPath() const {
  return (std::filesystem::path(session_.root) / "UserData" / "daily-lab.json").string();
}

void Lumbra::LoadDaily() {
  profile_.path = DailyPath();
  profile_.reviewCapture = &session_.captureReview;
  profile_.files.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  profile_.files.read = [](const std::string& path, const std::function<DailySave(const std::string&)>& parse) {
    return SaveStore::Read<DailySave>(path, parse);
  };
  profile_.files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  profile_.files.readText = [](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadAllText(Engine::Files::Path(path));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  profile_.Load();
  // The day roll joins here with the Daily Lab.
}

void Lumbra::SaveDaily() { profile_.Save(); }

}  // namespace Kestrum2D
