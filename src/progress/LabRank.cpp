/*
 * Weighs play achievements into one lab XP number and finds its rank in a table of rising
 * thresholds.
 */
#include "progress/LabRank.h"

namespace Kestrum2D {

const std::array<std::string_view, LabRank::Count> LabRank::Names = {
    "Curious Kid", "Lab Helper", "Junior Scientist", "Inventor", "Chief Chemist", "Mad Professor", "Master Quillet"};
const std::array<int, LabRank::Count> LabRank::Thresholds = {0, 20, 60, 120, 220, 360, 550};

int LabRank::Xp(int discoveries, int dailyStars, int roomStars, int playgroundWins) {
  return discoveries + 3 * dailyStars + 5 * roomStars + 5 * playgroundWins;
}

int LabRank::Of(int xp) {
  int rank = 0;
  // The last match wins, so Thresholds must stay ascending: 130 XP passes 0, 20, 60 and 120,
  // giving rank 3.
  for (int i = 0; i < Count; ++i)
    if (Thresholds[static_cast<std::size_t>(i)] <= xp) rank = i;
  return rank;
}

}  // namespace Kestrum2D
