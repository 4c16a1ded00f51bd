#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "progress/DiscoverySave.h"
#include "progress/RecordFiles.h"

namespace Kestrum2D {

class SandWorld;
class SeasonPass;
struct ProgressSignals;

// Every pair of materials the player has made react. The grid logs a pair the first time it
// meets; each frame the book drains that log, rewards and toasts each new pair and is written
// when it changed. A file and backup that could not be loaded are kept for recovery: the book of
// that run lives in memory only and never replaces them.
class DiscoveryBook {
 public:
  static constexpr int ToastLimit = 5;  // a new pair's toast waits behind fewer than this many

  DiscoveryBook(SeasonPass& pass, const ProgressSignals& signals) : pass_(pass), signals_(signals) {}

  std::string path;  // <root>/UserData/discoveries.json
  RecordFiles<DiscoverySave> files;

  std::set<std::int32_t> discoveries;
  std::map<std::int32_t, std::int32_t> discoveryResults;  // seen this run, then the catalogue's
  std::map<std::int32_t, std::int32_t> discoveryCatalog;  // every collectable pair, once built
  bool discoveryCatalogReady = false;
  bool discoveryCatalogBuilding = false;
  bool dirty = false;
  bool keptForRecovery = false;

  // Raises InvalidDataError "Invalid discovery book" for null, no "found" or a version <= 0, and
  // "Invalid discovery key" for a bad key; old byte keys are migrated and repeats dropped.
  static DiscoverySave Parse(const std::string& json);
  static bool HasFutureVersion(const std::string& json);

  void Load();
  // Writes when dirty; false (logged, still dirty) when the write failed. Nothing is written
  // during review capture or while the damaged files are kept.
  bool Save();
  // Drains the grid's log into the book and saves; returns the number of new pairs.
  int Poll(SandWorld& grid);

  // Marks the catalogue as building; false when it is built or being built already.
  bool BeginCatalog();
  // The catalogue is complete: its results replace those seen during play.
  void CatalogDone();

  int Count() const { return static_cast<int>(discoveries.size()); }
  int Total() const { return static_cast<int>(discoveryCatalog.size()); }
  // Seen this run, else the catalogue's, else Mixes (1).
  std::int32_t Result(std::int32_t key) const;

 private:
  SeasonPass& pass_;
  const ProgressSignals& signals_;
};

}  // namespace Kestrum2D
