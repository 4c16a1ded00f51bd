/*
 * Keeps the set of found pairs in step with the grid's log and the saved file. Load fills the set,
 * Poll adds what the grid logged and then calls Save, and dirty stays set until a write succeeds.
 * Results are kept apart from the saved keys and come from play or from the finished catalogue.
 */
#include "progress/DiscoveryBook.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "progress/DailyRules.h"
#include "progress/PassRules.h"
#include "progress/ProgressSignals.h"
#include "progress/SeasonPass.h"
#include "progress/RecordFiles.h"
#include "progress/keys/DiscoveryRules.h"
#include "world/ContactResult.h"
#include "world/WorldErrors.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

DiscoverySave DiscoveryBook::Parse(const std::string& json) {
  Engine::JsonValue j = Engine::Json::Parse(json);
  if (!j.is_object() || !j.contains("found")) throw InvalidDataError("Invalid discovery book");
  DiscoverySave save;
  Engine::Json::FromJson(j, save);
  if (save.version <= 0) throw InvalidDataError("Invalid discovery book");
  std::vector<std::int32_t> walked;
  std::set<std::int32_t> seen;
  for (std::int32_t key : save.found) {
    if (save.version <= 1)
      key = static_cast<std::int32_t>(DiscoveryRules::MigrateKey(static_cast<std::uint32_t>(key)));
    // Checked after migration, and one bad key rejects the whole book.
    if (!DiscoveryRules::ValidKey(key)) throw InvalidDataError("Invalid discovery key");
    // Keeps the first of repeated keys in file order: 7, 3, 7 becomes 7, 3.
    if (seen.insert(key).second) walked.push_back(key);
  }
  save.found = std::move(walked);
  save.version = std::max(save.version, DiscoverySave::CurrentVersion);
  return save;
}

bool DiscoveryBook::HasFutureVersion(const std::string& json) { return ReadsAsNewerVersion<DiscoverySave>(json); }

void DiscoveryBook::Load() {
  try {
    std::optional<DiscoverySave> loaded = LoadRecord<DiscoverySave>(
        files, path, signals_.Capturing(), &Parse, &HasFutureVersion, "Discovery book belongs to a newer game version");
    if (loaded) discoveries.insert(loaded->found.begin(), loaded->found.end());
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Discovery book kept for recovery: ") + e.what());
    discoveries.clear();
    // From here Save writes nothing, so the emptied set cannot replace the file.
    keptForRecovery = true;
  }
}

bool DiscoveryBook::Save() {
  // True means that no write failed, not that something was written.
  if (signals_.Capturing() || !dirty || keptForRecovery) return true;
  DiscoverySave save;
  save.found.assign(discoveries.begin(), discoveries.end());  // a set is already ascending
  if (!WriteRecord(files, path, Engine::Json::Write(save), "Discovery book will retry saving: ")) return false;
  dirty = false;
  return true;
}

int DiscoveryBook::Poll(SandWorld& grid) {
  if (grid.Discovered.empty()) return 0;
  int added = 0;
  for (std::int64_t packed : grid.Discovered) {
    const std::int32_t key = DiscoveryRules::PackedKey(packed);
    // Stored for known pairs too, since the saved book holds keys without results.
    discoveryResults[key] = DiscoveryRules::PackedResult(packed);
    if (!discoveries.insert(key).second) continue;
    ++added;
    dirty = true;
    pass_.AwardPassXp(PassRules::Discovery, "discovery");
    // With 5 toasts waiting the pair is still recorded and rewarded; only its toast is dropped.
    if (signals_.ToastsWaiting() < static_cast<std::size_t>(ToastLimit)) signals_.ToastOutsideCapture(key);
  }
  grid.Discovered.clear();
  // Called even without a new pair, so an earlier failed write is tried again.
  Save();
  return added;
}

bool DiscoveryBook::BeginCatalog() {
  if (discoveryCatalogReady || discoveryCatalogBuilding) return false;
  discoveryCatalogBuilding = true;
  return true;
}

void DiscoveryBook::CatalogDone() {
  discoveryCatalogReady = true;
  discoveryCatalogBuilding = false;
  // Pairs the catalogue lacks keep the result seen in play.
  for (const auto& [key, result] : discoveryCatalog) discoveryResults[key] = result;
}

std::int32_t DiscoveryBook::Result(std::int32_t key) const {
  if (auto it = discoveryResults.find(key); it != discoveryResults.end()) return it->second;
  if (auto it = discoveryCatalog.find(key); it != discoveryCatalog.end()) return it->second;
  return static_cast<std::int32_t>(ContactResult::Mixes);
}

}  // namespace Kestrum2D
