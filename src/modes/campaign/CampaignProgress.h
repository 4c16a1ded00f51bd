#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/Json.h"

namespace Kestrum2D {

// The player's campaign record: best stars and hard-mode clears per level, and the unlock rules.
// Saved as {"version":1,"stars":[28 values],"hard":[28 values]}.
class CampaignProgress {
 public:
  static constexpr std::int32_t CurrentVersion = 1;

  std::int32_t version = CurrentVersion;
  std::vector<std::int32_t> stars;
  std::vector<std::int32_t> hard;
  ENGINE_JSON_FIELDS(version, stars, hard)

  CampaignProgress();

  // Fits the record to the catalogue: 28 values each, stars 0..3, version 1.
  void Normalize();
  bool IsUnlocked(int id);
  // Records stars; true when the stored value changed. Stars never go down.
  bool Award(int id, int earned);
  // Records a hard-mode clear; true only the first time.
  bool AwardHard(int id);
  bool HardCleared(int id);
  // Every level of the room has a star; false for a negative room.
  bool HardUnlocked(int room);
  std::int32_t TotalStars();

  // The record in a file's text; raises Engine::JsonError on text that is no such record.
  static CampaignProgress Parse(const std::string& json);
  // The version a file's text claims, 0 when it claims none or cannot be read.
  static std::int32_t StoredVersion(const std::string& json);
  std::string ToJson() const;
};

}  // namespace Kestrum2D
