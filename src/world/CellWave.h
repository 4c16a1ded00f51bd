#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "world/Element.h"

namespace Kestrum2D {

// The rows of one cell pass stepped by several threads at once, with the serial pass's results.
// Each row is swept chunk by chunk, in order; a row steps its j-th chunk along the sweep only
// once the row below has stepped j + 2 chunks (or all of them), that is Lead cells past the
// chunk's end. A cell's step reads and writes only cells at most Reach away along its row and one
// row up or down, and wakes only chunks its 3 x 3 blocks around those cells touch. With Lead =
// 2 Reach, what the row below has still to step lies more than Reach beyond every cell of the
// chunk, and every wake it may still make lies beyond the chunk, so each cell and each chunk sees
// exactly what the serial pass would show it. Rows above wait for this one in the same way, so
// nothing they write can reach it early.
//
// A chunk steps only when its awake mark is set, read once the row below is that far ahead, as
// the serial pass reads it when it comes to the chunk. The chunks found asleep while the row below
// is seen far enough ahead are passed over together, their progress published once.
//
// A row is held by one thread at a time. A thread whose row has to wait holds it only a short
// while, then lets it go and takes whichever row is ready, lowest first; a thread that waits (and
// may give its core away) holds no row, so the rows go on without it.
class CellWave {
 public:
  static constexpr int Reach = 8;
  static constexpr int Lead = 2 * Reach;
  // Work items handed to the band runner; each claims parts of the grid to look at for kinds the
  // pass may not meet until none are left, waits for the others, then steps rows as they are ready.
  static constexpr int Lanes = 8;
  // Pauses a thread waits on the row below before it lets its own row go.
  static inline int HoldSpins = 16;

  // The kinds a pass on the pool may meet (each by its own code): their rules and contacts reach
  // no further than Reach, touch nothing shared but what the lanes keep, and make only these kinds.
  static std::span<const Element> Kinds();

  CellWave(int rows, int chunks) : rows_(new Row[static_cast<std::size_t>(rows)]), count_(rows), chunks_(chunks) {}

  // Steps chunks on the calling thread until every row is done: awake(y, j) tells whether the j-th
  // chunk of row y's sweep is marked awake, step(y, j) steps that chunk when it is. Should a step
  // throw, its row counts as done (the rows above must not wait for it for ever) and the error
  // goes on to the caller.
  template <class Step, class Marked>
  void Run(Step&& step, Marked&& awake) {
    int y = 0, j = 0;
    int below = 0;  // how many chunks the row below was seen to have stepped
    while (Take(y, j, below)) {
      try {
        do {
          if (awake(y, j)) step(y, j);
          ++j;
          while (j < chunks_ && below >= Need(j) && !awake(y, j)) ++j;
        } while (Next(y, j, below));
      } catch (...) {
        Abandon(y);
        throw;
      }
    }
  }

  static bool Awake(std::uint8_t* awake) {
    return std::atomic_ref<std::uint8_t>(*awake).load(std::memory_order_relaxed) != 0;
  }
  // Until count is at need; count only grows.
  static void WaitFor(const std::atomic<int>& count, int need);

 private:
  // Chunks stepped times two, plus one while a thread holds the row.
  struct alignas(64) Row {
    std::atomic<int> state{0};
  };
  // How many chunks of the row below the j-th chunk of a row waits for.
  int Need(int j) const { return std::min(chunks_, j + 2); }
  int Stepped(int y) const { return rows_[y].state.load(std::memory_order_acquire) >> 1; }
  // Claims a row that may step its next chunk now, tells which and what the row below has stepped
  // (all of the grid's width for the first row); false once every row is done.
  bool Take(int& y, int& j, int& below);
  // Row y, held, has stepped j chunks: publishes them; true when this thread steps the next one now.
  bool Next(int y, int j, int& below);
  void Abandon(int y);
  void RaiseLow(int y);

  std::unique_ptr<Row[]> rows_;
  int count_;
  int chunks_;
  alignas(64) std::atomic<int> low_{0};  // every row below it is done
};

}  // namespace Kestrum2D
