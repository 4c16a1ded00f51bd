#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Kestrum2D {

// How a record reaches its file: the app's atomic store (write with a backup, read falling back
// to it, exists when the file or its backup does).
struct RecordFile {
  std::function<void(const std::string& path, const std::string& text)> write;
  std::function<std::string(const std::string& path)> read;
  std::function<bool(const std::string& path)> exists;
};

// The player's starred and recent items and the reduced-motion switch, kept across runs.
class Collections {
 public:
  static constexpr int RecentLimit = 16;

  std::string path;  // <root>/UserData/collections.json
  RecordFile store;
  // While this reads true (review capture) nothing is written.
  const bool* reviewCapture = nullptr;

  bool reducedMotion = false;
  std::set<int> favourites;
  std::vector<int> recent;  // newest first

  // Reads the file (or its backup) over the defaults; a missing file changes nothing, an
  // unreadable one is logged and ignored. Invalid tokens are dropped.
  void Load();
  // False (logged, state kept) when the write failed or was not allowed.
  bool Save();
  // Moves the token to the front of the recent items and saves.
  void Remember(int token);
  void ToggleFavourite(int token);
  bool IsFavourite(int token) const { return favourites.count(token) != 0; }
};

}  // namespace Kestrum2D
