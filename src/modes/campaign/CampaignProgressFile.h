#pragma once
#include <functional>
#include <optional>
#include <string>

#include "modes/campaign/CampaignProgress.h"

namespace Kestrum2D {

// How the room progress reaches its file: the app's atomic store and plain reads for the checks.
struct CampaignProgressFiles {
  // Writes through the store (temporary file, previous file to ".bak").
  std::function<void(const std::string& path, const std::string& text)> write;
  // Reads the file, else its backup, through the parser.
  std::function<CampaignProgress(const std::string& path,
                                 const std::function<CampaignProgress(const std::string&)>& parse)>
      read;
  // The file or its backup exists.
  std::function<bool(const std::string& path)> exists;
  // The whole text of one file, nothing when it is missing or unreadable.
  std::function<std::optional<std::string>(const std::string& path)> readText;
};

// The saved campaign record of the run (<root>/UserData/room-progress.json). A file and backup
// that could not be loaded, or that a newer game wrote, are kept as they are: the record of
// that run lives in memory only and never replaces them.
class CampaignProgressFile {
 public:
  std::string path;
  CampaignProgressFiles files;
  const bool* reviewCapture = nullptr;  // nothing is written while this reads true

  CampaignProgress record;
  bool keptForRecovery = false;

  void Load();
  // False (logged, record kept in memory) when the write failed.
  bool Save();

 private:
  bool Capturing() const { return reviewCapture != nullptr && *reviewCapture; }
};

}  // namespace Kestrum2D
