#pragma once

#include <cstdint>
#include <vector>

#include "engine/storage/Json.h"

namespace Kestrum2D {

// The discoveries book's file: the pair keys found, ascending, no duplicates.
struct DiscoverySave {
  static constexpr std::int32_t CurrentVersion = 2;

  std::int32_t version = CurrentVersion;
  std::vector<std::int32_t> found;

  ENGINE_JSON_FIELDS(version, found)
};

}  // namespace Kestrum2D
