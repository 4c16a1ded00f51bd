#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "world/SandWorld.h"

namespace Kestrum2D {

// Reaches into a world's private state: writes behind the grid's back, and the sleep state of two
// worlds side by side.
class SandWorldProbe {
 public:
  // Writes into the cell arrays and their shadow copies together, as a broken writer would.
  static void WriteUnseen(SandWorld& w, int x, int y, int code) {
    w.cells[w.Id(x, y)] = static_cast<std::uint16_t>(code);
    w.shadowCells_[w.Id(x, y)] = static_cast<std::uint16_t>(code);
  }

  // The name of the first part of the cells or the sleep state (which chunks sleep, blockers,
  // shadows, heat keys, change stamps) in which a and b differ; empty when they agree. Without
  // allShadows, shadows count only in the chunks the next compare reads.
  static std::string FirstDifference(const SandWorld& a, const SandWorld& b, bool allShadows = true) {
    std::string found;
    auto check = [&found](const char* name, const auto& x, const auto& y) {
      if (found.empty() && !(x == y)) found = name;
    };
    check("cells", a.cells, b.cells);
    check("life", a.life, b.life);
    check("temperature", a.temperature, b.temperature);
    check("corrosion", a.corrosion, b.corrosion);
    check("moved", a.moved, b.moved);
    check("seed", a.seed, b.seed);
    check("awake", a.awake_, b.awake_);
    check("touched", a.touched_, b.touched_);
    check("thermal active", a.thermActive_, b.thermActive_);
    check("compare", a.compare_, b.compare_);
    check("blocker", a.blocker_, b.blocker_);
    check("change stamps", a.changeStamp_, b.changeStamp_);
    if (allShadows) {
      check("shadow cells", a.shadowCells_, b.shadowCells_);
      check("shadow life", a.shadowLife_, b.shadowLife_);
      check("shadow runs", a.shadowRun_, b.shadowRun_);
    } else if (found.empty()) {
      for (int y = 0; y < a.h_ && found.empty(); ++y) {
        for (int cx = 0; cx < a.chunkW_ && found.empty(); ++cx) {
          if (!a.compare_[static_cast<size_t>((y >> SandWorld::ChunkShift) * a.chunkW_ + cx)]) continue;
          const size_t run = static_cast<size_t>(y) * a.chunkW_ + cx;
          check("shadow runs", a.shadowRun_[run], b.shadowRun_[run]);
          for (int x = cx << SandWorld::ChunkShift; x < std::min(a.w_, (cx + 1) << SandWorld::ChunkShift); ++x) {
            const size_t i = static_cast<size_t>(y) * a.w_ + x;
            check("shadow cells", a.shadowCells_[i], b.shadowCells_[i]);
            check("shadow life", a.shadowLife_[i], b.shadowLife_[i]);
          }
        }
      }
    }
    check("wake masks", a.wakeMask_, b.wakeMask_);
    check("row marks", a.rowMark_, b.rowMark_);
    check("heat keys", a.heatKey_, b.heatKey_);
    check("heat keys fresh", a.heatKeysFresh_, b.heatKeysFresh_);
    check("change epoch", a.changeEpoch_, b.changeEpoch_);
    return found;
  }
};

}  // namespace Kestrum2D
