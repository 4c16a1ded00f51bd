#include <gtest/gtest.h>

#include <algorithm>

#include "progress/LabRank.h"
#include "progress/ProgressFixture.h"

namespace Kestrum2D {
namespace {

int grid = 0, otherGrid = 0, life = 0;  // world identities seen by the poll

// Raises the counter a task watches by n (the lamp goes on; the challenge is won).
void Raise(ProgressFixture& f, DailyCounters& c, int task, int n) {
  switch (DailyRules::Counter[static_cast<std::size_t>(task)]) {
    case DailyRules::Explosions: c.explosions += n; break;
    case DailyRules::Cooled: c.cooled += n; break;
    case DailyRules::Burned: c.burned += n; break;
    case DailyRules::Grown: c.grown += n; break;
    case DailyRules::Corroded: c.corroded += n; break;
    case DailyRules::Launched: c.launched += n; break;
    case DailyRules::LampLit:  // off for a poll, then on
      c.poweredLamps = 0;
      f.lab.PollDaily(c);
      c.poweredLamps = 1;
      break;
    case DailyRules::Discoveries:
      for (int k = 0; k < n; ++k) f.book.discoveries.insert((1 << 16) | (100 + static_cast<int>(f.book.discoveries.size())));
      break;
    case DailyRules::Pollinated: c.pollinated += n; break;
    case DailyRules::Extinguished: c.extinguished += n; break;
    case DailyRules::Chases: c.chases += n; break;
    case DailyRules::RoomStars: c.roomStars += n; break;
    case DailyRules::Playgrounds: c.playgrounds += n; break;
    case DailyRules::Burst: c.burst += n; break;
    case DailyRules::Eaten: c.eaten += n; break;
    case DailyRules::ChainTotal: c.chainTotal = std::max(c.chainTotal, n); break;
    default: f.profile.daily.challengeDay = f.lab.DailyToday(); break;
  }
}

struct DailyLabCase : ::testing::Test, ProgressFixture {
  DailyCounters c;
  DailyLabCase() {
    c.grid = &grid;
    c.life = &life;
  }
  void Start(const std::string& day) {
    SetDay(day);
    profile.Load();
    lab.RollDaily();
  }
  // A new day: the roll and the first (baseline) poll, as after local midnight.
  void NextDay(const std::string& day) {
    SetDay(day);
    lab.PollDaily(c);
  }
  // Plays every open task of today to its goal.
  void FinishToday() {
    lab.PollDaily(c);
    for (int s = 0; s < DailyRules::Tasks; ++s) {
      const int task = lab.dailyTasks[static_cast<std::size_t>(s)];
      Raise(*this, c, task, DailyRules::Pool[static_cast<std::size_t>(task)].Goal);
      lab.PollDaily(c);
    }
    ASSERT_EQ(lab.DailyDoneCount(), 3);
  }
};

TEST_F(DailyLabCase, FirstRollGivesTheDaysTasksWeekAndWelcome) {
  Start("2026-10-06");
  const DailySave& d = profile.daily;
  EXPECT_EQ(lab.dailyTasks, (std::array<std::int32_t, 3>{7, 8, 13}));
  EXPECT_EQ(d.day, "2026-10-06");
  EXPECT_EQ(d.progress, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(d.week, "2026-W41");
  EXPECT_EQ(d.welcomeStart, "2026-10-06");
  EXPECT_TRUE(profile.dirty);
  lab.PollDaily(c);
  EXPECT_FALSE(profile.dirty);
  EXPECT_EQ(disk.writes, 1);
}

TEST_F(DailyLabCase, TasksAdvanceFromCounterIncreasesAndReward) {
  Start("2026-10-06");  // 7 "Make 2 new discoveries", 8 "Let bees pollinate 3 flowers", 13 "Cause 8 explosions"
  c.explosions = 50;  // a world loaded mid-day: its counters are a baseline, not progress
  c.pollinated = 9;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress, (std::vector<std::int32_t>{0, 0, 0}));
  c.explosions = 55;
  c.pollinated = 20;  // 11 more, capped at the goal
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress, (std::vector<std::int32_t>{0, 3, 5}));
  EXPECT_EQ(profile.daily.stars, 1);
  EXPECT_EQ(profile.daily.passXp, 40);
  EXPECT_TRUE(Toasted(-2));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "daily_task_complete slot=1 task=8 done=1");

  // A new world starts at 0: nothing is lost, and the first poll of it is a baseline.
  c.grid = &otherGrid;
  c.explosions = 0;
  lab.PollDaily(c);
  c.explosions = 2;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[2], 7);
  c.explosions = 40;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[2], 8);
  EXPECT_EQ(profile.daily.stars, 2);
  EXPECT_EQ(lab.DailyDoneCount(), 2);
}

TEST_F(DailyLabCase, LampCountsEachTimeOneComesOnAndChainIsAbsolute) {
  Start("2026-10-06");
  lab.dailyTasks = {6, 21, 0};  // "Light up a lamp", "Reach a chain reaction of 60", "Cause 3 explosions"
  c.chainTotal = 45;
  c.poweredLamps = 3;  // already lit in the loaded world: no rise seen
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress, (std::vector<std::int32_t>{0, 45, 0}));  // the chain counts on a baseline frame
  c.poweredLamps = 0;
  lab.PollDaily(c);
  c.poweredLamps = 2;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[0], 1);
  c.chainTotal = 30;  // a smaller chain later today changes nothing
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[1], 45);
  c.grid = &otherGrid;  // and a world change does not hold the chain back
  c.chainTotal = 75;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[1], 60);
  EXPECT_TRUE(Toasted(-2));
}

TEST_F(DailyLabCase, StreakGrowsBreaksAndIsShieldedOncePerWeek) {
  Start("2026-10-05");
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 1);
  EXPECT_TRUE(Toasted(-500));
  NextDay("2026-10-06");
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 2);
  EXPECT_EQ(profile.daily.bestStreak, 2);

  // 10-07 missed: the roll to 10-08 forgives it (week 2026-W41's shield).
  toasts.clear();
  NextDay("2026-10-08");
  EXPECT_TRUE(Toasted(-200));
  EXPECT_EQ(profile.daily.lastCompleteDay, "2026-10-07");
  EXPECT_EQ(profile.daily.shieldWeek, "2026-W41");
  EXPECT_EQ(lab.DailyStreakShown(), 2);
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 3);

  // A second gap in the same week is not forgiven: the streak starts again.
  toasts.clear();
  NextDay("2026-10-10");
  EXPECT_FALSE(Toasted(-200));
  EXPECT_EQ(lab.DailyStreakShown(), 0);
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 1);
  EXPECT_EQ(profile.daily.bestStreak, 3);

  // A three-day gap is never shielded, even in a fresh week.
  NextDay("2026-10-13");
  EXPECT_EQ(profile.daily.lastCompleteDay, "2026-10-10");
  EXPECT_EQ(lab.DailyStreakShown(), 0);
  EXPECT_EQ(profile.daily.doneDays,
            (std::vector<std::string>{"2026-10-05", "2026-10-06", "2026-10-08", "2026-10-10"}));
}

TEST_F(DailyLabCase, ShieldFromTheTextKeepsAStreakOfFour) {
  Start("2026-10-05");
  profile.daily.streak = 4;
  profile.daily.lastCompleteDay = "2026-10-05";
  NextDay("2026-10-07");
  EXPECT_EQ(profile.daily.lastCompleteDay, "2026-10-06");
  EXPECT_EQ(lab.DailyStreakShown(), 4);
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 5);
}

TEST_F(DailyLabCase, ClockMovedBackwardsKeepsTheStreak) {
  Start("2026-10-05");
  FinishToday();
  NextDay("2026-10-06");
  FinishToday();
  ASSERT_EQ(profile.daily.streak, 2);
  // The clock goes back a day: today's progress starts over, the streak stands.
  NextDay("2026-10-05");
  EXPECT_EQ(profile.daily.day, "2026-10-05");
  EXPECT_EQ(profile.daily.progress, (std::vector<std::int32_t>{0, 0, 0}));
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 2);
  EXPECT_EQ(profile.daily.lastCompleteDay, "2026-10-06");
  // And forward again: the same day done twice counts once.
  NextDay("2026-10-06");
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 2);
  NextDay("2026-10-07");
  FinishToday();
  EXPECT_EQ(profile.daily.streak, 3);
}

TEST_F(DailyLabCase, DoneDaysKeepTheFourteenMostRecent) {
  Start("2026-10-01");
  Engine::DateTime day;
  ASSERT_TRUE(Engine::DateTime::TryParseDate("2026-10-01", day));
  for (int i = 0; i < 16; ++i, day = day.AddDays(1)) {
    NextDay(day.Format("yyyy-MM-dd"));
    FinishToday();
  }
  EXPECT_EQ(profile.daily.doneDays.size(), 14u);
  EXPECT_EQ(profile.daily.doneDays.front(), "2026-10-03");
  EXPECT_EQ(profile.daily.doneDays.back(), "2026-10-16");
  EXPECT_EQ(profile.daily.streak, 16);
}

TEST_F(DailyLabCase, WeeklyGoalRewardsOnceAndRollsWithTheWeek) {
  Start("2026-10-06");  // 2026-W41: theme 3, grow plants 300 times
  ASSERT_EQ(lab.WeekTheme(), 3);
  lab.PollDaily(c);
  c.grown = 250;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.weekProgress, 250);
  c.grown = 900;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.weekProgress, 300);
  EXPECT_TRUE(profile.daily.weekRewarded);
  EXPECT_EQ(profile.daily.stars, 10);
  EXPECT_TRUE(Toasted(-300));
  c.grown = 2000;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.weekProgress, 300);
  EXPECT_EQ(profile.daily.stars, 10);

  NextDay("2026-10-12");
  EXPECT_EQ(profile.daily.week, "2026-W42");
  EXPECT_EQ(profile.daily.weekProgress, 0);
  EXPECT_FALSE(profile.daily.weekRewarded);
}

TEST_F(DailyLabCase, SpookyWeekGrantsTheSkyOnce) {
  Start("2026-10-26");
  lab.seasonActive = [] { return true; };
  profile.daily.owned = {8};
  lab.PollDaily(c);
  c.burned = 1500;
  lab.PollDaily(c);
  EXPECT_TRUE(profile.daily.weekRewarded);
  EXPECT_EQ(profile.daily.owned, (std::vector<std::int32_t>{8}));
  profile.daily.owned.clear();
  profile.daily.weekRewarded = false;
  profile.daily.weekProgress = 0;
  c.burned = 3000;
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.owned, (std::vector<std::int32_t>{8}));
}

TEST_F(DailyLabCase, RoomChallengeIsPickedOnceADayAndWonOnce) {
  Start("2026-10-06");
  EXPECT_EQ(lab.TodayChallenge(), 0);  // nothing unlocked
  profile.daily.challengePickDay.clear();
  lab.levelUnlocked = [](int id) { return id < 8; };
  const int today = lab.TodayChallenge();
  EXPECT_EQ(today, DailyRules::ChallengeOfDay("2026-10-06", {0, 1, 2, 3, 4, 5, 6, 7}));
  // Asking writes nothing at once (it may come from a GUI pass); the frame's poll does.
  const int writes = disk.writes;
  lab.levelUnlocked = [](int) { return true; };
  EXPECT_EQ(lab.TodayChallenge(), today);
  EXPECT_EQ(disk.writes, writes);

  lab.DailyChallengeWon(today == 0 ? 1 : 0);
  EXPECT_FALSE(lab.ChallengeDoneToday());
  lab.DailyChallengeWon(today);
  lab.DailyChallengeWon(today);
  EXPECT_TRUE(lab.ChallengeDoneToday());
  EXPECT_EQ(profile.daily.stars, 2);
  EXPECT_EQ(profile.daily.passXp, 40);
  EXPECT_EQ(std::count(toasts.begin(), toasts.end(), -800), 1);
  EXPECT_EQ(events.back(), "daily_challenge_win level=" + std::to_string(today) + " streak=0");
  lab.PollDaily(c);
  EXPECT_GT(disk.writes, writes);

  NextDay("2026-10-07");
  EXPECT_FALSE(lab.ChallengeDoneToday());
}

TEST_F(DailyLabCase, ChallengeTaskProgressesAtTheNextPoll) {
  Start("2026-10-06");
  lab.dailyTasks = {25, 0, 1};
  lab.levelUnlocked = [](int id) { return id == 3; };
  lab.PollDaily(c);
  lab.DailyChallengeWon(3);
  EXPECT_EQ(profile.daily.progress[0], 0);
  lab.PollDaily(c);
  EXPECT_EQ(profile.daily.progress[0], 1);
  EXPECT_EQ(profile.daily.stars, 3);
}

TEST(LabRank, ThresholdsAndXp) {
  const struct {
    int xp, rank;
  } cases[] = {{-5, 0}, {0, 0}, {19, 0}, {20, 1}, {59, 1}, {60, 2}, {120, 3}, {220, 4}, {549, 5}, {550, 6}, {9999, 6}};
  for (const auto& c : cases) EXPECT_EQ(LabRank::Of(c.xp), c.rank) << c.xp;
  EXPECT_EQ(LabRank::Names[6], "Master Quillet");
  EXPECT_EQ(LabRank::Xp(4, 2, 3, 1), 4 + 6 + 15 + 5);
}

TEST_F(DailyLabCase, RankIsAnnouncedOnceForTheHighestReached) {
  Start("2026-10-06");
  profile.daily.stars = 30;  // 90
  c.roomStars = 8;           // +40: 130, rank 3
  lab.PollLabRank(c);
  EXPECT_EQ(toasts, (std::vector<int>{-104}));
  EXPECT_EQ(profile.daily.rankSeen, 3);
  profile.daily.starsSpent = 25;  // spending leaves lab XP as it was
  lab.PollLabRank(c);
  EXPECT_EQ(toasts.size(), 1u);

  capture = true;  // review capture without toast capture: recorded, not shown
  c.roomStars = 30;
  lab.PollLabRank(c);
  EXPECT_EQ(profile.daily.rankSeen, 4);
  EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(DailyLabCase, ReviewCaptureUsesTheFixedDayAndWritesNothing) {
  capture = true;
  SetDay("2030-01-01");
  profile.Load();
  lab.RollDaily();
  EXPECT_EQ(profile.daily.day, "2026-10-06");
  lab.PollDaily(c);
  EXPECT_EQ(disk.writes, 0);
}

}  // namespace
}  // namespace Kestrum2D
