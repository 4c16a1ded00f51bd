#pragma once

#include <vector>

#include "engine/storage/Json.h"

namespace Kestrum2D {

// The saved drawer preferences, "UserData/collections.json".
struct CollectionPreferences {
  int version = 2;
  bool reducedMotion = false;
  std::vector<int> favourites;
  std::vector<int> recent;  // newest first
  ENGINE_JSON_FIELDS(version, reducedMotion, favourites, recent)
};

}  // namespace Kestrum2D
