/*
 * Turns rows of text into a list of X cells and walks them breadth first from the middle of the
 * bar row. Create picks the grid and its look, the constructor collects the cells, and Grow fills
 * Dist and From, which share the indexes of Cells. Grow has to run once Cells is complete.
 */
#include "services/SplashMark.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "services/ServicesText.h"

namespace Morrowick::GameServices {

SplashMark SplashMark::Create(std::string_view shape) {
  const std::string s = ServicesText::TrimLower(shape);
  if (s == "chunky") return SplashMark(Chunky(), 4, 0.13f, 0);
  if (s == "fine") return SplashMark(Fine(), 8, 0.12f, 0);
  return SplashMark(Fine(), 8, 0.1f, 0.18f);
}

SplashMark::SplashMark(std::vector<std::string> rows, int cross, float gap, float rounding)
    : Rows(std::move(rows)), Cross(cross), Gap(gap), Rounding(rounding) {
  for (int r = 0; r < static_cast<int>(Rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(Rows[r].size()); ++c)
      if (Rows[r][c] == 'X') Cells.push_back({r, c, r == Cross});
  Grow();
}

void SplashMark::Grow() {
  std::unordered_map<int, int> index;
  // Row and column pack into one key: row 8, column 6 is 806. Rows must stay under 100 cells wide,
  // or a step past an edge could hit another row.
  for (int i = 0; i < static_cast<int>(Cells.size()); ++i) index[Cells[i].r * 100 + Cells[i].c] = i;
  Dist.assign(Cells.size(), -1);
  From.assign(Cells.size(), -1);
  MaxDist = 0;
  // An even width takes the left of the two middle cells: 6 columns give column 2.
  auto seed = index.find(Cross * 100 + (Cols() - 1) / 2);
  // This also covers an empty grid, for which max_element below would have nothing to read.
  if (seed == index.end()) {
    Seed = -1;
    return;
  }
  Seed = seed->second;
  Dist[Seed] = 0;
  std::deque<int> queue{Seed};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    const Cell& cell = Cells[at];
    const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& s : steps) {
      auto next = index.find((cell.r + s[0]) * 100 + cell.c + s[1]);
      if (next == index.end() || Dist[next->second] != -1) continue;
      Dist[next->second] = Dist[at] + 1;
      From[next->second] = at;
      queue.push_back(next->second);
    }
  }
  MaxDist = *std::max_element(Dist.begin(), Dist.end());
}

}  // namespace Morrowick::GameServices
