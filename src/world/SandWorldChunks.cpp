#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "world/CellRows.h"
#include "world/ContactRules.h"
#include "world/SandWorld.h"

namespace Kestrum2D {

void SandWorld::EnsureChunks() {
  const int cw = (w_ + ChunkSize - 1) >> ChunkShift;
  const int ch = (h_ + ChunkSize - 1) >> ChunkShift;
  if (!awake_.empty() && chunkW_ == cw && chunkH_ == ch && shadowCells_.size() == static_cast<std::size_t>(n_))
    return;
  chunkW_ = cw;
  chunkH_ = ch;
  const auto count = static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch);
  awake_.assign(count, 1);
  touched_.assign(count, 0);
  thermActive_.assign(count, 1);
  compare_.assign(count, 0);
  copyShadow_.assign(count, 0);
  blocker_.assign(count, -1);
  changeStamp_.assign(count, 0);
  shadowCells_.assign(static_cast<std::size_t>(n_), 0);
  shadowLife_.assign(static_cast<std::size_t>(n_), 0);
  shadowRun_.assign(static_cast<std::size_t>(h_) * static_cast<std::size_t>(cw), 0);
  wakeMask_.assign(count, 0);
  rowMark_.assign(static_cast<std::size_t>(ch), 0);
  sleepNear_.assign(count, 0);
  heatKey_.assign(count, HeatUnknown);
  heatNext_.assign(count, HeatUnknown);
  heatScan_.assign(count, 0);
  allChangedEpoch_ = changeEpoch_;
}

void SandWorld::WakeChunkRange(int cx0, int cy0, int cx1, int cy1) {
  const ChunkMarks m = Marks();
  const int cw = chunkW_;
  for (int cy = cy0; cy <= cy1; ++cy) {
    for (int cx = cx0; cx <= cx1; ++cx) m.Mark(cx + cy * cw);
  }
}

void SandWorld::WakeSlow(int x, int y) {
  if (awake_.empty()) EnsureChunks();
  const int cx0 = std::max(0, (x - 1) >> ChunkShift);
  const int cy0 = std::max(0, (y - 1) >> ChunkShift);
  const int cx1 = std::min(chunkW_ - 1, (x + 1) >> ChunkShift);
  const int cy1 = std::min(chunkH_ - 1, (y + 1) >> ChunkShift);
  if (cx0 > cx1 || cy0 > cy1) return;
  // A 3 x 3 block spans at most 2 x 2 chunks: four fixed stores of each mark, repeats harmless.
  const ChunkMarks m = Marks();
  const int c = cx0 + cy0 * chunkW_;
  const int right = cx1 - cx0;
  const int up = (cy1 - cy0) * chunkW_;
  for (const int k : {c, c + right, c + up, c + up + right}) m.Mark(k);
}

void SandWorld::WakeRegion(int x0, int y0, int x1, int y1) {
  if (awake_.empty()) EnsureChunks();
  WakeChunkRange(std::max(0, (x0 - 1) >> ChunkShift), std::max(0, (y0 - 1) >> ChunkShift),
                 std::min(chunkW_ - 1, (x1 + 1) >> ChunkShift), std::min(chunkH_ - 1, (y1 + 1) >> ChunkShift));
}

void SandWorld::Touch(int i) {
  if (i < 0 || i >= n_) return;
  Wake(i % w_, i / w_);
}

void SandWorld::WakeAll() {
  EnsureChunks();
  allChangedEpoch_ = changeEpoch_;
  std::fill(awake_.begin(), awake_.end(), 1);
  std::fill(thermActive_.begin(), thermActive_.end(), 1);
  std::fill(compare_.begin(), compare_.end(), 0);
}

void SandWorld::MarkAround(int c) {
  const int cx = c % chunkW_;
  const int cy = c / chunkW_;
  for (int y = std::max(0, cy - 1); y <= std::min(chunkH_ - 1, cy + 1); ++y)
    for (int x = std::max(0, cx - 1); x <= std::min(chunkW_ - 1, cx + 1); ++x)
      changeStamp_[x + y * chunkW_] = changeEpoch_;
}

std::int32_t SandWorld::ConsumeChanges() {
  EnsureChunks();
  return changeEpoch_++;
}

int SandWorld::SleepingChunks() const {
  return static_cast<int>(std::count(awake_.begin(), awake_.end(), 0));
}

int SandWorld::ThermalActiveChunks() const {
  return static_cast<int>(awake_.size() - std::count(thermActive_.begin(), thermActive_.end(), 0));
}

bool SandWorld::ChunkAwake(int cx, int cy) const {
  if (awake_.empty()) return true;
  return awake_.at(static_cast<std::size_t>(cx + cy * chunkW_)) != 0;
}

bool SandWorld::ChunkThermalActive(int cx, int cy) const {
  if (thermActive_.empty()) return true;
  return thermActive_.at(static_cast<std::size_t>(cx + cy * chunkW_)) != 0;
}

// Every code pair's contact answer, so that band threads only read the cache. Taken from the rules
// themselves: the contact tables keep their own memo as the questions asked so far left it.
void SandWorld::WarmContactPairs() {
  static std::atomic<bool> warm{false};
  if (warm.load(std::memory_order_acquire)) return;
  for (int a = 0; a < StableCodes; ++a) {
    for (int b = 0; b < StableCodes; ++b) {
      std::atomic_ref<std::uint8_t> known(inertPairs_[a * StableCodes + b]);
      if (known.load(std::memory_order_relaxed) == 0)
        known.store(ContactRules::ContactRuleInert(a, b) ? 1 : 2, std::memory_order_relaxed);
    }
  }
  warm.store(true, std::memory_order_release);
}

// Chunks cx0 .. cx1 - 1 of chunk row cy, which has an awake chunk: each one's awake state before
// the settle (copyShadow_), and which of them fall asleep. Writes only those chunks.
void SandWorld::SettleChunkRow(int cy, int cx0, int cx1) {
  const int first = cy * chunkW_;
  std::uint8_t* const awake = awake_.data() + first;
  std::uint8_t* const touched = touched_.data() + first;
  std::uint8_t* const copy = copyShadow_.data() + first;
  std::uint32_t* const keys = heatKey_.data() + first;
  for (int cx = cx0; cx < cx1; ++cx) {
    copy[cx] = awake[cx];
    if (!awake[cx]) continue;
    keys[cx] = HeatUnknown;  // its cells may have changed
    if (!touched[cx] && !DisableSleep && ChunkInert(first + cx)) awake[cx] = 0;
  }
  std::memset(touched + cx0, 0, static_cast<std::size_t>(cx1 - cx0));
}

// The shadows of chunks cx0 .. cx1 - 1 of chunk row cy that were awake and now have a sleeping
// chunk around.
void SandWorld::TakeShadowChunkRow(int cy, int cx0, int cx1) {
  if (!rowMark_[cy]) return;
  const int cw = chunkW_;
  const int y0 = cy << ChunkShift;
  const int y1 = std::min(h_, y0 + ChunkSize);
  const std::uint8_t* cmp = compare_.data() + cy * cw;
  const std::uint8_t* copy = copyShadow_.data() + cy * cw;
  int cx = cx0;
  while (cx < cx1) {
    if (!(cmp[cx] && copy[cx])) {
      ++cx;
      continue;
    }
    int end = cx;
    while (end < cx1 && cmp[end] && copy[end]) ++end;
    for (int y = y0; y < y1; ++y) TakeShadowRow(cx, end, y);
    cx = end;
  }
}

namespace {

// out[c] = 1 where flag(k) holds for a chunk k of the 3 x 3 block around chunk c (cw x ch chunks),
// as the row of three (into near) and then the column. Where rows[cy] is 0, chunk row cy has no
// awake chunk, and flag holds for each of its chunks.
template <class Flag>
void OrAround(int cw, int ch, const std::uint8_t* rows, Flag&& flag, std::uint8_t* near, std::uint8_t* out) {
  const auto width = static_cast<std::size_t>(cw);
  for (int cy = 0; cy < ch; ++cy) {
    const int c = cy * cw;
    std::uint8_t* n = near + c;
    if (!rows[cy]) {
      std::memset(n, 1, width);
      continue;
    }
    n[0] = static_cast<std::uint8_t>(flag(c) | (cw > 1 && flag(c + 1)));
    for (int cx = 1; cx + 1 < cw; ++cx) n[cx] = static_cast<std::uint8_t>(flag(c + cx - 1) | flag(c + cx) | flag(c + cx + 1));
    if (cw > 1) n[cw - 1] = static_cast<std::uint8_t>(flag(c + cw - 2) | flag(c + cw - 1));
  }
  for (int cy = 0; cy < ch; ++cy) {
    std::uint8_t* o = out + cy * cw;
    if (!rows[cy] && (cy == 0 || !rows[cy - 1]) && (cy + 1 == ch || !rows[cy + 1])) {
      std::memset(o, 1, width);
      continue;
    }
    const std::uint8_t* n = near + cy * cw;
    const std::uint8_t* below = cy > 0 ? n - cw : n;
    const std::uint8_t* above = cy + 1 < ch ? n + cw : n;
    for (int cx = 0; cx < cw; ++cx) o[cx] = n[cx] | below[cx] | above[cx];
  }
}

}  // namespace

void SandWorld::SettleChunks() {
  const int cw = chunkW_;
  heatKeysFresh_ = false;
  // Only chunk rows with an awake chunk can mark, fall asleep or take shadows.
  std::int64_t checks = 0;
  for (int cy = 0; cy < chunkH_; ++cy) {
    const std::uint8_t* a = awake_.data() + cy * cw;
    rowMark_[cy] = std::memchr(a, 1, static_cast<std::size_t>(cw)) != nullptr ? 1 : 0;
    if (!rowMark_[cy]) continue;
    const std::uint8_t* t = touched_.data() + cy * cw;
    for (int cx = 0; cx < cw; ++cx) checks += a[cx] & (t[cx] ^ 1);
  }
  if (DisableSleep) checks = 0;
  const std::uint8_t* const awake = awake_.data();
  const std::uint8_t* const touched = touched_.data();
  // With the settle, the shadows of awake chunks that may have a sleeping chunk around once it is
  // done: one around sleeps already or may fall asleep (awake and untouched). compare_ holds that
  // block until it is worked out anew below.
  std::int64_t early = 0;
  if (ShadowsWithSettle) {
    const std::uint8_t rests = DisableSleep ? 0 : 1;
    OrAround(
        cw, chunkH_, rowMark_.data(),
        [&](int c) { return static_cast<std::uint8_t>((awake[c] ^ 1) | (rests & (touched[c] ^ 1))); },
        sleepNear_.data(), compare_.data());
    for (int cy = 0; cy < chunkH_; ++cy) {
      if (!rowMark_[cy]) continue;
      for (int c = cy * cw; c < (cy + 1) * cw; ++c) early += awake[c] & compare_[c];
    }
  }
  const std::int64_t inertWork = (checks * InertCheckCost + early * ShadowCost) * ChunkSize * ChunkSize;
  if (OnRunner(inertWork)) WarmContactPairs();
  RunChunkParts(inertWork, [this](int cy, int cx0, int cx1) {
    if (!rowMark_[cy]) return;
    SettleChunkRow(cy, cx0, cx1);
    if (ShadowsWithSettle) TakeShadowChunkRow(cy, cx0, cx1);
  });
  // Every chunk that was awake marks the 3 x 3 block around it; the blocks cross the bands.
  for (int cy = 0; cy < chunkH_; ++cy) {
    if (!rowMark_[cy]) continue;
    for (int c = cy * cw; c < (cy + 1) * cw; ++c)
      if (copyShadow_[c]) MarkAround(c);
  }
  // compare_: a sleeping chunk in the 3 x 3 block around.
  OrAround(cw, chunkH_, rowMark_.data(), [awake](int c) { return static_cast<std::uint8_t>(!awake[c]); },
           sleepNear_.data(), compare_.data());
  if (!ShadowsWithSettle) {
    std::int64_t shadows = 0;
    for (int cy = 0; cy < chunkH_; ++cy) {
      if (!rowMark_[cy]) continue;
      const std::uint8_t* cmp = compare_.data() + cy * cw;
      const std::uint8_t* copy = copyShadow_.data() + cy * cw;
      for (int cx = 0; cx < cw; ++cx) shadows += cmp[cx] & copy[cx];
    }
    RunChunkParts(shadows * ChunkSize * ChunkSize * ShadowCost,
                  [this](int cy, int cx0, int cx1) { TakeShadowChunkRow(cy, cx0, cx1); });
  }
  std::fill(rowMark_.begin(), rowMark_.end(), std::uint8_t{0});
}

bool SandWorld::ChunkInert(int c) {
  const int x0 = (c % chunkW_) << ChunkShift;
  const int y0 = (c / chunkW_) << ChunkShift;
  const int x1 = std::min(w_, x0 + ChunkSize);
  const int y1 = std::min(h_, y0 + ChunkSize);
  const int b = blocker_[c];
  if (b >= 0) {
    const int bx = x0 + (b & 15);
    const int by = y0 + (b >> 4);
    if (bx < x1 && by < y1 && !CellInert(bx, by, Id(bx, by))) return false;
  }
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!CellInert(x, y, Id(x, y))) {
        blocker_[c] = static_cast<std::int16_t>((x - x0) | ((y - y0) << 4));
        return false;
      }
    }
  }
  return true;
}

bool SandWorld::CellInert(int x, int y, int i) const {
  const int c = cells[i];
  if (c == 0) return true;
  const Element k = Kind(c);
  if (k == Element::Empty) return true;
  if (NeverInertKind(k)) return false;
  if (MayReact(c)) {
    if (x + 1 < w_) {
      const int n = cells[i + 1];
      if (n != 0 && !ContactInert(c, n)) return false;
    }
    if (y + 1 < h_) {
      const int n = cells[i + w_];
      if (n != 0 && !ContactInert(c, n)) return false;
    }
    if (x > 0) {
      const int n = cells[i - 1];
      if (n != 0 && !MayReact(n) && !ContactInert(c, n)) return false;
    }
    if (y > 0) {
      const int n = cells[i - w_];
      if (n != 0 && !MayReact(n) && !ContactInert(c, n)) return false;
    }
  }
  if ((k == Element::Explosive || k == Element::Firework) && Near(x, y, Element::Water, 1)) return false;
  if (life[i] != 0 && (Conductive(c) || k == Element::Paper || k == Element::Fabric || k == Element::Rubber))
    return false;
  if (Fixed(k)) return true;
  if (k == Element::Salt && Near(x, y, Element::Water, 1)) return false;
  if (k == Element::Plant) return life[i] < 3;

  const bool sand = k == Element::Sand;
  const bool water = k == Element::Water || k == Element::SaltWater;
  const bool lava = k == Element::Lava;
  if (sand || water || lava) {
    const int nx[4] = {x + 1, x - 1, x, x};
    const int ny[4] = {y, y, y + 1, y - 1};
    for (int d = 0; d < 4; ++d) {
      if (!Inside(nx[d], ny[d])) continue;
      const auto n = static_cast<Element>(cells[Id(nx[d], ny[d])]);
      if (sand && (n == Element::Water || n == Element::SaltWater)) return false;
      if (water && (n == Element::Fire || n == Element::Lava)) return false;
      if (lava) {
        switch (n) {
          case Element::Water: case Element::Wood: case Element::Oil: case Element::Plant:
          case Element::Fuse: case Element::Coal: case Element::Wax: case Element::Plastic:
          case Element::Paper: case Element::Fabric: case Element::Alcohol: case Element::Methane:
          case Element::SaltWater:
            return false;
          default:
            break;
        }
      }
    }
  }

  if (CanEnter(k, c, x, y - 1, true)) return false;
  if (!CanEnter(k, c, x + 1, y - 1, true) && !CanEnter(k, c, x - 1, y - 1, true)) {
    if (Powder(k) || k == Element::ThermiteGel) return true;
    const bool rightBlocked = x + 1 >= w_ || cells[i + 1] != 0;
    const bool leftBlocked = x - 1 < 0 || cells[i - 1] != 0;
    if (rightBlocked && leftBlocked) return true;
  }
  return false;
}

bool SandWorld::SameRun(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b, std::size_t o,
                        std::size_t len) {
  if (o > a.size() || o > b.size() || len > a.size() - o || len > b.size() - o)
    throw std::out_of_range("Run outside the cell arrays");
  return len == 0 || std::memcmp(a.data() + o, b.data() + o, len * sizeof(std::uint16_t)) == 0;
}

void SandWorld::TakeShadowRow(int cx0, int cx1, int y) {
  const int x0 = cx0 << ChunkShift;
  const int x1 = std::min(w_, cx1 << ChunkShift);
  const std::size_t o = static_cast<std::size_t>(x0 + y * w_);
  const std::size_t len = static_cast<std::size_t>(x1 - x0);
  std::memcpy(&shadowCells_[o], &cells[o], len * sizeof(std::uint16_t));
  std::memcpy(&shadowLife_[o], &life[o], len * sizeof(std::uint16_t));
  const std::uint16_t* code = shadowCells_.data() + y * w_;
  const std::uint16_t* lives = shadowLife_.data() + y * w_;
  std::uint32_t* run = shadowRun_.data() + static_cast<std::size_t>(y) * chunkW_;
  for (int c = cx0; c < cx1; ++c) {
    const int s0 = c << ChunkShift;
    const int s1 = std::min(w_, s0 + ChunkSize);
    std::uint64_t diff = 0;
    if (s1 - s0 == ChunkSize) {
      diff = CellRows::Diff16(code + s0, code[s0]) | CellRows::Diff16(lives + s0, lives[s0]);
    } else {
      for (int x = s0 + 1; x < s1; ++x) diff |= static_cast<unsigned>(code[x] ^ code[s0]) | (lives[x] ^ lives[s0]);
    }
    run[c] = diff == 0 ? code[s0] | static_cast<std::uint32_t>(lives[s0]) << 16 : NotUniform;
  }
}

namespace {

// The neighbour bits of wakeMask_ for a changed cell: its own chunk, and the chunks beside it when
// the cell lies on that edge of its chunk (Wake's 3 x 3 block reaches over).
constexpr std::uint16_t NeighbourBits(bool left, bool right, bool below, bool above) {
  const unsigned xs = 2u | (left ? 1u : 0u) | (right ? 4u : 0u);
  const unsigned ys = 2u | (below ? 1u : 0u) | (above ? 4u : 0u);
  unsigned bits = 0;
  for (unsigned dy = 0; dy < 3; ++dy)
    if (ys & (1u << dy)) bits |= xs << (3 * dy);
  return static_cast<std::uint16_t>(bits);
}

}  // namespace

bool SandWorld::OnRunner(std::int64_t work) const {
  const std::int64_t least = n_ >= ParallelMinCells ? ParallelMinCells / LargeWorldShare : ParallelMinCells;
  return bandRunner_ && work >= least && chunkH_ >= 2;
}

void SandWorld::RunChunkParts(std::int64_t work, const std::function<void(int, int, int)>& body) const {
  const int rows = chunkH_;
  if (!OnRunner(work)) {
    for (int cy = 0; cy < rows; ++cy) body(cy, 0, chunkW_);
    return;
  }
  // A few bands per thread, claimed as they come, even out rows that cost more than others; a world
  // of few chunk rows splits them into column parts for that.
  if (rows >= MaxBands) {
    bandRunner_(MaxBands, [&](int b) {
      for (int cy = rows * b / MaxBands; cy < rows * (b + 1) / MaxBands; ++cy) body(cy, 0, chunkW_);
    });
    return;
  }
  const int parts = std::min(ChunkParts, chunkW_);
  bandRunner_(rows * parts, [&](int k) {
    const int p = k % parts;
    body(k / parts, chunkW_ * p / parts, chunkW_ * (p + 1) / parts);
  });
}

// Row y of chunk columns cx0 .. cx1 - 1 against its shadow. A run whose shadow row is one value
// throughout is checked against that value in one pass; in a large world any other run chunk by
// chunk, a uniform chunk against its value (which spares reading its shadow), any other against
// the shadows. Each chunk holding a changed cell gets the neighbours it wakes in mask (indexed by
// chunk column).
void SandWorld::CompareRow(int cx0, int cx1, int y, std::uint16_t* mask) {
  const std::uint32_t* run = shadowRun_.data() + static_cast<std::size_t>(y) * chunkW_;
  const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w_);
  const std::uint16_t* code = cells.data() + row;
  const std::uint16_t* lives = life.data() + row;
  const std::uint16_t* shadowCode = shadowCells_.data() + row;
  const std::uint16_t* shadowLives = shadowLife_.data() + row;
  const int ly = y & (ChunkSize - 1);
  auto mark = [&](int c) {
    const int x1 = std::min(w_, (c + 1) << ChunkShift);
    for (int x = c << ChunkShift; x < x1; ++x) {
      if (code[x] == shadowCode[x] && lives[x] == shadowLives[x]) continue;
      const int lx = x & (ChunkSize - 1);
      mask[c] |= NeighbourBits(lx == 0, lx == ChunkSize - 1, ly == 0, ly == ChunkSize - 1);
    }
  };
  const std::uint32_t v0 = run[cx0];
  const bool one = v0 != NotUniform && CellRows::RunEnd(run, cx0 + 1, cx1, v0) == cx1;
  // Small worlds stay in the caches, where one pass against the shadows is the quicker check.
  if (one || n_ < ChunkByChunkMinCells) {
    const int x0 = cx0 << ChunkShift;
    const auto len = static_cast<std::size_t>(std::min(w_, cx1 << ChunkShift) - x0);
    const bool same = one ? CellRows::AllHold(code + x0, len, static_cast<std::uint16_t>(v0)) &&
                                CellRows::AllHold(lives + x0, len, static_cast<std::uint16_t>(v0 >> 16))
                          : SameRun(cells, shadowCells_, row + x0, len) && SameRun(life, shadowLife_, row + x0, len);
    if (same) return;
    for (int c = cx0; c < cx1; ++c) mark(c);
    return;
  }
  // Chunks sixteen cells wide, then a narrow last chunk of the world. A changed cell is rare: the
  // whole run first, chunk by chunk only when it holds one.
  const int full = std::min(cx1, w_ >> ChunkShift);
  if (!CellRows::RowsHold(code, lives, shadowCode, shadowLives, run, cx0, full, NotUniform)) {
    for (int c = cx0; c < full; ++c)
      if (!CellRows::RowsHold(code, lives, shadowCode, shadowLives, run, c, c + 1, NotUniform)) mark(c);
  }
  for (int c = std::max(cx0, full); c < cx1; ++c) {
    const auto x0 = static_cast<std::size_t>(c) << ChunkShift;
    const auto len = static_cast<std::size_t>(w_) - x0;
    if (!SameRun(cells, shadowCells_, row + x0, len) || !SameRun(life, shadowLife_, row + x0, len)) mark(c);
  }
}

// The compare of chunks cx0 .. cx1 - 1 of chunk row cy.
void SandWorld::CompareChunkRow(int cy, int cx0, int cx1) {
  const int y0 = cy << ChunkShift;
  const int y1 = std::min(h_, y0 + ChunkSize);
  const std::uint8_t* cmp = compare_.data() + cy * chunkW_;
  std::uint16_t* mask = wakeMask_.data() + cy * chunkW_;
  int cx = cx0;
  while (cx < cx1) {
    if (!cmp[cx]) {
      ++cx;
      continue;
    }
    int end = cx;
    while (end < cx1 && cmp[end]) ++end;
    for (int y = y0; y < y1; ++y) CompareRow(cx, end, y, mask);
    cx = end;
  }
}

void SandWorld::DetectExternalWrites() {
  if (cells.size() != static_cast<std::size_t>(n_) || life.size() != static_cast<std::size_t>(n_)) {
    WakeAll();
    return;
  }
  const auto compared = std::count(compare_.begin(), compare_.end(), std::uint8_t{1});
  RunChunkParts(static_cast<std::int64_t>(compared) * ChunkSize * ChunkSize,
                [this](int cy, int cx0, int cx1) { CompareChunkRow(cy, cx0, cx1); });
  // The wakes, in one thread: every changed cell wakes the chunks of the 3 x 3 block around it.
  for (int cy = 0; cy < chunkH_; ++cy) {
    std::uint16_t* mask = wakeMask_.data() + cy * chunkW_;
    if (CellRows::AllHold(mask, static_cast<std::size_t>(chunkW_), 0)) continue;
    for (int cx = 0; cx < chunkW_; ++cx) {
      const unsigned bits = mask[cx];
      mask[cx] = 0;
      for (int k = 0; k < 9; ++k) {
        if (!(bits & (1u << k))) continue;
        const int nx = cx + k % 3 - 1;
        const int ny = cy + k / 3 - 1;
        if (nx >= 0 && nx < chunkW_ && ny >= 0 && ny < chunkH_) WakeChunk(nx + ny * chunkW_);
      }
    }
  }
  heatKeysFresh_ = true;
}

// --- Diagnostics ---------------------------------------------------------------------------------

std::int64_t SandWorld::CounterSum() const {
  std::uint64_t sum = 0;
  const std::int64_t values[] = {Burned, Cooled, Explosions, Grown, Corroded, ReactionTick,
                                 static_cast<std::int64_t>(Discovered.size()), LayerActivity()};
  for (std::int64_t v : values) sum = sum * 1000003u + static_cast<std::uint64_t>(v);
  return static_cast<std::int64_t>(sum);
}

void SandWorld::RecordViolation(const char* what, int x, int y, int code) {
  ++SleepViolations;
  if (SleepViolationLog.size() >= SleepViolationLogLimit) return;
  SleepViolationLog.push_back(std::string(what) + " tick " + std::to_string(Tick) + " at " + std::to_string(x) +
                              "," + std::to_string(y) + " code " + std::to_string(code) + " (" +
                              KindName(Kind(code)) + ")");
}

namespace {

struct CellCopy {
  std::uint16_t code, life;
  std::int16_t temperature;
  std::uint8_t corrosion;
  bool operator==(const CellCopy&) const = default;
};

template <int Radius>
struct Neighbourhood {
  static constexpr int Side = 2 * Radius + 1;
  CellCopy cell[Side * Side];

  void Take(const SandWorld& w, int x, int y) {
    for (int dy = -Radius; dy <= Radius; ++dy) {
      for (int dx = -Radius; dx <= Radius; ++dx) {
        CellCopy& c = cell[(dx + Radius) + (dy + Radius) * Side];
        if (w.Inside(x + dx, y + dy)) {
          const int i = w.Id(x + dx, y + dy);
          c = {w.cells[i], w.life[i], w.temperature[i], w.corrosion[i]};
        } else {
          c = {};
        }
      }
    }
  }
  bool operator==(const Neighbourhood&) const = default;
};

}  // namespace

void SandWorld::VerifySleepingCell(int x, int y) {
  const int i = Id(x, y);
  const int code = cells[i];
  if (code == 0 || moved[i] == Tick) return;
  Neighbourhood<2> before;
  Neighbourhood<2> after;
  before.Take(*this, x, y);
  const std::int64_t counters = CounterSum();
  const std::uint32_t saved = seed;
  StepCell(x, y);
  after.Take(*this, x, y);
  if (!(before == after) || counters != CounterSum()) RecordViolation("sleeping cell changed", x, y, code);
  seed = saved;
}

void SandWorld::VerifyQuietThermalCell(int x, int y) {
  const int code = cells[Id(x, y)];
  if (code == 0) return;
  Neighbourhood<1> before;
  Neighbourhood<1> after;
  before.Take(*this, x, y);
  const std::int64_t counters = CounterSum();
  const std::uint32_t saved = seed;
  ThermalCell(x, y);
  after.Take(*this, x, y);
  if (!(before == after) || counters != CounterSum()) RecordViolation("quiet thermal cell changed", x, y, code);
  seed = saved;
}

}  // namespace Kestrum2D
