#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrum2D {

// The Lab Pass: 30 tiers of 100 pass XP, each with a free and a premium reward.
struct PassRules {
  static constexpr int Tiers = 30;
  static constexpr int XpPerTier = 100;
  static constexpr int MaxXp = Tiers * XpPerTier;
  static constexpr std::string_view SeasonName = "Ferrow Season";
  static constexpr std::string_view SeasonEnd = "2026-11-09";  // local midnight

  // Pass XP of each source.
  static constexpr int DailyTask = 40;
  static constexpr int DailyChallenge = 40;
  static constexpr int LevelStar = 10;
  static constexpr int Discovery = 4;
  static constexpr int PlaygroundWin = 25;
  static constexpr int HardClear = 30;
  static constexpr int DailyGift = 20;

  struct Reward {
    std::string_view Kind;  // "stars" or "item"
    std::int32_t Value;     // a star count or a star-shop index
    bool Stars() const { return Kind == "stars"; }
  };

  // Tiers reached: xp / 100 clamped to 0..30; tier t is reached when t < TierOf(xp).
  static int TierOf(int xp);
  static Reward Free(int tier);
  static Reward Premium(int tier);
};

}  // namespace Kestrum2D
