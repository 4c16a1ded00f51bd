/*
 * Counts app starts, finished runs and shown ads, and decides from those counts whether an
 * interstitial may come now. The recording methods change the counters in memory and then save the
 * whole record under one key, so pacing survives a restart. Callers pass the time in: UTC ticks
 * for waiting times, local time for the daily count.
 */
#include "services/AdPacing.h"

#include <algorithm>
#include <limits>

#include "services/ServicesPrefs.h"

namespace Morrowick::GameServices {

namespace {
constexpr double TicksPerSecond = 10'000'000.0;
// Counters stop at their maximum: a stored record may already hold it.
void CountUp(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}
bool WaitedLongEnough(int64_t lastTicks, int64_t nowTicks, float seconds) {
  // A last tick below 1 means never, so no wait applies. A gap of 600,000,000 ticks is 60 seconds
  // and just meets a limit of 60.
  return lastTicks < 1 || static_cast<double>(nowTicks - lastTicks) / TicksPerSecond >= seconds;
}
}  // namespace

int AdPacing::RewardedToday(const Engine::DateTime& localNow) const {
  return rewardedDay == Day(localNow) ? rewardedOnDay : 0;
}

bool AdPacing::Due(const InterstitialPacing& rules, int64_t utcNowTicks) const {
  return sessions > rules.graceSessions && runs >= rules.graceRuns &&
         runsSinceInterstitial >= std::max(rules.everyRuns, 1) &&
         WaitedLongEnough(lastInterstitialUtcTicks, utcNowTicks, rules.minSecondsBetween) &&
         WaitedLongEnough(lastRewardedUtcTicks, utcNowTicks, rules.minSecondsAfterRewarded);
}

void AdPacing::RewardedShown(int64_t utcNowTicks, const Engine::DateTime& localNow) {
  lastRewardedUtcTicks = utcNowTicks;
  std::string day = Day(localNow);
  if (rewardedDay != day) {
    rewardedDay = day;
    rewardedOnDay = 1;
  } else {
    CountUp(rewardedOnDay);
  }
  Save();
}

void AdPacing::InterstitialShown(int64_t utcNowTicks) {
  runsSinceInterstitial = 0;
  lastInterstitialUtcTicks = utcNowTicks;
  Save();
}

void AdPacing::RunFinished() {
  CountUp(runs);
  CountUp(runsSinceInterstitial);
  Save();
}

void AdPacing::SessionStarted() {
  CountUp(sessions);
  Save();
}

AdPacing AdPacing::Load() { return ServicesPrefs::Load<AdPacing>(Key); }

void AdPacing::Save() const { ServicesPrefs::Save(Key, *this); }

}  // namespace Morrowick::GameServices
