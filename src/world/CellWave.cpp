#include "world/CellWave.h"

#include <algorithm>
#include <array>
#include <limits>
#include <thread>
#include <vector>

#include "world/CellRows.h"
#include "world/SandContactTables.h"
#include "world/SandWorld.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Kestrum2D {

namespace {

using enum Element;

// The kinds a pass on the pool may meet. Their own rules, their contacts with one another and
// what those make stay among them, reach no further than CellWave::Reach, and never set off a
// blast, launch a firework or grow a plant (growth reads the shared count of what has grown).
constexpr Element kWaveKinds[] = {
    Empty, Sand, Water, Stone, Wood, Fire, Lava, Oil, Copper, Steam, Gas, Soil, Acid, Ice, Smoke, Ash, Ember,
    WetSand, Mud, Clay, Brick, Obsidian,
};

// Per code: whether it is one of those kinds' own codes.
const std::array<bool, 65536>& WaveCodes() {
  static const std::array<bool, 65536> table = [] {
    std::array<bool, 65536> t{};
    for (const Element k : kWaveKinds) t[Code(k)] = true;
    return t;
  }();
  return table;
}

// Whether the codes from i0 to i1 are all wave kinds' codes; runs of sixteen equal to the last one
// looked up are passed over at once.
bool OnlyWaveCodes(const std::uint16_t* code, std::int64_t i0, std::int64_t i1, const std::array<bool, 65536>& ok) {
  std::uint16_t last = 0;
  const auto each = [&](std::int64_t a, std::int64_t b) {
    for (std::int64_t i = a; i < b; ++i) {
      const std::uint16_t c = code[i];
      if (c == last) continue;
      if (!ok[c]) return false;
      last = c;
    }
    return true;
  };
  std::int64_t i = i0;
  for (; i + 16 <= i1; i += 16)
    if (CellRows::Diff16(code + i, last) != 0 && !each(i, i + 16)) return false;
  return each(i, i1);
}

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

}  // namespace

std::span<const Element> CellWave::Kinds() { return kWaveKinds; }

void CellWave::WaitFor(const std::atomic<int>& count, int need) {
  for (int spin = 0; count.load(std::memory_order_acquire) < need; ++spin) {
    if (spin < 300) {
      Pause();
    } else {
      std::this_thread::yield();
    }
  }
}

bool CellWave::Take(int& y, int& j, int& below) {
  for (int idle = 0;; ++idle) {
    const int lo = low_.load(std::memory_order_acquire);
    if (lo >= count_) return false;
    for (int r = lo; r < count_; ++r) {
      int s = rows_[r].state.load(std::memory_order_relaxed);
      if ((s & 1) != 0) continue;
      const int d = s >> 1;
      if (d == chunks_) continue;
      const int seen = r > 0 ? Stepped(r - 1) : chunks_;
      if (seen < Need(d)) {
        // No row above one that has not begun can be ready either.
        if (d == 0) break;
        continue;
      }
      if (rows_[r].state.compare_exchange_strong(s, s | 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        y = r;
        j = d;
        below = seen;
        return true;
      }
    }
    // Nothing ready: spin a little, then give the core to whoever holds the rows.
    if (idle < 32) {
      for (int k = 0; k < 8; ++k) Pause();
    } else {
      std::this_thread::yield();
    }
  }
}

bool CellWave::Next(int y, int j, int& below) {
  std::atomic<int>& state = rows_[y].state;
  if (j == chunks_) {
    state.store(2 * j, std::memory_order_release);
    RaiseLow(y + 1);
    return false;
  }
  state.store(2 * j + 1, std::memory_order_release);
  if (y == 0) return true;
  const int need = Need(j);
  for (int spin = 0; below < need; ++spin) {
    if (spin > HoldSpins) {
      state.store(2 * j, std::memory_order_release);
      return false;
    }
    if (spin > 0) Pause();
    below = Stepped(y - 1);
  }
  return true;
}

void CellWave::Abandon(int y) {
  rows_[y].state.store(2 * chunks_, std::memory_order_release);
  RaiseLow(y + 1);
}

void CellWave::RaiseLow(int y) {
  int at = low_.load(std::memory_order_relaxed);
  while (at < y && !low_.compare_exchange_weak(at, y, std::memory_order_release, std::memory_order_relaxed)) {
  }
}

bool SandWorld::WaveFits() {
  if (!bandRunner_ || n_ < ParallelMinCells || VerifySleep || lane_ != nullptr || h_ < 2) return false;
  // A world mostly asleep steps faster in one sweep than in rows handed from thread to thread.
  const auto awake = static_cast<std::int64_t>(std::count(awake_.begin(), awake_.end(), 1));
  if (awake * ChunkSize * ChunkSize * 4 < ParallelMinCells) return false;
  // The tables filled on first use, filled before the threads read them.
  static const bool warm = [] {
    for (const Element a : kWaveKinds) {
      RestRow(Code(a));
      for (const Element b : kWaveKinds) {
        ContactInert(Code(a), Code(b));
        SandContactTables::Authored(Code(a), Code(b));
        SandContactTables::Between(Code(a), Code(b));
      }
    }
    return true;
  }();
  return warm;
}

bool SandWorld::WavePass() {
  static_assert(CellWave::Lead == ChunkSize, "a row waits for whole chunks of the row below");
  CellWave wave(h_, chunkW_);
  std::vector<WaveLane> lanes(CellWave::Lanes);
  // First the threads look at every cell, asleep or not (a chunk woken during the pass steps its
  // cells in the same pass), for a kind the pass on the pool may not meet; each part is claimed
  // by a thread that is running, so waiting for them all to be looked at always ends.
  constexpr int parts = 4 * CellWave::Lanes;
  std::atomic<int> nextPart{0}, partsDone{0};
  std::atomic<bool> foreign{false};
  const std::array<bool, 65536>& ok = WaveCodes();
  const std::uint16_t* const code = cells.data();
  const std::int64_t n = n_;
  bandRunner_(CellWave::Lanes, [&](int k) {
    for (int p = nextPart.fetch_add(1, std::memory_order_relaxed); p < parts;
         p = nextPart.fetch_add(1, std::memory_order_relaxed)) {
      const std::int64_t i1 = foreign.load(std::memory_order_relaxed) ? 0 : n * (p + 1) / parts;
      if (!OnlyWaveCodes(code, n * p / parts, i1, ok)) foreign.store(true, std::memory_order_relaxed);
      partsDone.fetch_add(1, std::memory_order_release);
    }
    CellWave::WaitFor(partsDone, parts);
    if (foreign.load(std::memory_order_relaxed)) return;

    WaveLane& lane = lanes[static_cast<std::size_t>(k)];
    struct Enter {
      explicit Enter(WaveLane* l) { lane_ = l; }
      ~Enter() { lane_ = nullptr; }
    } enter(&lane);
    const bool even = (Tick & 1) == 0;
    std::uint8_t* const marks = awake_.data();
    wave.Run(
        [&](int y, int j) {
          lane.row = y;
          lane.part = j;
          PassCells(y, j);
        },
        [&](int y, int j) { return CellWave::Awake(&marks[(y >> ChunkShift) * chunkW_ + (even ? j : chunkW_ - 1 - j)]); });
  });
  if (foreign.load(std::memory_order_relaxed)) return false;
  ++WavePasses;

  // What the lanes kept, as the serial pass would have left it.
  for (int k = 0; k < WaveLane::Counters; ++k) {
    std::int64_t sum = this->*TalliedCounters[k];
    for (const WaveLane& l : lanes) sum += l.counts[k];
    this->*TalliedCounters[k] = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  }
  const WaveLane* marked = nullptr;
  for (const WaveLane& l : lanes)
    if (l.marked && (marked == nullptr || l.Marked() > marked->Marked())) marked = &l;
  if (marked != nullptr) MarkReaction(marked->markType, marked->markX, marked->markY);
  std::vector<WaveLane::Find> finds;
  for (const WaveLane& l : lanes) finds.insert(finds.end(), l.finds.begin(), l.finds.end());
  // A chunk is one lane's, in its order: sorting by row and chunk alone keeps each chunk's order.
  std::stable_sort(finds.begin(), finds.end(), [](const WaveLane::Find& a, const WaveLane::Find& b) {
    return a.row != b.row ? a.row < b.row : a.part < b.part;
  });
  for (const WaveLane::Find& f : finds) Discover(f.a, f.b, f.result, f.authored);
  return true;
}

}  // namespace Kestrum2D
