#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "world/Element.h"

namespace Kestrum2D {

// The rows of one cell pass stepped by several threads at once, with the serial pass's results.
// Each row is swept by one thread, chunk by chunk; before it steps a chunk it waits until the row
// below has stepped Lead cells past the chunk's end along the sweep (or finished), and it reports
// how far it got after each chunk. A cell's step reads and writes only cells at most Reach away
// along its row and one row up or down, and wakes only chunks its 3 x 3 blocks around those cells
// touch. With Lead = 2 Reach, what the row below has still to step lies more than Reach beyond
// every cell of the chunk, and every wake it may still make lies beyond the chunk, so each cell
// and each chunk sees exactly what the serial pass would show it. Rows above wait for this one in
// the same way, so nothing they write can reach it early.
class CellWave {
 public:
  static constexpr int Reach = 8;
  static constexpr int Lead = 2 * Reach;
  // Work items handed to the band runner; each claims parts of the grid to look at for kinds the
  // pass may not meet until none are left, waits for the others, then claims rows the same way.
  static constexpr int Lanes = 8;

  // The kinds a pass on the pool may meet (each by its own code): their rules and contacts reach
  // no further than Reach, touch nothing shared but what the lanes keep, and make only these kinds.
  static std::span<const Element> Kinds();

  CellWave(int rows, int width) : rows_(new Row[static_cast<std::size_t>(rows)]), width_(width) {}

  // Before row y steps the cells of its sweep up to end. seen: how far the row below was seen
  // to be, kept by the caller over the row (0 at its start), so that a row far enough ahead is
  // not asked again.
  void Before(int y, int end, int& seen) {
    const int need = std::min(width_, end + Lead);
    if (y == 0 || seen >= need) return;
    const std::atomic<int>& below = rows_[y - 1].done;
    seen = below.load(std::memory_order_acquire);
    if (seen < need) seen = Wait(below, need);
  }
  // Row y has stepped its sweep up to end.
  void Done(int y, int end) { rows_[y].done.store(end, std::memory_order_release); }
  // Whether every chunk of row y's chunk row sleeps once the rows below can wake none of them.
  bool RowAsleep(int y, std::uint8_t* awake, int& seen);
  static bool Awake(std::uint8_t* awake) {
    return std::atomic_ref<std::uint8_t>(*awake).load(std::memory_order_relaxed) != 0;
  }
  void SetChunks(int count) { chunks_ = count; }
  // Until count is at need; count only grows.
  static void WaitFor(const std::atomic<int>& count, int need);

 private:
  struct alignas(64) Row {
    std::atomic<int> done{0};
  };
  // How far the row below got once it is at need.
  static int Wait(const std::atomic<int>& below, int need);

  std::unique_ptr<Row[]> rows_;
  int width_;
  int chunks_ = 0;
};

}  // namespace Kestrum2D
