#pragma once

#include <functional>
#include <optional>
#include <string>

#include "progress/DailySave.h"

namespace Kestrum2D {

// How the profile reaches its file: the app's atomic store and plain reads for the checks.
struct ProfileFiles {
  // Writes through the store (temporary file, previous file to ".bak").
  std::function<void(const std::string& path, const std::string& text)> write;
  // Reads the file, else its backup, through the parser; the backup is put back when good.
  std::function<DailySave(const std::string& path, const std::function<DailySave(const std::string&)>& parse)> read;
  // The file or its backup exists.
  std::function<bool(const std::string& path)> exists;
  // The whole text of one file, nothing when it is missing or unreadable.
  std::function<std::optional<std::string>(const std::string& path)> readText;
};

// The one player profile of the run: loaded at start-up, changed in memory, written whole when
// dirty. A file and backup that could not be loaded are kept for recovery: the fresh profile of
// that run lives in memory only and never replaces them.
class PlayerProfile {
 public:
  std::string path;  // <root>/UserData/daily-lab.json
  ProfileFiles files;
  const bool* reviewCapture = nullptr;  // nothing is written while this reads true

  DailySave daily;
  bool dirty = false;
  // The files on disk failed to load and are left alone this run.
  bool keptForRecovery = false;

  void Load();
  // Writes when dirty; false (logged, still dirty) when the write failed. Nothing is written
  // during review capture or while the damaged files are kept.
  bool Save();
  void MarkDirty() { dirty = true; }

 private:
  bool Capturing() const { return reviewCapture != nullptr && *reviewCapture; }
};

}  // namespace Kestrum2D
