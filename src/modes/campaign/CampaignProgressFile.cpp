/*
 * Loads the campaign record at start and writes it back, guarding files it must not replace. Load
 * sets keptForRecovery when anything goes wrong, and Save then reports success without writing, so
 * Load has to come first.
 */
#include "modes/campaign/CampaignProgressFile.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Kestrum2D {

void CampaignProgressFile::Load() {
  record = CampaignProgress{};
  keptForRecovery = false;
  if (files.exists(path)) {
    try {
      // The backup is checked too, because the read below can fall back to it. Without this check,
      // a newer record would be normalized to the current version and then overwritten by Save.
      for (const std::string& candidate : {path, path + ".bak"}) {
        const std::optional<std::string> text = files.readText(candidate);
        if (text && CampaignProgress::StoredVersion(*text) > CampaignProgress::CurrentVersion)
          throw std::runtime_error("Room progress belongs to a newer game version");
      }
      if (Capturing()) {
        // The store's read may put the backup back in place: a write, which capture never does.
        std::optional<std::string> text = files.readText(path);
        if (!text) text = files.readText(path + ".bak");
        if (!text) throw std::runtime_error("No readable saved state");
        record = CampaignProgress::Parse(*text);
      } else {
        record = files.read(path, [](const std::string& text) { return CampaignProgress::Parse(text); });
      }
    } catch (const std::exception& e) {
      Engine::Log::Warning(std::string("Room progress ignored: ") + e.what());
      // Drops anything half loaded, so the run starts from an empty record.
      record = CampaignProgress{};
      keptForRecovery = true;
    }
  }
  record.Normalize();
}

bool CampaignProgressFile::Save() {
  if (Capturing() || keptForRecovery) return true;
  try {
    files.write(path, record.ToJson());
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Room progress could not be saved: ") + e.what());
    return false;
  }
  return true;
}

}  // namespace Kestrum2D
