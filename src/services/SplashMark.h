#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Morrowick::GameServices {

// The studio monogram as a grid of pixel cells. Every cell knows its grid distance from the seed
// (the middle cell of the bar row), which orders the coin flights and the flip wave.
class SplashMark {
 public:
  struct Cell {
    int r = 0, c = 0;
    bool bar = false;  // on the bar row
  };

  static const std::vector<std::string>& Chunky();  // 7 x 6, bar row 4
  static const std::vector<std::string>& Fine();    // 14 x 13, bar row 8
  // "chunky", "fine", or anything else for the soft default (the fine grid with round corners).
  static SplashMark Create(std::string_view shape);

  SplashMark(std::vector<std::string> rows, int cross, float gap, float rounding);

  std::vector<std::string> Rows;
  int Cross = 0;
  float Gap = 0;
  float Rounding = 0;
  std::vector<Cell> Cells;  // reading order
  int Seed = 0;
  std::vector<int> Dist;  // -1 when unreachable
  std::vector<int> From;  // -1 for the seed and unreachable cells
  int MaxDist = 0;

  int Cols() const { return Rows.empty() ? 0 : static_cast<int>(Rows[0].size()); }

 private:
  void Grow();
};

}  // namespace Morrowick::GameServices
