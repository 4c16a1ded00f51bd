#pragma once
#include <cstdint>
#include <vector>

namespace Kestrum2D {

// What one thread of a cell pass on the worker pool keeps to itself until the pass is over: its
// generator, its share of the counters, the reaction mark made last in the serial order and the
// pairs it found, each with the row and the chunk of the row's sweep it was made in. A cache line
// of its own: the generator changes on every draw.
struct alignas(64) WaveLane {
  struct Find {
    std::int32_t row, part, a, b, result;
    bool authored;
  };
  enum Counter { Cooled, Burned, Grown, Corroded, Explosions, Counters };

  std::uint32_t seed = 1;
  std::int32_t row = 0, part = 0;
  std::int64_t counts[Counters] = {};
  bool marked = false;
  std::int32_t markRow = 0, markPart = 0, markType = 0, markX = 0, markY = 0;
  // Where the lane is stepping, and where it made its mark, in the order of the serial pass.
  static std::int64_t Order(std::int32_t r, std::int32_t p) {
    return (static_cast<std::int64_t>(r) << 32) | static_cast<std::uint32_t>(p);
  }
  std::int64_t At() const { return Order(row, part); }
  std::int64_t Marked() const { return Order(markRow, markPart); }
  std::vector<Find> finds;
};

}  // namespace Kestrum2D
