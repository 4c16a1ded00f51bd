#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/CellRows.h"

namespace Kestrum2D {
namespace {

// RunEnd finds the first value that differs wherever it lies: in the first, a middle or the last
// block of four, in the values after the last whole block, or nowhere; and from any start.
TEST(CellRows, RunEndFindsTheFirstDifferentValue) {
  struct Case {
    int from, to, differs;  // differs: the index of the one different value, or -1
    int expected;
  };
  const Case cases[] = {
      {0, 128, -1, 128}, {0, 128, 0, 0},   {0, 128, 3, 3},     {0, 128, 4, 4},   {0, 128, 61, 61},
      {0, 128, 127, 127}, {5, 11, 10, 10}, {5, 11, -1, 11},    {1, 2, -1, 2},    {7, 7, -1, 7},
      {2, 128, 1, 128},  {9, 17, 16, 16},  {0, 3, 2, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> run(128, 0x00070005u);
    if (c.differs >= 0) run[static_cast<std::size_t>(c.differs)] = 0xFFFFFFFFu;
    EXPECT_EQ(CellRows::RunEnd(run.data(), c.from, c.to, 0x00070005u), c.expected)
        << c.from << ".." << c.to << ", different at " << c.differs;
  }
}

// Diff16Both sees one changed value in either array, in either half of the row, against a value
// and against a copy; rows that agree give 0.
TEST(CellRows, Diff16BothSeesAChangeInEitherRow) {
  for (int at = -1; at < 32; ++at) {
    std::uint16_t a[16], b[16], sa[16], sb[16];
    for (int k = 0; k < 16; ++k) {
      a[k] = sa[k] = 9;
      b[k] = sb[k] = 40000;
    }
    if (at >= 0 && at < 16) a[at] = 8;
    if (at >= 16) b[at - 16] = 0;
    const bool same = at < 0;
    EXPECT_EQ(CellRows::Diff16Both(a, 9, b, 40000) == 0, same) << at;
    EXPECT_EQ(CellRows::Diff16Both(a, sa, b, sb) == 0, same) << at;
  }
}

}  // namespace
}  // namespace Kestrum2D
