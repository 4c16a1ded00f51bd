/*
 * Turns running game counters into daily tasks, a day streak, a weekly goal, a daily challenge and
 * a lab rank, with the lasting state in the profile's daily record. PollDaily drives it: it rolls
 * the day when needed, adds each counter's rise since the last poll, pays out finished goals,
 * checks the rank and saves. Counters are compared with remembered values, so the first poll of a
 * new world only sets a baseline. Challenge wins arrive separately through DailyChallengeWon and
 * reach the tasks through CounterValue at the next poll.
 */
#include "progress/DailyLab.h"

#include <algorithm>
#include <vector>

#include "engine/core/DateTime.h"
#include "progress/DiscoveryBook.h"
#include "progress/LabRank.h"
#include "progress/PassRules.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressSignals.h"
#include "progress/SeasonPass.h"
#include "progress/StarShopItems.h"

namespace Kestrum2D {

namespace {
constexpr int SpookyTheme = 4;
constexpr int SpookySkyItem = 8;
constexpr int WeeklyStars = 10;
constexpr int ChallengeStars = 2;
}  // namespace

std::string DailyLab::DailyToday() const {
  return signals_.Capturing() ? CaptureDay : Engine::DateTime::Now().Format("yyyy-MM-dd");
}

// Picks the tasks for today even when the saved day is unchanged, because dailyTasks is not part
// of the daily record while the progress is.
void DailyLab::RollDaily() {
  DailySave& d = profile_.daily;
  const std::string today = DailyToday();
  dailyTasks = DailyRules::Pick(today);
  rolled_ = true;
  if (d.day != today) {
    // One missed day a week is forgiven: the day between counts as completed.
    std::int64_t gap = 0;
    // A gap of 2 is exactly one missed day. With Monday complete and today Wednesday, the last
    // complete day becomes Tuesday, so finishing today still makes FinishDay add one to the
    // streak. The stored week key limits this to once a week.
    if (DailyRules::DaysBetween(d.lastCompleteDay, today, gap) && gap == 2 && d.streak > 0) {
      const std::string week = DailyRules::WeekKey(today);
      if (d.shieldWeek != week) {
        d.shieldWeek = week;
        d.lastCompleteDay = DailyRules::DayBefore(today);
        signals_.ToastOutsideCapture(-200);
      }
    }
    d.day = today;
    d.progress.assign(DailyRules::Tasks, 0);
    profile_.MarkDirty();
  }
  std::int64_t sinceWelcome = 0;
  // A welcome start that cannot be compared with today, or that lies in the future, begins again
  // today.
  if (!DailyRules::DaysBetween(d.welcomeStart, today, sinceWelcome) || sinceWelcome < 0) {
    d.welcomeStart = today;
    profile_.MarkDirty();
  }
  const std::string week = DailyRules::WeekKey(today);
  if (!week.empty() && d.week != week) {
    d.week = week;
    d.weekProgress = 0;
    d.weekRewarded = false;
    profile_.MarkDirty();
  }
  // Repairs a saved list of the wrong length when the day did not change; PollDaily indexes it by
  // slot without a check.
  if (d.progress.size() != DailyRules::Tasks) d.progress.resize(DailyRules::Tasks, 0);
}

std::int32_t DailyLab::DailyCounter(int task, const DailyCounters& now) const {
  return CounterValue(DailyRules::Counter[static_cast<std::size_t>(std::clamp(task, 0, DailyRules::PoolSize - 1))], now);
}

// Lamps are reduced to lit or not, so several lamps at once still count as 1. Discoveries come
// from the book, and a kind not listed reports whether today's challenge is won.
std::int32_t DailyLab::CounterValue(std::int32_t kind, const DailyCounters& now) const {
  switch (kind) {
    case DailyRules::Explosions: return now.explosions;
    case DailyRules::Cooled: return now.cooled;
    case DailyRules::Burned: return now.burned;
    case DailyRules::Grown: return now.grown;
    case DailyRules::Corroded: return now.corroded;
    case DailyRules::Launched: return now.launched;
    case DailyRules::LampLit: return now.poweredLamps > 0 ? 1 : 0;
    case DailyRules::Discoveries: return book_.Count();
    case DailyRules::Pollinated: return now.pollinated;
    case DailyRules::Extinguished: return now.extinguished;
    case DailyRules::Chases: return now.chases;
    case DailyRules::RoomStars: return now.roomStars;
    case DailyRules::Playgrounds: return now.playgrounds;
    case DailyRules::Burst: return now.burst;
    case DailyRules::Eaten: return now.eaten;
    case DailyRules::ChainTotal: return now.chainTotal;
    default: return ChallengeDoneToday() ? 1 : 0;
  }
}

std::int32_t DailyLab::DailyProgress(int slot) const {
  const std::vector<std::int32_t>& p = profile_.daily.progress;
  return slot >= 0 && slot < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(slot)] : 0;
}

int DailyLab::DailyDoneCount() const {
  int done = 0;
  for (int s = 0; s < DailyRules::Tasks; ++s)
    done += DailyProgress(s) >= DailyRules::Pool[static_cast<std::size_t>(dailyTasks[static_cast<std::size_t>(s)])].Goal;
  return done;
}

// Shows 0 once a full day has been missed, without changing the saved streak; FinishDay restarts
// that at the next completed day.
std::int32_t DailyLab::DailyStreakShown() const {
  const DailySave& d = profile_.daily;
  const std::string today = DailyToday();
  return d.lastCompleteDay == today || DailyRules::IsYesterday(d.lastCompleteDay, today) ? d.streak : 0;
}

int DailyLab::WeekTheme() const {
  if (seasonActive && seasonActive()) return SpookyTheme;
  const std::string& week = profile_.daily.week;
  return DailyRules::WeekTheme(week.empty() ? "0" : week);
}

std::int32_t DailyLab::WeekCounterValue(const DailyCounters& now) const {
  // Weekly themes watch explosions, cooling, burning or growing only.
  return CounterValue(DailyRules::WeekCounters[static_cast<std::size_t>(WeekTheme())], now);
}

void DailyLab::PollDaily(const DailyCounters& now) {
  if (now.grid == nullptr || now.life == nullptr) return;
  DailySave& d = profile_.daily;
  // A different grid or life world brings its own counters. Without a new baseline, going from a
  // world with 3 explosions to one with 40 would add 37 to the task.
  bool baseline = !dailyBaselineReady_ || now.grid != dailyWorld_ || now.life != dailyLife_;
  if (d.day != DailyToday() || !rolled_) {
    RollDaily();
    dailyBaselineReady_ = false;
    baseline = true;
  }
  for (int s = 0; s < DailyRules::Tasks; ++s) {
    const std::size_t slot = static_cast<std::size_t>(s);
    const int task = dailyTasks[slot];
    const std::int32_t v = DailyCounter(task, now);
    const std::int32_t goal = DailyRules::Pool[static_cast<std::size_t>(task)].Goal;
    const std::int32_t p = d.progress[slot];
    // This kind takes the counter itself as progress, not its rise, so it counts on a baseline
    // poll too. With goal 5, progress 2 and counter 7, it stores 5 and completes. A lower counter
    // never reduces the progress.
    if (DailyRules::Counter[static_cast<std::size_t>(task)] == DailyRules::ChainTotal) {
      if (p < v) {
        d.progress[slot] = std::min(goal, v);
        profile_.MarkDirty();
      }
      if (v >= goal && p < goal) CompleteDailyTask(s);
    } else if (!baseline && dailyLast_[slot] < v) {
      const bool lamp = DailyRules::Counter[static_cast<std::size_t>(task)] == DailyRules::LampLit;
      // The sum is made in 64 bits so that it cannot overflow before the cap. With progress 3, a
      // counter rising from 10 to 14 and goal 5, n is 7, 5 is stored and the task completes.
      // Testing the old progress makes that happen once.
      const std::int64_t n = static_cast<std::int64_t>(p) + (lamp ? 1 : static_cast<std::int64_t>(v) - dailyLast_[slot]);
      const auto capped = static_cast<std::int32_t>(std::min<std::int64_t>(goal, n));
      if (capped != p) {
        d.progress[slot] = capped;
        profile_.MarkDirty();
        if (p < goal && goal <= n) CompleteDailyTask(s);
      }
    }
    // Stored even when the counter fell, so the next rise is measured from the lower value.
    dailyLast_[slot] = v;
  }
  const std::int32_t w = WeekCounterValue(now);
  if (!baseline && weekLast_ < w && !d.weekRewarded) {
    const int theme = WeekTheme();
    const std::int32_t target = DailyRules::WeekTargets[static_cast<std::size_t>(theme)];
    d.weekProgress = static_cast<std::int32_t>(
        std::min<std::int64_t>(target, static_cast<std::int64_t>(d.weekProgress) + (static_cast<std::int64_t>(w) - weekLast_)));
    profile_.MarkDirty();
    if (d.weekProgress >= target) {
      d.weekRewarded = true;
      d.stars += WeeklyStars;
      if (theme == SpookyTheme) StarShopItems::Grant(profile_, SpookySkyItem);
      signals_.Toast(-300);
    }
  }
  weekLast_ = w;
  dailyWorld_ = now.grid;
  dailyLife_ = now.life;
  dailyBaselineReady_ = true;
  // Runs after the rewards above so that the rank includes the stars just earned; the save then
  // writes all changes of this poll together.
  PollLabRank(now);
  profile_.Save();
}

// The slot's progress must already be stored, because DailyDoneCount reads it both for the tracked
// count and to decide whether the day is finished.
void DailyLab::CompleteDailyTask(int slot) {
  DailySave& d = profile_.daily;
  d.stars += 1;
  signals_.Track("daily_task_complete",
                 {{"slot", slot}, {"task", dailyTasks[static_cast<std::size_t>(slot)]}, {"done", DailyDoneCount()}});
  pass_.AwardPassXp(PassRules::DailyTask, "daily_task");
  if (offerReminderHint) offerReminderHint();
  signals_.Toast(-1 - slot);
  if (DailyDoneCount() == DailyRules::Tasks && d.lastCompleteDay != d.day) FinishDay();
}

void DailyLab::FinishDay() {
  DailySave& d = profile_.daily;
  // A clock moved back before a day already completed keeps the streak as it stands.
  std::int64_t sinceLast = 0;
  if (DailyRules::DaysBetween(d.lastCompleteDay, d.day, sinceLast) && sinceLast < 0) return;
  // Continues the streak only from the day before; a longer gap or an unreadable last day starts
  // again at 1.
  d.streak = DailyRules::IsYesterday(d.lastCompleteDay, d.day) ? d.streak + 1 : 1;
  d.lastCompleteDay = d.day;
  if (std::find(d.doneDays.begin(), d.doneDays.end(), d.day) == d.doneDays.end()) d.doneDays.push_back(d.day);
  while (d.doneDays.size() > static_cast<std::size_t>(DoneDaysKept)) d.doneDays.erase(d.doneDays.begin());
  d.bestStreak = std::max(d.bestStreak, d.streak);
  signals_.Toast(-500);
}

bool DailyLab::ChallengeDoneToday() const { return profile_.daily.challengeDay == DailyToday(); }

std::int32_t DailyLab::TodayChallenge() {
  DailySave& d = profile_.daily;
  const std::string today = DailyToday();
  // Picked once a day and stored, so a level unlocked later in the day does not change today's
  // challenge.
  if (d.challengePickDay != today) {
    std::vector<std::int32_t> unlocked;
    for (int id = 0; id < LevelCount; ++id)
      if (levelUnlocked && levelUnlocked(id)) unlocked.push_back(id);
    d.challengeId = DailyRules::ChallengeOfDay(today, unlocked);
    d.challengePickDay = today;
    // Written by the frame's poll, never from inside a GUI pass that asked.
    profile_.MarkDirty();
  }
  return std::clamp(d.challengeId, 0, LevelCount - 1);
}

void DailyLab::DailyChallengeWon(std::int32_t id) {
  // Wins of other levels and repeated wins on the same day are ignored. Setting challengeDay below
  // is what closes the second case.
  if (id != TodayChallenge() || ChallengeDoneToday()) return;
  DailySave& d = profile_.daily;
  d.challengeDay = DailyToday();
  signals_.Track("daily_challenge_win", {{"level", id}, {"streak", d.streak}});
  d.stars += ChallengeStars;
  pass_.AwardPassXp(PassRules::DailyChallenge, "daily_challenge");
  profile_.MarkDirty();
  signals_.Toast(-800);
}

int DailyLab::LabXp(const DailyCounters& now) const {
  return LabRank::Xp(book_.Count(), profile_.daily.stars, now.roomStars, now.playgrounds);
}

void DailyLab::PollLabRank(const DailyCounters& now) {
  const int rank = LabRank::Of(LabXp(now));
  DailySave& d = profile_.daily;
  // Keeps the highest rank seen, so a drop is silent. A jump from 2 to 4 sends one message, -105,
  // and skips rank 3.
  if (d.rankSeen >= rank) return;
  d.rankSeen = rank;
  profile_.MarkDirty();
  signals_.Toast(-101 - rank);
}

}  // namespace Kestrum2D
