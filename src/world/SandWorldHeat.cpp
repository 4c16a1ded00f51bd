#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "world/CellRows.h"
#include "world/MaterialCodes.h"
#include "world/CountUp.h"
#include "world/SandWorld.h"

namespace Kestrum2D {
namespace {

using E = Element;

// Heat flow from a to b for one pass: k (ta - tb) truncated toward zero, conducts the loaded
// conductivity table. With k at most 0.23, differences of 4 °C or less truncate to 0: no branch
// for them.
[[gnu::always_inline]] inline int Flow(const bool* conducts, int ca, int cb, int ta, int tb) {
  const float k = (conducts[static_cast<std::uint16_t>(ca)] | conducts[static_cast<std::uint16_t>(cb)]) ? 0.23f : 0.09f;
  return static_cast<int>(k * static_cast<float>(ta - tb));
}

bool Quencher(E k) { return k == E::Water || k == E::Foam || k == E::SaltWater || k == E::FireRetardantGel; }

}  // namespace

bool SandWorld::Breathable(E e) {
  return e == E::Empty || e == E::Fire || e == E::Gas || e == E::Smoke || e == E::Oxygen;
}

bool SandWorld::Charred(E e, int life) { return e == E::Wood && life >= WoodFlameBudget; }

bool SandWorld::StableAtSlow(int code, int t) {
  static std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(MaterialCodes::Count));
  if (code < 0 || code >= MaterialCodes::Count) return false;
  std::vector<std::uint8_t>& row = rows[static_cast<std::size_t>(code)];
  if (row.empty()) {
    row.assign(StableSpan, 0);
    const E kind = Kind(code);
    if (kind != E::Fire) {
      for (int j = 0; j < StableSpan; ++j)
        row[j] = ThermalRuleOn(nullptr, 0, 0, 0, kind, code, j + StableMin, false) ? 0 : 1;
    }
    TakeHeatSpans(code, row.data());
    stableRows_[code] = row.data();
  }
  const int j = t - StableMin;
  return j >= 0 && j < StableSpan && row[static_cast<std::size_t>(j)] != 0;
}

[[gnu::always_inline]] inline void SandWorld::Exchange(int a, int b, int bx, int by) {
  const std::uint16_t* const code = cells.data();
  std::int16_t* const heat = temperature.data();
  const int ta = heat[a];
  const int tb = heat[b];
  // 4 degrees or less apart: nothing flows whatever the conductivity, and the codes need no look.
  if (static_cast<unsigned>(ta - tb + 4) <= 8u) return;
  const int ca = code[a];
  const int cb = code[b];
  const int d = Flow(Loaded().conductive, ca, cb, ta, tb);
  if ((d == 0) | (ca == 0) | (cb == 0)) return;
  heat[a] = static_cast<std::int16_t>(ta - d);
  heat[b] = static_cast<std::int16_t>(tb + d);
  ThermalTouch(bx, by);
}

// Every code's row of the stability table, so that band threads only read it.
void SandWorld::WarmStableRows() {
  static bool warm = false;
  if (warm) return;
  for (int code = 0; code < StableCodes; ++code)
    if (stableRows_[code] == nullptr) StableAtSlow(code, StableMin);
  warm = true;
}

void SandWorld::TakeHeatSpans(int code, const std::uint8_t* row) {
  int first = 0;
  while (first < StableSpan && row[first] == 0) ++first;
  int end = first;
  while (end < StableSpan && row[end] != 0) ++end;
  int after = end;
  while (after < StableSpan && row[after] == 0) ++after;
  // A row of more than one run keeps count 0: the pass then asks the table cell by cell.
  HeatSpan span{0, 0};
  if (after == StableSpan)
    span = {static_cast<std::int16_t>(StableMin + first), static_cast<std::uint16_t>(end - first)};
  stableSpans_[code] = span;
  quietSpans_[code] = Kind(code) == E::Fire && code != GalliumSample ? HeatSpan{650, 1} : span;
}

void SandWorld::ThermalStep() {
  const auto start = std::chrono::steady_clock::now();
  EnsureChunks();
  PrecomputeThermal();
  if (DisableSleep) std::fill(thermActive_.begin(), thermActive_.end(), 1);
  for (int y = 0; y < h_; ++y) {
    const int row = (y >> ChunkShift) * chunkW_;
    // Nothing in the row runs, so nothing in it can wake a chunk either.
    if (!VerifySleep && std::memchr(&thermActive_[row], 1, static_cast<std::size_t>(chunkW_)) == nullptr) continue;
    for (int c = 0; c < chunkW_; ++c) {
      const int x0 = c << ChunkShift;
      const int x1 = std::min(w_, x0 + ChunkSize);
      if (thermActive_[row + c]) {
        ThermalRun(x0, x1, y);
      } else if (VerifySleep) {
        for (int x = x0; x < x1; ++x) VerifyQuietThermalCell(x, y);
      }
    }
  }
  // A chunk the pass ran or passed heat into keeps no key; the others keep what the scan found.
  const int count = ChunkCount();
  const std::uint8_t* const active = thermActive_.data();
  for (int c = 0; c < count; ++c) heatKey_[c] = active[c] ? HeatUnknown : heatNext_[c];
  for (int row = 0; row < count; row += chunkW_) {
    if (std::memchr(active + row, 1, static_cast<std::size_t>(chunkW_)) == nullptr) continue;
    for (int c = row; c < row + chunkW_; ++c)
      if (active[c]) MarkAround(c);
  }
  HeatPassMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++HeatPasses;
}

void SandWorld::PrecomputeThermal() {
  std::fill(thermActive_.begin(), thermActive_.end(), 0);
  T();  // the tables the band threads read
  if (OnRunner(n_)) WarmStableRows();
  const bool useKeys = heatKeysFresh_ && !FullHeatScan && !DisableSleep;
  // The whole world counts as work: on the runner exactly when the world is large.
  RunChunkParts(n_, [this, useKeys](int cy, int cx0, int cx1) { ScanThermalChunkRow(cy, cx0, cx1, useKeys); });
}

// Whether the temperatures of cells x0 .. x1 - 1 in rows y0 .. y1 - 1 all equal t; with
// cellsOnly, those of the non-empty cells among them.
bool SandWorld::TemperaturesHold(int x0, int x1, int y0, int y1, std::int16_t t, bool cellsOnly) const {
  const auto* heat = reinterpret_cast<const std::uint16_t*>(temperature.data());
  const auto v = static_cast<std::uint16_t>(t);
  const auto len = static_cast<std::size_t>(x1 - x0);
  const std::uint16_t* const code = cells.data();
  if (len == ChunkSize) {
    const std::size_t o = x0 + static_cast<std::size_t>(y0) * w_;
    return CellRows::DiffRows16(heat + o, static_cast<std::size_t>(w_), y1 - y0, v, cellsOnly ? code + o : nullptr) == 0;
  }
  // Narrow chunks and single columns.
  unsigned diff = 0;
  for (int y = y0; y < y1; ++y) {
    const std::size_t o = x0 + static_cast<std::size_t>(y) * w_;
    for (std::size_t k = 0; k < len; ++k) diff |= cellsOnly && code[o + k] == 0 ? 0u : heat[o + k] ^ v;
  }
  return diff == 0;
}

// Whether the temperatures a key records still hold in cells x0 .. x1 - 1, rows y0 .. y1 - 1.
bool SandWorld::HeatKeyHolds(std::uint32_t key, int x0, int x1, int y0, int y1) const {
  if (key == HeatEmpty) return true;
  if (key < HeatUniform) return false;
  return TemperaturesHold(x0, x1, y0, y1, static_cast<std::int16_t>(key), (key & ~0xFFFFu) == HeatCellsUniform);
}

// Whether chunk c has slept since the last scan took its key and the key's temperatures still
// hold over the whole chunk (an empty chunk's always do).
bool SandWorld::HeatKeyStill(int cx, int cy) const {
  const int c = cx + cy * chunkW_;
  if (awake_[c]) return false;
  const int x0 = cx << ChunkShift;
  const int y0 = cy << ChunkShift;
  return HeatKeyHolds(heatKey_[c], x0, std::min(w_, x0 + ChunkSize), y0, std::min(h_, y0 + ChunkSize));
}

// Whether the scan would find chunk (cx, cy) quiet again without looking at it, given HeatKeyStill
// of it (holds) and of the chunk right of it (rightHolds; true at the right edge). The scan of a
// chunk reads its cells, the column right of it and the row above it, and of those only the
// temperatures of non-empty cells. They are as they were when the chunks holding them slept
// since their keys were taken (so their cells are as they were) and the keys' temperatures still
// hold. An empty chunk is quiet whatever is around it.
bool SandWorld::HeatStill(int cx, int cy, bool holds, bool rightHolds) const {
  const int c = cx + cy * chunkW_;
  if (!holds) return false;
  if (heatKey_[c] == HeatEmpty) return true;
  if (!rightHolds) return false;
  const int x0 = cx << ChunkShift;
  const int y1 = std::min(h_, (cy << ChunkShift) + ChunkSize);
  return y1 >= h_ ||
         (!awake_[c + chunkW_] && HeatKeyHolds(heatKey_[c + chunkW_], x0, std::min(w_, x0 + ChunkSize), y1, y1 + 1));
}

// The key of a chunk the scan found quiet.
std::uint32_t SandWorld::HeatKeyOf(int cx, int cy) const {
  const int x0 = cx << ChunkShift;
  const int x1 = std::min(w_, x0 + ChunkSize);
  const int y0 = cy << ChunkShift;
  const int y1 = std::min(h_, y0 + ChunkSize);
  int first = -1;
  for (int y = y0; y < y1 && first < 0; ++y) {
    const std::uint16_t* code = cells.data() + static_cast<std::size_t>(y) * w_;
    if (x1 - x0 == ChunkSize && CellRows::Diff16(code + x0, std::uint16_t{0}) == 0) continue;
    for (int x = x0; x < x1 && first < 0; ++x)
      if (code[x] != 0) first = Id(x, y);
  }
  if (first < 0) return HeatEmpty;
  const std::int16_t t = temperature[first];
  if (TemperaturesHold(x0, x1, y0, y1, t, false)) return HeatUniform | static_cast<std::uint16_t>(t);
  if (TemperaturesHold(x0, x1, y0, y1, t, true)) return HeatCellsUniform | static_cast<std::uint16_t>(t);
  return HeatMixed;
}

// Marks in thermActive_ the chunks cx0 .. cx1 - 1 of chunk row cy that have something for the
// heat pass. With useKeys, chunks whose keys still hold are left out; the others are looked at
// cell by cell.
void SandWorld::ScanThermalChunkRow(int cy, int cx0, int cx1, bool useKeys) {
  const int row = cy * chunkW_;
  std::uint8_t* const scan = heatScan_.data() + row;
  // HeatKeyStill of each chunk, and of the one right of the last.
  bool holds[MaxChunkColumns + 1] = {};
  const int hx1 = std::min(chunkW_, cx1 + 1);
  if (useKeys)
    for (int cx = cx0; cx < hx1; ++cx) holds[cx - cx0] = HeatKeyStill(cx, cy);
  int scanned = 0;
  for (int cx = cx0; cx < cx1; ++cx) {
    const bool still = useKeys && HeatStill(cx, cy, holds[cx - cx0], cx + 1 >= chunkW_ || holds[cx + 1 - cx0]);
    scan[cx] = !still;
    heatNext_[row + cx] = still ? heatKey_[row + cx] : HeatUnknown;
    scanned += !still;
  }
  if (scanned == 0) return;
  const int y0 = cy << ChunkShift;
  const int y1 = std::min(h_, y0 + ChunkSize);
  const bool* const conducts = Loaded().conductive;
  const int xs0 = cx0 << ChunkShift;
  const auto span = static_cast<std::size_t>(std::min(w_, cx1 << ChunkShift) - xs0);
  for (int y = y0; y < y1; ++y) {
    const std::uint16_t* code = cells.data() + y * w_;
    const std::int16_t* heat = temperature.data() + y * w_;
    // Empty cells take no part in the pass.
    if (scanned == cx1 - cx0 && CellRows::AllHold(code + xs0, span, 0)) continue;
    const bool top = y + 1 >= h_;
    for (int c = cx0; c < cx1; ++c) {
      if (!scan[c] || thermActive_[row + c]) continue;
      const int x0 = c << ChunkShift;
      const int x1 = std::min(w_, x0 + ChunkSize);
      if (x1 - x0 == ChunkSize) {
        std::uint64_t words[4];
        std::memcpy(words, code + x0, sizeof(words));
        if ((words[0] | words[1] | words[2] | words[3]) == 0) continue;
        // At the right edge the cell after the run starts the next row: there is none in the top row.
        if ((x1 < w_ || !top) && !PlainHeatPass) {
          if (RunWantsHeat(code + x0, heat + x0, top, x1 == w_, conducts)) thermActive_[row + c] = 1;
          continue;
        }
        if (QuietRun(code, heat, x0, top)) continue;
      }
      const bool calm = Calm(heat, x0, x1, top);
      int lastCode = -1;
      int lastT = 0;
      bool lastStable = true;
      for (int x = x0; x < x1; ++x) {
        const int cx = code[x];
        if (cx == 0) continue;
        const int t = heat[x];
        if (cx != lastCode || t != lastT) {  // runs of one material at one temperature are common
          lastCode = cx;
          lastT = t;
          lastStable = StableAt(cx, t);
        }
        if (!lastStable ||
            (!calm && x + 1 < w_ && code[x + 1] != 0 && Flow(conducts, cx, code[x + 1], t, heat[x + 1]) != 0) ||
            (!calm && !top && code[x + w_] != 0 && Flow(conducts, cx, code[x + w_], t, heat[x + w_]) != 0)) {
          thermActive_[row + c] = 1;
          break;
        }
      }
    }
  }
  // Keys for the sleeping chunks found quiet; a mixed one stays mixed until it wakes or runs.
  for (int cx = cx0; cx < cx1; ++cx) {
    const int c = row + cx;
    if (!scan[cx] || thermActive_[c] || awake_[c]) continue;
    heatNext_[c] = heatKey_[c] == HeatMixed ? HeatMixed : HeatKeyOf(cx, cy);
  }
}

// Whether the heat pass would change a cell of the sixteen from code, heat (code[16] and heat[16]
// are read; with edge they are no neighbour): heat flows from one of them to its right or upper
// neighbour, or one is not stable at its temperature.
bool SandWorld::RunWantsHeat(const std::uint16_t* code, const std::int16_t* heat, bool top, bool edge,
                             const bool* conducts) const {
  CellRows::HeatPairs p = CellRows::HeatPairs16(code, heat, top ? nullptr : code + w_, heat + w_);
  if (edge) p.nearRight &= 0x7FFFu, p.farRight &= 0x7FFFu;
  // 12 degrees apart flow at either conductivity, 5 to 11 only when one of the two conducts.
  if ((p.farRight | p.farUp) != 0) return true;
  for (unsigned m = p.nearRight; m != 0; m &= m - 1) {
    const int k = __builtin_ctz(m);
    if (conducts[code[k]] | conducts[code[k + 1]]) return true;
  }
  for (unsigned m = p.nearUp; m != 0; m &= m - 1) {
    const int k = __builtin_ctz(m);
    if (conducts[code[k]] | conducts[code[k + w_]]) return true;
  }
  for (unsigned m = p.cells; m != 0; m &= m - 1) {
    const int k = __builtin_ctz(m);
    if (!InSpan(stableSpans_, code[k], heat[k]) && !StableAt(code[k], heat[k])) return true;
  }
  return false;
}

// Whether the temperatures of cells x0 .. x1 - 1 of a row, the cell right of them and the cells
// above them lie within 4 degrees of each other, so that no heat flows between any two of them.
bool SandWorld::Calm(const std::int16_t* heat, int x0, int x1, bool top) const {
  int lo = heat[x0];
  int hi = lo;
  const int end = x1 < w_ ? x1 + 1 : x1;
  for (int x = x0; x < end; ++x) {
    lo = std::min<int>(lo, heat[x]);
    hi = std::max<int>(hi, heat[x]);
  }
  if (!top) {
    for (int x = x0 + w_; x < x1 + w_; ++x) {
      lo = std::min<int>(lo, heat[x]);
      hi = std::max<int>(hi, heat[x]);
    }
  }
  return hi - lo <= 4;
}

// A full chunk-wide run of one stable material at one temperature, with nothing above it more
// than 4 degrees apart and a quiet right neighbour: no cell of it needs the thermal pass. False
// only means the run has to be looked at cell by cell.
bool SandWorld::QuietRun(const std::uint16_t* code, const std::int16_t* heat, int x0, bool top) const {
  const int c0 = code[x0];
  const int t0 = heat[x0];
  if (c0 == 0) return false;
  bool mixed = false;
  for (int x = x0; x < x0 + ChunkSize; ++x) mixed |= (code[x] != c0) | (heat[x] != t0);
  if (mixed) return false;
  if (!top) {
    bool warm = false;
    for (int x = x0 + w_; x < x0 + w_ + ChunkSize; ++x) {
      const int d = heat[x] - t0;
      warm |= (code[x] != 0) & ((d > 4) | (d < -4));
    }
    if (warm) return false;
  }
  const int x1 = x0 + ChunkSize;
  if (x1 < w_ && code[x1] != 0 && Flow(Loaded().conductive, c0, code[x1], t0, heat[x1]) != 0) return false;
  return StableAt(c0, t0);
}

// ThermalCell for cells x0 .. x1 - 1 of row y in turn, the bounds checks hoisted for the cells
// that have both a right and an upper neighbour.
void SandWorld::ThermalRun(int x0, int x1, int y) {
  const int inner = y + 1 < h_ ? std::min(x1, w_ - 1) : x0;
  const std::uint16_t* const code = cells.data();
  const E* const kinds = Loaded().kind;
  const int row = y * w_;
  // The pass reaches this run's cells two rows up soon; they are most likely in other cores' caches.
  if (y + 2 < h_) {
    __builtin_prefetch(code + row + 2 * w_ + x0, 0);
    __builtin_prefetch(temperature.data() + row + 2 * w_ + x0, 1);
  }
  if (y + 1 < h_ && x1 - x0 == ChunkSize && !PlainHeatPass) {
    ThermalRunSparse(x0, y, inner - x0);
    x0 = inner;
  }
  for (int x = x0; x < inner; ++x) {
    const int i = row + x;
    const int cx = code[i];
    if (cx == 0) continue;
    Exchange(i, i + 1, x + 1, y);
    Exchange(i, i + w_, x, y + 1);
    const E kind = kinds[static_cast<std::uint16_t>(cx)];
    if (kind == E::Fire && cx != GalliumSample) {
      temperature[i] = 650;  // a flame has no rule of its own
      continue;
    }
    const int t = temperature[i];
    if (!StableAt(cx, t)) ThermalRule(x, y, i, kind, cx, t, true);
  }
  for (int x = std::max(x0, inner); x < x1; ++x) ThermalCell(x, y);
}

// The inner loop of ThermalRun over the cells x0 .. x0 + count - 1 of row y, with right and upper
// neighbours throughout (count 16, or 15 in the chunk at the right edge), for only the cells that
// can change: those that are not empty and either have a neighbour more than 4 degrees apart or
// are not left alone at their temperature. A cell that heat flowed into from the left joins them.
// A rule may change any cell, so after one the cells left are looked at again.
void SandWorld::ThermalRunSparse(int x0, int y, int count) {
  const int row = y * w_;
  // Kept in locals: the chunk marks are bytes, and a store through them would have every member
  // read again.
  const std::uint16_t* const code = cells.data() + row + x0;
  std::int16_t* const heat = temperature.data() + row + x0;
  const std::size_t up = static_cast<std::size_t>(w_);
  const bool* const conducts = Loaded().conductive;
  const E* const kinds = Loaded().kind;
  std::uint8_t* const therm = thermActive_.data();
  // The chunk of the run's cells and the chunk of the cells above them (the same one below the
  // chunk's top row): what ThermalTouch marks.
  const int chunk = (y >> ChunkShift) * chunkW_ + (x0 >> ChunkShift);
  const int chunkUp = ((y + 1) >> ChunkShift) * chunkW_ + (x0 >> ChunkShift);
  const unsigned lanes = (1u << count) - 1u;
  const auto flow = [conducts](int ca, int cb, int ta, int tb) { return Flow(conducts, ca, cb, ta, tb); };
  for (unsigned from = lanes; from != 0;) {
    const CellRows::HeatPairs p = CellRows::HeatPairs16(code, heat, code + up, heat + up);
    unsigned busy = (p.nearRight | p.nearUp) & from;
    for (unsigned m = p.cells & from & ~busy; m != 0; m &= m - 1) {
      const int k = __builtin_ctz(m);
      if (!InSpan(quietSpans_, code[k], heat[k])) busy |= 1u << k;
    }
    from = 0;
    while (busy != 0) {
      const int k = __builtin_ctz(busy);
      busy &= busy - 1;
      const int ca = code[k];
      if (ca == 0) continue;
      int ta = heat[k];
      // As Exchange with the right neighbour, then with the upper one.
      if (const int tb = heat[k + 1]; static_cast<unsigned>(ta - tb + 4) > 8u) {
        const int cb = code[k + 1];
        const int d = flow(ca, cb, ta, tb);
        if ((d != 0) & (cb != 0)) {
          ta -= d;
          heat[k] = static_cast<std::int16_t>(ta);
          heat[k + 1] = static_cast<std::int16_t>(tb + d);
          therm[chunk] = 1;
          therm[chunk + ((k + 1) >> ChunkShift)] = 1;
          busy |= (2u << k) & lanes;
        }
      }
      if (const int tb = heat[k + up]; static_cast<unsigned>(ta - tb + 4) > 8u) {
        const int cb = code[k + up];
        const int d = flow(ca, cb, ta, tb);
        if ((d != 0) & (cb != 0)) {
          ta -= d;
          heat[k] = static_cast<std::int16_t>(ta);
          heat[k + up] = static_cast<std::int16_t>(tb + d);
          therm[chunkUp] = 1;
          if (k == 0 && x0 > 0) therm[chunkUp - 1] = 1;
        }
      }
      if (InSpan(quietSpans_, ca, ta)) continue;
      const E kind = kinds[static_cast<std::uint16_t>(ca)];
      if (kind == E::Fire && ca != GalliumSample) {
        heat[k] = 650;  // a flame has no rule of its own
        continue;
      }
      if (!StableAt(ca, ta)) {
        const int x = x0 + k;
        ThermalRule(x, y, row + x, kind, ca, ta, true);
        from = lanes & ~((2u << k) - 1u);
        break;
      }
    }
  }
}

void SandWorld::ThermalCell(int x, int y) {
  const int i = x + y * w_;
  if (cells[i] == 0) return;
  if (x + 1 < w_) Exchange(i, i + 1, x + 1, y);
  if (y + 1 < h_) Exchange(i, i + w_, x, y + 1);
  const int code = cells[i];
  const E kind = Loaded().kind[static_cast<std::uint16_t>(code)];
  if (kind == E::Fire) temperature[i] = 650;
  const int t = temperature[i];
  if (!StableAt(code, t)) ThermalRule(x, y, i, kind, code, t, true);
}

bool SandWorld::ThermalRule(int x, int y, int i, E e, int code, int t, bool apply) {
  return ThermalRuleOn(this, x, y, i, e, code, t, apply);
}

// With apply false the rule only answers and w may be null: nothing of the world is read.
bool SandWorld::ThermalRuleOn(SandWorld* w, int x, int y, int i, E e, int code, int t, bool apply) {
  // becomes: the new material with its own default temperature (and life unless given).
  auto becomes = [=](E to, int lifeValue = 0) { w->Set(x, y, to, lifeValue); };
  // keeps: becomes, then the temperature is set back to t.
  auto keeps = [=](E to, int lifeValue = 0) {
    w->Set(x, y, to, lifeValue);
    w->temperature[i] = static_cast<std::int16_t>(t);
  };
  auto at = [=](E to, int celsius) {
    w->Set(x, y, to, 0);
    w->temperature[i] = static_cast<std::int16_t>(celsius);
  };
  auto ignites = [=](E to, int lifeValue) {
    w->Set(x, y, to, lifeValue);
    w->MarkReaction(3, x, y);
    CountUp(w->Burned);
  };
  auto explodes = [=](int radius, bool powerful) { w->Explode(x, y, radius, powerful); };

  // Each rule: the condition, then (when applying) the change.
#define RULE(condition, change) \
  if (condition) {              \
    if (!apply) return true;    \
    change;                     \
    return false;               \
  }

  if (code == GalliumSample) {
    RULE(t >= 30, keeps(E::LiquidGallium));
    return false;
  }
  switch (e) {
    case E::Sand: RULE(t >= 1001, becomes(E::Glass)); break;
    case E::Water:
      RULE(t >= 100, keeps(E::Steam, 150));
      RULE(t <= 0, keeps(E::Ice));
      break;
    case E::Wood: RULE(t >= 240, w->Burn(x, y, i, e)); break;
    case E::Lava:
      RULE(t <= 999, keeps(E::Stone); CountUp(w->Cooled); w->MarkReaction(1, x, y));
      break;
    case E::Oil: RULE(t >= 180, w->Burn(x, y, i, e)); break;
    case E::Steam: RULE(t <= 79, keeps(E::Water)); break;
    case E::Ice: case E::Snow: RULE(t >= 2, keeps(E::Water)); break;
    case E::Plant: RULE(t >= 240, w->Burn(x, y, i, e)); break;
    case E::Gunpowder: RULE(t >= 151, explodes(9, false)); break;
    case E::Fuse: RULE(t >= 125, ignites(E::Fire, 180)); break;
    case E::Coal: RULE(t >= 350, w->Burn(x, y, i, e)); break;
    case E::Explosive:
      if (!apply) return t != 20;
      if (w->Near(x, y, E::Water, 1)) {
        w->temperature[i] = 20;
      } else if (t >= 151) {
        explodes(16, true);
      }
      return false;
    case E::Firework:
      if (!apply) return t != 20;
      if (w->Near(x, y, E::Water, 1)) {
        w->temperature[i] = 20;
      } else if (t >= 151) {
        w->LaunchFirework(x, y);
      }
      return false;
    case E::Mud: RULE(t >= 106, becomes(E::Clay)); break;
    case E::Clay: RULE(t >= 531, becomes(E::Brick)); break;
    case E::Wax: RULE(t >= 66, becomes(E::MeltedWax)); break;
    case E::MeltedWax:
      RULE(t <= 50, becomes(E::Wax));
      RULE(t >= 181, ignites(E::Fire, 130));
      break;
    case E::Plastic: case E::Honey: case E::Slime: RULE(t >= 246, ignites(E::Smoke, 125)); break;
    case E::Paper:
      if (!apply) return t >= 141;
      if (t >= 141 && w->life[i] == 0) ignites(E::Fire, 150);
      return false;
    case E::Fabric:
      if (!apply) return t >= 191;
      if (t >= 191 && w->life[i] == 0) ignites(E::Fire, 150);
      return false;
    case E::Alcohol: RULE(t >= 171, ignites(E::Fire, 190)); break;
    case E::Methane: RULE(t >= 161, explodes(7, false)); break;
    case E::DryIce: RULE(t >= -44, becomes(E::Gas, 85)); break;
    case E::SaltWater:
      RULE(t >= 107, becomes(E::Salt));
      RULE(t <= -7, becomes(E::Ice));
      break;
    case E::Tar: case E::Rubber: RULE(t >= 261, ignites(E::Smoke, 150)); break;
    case E::Kerosene: RULE(t >= 136, ignites(E::Fire, 230)); break;
    case E::Hydrogen: RULE(t >= 116, explodes(10, true)); break;
    case E::MoltenMetal: RULE(t <= 479, keeps(E::Copper); CountUp(w->Cooled)); break;
    case E::Sugar: case E::Pollen: RULE(t >= 181, ignites(E::Fire, 120)); break;
    case E::Magnesium:
      RULE(t >= 411, explodes(5, false); becomes(E::Spark, 45); w->MarkReaction(3, x, y));
      break;
    case E::Thermite:
      RULE(t >= 331, explodes(8, true); at(E::MoltenMetal, 1100); w->MarkReaction(3, x, y));
      break;
    case E::LiquidNitrogen: RULE(t >= -149, keeps(E::Gas, 90)); break;
    case E::FireworkStars:
      RULE(t >= 146, becomes(E::Firework); w->LaunchFirework(x, y); w->MarkReaction(3, x, y));
      break;
    case E::Nitroglycerin: RULE(t >= 91, explodes(14, true)); break;
    case E::Napalm: RULE(t >= 126, ignites(E::Fire, 300)); break;
    case E::CharcoalDust: RULE(t >= 171, ignites(E::Ember, 120)); break;
    case E::FlashPowder: RULE(t >= 106, explodes(11, true)); break;
    case E::Coolant: RULE(t >= 76, keeps(E::Steam, 80)); break;
    case E::Sulfur: RULE(t >= 116, keeps(E::MoltenSulfur)); break;
    case E::Phosphorus: RULE(t >= 46, ignites(E::Fire, 190)); break;
    case E::Sawdust: RULE(t >= 166, ignites(E::Fire, 170)); break;
    case E::Flour: RULE(t >= 146, explodes(7, false)); break;
    case E::Resin: RULE(t >= 116, at(E::MeltedWax, 120)); break;
    case E::Acetone: RULE(t >= 56, ignites(E::Fire, 210)); break;
    case E::Diesel: RULE(t >= 156, ignites(E::Fire, 270)); break;
    case E::RocketFuel: RULE(t >= 73, explodes(13, true)); break;
    case E::TNT: RULE(t >= 176, explodes(17, true)); break;
    case E::DetonatorCord: RULE(t >= 121, explodes(7, true)); break;
    case E::LiquidOxygen: RULE(t >= -149, becomes(E::Oxygen, 180)); break;
    case E::HydrogenPeroxide: RULE(t >= 106, becomes(E::Oxygen, 130)); break;
    case E::MoltenGlass: RULE(t <= 649, keeps(E::Glass); CountUp(w->Cooled)); break;
    case E::Dough: RULE(t >= 126, at(E::Bread, 85)); break;
    case E::Bread: RULE(t >= 236, ignites(E::Fire, 145)); break;
    case E::Algae: RULE(t >= 171, ignites(E::Smoke, 90)); break;
    case E::Petrol: RULE(t >= 56, ignites(E::Fire, 290)); break;
    case E::Propane: RULE(t >= 91, explodes(9, true)); break;
    case E::Acetylene: RULE(t >= 76, explodes(11, true)); break;
    case E::AluminiumPowder: RULE(t >= 611, ignites(E::Spark, 70)); break;
    case E::Quartz: RULE(t >= 1051, at(E::MoltenGlass, 1100)); break;
    case E::MoltenSalt: RULE(t <= 499, keeps(E::Salt); CountUp(w->Cooled)); break;
    case E::Bleach: RULE(t >= 106, becomes(E::Chlorine, 120)); break;
    case E::PetrolVapour: RULE(t >= 71, explodes(9, true)); break;
    case E::ANFO: RULE(t >= 221, explodes(18, true)); break;
    case E::Dynamite: RULE(t >= 121, explodes(19, true)); break;
    case E::SodiumMetal: RULE(t >= 96, ignites(E::Fire, 170)); break;
    case E::PotassiumMetal: RULE(t >= 71, explodes(10, true)); break;
    case E::WoodChips: RULE(t >= 146, ignites(E::Fire, 190)); break;
    case E::CharCloth: RULE(t >= 91, ignites(E::Ember, 190)); break;
    case E::LiquidHelium: RULE(t >= -244, becomes(E::Gas, 100)); break;
    case E::EthanolGel: RULE(t >= 66, ignites(E::Fire, 260)); break;
    case E::LiquidHydrogen: RULE(t >= -199, becomes(E::Hydrogen, 190)); break;
    case E::Peat: RULE(t >= 166, ignites(E::Ember, 240)); break;
    case E::Cryogel: RULE(t >= 29, becomes(E::Foam, 150)); break;
    case E::NitrogenSlush: RULE(t >= -169, keeps(E::Gas, 90)); break;
    case E::ThermiteGel: RULE(t >= 301, w->IgniteThermiteGel(i)); break;
    case E::MoltenSulfur:
      RULE(t <= 112, keeps(E::Sulfur); CountUp(w->Cooled));
      RULE(t >= 232, w->Burn(x, y, i, e));
      break;
    case E::LiquidGallium:
      if (!apply) return t <= 29;
      if (t <= 29 && (t < -30 || w->Near(x, y, GalliumSample, 1))) at(static_cast<E>(GalliumSample), std::min(t, 25) + 4);
      return false;
    case E::WetSand:
      RULE(t >= 100, keeps(E::Sand);
           if (y + 1 < w->h_ && w->cells[i + w->w_] == 0 && (w->Random() & 1u) == 0) w->Set(x, y + 1, E::Steam, 60));
      break;
    case E::CrudeOil: RULE(t >= 260, w->Burn(x, y, i, e)); break;
    case E::LyeSolution:
      RULE(t >= 118, keeps(E::Lye); if (y + 1 < w->h_ && w->cells[i + w->w_] == 0) w->Set(x, y + 1, E::Steam, 90));
      break;
    case E::Charcoal: RULE(t >= 350, w->Burn(x, y, i, e)); break;
    case E::Pumice: RULE(t >= 1100, keeps(E::Lava)); break;
    default:
      break;
  }
#undef RULE
  return false;
}

void SandWorld::Burn(int x, int y, int i, E e) {
  const E* const kinds = Loaded().kind;
  const int nx[4] = {x, x + 1, x - 1, x};
  const int ny[4] = {y + 1, y, y, y - 1};
  bool quenched = false;
  int flame = -1;
  int flameX = 0;
  int flameY = 0;
  for (int d = 0; d < 4; ++d) {
    if (!Inside(nx[d], ny[d])) continue;
    const int n = Id(nx[d], ny[d]);
    const E nk = kinds[cells[n]];
    const bool belowCrude = d == 3 && e == E::CrudeOil;
    if (Quencher(nk) && !belowCrude) {
      quenched = true;
      if (nk == E::Water && (Random() & 1u) == 0) {
        Set(nx[d], ny[d], E::Steam, 0);
        moved[n] = Tick;
      }
      continue;
    }
    if (flame < 0 && (Breathable(nk) || nk == E::Charcoal || Charred(nk, life[n]) ||
                      (e == E::MoltenSulfur && nk == E::SulfurDioxide))) {
      flame = n;
      flameX = nx[d];
      flameY = ny[d];
    }
  }
  if (quenched) {
    temperature[i] = 90;
    return;
  }
  const bool glowing = e == E::Coal || e == E::Charcoal || Charred(e, life[i]);
  if (flame < 0) {
    if (e == E::Wood && !Charred(e, life[i]) && temperature[i] >= 300 && Random() % 12u == 0) {
      life[i] = WoodFlameBudget;
      Wake(x, y);
    }
    return;
  }
  if (e != E::Plant && life[i] == 0) {
    CountUp(Burned);
    MarkReaction(3, x, y);
  }
  ++life[i];
  Wake(x, y);

  int least = 800;
  if (e == E::Charcoal) {
    least = 1000;
  } else if (e == E::MoltenSulfur) {
    least = 300;
  } else if (glowing) {
    least = 950;
  } else if (e == E::Oil || e == E::CrudeOil) {
    least = 900;
  } else if (e == E::Plant) {
    least = 700;
  }
  if (temperature[i] < least) temperature[i] = static_cast<std::int16_t>(least);

  if (e == E::MoltenSulfur) {
    if (cells[flame] == 0 && Random() % 5u == 0) {
      Set(flameX, flameY, E::SulfurDioxide, 0);
      temperature[flame] = 320;
      moved[flame] = Tick;
    }
  } else {
    const std::uint32_t chance = e == E::Charcoal ? 18u : glowing ? 6u : 2u;
    if (Random() % chance == 0 && (cells[flame] == 0 || kinds[cells[flame]] == E::Fire)) {
      const std::uint32_t r = Random();
      int flameLife;
      if (e == E::Charcoal) {
        flameLife = static_cast<int>(r % 6u) + 4;
      } else if (e == E::Oil || e == E::CrudeOil) {
        flameLife = static_cast<int>(r % 22u) + 6;
      } else {
        flameLife = static_cast<int>(r % 16u) + 6;
      }
      Set(flameX, flameY, E::Fire, flameLife);
      moved[flame] = Tick;
      if (e == E::CrudeOil && flameY + 1 < h_ && cells[flame + w_] == 0 && (Random() & 1u) == 0)
        Set(flameX, flameY + 1, E::Smoke, 170);
    }
    if (glowing && y + 1 < h_ && cells[i + w_] == 0 && Random() % 30u == 0) Set(x, y + 1, E::Ember, 40);
  }

  int spentAt = 0;
  switch (e) {
    case E::Wood: spentAt = 80; break;
    case E::Coal: spentAt = 160; break;
    case E::Charcoal: spentAt = 240; break;
    case E::CrudeOil: spentAt = 45; break;
    case E::MoltenSulfur: spentAt = 36; break;
    case E::Oil: spentAt = 30; break;
    case E::Plant: spentAt = 8; break;
    default: return;
  }
  if (life[i] < spentAt) return;
  switch (e) {
    case E::Oil:
      Set(x, y, E::Smoke, 140);
      return;
    case E::MoltenSulfur:
      Set(x, y, E::SulfurDioxide, 0);
      return;
    case E::CrudeOil:
      if (Random() % 3u == 0) {
        Set(x, y, E::Tar, 0);
      } else {
        Set(x, y, E::Smoke, 160);
      }
      return;
    default:
      break;
  }
  if (e == E::Plant) {
    CountUp(Burned);
    MarkReaction(3, x, y);
  }
  const std::uint32_t ashChance = (e == E::Coal || e == E::Charcoal) ? 3u : 4u;
  if (Random() % ashChance == 0) {
    Set(x, y, E::Ash, 0);
    temperature[i] = 300;
  } else {
    Set(x, y, E::Empty, 0);
  }
}

}  // namespace Kestrum2D
