/*
 * Pins the date-driven daily rules to fixed answers, because one day string has to give the same
 * tasks, week and challenge on each call. Hash turns text into a number, Next steps it, and a
 * remainder then selects an entry; a week key is in turn the text from which the weekly theme is
 * chosen. No fixture is needed, since the rules take strings and return values.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/DateTime.h"
#include "progress/DailyRules.h"

namespace Kestrum2D {
namespace {

using Picked = std::array<std::int32_t, DailyRules::Tasks>;

TEST(DailyRules, HashIsFnv1aOverUtf16Units) {
  EXPECT_EQ(DailyRules::Hash(""), 0x811C9DC5u);
  // For ASCII text each UTF-16 unit equals its byte, so the published FNV-1a values for these
  // words apply unchanged.
  EXPECT_EQ(DailyRules::Hash("a"), 0xE40C292Cu);
  EXPECT_EQ(DailyRules::Hash("foobar"), 0xBF9CF968u);
  // One unit per character below U+10000 (é is 0xE9), two for a character beyond it.
  std::uint32_t h = 0x811C9DC5u;
  // The six UTF-8 bytes decode to é and U+1F600, and the latter splits into 0xD83D and 0xDE00.
  // Three units are mixed in, so hashing the raw bytes would give another value.
  for (std::uint16_t unit : {0x00E9, 0xD83D, 0xDE00}) h = (h ^ unit) * 16777619u;
  EXPECT_EQ(DailyRules::Hash("\xC3\xA9\xF0\x9F\x98\x80"), h);
}

TEST(DailyRules, PickDrawsTheTextsTasks) {
  const struct {
    const char* day;
    Picked tasks;
  } cases[] = {{"2026-10-06", {7, 8, 13}}, {"2026-01-01", {20, 12, 17}}};
  for (const auto& c : cases) EXPECT_EQ(DailyRules::Pick(c.day), c.tasks) << c.day;

  // Over two years every day gets three distinct tasks of the pool, and every task comes up.
  std::set<int> seen;
  Engine::DateTime day;
  ASSERT_TRUE(Engine::DateTime::TryParseDate("2026-01-01", day));
  // Covers 2026-01-01 to 2027-12-31, which is 2190 draws. A task repeated within a day would
  // shrink that day's set below 3.
  for (int i = 0; i < 730; ++i, day = day.AddDays(1)) {
    const Picked p = DailyRules::Pick(day.Format("yyyy-MM-dd"));
    EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), 3u);
    for (int t : p) {
      EXPECT_TRUE(t >= 0 && t < DailyRules::PoolSize);
      seen.insert(t);
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(DailyRules::PoolSize));
}

// A January day before the first full-enough week takes the old year's last week, so 2027-01-01 is
// 2026-W53. Late December is not moved forward in the same way, which is why a key can change in
// mid-week at New Year. A date without zero padding gives an empty key.
TEST(DailyRules, WeekKeysFollowTheMondayRuleWithoutCarrying) {
  const struct {
    const char* day;
    const char* key;
  } cases[] = {
      {"2024-12-30", "2024-W53"},  // a Monday that ISO files under 2025-W01
      {"2025-01-01", "2025-W01"},  // two days later the same week has a new key
      {"2025-12-29", "2025-W53"}, {"2021-01-01", "2020-W53"}, {"2027-01-01", "2026-W53"},
      {"2026-10-06", "2026-W41"}, {"2026-01-05", "2026-W02"}, {"2026-01-01", "2026-W01"},
      {"2016-01-03", "2015-W53"},  // a Sunday before the first week of 2016
      {"2026-10-5", ""},           {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DailyRules::WeekKey(c.day), c.key) << c.day;
}

// The most negative int32 has no positive counterpart in 32 bits, so an absolute value taken
// before the remainder could still leave a negative theme index.
TEST(DailyRules, WeekThemeStaysInRangeAtTheMostNegativeHash) {
  const struct {
    const char* key;
    int theme;
  } cases[] = {{"2026-W41", 3}, {"2024-W53", 0}, {"2026-W53", 2}, {"", 0}, {"0", 0},
               // Its 31-multiplier hash is exactly the most negative int32.
               {"polygenelubricants", 0}};
  for (const auto& c : cases) EXPECT_EQ(DailyRules::WeekTheme(c.key), c.theme) << c.key;
}

TEST(DailyRules, ChallengeOfDayAndYesterday) {
  EXPECT_EQ(DailyRules::ChallengeOfDay("2026-10-06", {}), 0);
  // With a single open level the remainder is h % 1 = 0, so the day does not matter.
  for (const char* day : {"2026-10-06", "2026-10-07", "2027-03-01"})
    EXPECT_EQ(DailyRules::ChallengeOfDay(day, {17}), 17) << day;
  const std::vector<std::int32_t> open = {0, 1, 2, 3, 4, 5};
  // Repeats the draw by hand: the day behind a fixed prefix is hashed, stepped once and reduced
  // modulo the six open levels. Changing the prefix or the step changes which challenge a day
  // gets.
  const std::uint32_t h = DailyRules::Next(DailyRules::Hash("zentrel-challenge-2026-10-06"));
  EXPECT_EQ(DailyRules::ChallengeOfDay("2026-10-06", open), open[h % 6]);

  const struct {
    const char* earlier;
    const char* today;
    bool yesterday;
  } days[] = {{"2026-02-28", "2026-03-01", true}, {"2024-02-28", "2024-03-01", false},
              {"2026-12-31", "2027-01-01", true}, {"", "2026-03-01", false},
              {"2026-03-01", "2026-03-01", false}, {"2026-03-02", "2026-03-01", false}};
  // 2026 has no 29 February, so the 28th is the day before 1 March; in 2024 the two are two days
  // apart. Equal and reversed dates are refused as well.
  for (const auto& d : days) EXPECT_EQ(DailyRules::IsYesterday(d.earlier, d.today), d.yesterday) << d.earlier;
  EXPECT_EQ(DailyRules::DayBefore("2026-03-01"), "2026-02-28");
  EXPECT_EQ(DailyRules::DayBefore("soon"), "");
}

// Pool and Counter are parallel tables indexed by task number. A row inserted in only one of them
// would tie later tasks to the wrong counter, and these fixed rows catch such a shift.
TEST(DailyRules, TablesHoldTheirRows) {
  EXPECT_EQ(DailyRules::Pool[21].Title, "Reach a chain reaction of 60");
  EXPECT_EQ(DailyRules::Counter[21], DailyRules::ChainTotal);
  EXPECT_EQ(DailyRules::Counter[18], DailyRules::Burst);
  EXPECT_EQ(DailyRules::Counter[25], DailyRules::ChallengeWon);
  for (int theme = 0; theme < DailyRules::WeekThemes; ++theme)
    EXPECT_LE(DailyRules::WeekCounters[static_cast<std::size_t>(theme)], DailyRules::Grown);
  EXPECT_EQ(DailyRules::WeekTargets[4], 1500);
}

}  // namespace
}  // namespace Kestrum2D
