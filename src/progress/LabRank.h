#pragma once

#include <array>
#include <string_view>

namespace Kestrum2D {

// The lab rank: a title that grows with lab XP and never goes down.
struct LabRank {
  static constexpr int Count = 7;
  static const std::array<std::string_view, Count> Names;
  static const std::array<int, Count> Thresholds;

  // discoveries + 3 per earned star + 5 per room star + 5 per completed playground.
  static int Xp(int discoveries, int dailyStars, int roomStars, int playgroundWins);
  // The highest rank whose threshold xp reaches; 0 below the first step (also for negative xp).
  static int Of(int xp);
};

}  // namespace Kestrum2D
