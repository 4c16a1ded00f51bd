#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/storage/Json.h"
#include "services/GameServicesConfig.h"

namespace Morrowick::GameServices {

// What the ads remember across runs: app starts, finished runs, the last interstitial and
// rewarded ad, and the rewarded ads watched on one local day. Saved after every change.
struct AdPacing {
  static constexpr const char* Key = "vq.gs.adpacing";

  int32_t sessions = 0;
  int32_t runs = 0;
  int32_t runsSinceInterstitial = 0;
  int64_t lastInterstitialUtcTicks = 0;  // 100 ns since 0001-01-01 UTC; 0 = never
  int64_t lastRewardedUtcTicks = 0;
  std::string rewardedDay;  // local "yyyy-MM-dd"
  int32_t rewardedOnDay = 0;
  ENGINE_JSON_FIELDS(sessions, runs, runsSinceInterstitial, lastInterstitialUtcTicks, lastRewardedUtcTicks, rewardedDay,
                     rewardedOnDay)

  static std::string Day(const Engine::DateTime& localNow) { return localNow.Format("yyyy-MM-dd"); }
  int RewardedToday(const Engine::DateTime& localNow) const;
  // The pacing rules in order; the first that fails makes it false.
  bool Due(const InterstitialPacing& rules, int64_t utcNowTicks) const;
  void RewardedShown(int64_t utcNowTicks, const Engine::DateTime& localNow);
  void InterstitialShown(int64_t utcNowTicks);
  void RunFinished();
  void SessionStarted();

  static AdPacing Load();
  void Save() const;
};

}  // namespace Morrowick::GameServices
