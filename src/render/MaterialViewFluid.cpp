#include <algorithm>
#include <atomic>
#include <cstring>

#include "render/MaterialViewParts.h"
#include "render/WorldShaders.h"

namespace Kestrum2D::WorldShading {

namespace {

// out[k] is the OR of rows y0..y1 of column x0 - 1 + k, for k in 0 .. x1 - x0 + 2; columns outside
// the image read as empty. With was (the starts of the rows of an image of the same size),
// changed gets the same ORs of what differs from it.
void OrColumns(const Engine::Image& img, int y0, int y1, int x0, int x1, std::vector<uint32_t>& out,
               const Rgba8* const* was = nullptr, std::vector<uint32_t>* changed = nullptr) {
  const int n = std::max(0, x1 - x0 + 3);
  out.resize(static_cast<size_t>(n));
  if (was) changed->resize(static_cast<size_t>(n));
  const int lo = std::max(0, x0 - 1), hi = std::min(img.width - 1, x1 + 1);
  // The columns inside the image: entries start .. start + len - 1.
  const int len = hi < lo || y1 < y0 ? 0 : hi - lo + 1;
  const int start = len > 0 ? lo - (x0 - 1) : 0;
  auto margins = [&](std::vector<uint32_t>& v) {
    std::fill(v.begin(), v.begin() + start, 0u);
    std::fill(v.begin() + start + len, v.end(), 0u);
  };
  margins(out);
  if (was) margins(*changed);
  if (len == 0) return;
  // The first row is stored, the others ORed in.
  uint32_t* __restrict o = out.data() + start;
  for (int yy = y0; yy <= y1; ++yy) {
    const Rgba8* __restrict row = img.pixels.data() + static_cast<size_t>(yy) * img.width + lo;
    const bool first = yy == y0;
    if (!was) {
      if (first) {
        for (int k = 0; k < len; ++k) o[k] = Bits(row[k]);
      } else {
        for (int k = 0; k < len; ++k) o[k] |= Bits(row[k]);
      }
      continue;
    }
    const Rgba8* __restrict old = was[yy] + lo;
    uint32_t* __restrict c = changed->data() + start;
    if (first) {
      for (int k = 0; k < len; ++k) {
        const uint32_t now = Bits(row[k]);
        o[k] = now;
        c[k] = now ^ Bits(old[k]);
      }
    } else {
      for (int k = 0; k < len; ++k) {
        const uint32_t now = Bits(row[k]);
        o[k] |= now;
        c[k] |= now ^ Bits(old[k]);
      }
    }
  }
}

// Spreads the ORs of half-size texels hx0 .. hx1 (in h, one texel of margin each side) over the
// n cells from firstCell into out: the three texels around each cell's texel, haze only; last
// is the level's last texel, counted from hx0.
void SpreadHalf(std::vector<uint32_t>& h, std::vector<uint32_t>& out, int n, int firstCell, int hx0, int hx1, int last) {
  // In place: entry j becomes the three texels around texel hx0 + j.
  for (int j = 0; j <= hx1 - hx0; ++j) h[j] = (h[j] | h[j + 1] | h[j + 2]) & HazeBits;
  // Two cells a texel while the level lasts, then its last texel.
  uint32_t* o = out.data();
  int k = 0, j = 0;
  if (firstCell & 1) {
    o[0] = h[0];
    k = j = 1;
  }
  if (WorldShaders::RowShortcut) {
    // The pairs counted first, through pointers that alias nothing: the loop runs in lanes.
    const int pairs = std::max(0, std::min((n - k) / 2, last - j + 1));
    uint32_t* __restrict to = o + k;
    const uint32_t* __restrict from = h.data() + j;
    for (int p = 0; p < pairs; ++p) to[2 * p] = to[2 * p + 1] = from[p];
    k += 2 * pairs;
    j += pairs;
  }
  for (; k + 1 < n && j <= last; k += 2, ++j) o[k] = o[k + 1] = h[j];
  for (; k < n; ++k) o[k] = h[std::min(last, ((firstCell + k) >> 1) - hx0)];
}

}  // namespace

void FluidOr(const View& w, int cy, int firstCell, int lastCell, const FluidMemo* memo, FluidRows& f) {
  const int n = lastCell - firstCell + 1;
  f.first = firstCell;
  const int y0 = std::max(0, cy - 1), y1 = std::min(w.H - 1, cy + 1);
  // Three columns around each cell, the way the neighbourhood stops at the world's edge.
  auto around = [n](const std::vector<uint32_t>& columns, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(n));
    const uint32_t* __restrict c = columns.data();
    uint32_t* __restrict o = out.data();
    for (int k = 0; k < n; ++k) o[k] = c[k] | c[k + 1] | c[k + 2];
  };
  OrColumns(*w.fluid, y0, y1, firstCell, lastCell, f.columns, memo ? memo->full : nullptr, &f.changed);
  around(f.columns, f.full);
  if (memo) around(f.changed, f.moved);
  if (w.fluidHalf == w.fluid) {
    f.half.assign(static_cast<size_t>(n), 0u);
    if (memo) f.movedHalf.assign(static_cast<size_t>(n), 0u);
    return;
  }
  // Every entry is written below.
  f.half.resize(static_cast<size_t>(n));
  if (memo) f.movedHalf.resize(static_cast<size_t>(n));
  // The half-size level is read around texel min(width - 1, cx / 2).
  const Engine::Image& level = *w.fluidHalf;
  const int hy = std::min(level.height - 1, cy / 2);
  const int hx0 = std::min(level.width - 1, firstCell / 2), hx1 = std::min(level.width - 1, lastCell / 2);
  OrColumns(level, std::max(0, hy - 1), std::min(level.height - 1, hy + 1), hx0, hx1, f.columns,
            memo ? memo->half : nullptr, &f.changed);
  const int last = level.width - 1 - hx0;
  SpreadHalf(f.columns, f.half, n, firstCell, hx0, hx1, last);
  if (memo) SpreadHalf(f.changed, f.movedHalf, n, firstCell, hx0, hx1, last);
}

bool FluidMemo::RowChanged(const Engine::Image& img, const Rgba8* const* copy, uint8_t* state, int y, int x0, int x1) {
  std::atomic_ref<uint8_t> s(state[y]);
  uint8_t known = s.load(std::memory_order_relaxed);
  if (known == 0) {
    const size_t o = static_cast<size_t>(y) * img.width + static_cast<size_t>(x0);
    const bool same = x1 < x0 || std::memcmp(img.pixels.data() + o, copy[y] + x0, sizeof(Rgba8) * static_cast<size_t>(x1 - x0 + 1)) == 0;
    known = same ? 1 : 2;
    s.store(known, std::memory_order_relaxed);
  }
  return known == 2;
}

bool FluidMemo::AroundChanged(const View& w, int cy) const {
  bool changed = false;
  for (int y = std::max(0, cy - 1); y <= std::min(w.H - 1, cy + 1); ++y)
    changed = RowChanged(*w.fluid, full, fullMoved, y, x0, x1) || changed;
  if (w.fluidHalf == w.fluid) return changed;
  const Engine::Image& level = *w.fluidHalf;
  const int hy = std::min(level.height - 1, cy / 2);
  for (int y = std::max(0, hy - 1); y <= std::min(level.height - 1, hy + 1); ++y)
    changed = RowChanged(level, half, halfMoved, y, hx0, hx1) || changed;
  return changed;
}

}  // namespace Kestrum2D::WorldShading
