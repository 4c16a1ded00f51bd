#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "progress/DailyRules.h"

namespace Kestrum2D {

class DiscoveryBook;
class PlayerProfile;
class SeasonPass;
struct ProgressSignals;

// What the Daily Lab reads of the running game once a frame. grid and life name the world grid
// and life world the values come from (a new object means a new world); null when there is none.
struct DailyCounters {
  const void* grid = nullptr;
  const void* life = nullptr;
  // The world grid, its fireworks and circuits.
  std::int32_t explosions = 0, cooled = 0, burned = 0, grown = 0, corroded = 0;
  std::int32_t launched = 0, burst = 0, poweredLamps = 0;
  // The life world.
  std::int32_t pollinated = 0, extinguished = 0, chases = 0, eaten = 0;
  // The campaign's star sum, the completed playgrounds and the chain reaction in progress.
  std::int32_t roomStars = 0, playgrounds = 0, chainTotal = 0;
};

// The living side of the Daily Lab, kept in the player profile: rolls the profile to a new day,
// turns increases of the world's counters into task and weekly progress, rewards finished tasks,
// keeps the streak and its shield, the room challenge of the day and the lab rank. Changes mark
// the profile dirty; the frame's poll writes it.
class DailyLab {
 public:
  static constexpr int LevelCount = 28;  // campaign levels, ids 0..27
  static constexpr int DoneDaysKept = 14;
  static constexpr const char* CaptureDay = "2026-10-06";

  DailyLab(PlayerProfile& profile, const DiscoveryBook& book, SeasonPass& pass, const ProgressSignals& signals)
      : profile_(profile), book_(book), pass_(pass), signals_(signals) {}

  // The campaign's unlock rule for a level id; no level is unlocked while it is unset.
  std::function<bool(int level)> levelUnlocked;
  // The seasonal event runs (its week theme is the spooky one); false while unset.
  std::function<bool()> seasonActive;
  // Offers the reminder tip on a finished task; nothing while unset.
  std::function<void()> offerReminderHint;

  // Today's pool indices in slot order, set by every roll.
  std::array<std::int32_t, DailyRules::Tasks> dailyTasks{};

  // The local date, or the fixed capture day during review capture.
  std::string DailyToday() const;
  // Brings the profile to today: tasks, the streak shield, the week and the welcome start.
  void RollDaily();
  // Once a frame after the simulation steps and the discovery poll.
  void PollDaily(const DailyCounters& now);

  std::int32_t DailyCounter(int task, const DailyCounters& now) const;
  std::int32_t DailyProgress(int slot) const;
  int DailyDoneCount() const;
  std::int32_t DailyStreakShown() const;
  int WeekTheme() const;
  std::int32_t WeekCounterValue(const DailyCounters& now) const;

  bool ChallengeDoneToday() const;
  // Today's room challenge, picked from the unlocked levels the first time it is asked each day.
  std::int32_t TodayChallenge();
  // The campaign won level id.
  void DailyChallengeWon(std::int32_t id);

  int LabXp(const DailyCounters& now) const;
  // Announces a new lab rank once.
  void PollLabRank(const DailyCounters& now);

 private:
  std::int32_t CounterValue(std::int32_t kind, const DailyCounters& now) const;
  void CompleteDailyTask(int slot);
  void FinishDay();

  PlayerProfile& profile_;
  const DiscoveryBook& book_;
  SeasonPass& pass_;
  const ProgressSignals& signals_;

  std::array<std::int32_t, DailyRules::Tasks> dailyLast_{};
  const void* dailyWorld_ = nullptr;
  const void* dailyLife_ = nullptr;
  bool dailyBaselineReady_ = false;
  bool rolled_ = false;
  std::int32_t weekLast_ = 0;
};

}  // namespace Kestrum2D
