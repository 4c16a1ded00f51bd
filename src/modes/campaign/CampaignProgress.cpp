/*
 * Keeps the star and hard-mode records and derives the unlock rules from them. The arrays are
 * public and may come from a file, so the queries and awards call Normalize before they index,
 * which is why even plain questions are not const. Parse and ToJson convert the record without
 * normalizing it, and leave that to the caller.
 */
#include "modes/campaign/CampaignProgress.h"

#include <algorithm>
#include <exception>

#include "modes/campaign/CampaignCatalog.h"

namespace Kestrum2D {

namespace {
constexpr std::size_t Levels = static_cast<std::size_t>(CampaignCatalog::LevelCount);

bool InRange(int id) { return id >= 0 && id < CampaignCatalog::LevelCount; }
}  // namespace

CampaignProgress::CampaignProgress() : stars(Levels, 0), hard(Levels, 0) {}

void CampaignProgress::Normalize() {
  // Shorter arrays are padded with zeros, longer ones cut to the catalogue.
  stars.resize(Levels, 0);
  // Values in hard are not clamped, because anything above 0 already reads as cleared.
  for (std::int32_t& s : stars) s = std::clamp(s, 0, 3);
  version = CurrentVersion;
  hard.resize(Levels, 0);
}

bool CampaignProgress::IsUnlocked(int id) {
  Normalize();
  if (!InRange(id)) return false;
  // The first level of each room is open from the start; the others need a star on the level
  // before, so id 6 needs one on id 5.
  if (id % 4 == 0) return true;
  return stars[static_cast<std::size_t>(id - 1)] > 0;
}

// With 2 stars stored, earning 5 stores 3 and returns true. Zero or negative stars change nothing,
// since stored values are at least 0.
bool CampaignProgress::Award(int id, int earned) {
  Normalize();
  // Stars above 3 count as 3, so a second 3-star win changes nothing and says so.
  if (!InRange(id) || stars[static_cast<std::size_t>(id)] >= std::min(3, earned)) return false;
  stars[static_cast<std::size_t>(id)] = std::min(3, earned);
  return true;
}

bool CampaignProgress::AwardHard(int id) {
  Normalize();
  if (!InRange(id) || hard[static_cast<std::size_t>(id)] > 0) return false;
  hard[static_cast<std::size_t>(id)] = 1;
  return true;
}

bool CampaignProgress::HardCleared(int id) {
  Normalize();
  return InRange(id) && hard[static_cast<std::size_t>(id)] > 0;
}

bool CampaignProgress::HardUnlocked(int room) {
  Normalize();
  if (room < 0) return false;
  for (int id = room * 4; id < room * 4 + 4 && id < CampaignCatalog::LevelCount; ++id)
    if (stars[static_cast<std::size_t>(id)] == 0) return false;
  return true;
}

std::int32_t CampaignProgress::TotalStars() {
  Normalize();
  std::int32_t total = 0;
  for (std::int32_t s : stars) total += s;
  return total;
}

CampaignProgress CampaignProgress::Parse(const std::string& json) {
  const Engine::JsonValue j = Engine::Json::Parse(json);
  CampaignProgress record;
  // A JSON null gives a fresh record rather than an error.
  if (j.is_null()) return record;
  if (!j.is_object()) throw Engine::JsonError("Room progress is not a record");
  Engine::Json::FromJson(j, record);
  return record;
}

std::int32_t CampaignProgress::StoredVersion(const std::string& json) {
  try {
    const Engine::JsonValue j = Engine::Json::Parse(json);
    // A version that is text or a fraction counts as none, so the result is 0 and never looks
    // newer than CurrentVersion.
    if (!j.is_object() || !j.contains("version") || !j["version"].is_number_integer()) return 0;
    return j["version"].get<std::int32_t>();
  } catch (const std::exception&) {
    return 0;
  }
}

std::string CampaignProgress::ToJson() const { return Engine::Json::Write(*this); }

}  // namespace Kestrum2D
