/*
 * Keeps favourites, recent items and the motion switch in memory and mirrors them to one JSON
 * record through the callbacks in store. The path and the callbacks must be set before Load can
 * read anything. Remember and ToggleFavourite change memory first and then call Save, so a failed
 * write still leaves the change in effect.
 */
#include "ui/Collections.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/CollectionPreferences.h"
#include "ui/ItemTokens.h"

namespace Kestrum2D {

void Collections::Load() {
  try {
    if (!store.exists || !store.read || !store.exists(path)) return;
    auto record = Engine::Json::Read<CollectionPreferences>(store.read(path));
    reducedMotion = record.reducedMotion;
    for (int token : record.favourites) {
      // Migration must precede the check: 215 in a version 1 record is species 15 and becomes
      // 1015, while unmigrated it would read as a material.
      token = ItemTokens::Migrate(token, record.version);
      if (ItemTokens::Valid(token)) favourites.insert(token);
    }
    for (int token : record.recent) {
      token = ItemTokens::Migrate(token, record.version);
      if (!ItemTokens::Valid(token) || static_cast<int>(recent.size()) >= RecentLimit) continue;
      // The first copy of a duplicate wins, which keeps its newest place.
      if (std::find(recent.begin(), recent.end(), token) == recent.end()) recent.push_back(token);
    }
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Collection preferences ignored: ") + e.what());
  }
}

bool Collections::Save() {
  if (reviewCapture != nullptr && *reviewCapture) return false;
  CollectionPreferences record;
  record.reducedMotion = reducedMotion;
  record.favourites.assign(favourites.begin(), favourites.end());
  record.recent = recent;
  try {
    if (!store.write) throw std::runtime_error("no store");
    store.write(path, Engine::Json::Write(record));
    return true;
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Collection preferences could not be saved: ") + e.what());
    return false;
  }
}

void Collections::Remember(int token) {
  std::erase(recent, token);
  recent.insert(recent.begin(), token);
  if (static_cast<int>(recent.size()) > RecentLimit) recent.resize(RecentLimit);
  Save();
}

void Collections::ToggleFavourite(int token) {
  if (!favourites.erase(token)) favourites.insert(token);
  Save();
}

}  // namespace Kestrum2D
