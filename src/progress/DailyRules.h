#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "progress/DailySave.h"

namespace Kestrum2D {

// A daily lab file that reads as JSON but not as a usable record.
class InvalidDailyLabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Daily Lab's rule book: the task pool, the counters the tasks watch, the weekly themes and
// the pure functions that turn a date into the day's tasks, its room challenge, a week key and a
// week theme. The same date gives the same answers on every device.
struct DailyRules {
  static constexpr std::int32_t Version = DailySave::CurrentVersion;
  static constexpr int Tasks = 3;
  static constexpr int NormalWeekThemes = 4;
  static constexpr int PoolSize = 26;
  static constexpr int WeekThemes = 5;

  // What a task watches (the value read each frame; see DailyLab for how it is counted).
  enum CounterKind : std::int32_t {
    Explosions = 0,
    Cooled = 1,
    Burned = 2,
    Grown = 3,
    Corroded = 4,
    Launched = 5,
    LampLit = 6,      // 1 while a lamp is powered; each rise from 0 counts one
    Discoveries = 7,
    Pollinated = 8,
    Extinguished = 9,
    Chases = 10,
    RoomStars = 11,
    Playgrounds = 12,
    Burst = 13,
    Eaten = 14,
    ChainTotal = 15,  // absolute: progress is the highest value seen today
    ChallengeWon = 16,
    CounterKinds = 17,
  };

  struct Task {
    std::string_view Title;
    std::string_view Icon;
    std::int32_t Goal;
  };

  static const std::array<Task, PoolSize> Pool;
  static const std::array<std::int32_t, PoolSize> Counter;
  static const std::array<std::string_view, WeekThemes> WeekTitles;
  static const std::array<std::string_view, WeekThemes> WeekGoals;
  static const std::array<std::int32_t, WeekThemes> WeekCounters;
  static const std::array<std::int32_t, WeekThemes> WeekTargets;

  // 32-bit FNV-1a over the UTF-16 code units of the text (UTF-8 in).
  static std::uint32_t Hash(std::string_view s);
  // The generator step of the picks (xorshift 13, 17, 5).
  static std::uint32_t Next(std::uint32_t h);
  // The day's three distinct pool indices, slot order.
  static std::array<std::int32_t, Tasks> Pick(std::string_view day);
  // One of the eligible level ids, 0 when there is none.
  static std::int32_t ChallengeOfDay(std::string_view day, const std::vector<std::int32_t>& eligible);
  // Year, "-W" and the number of the Monday-started week whose week 1 has four days in the year;
  // never carried into the next year. "" when the day does not parse.
  static std::string WeekKey(std::string_view day);
  // 0..3 from the key's Java-style string hash (the most negative hash gives 0).
  static std::int32_t WeekTheme(std::string_view key);
  // Both parse and today is the calendar day after earlier.
  static bool IsYesterday(std::string_view earlier, std::string_view today);
  // Calendar days from a to b; false when either does not parse.
  static bool DaysBetween(std::string_view a, std::string_view b, std::int64_t& days);
  // The date before a parseable day, "yyyy-MM-dd"; "" otherwise.
  static std::string DayBefore(std::string_view day);

  // The record in the text over the defaults; raises InvalidDailyLabError "Invalid daily lab" for
  // null, a version <= 0, no "progress", a negative streak or negative stars. Old hint keys are
  // migrated.
  static DailySave Parse(const std::string& json);
  // True when the text reads as a record of a version above this build's; false when it does
  // not read at all.
  static bool HasFutureVersion(const std::string& json);
};

}  // namespace Kestrum2D
