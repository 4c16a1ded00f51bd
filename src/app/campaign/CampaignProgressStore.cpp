#include "app/campaign/CampaignProgressStore.h"

#include <exception>
#include <filesystem>

#include "app/session/FramePacing.h"
#include "app/session/SaveStore.h"
#include "engine/storage/Files.h"

namespace Kestrum2D {

std::string CampaignProgressStore::Path(const std::string& root) {
  return (std::filesystem::path(root) / "UserData" / "room-progress.json").string();
}

CampaignProgressFiles CampaignProgressStore::Files() {
  CampaignProgressFiles files;
  files.write = [](const std::string& path, const std::string& text) {
    SaveStore::Write(path, text);
    BrowserPersistence::Flush(false);
  };
  files.read = [](const std::string& path, const std::function<CampaignProgress(const std::string&)>& parse) {
    return SaveStore::Read<CampaignProgress>(path, parse);
  };
  files.exists = [](const std::string& path) { return SaveStore::Exists(path); };
  files.readText = [](const std::string& path) -> std::optional<std::string> {
    try {
      if (!Engine::Files::Exists(Engine::Files::Path(path))) return std::nullopt;
      return Engine::Files::ReadAllText(Engine::Files::Path(path));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  return files;
}

CampaignProgressFile CampaignProgressStore::For(const std::string& root, const bool* reviewCapture) {
  CampaignProgressFile file;
  file.path = Path(root);
  file.files = Files();
  file.reviewCapture = reviewCapture;
  return file;
}

}  // namespace Kestrum2D
