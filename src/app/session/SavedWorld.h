#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "life/CreatureState.h"
#include "world/Snapshot.h"

namespace Kestrum2D {

// One whole saved world: the grid's record plus what the app keeps with it. The same record is
// the manual slot, the resume file, the undo copy and each creation of the gallery.
//
// Bodies are typed records (see BodyRecords); the playground run is kept as the JSON the record
// was read with until its layer reads and writes it. Circuit devices and firework particles are
// the grid record's own, read and written here.
struct SavedWorld : Snapshot {
  static constexpr int LifeStatCount = 13;

  std::int32_t galleryPage = 0;
  std::vector<CreatureState> creatures;
  std::vector<std::int32_t> lifeStats;
  float playback = 0;
  std::int32_t brushRadius = 0;
  bool hasPlayground = false;
  nlohmann::ordered_json playground = nlohmann::ordered_json::object();

  SavedWorld() = default;
  explicit SavedWorld(Snapshot grid) : Snapshot(std::move(grid)) {}

  // Compact JSON, keys in the record's field order. A body holding a NaN or an infinity raises
  // InvalidDataError("Invalid body reaction state"): it could not be read back.
  std::string ToJson() const;
  // Missing keys keep their defaults; malformed text, a wrong type or a number out of its
  // field's range raises InvalidDataError("Invalid save"); a device or particle entry that is no
  // object raises "Invalid circuit component" or "Invalid firework particle".
  static SavedWorld FromJson(const std::string& text);
};

}  // namespace Kestrum2D
