#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/Json.h"

namespace Kestrum2D {

// The player's profile: Daily Lab, stars, cosmetics, pass, hints, reminders, age answer, vehicle
// upgrades and marks of things already seen. The field names are the keys of its JSON file and
// are written in this order. Dates are "yyyy-MM-dd", week keys "yyyy-Www"; "" means never.
struct DailySave {
  static constexpr std::int32_t CurrentVersion = 1;

  std::int32_t version = CurrentVersion;
  std::string day;
  std::vector<std::int32_t> progress;
  std::int32_t streak = 0;
  std::string lastCompleteDay;
  std::int32_t stars = 0;
  std::int32_t rankSeen = 0;
  bool tutorialDone = false;
  std::int32_t chainBest = 0;
  std::int32_t backdrop = 0;
  bool goldOutline = false;
  std::vector<std::string> doneDays;
  std::string shieldWeek;
  std::string week;
  std::int32_t weekProgress = 0;
  bool weekRewarded = false;
  std::int32_t bestStreak = 0;
  bool workshopSeen = false;
  bool wildSeen = false;
  std::string challengePickDay;
  std::int32_t challengeId = 0;
  std::string challengeDay;
  std::int32_t starsSpent = 0;
  std::vector<std::int32_t> owned;
  std::int32_t outline = 0;
  std::int32_t musicTrack = 0;
  bool sparkle = false;
  std::vector<std::int32_t> hints;
  bool reminders = false;
  bool reminderAsked = false;
  std::int32_t giftStars = 0;
  std::int32_t passXp = 0;
  std::vector<std::int32_t> passFree;
  std::vector<std::int32_t> passPrem;
  std::string giftDay;
  bool ageAsked = false;
  std::int32_t ageBand = 0;
  std::vector<std::int32_t> vehUp;
  std::string repairWeek;
  std::string welcomeStart;
  std::int32_t welcomeMask = 0;
  std::int32_t raceWins = 0;
  std::int32_t raceLosses = 0;
  std::string tuneVideoDay;

  ENGINE_JSON_FIELDS(version, day, progress, streak, lastCompleteDay, stars, rankSeen, tutorialDone, chainBest,
                     backdrop, goldOutline, doneDays, shieldWeek, week, weekProgress, weekRewarded, bestStreak,
                     workshopSeen, wildSeen, challengePickDay, challengeId, challengeDay, starsSpent, owned, outline,
                     musicTrack, sparkle, hints, reminders, reminderAsked, giftStars, passXp, passFree, passPrem,
                     giftDay, ageAsked, ageBand, vehUp, repairWeek, welcomeStart, welcomeMask, raceWins, raceLosses,
                     tuneVideoDay)
};

}  // namespace Kestrum2D
