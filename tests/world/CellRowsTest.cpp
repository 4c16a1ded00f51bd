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

// RowsHold over three chunks, the middle one uniform (checked against its run value), the others
// against their shadow rows: one changed code or life value anywhere, in either half of a chunk's
// row, is seen; a run that agrees holds, also a run of one chunk.
TEST(CellRows, RowsHoldSeesAChangeInAnyChunkOfEitherArray) {
  constexpr std::uint32_t Mixed = 0xFFFFFFFFu;
  const std::uint32_t run[3] = {Mixed, 9u | 40000u << 16, Mixed};
  for (int at = -1; at < 96; ++at) {
    std::vector<std::uint16_t> code(48), lives(48), shadowCode(48), shadowLives(48);
    for (int x = 0; x < 48; ++x) {
      const bool uniform = x >= 16 && x < 32;
      code[x] = shadowCode[x] = static_cast<std::uint16_t>(uniform ? 9 : x * 7);
      lives[x] = shadowLives[x] = static_cast<std::uint16_t>(uniform ? 40000 : x + 300);
    }
    if (at >= 0) {
      std::vector<std::uint16_t>& row = at < 48 ? code : lives;
      row[at % 48] ^= 1;
    }
    const bool holds = at < 0;
    EXPECT_EQ(CellRows::RowsHold(code.data(), lives.data(), shadowCode.data(), shadowLives.data(), run, 0, 3, Mixed), holds)
        << at;
    const int chunk = at < 0 ? 1 : at % 48 / 16;
    EXPECT_EQ(CellRows::RowsHold(code.data(), lives.data(), shadowCode.data(), shadowLives.data(), run, chunk, chunk + 1,
                                 Mixed),
              holds)
        << at;
  }
}

}  // namespace
}  // namespace Kestrum2D
