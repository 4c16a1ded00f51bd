#pragma once

#include <string>

#include "progress/DailySave.h"
#include "progress/RecordFiles.h"

namespace Kestrum2D {

using ProfileFiles = RecordFiles<DailySave>;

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
