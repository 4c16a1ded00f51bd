/*
 * Keeps rectangles of the last frame's pixels through the next clear. Hold records the request,
 * Start decides at the next frame start which rectangles stand, and ClearFrame paints around
 * those. From then on each standing entry ends by being settled, overwritten or released.
 */
#include "engine/core/FrameHold.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

// Four pixels a store where the vector unit allows.
void FillPixels(Rgba8* p, size_t n, Rgba8 colour) {
  // The index carries over from the vector loop to the single-pixel loop: for n = 10, two stores
  // cover 8 pixels and the last loop writes 2.
  size_t i = 0;
#if defined(__SSE2__)
  int bits;
  std::memcpy(&bits, &colour, sizeof bits);
  const __m128i four = _mm_set1_epi32(bits);
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
  for (; i < n; ++i) p[i] = colour;
}

namespace {

void Fill(Image& frame, const PixelRect& r, Rgba8 colour) {
  const int x0 = std::max(0, r.x0), x1 = std::min(frame.width, r.x1);
  const int y0 = std::max(0, r.y0), y1 = std::min(frame.height, r.y1);
  // A rectangle wholly left or right of the frame would give a negative width, which turns huge as
  // a size_t.
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    FillPixels(frame.pixels.data() + static_cast<size_t>(y) * frame.width + x0, static_cast<size_t>(x1 - x0), colour);
}

}  // namespace

void FrameHold::Hold(uint64_t owner, std::vector<Held>& rects) {
  // This must come before the swap, because Release needs the old rectangles and their colours.
  if (owner != owner_) Release();
  owner_ = owner;
  rects_.swap(rects);
  standing_.assign(rects_.size(), 0);
  fresh_ = true;
  any_ = false;
  exposed_ = false;
}

void FrameHold::Release() {
  if (!any_) return;
  for (size_t i = 0; i < rects_.size(); ++i) {
    // Settle does not touch any_, so entries that are already settled can still turn up here.
    if (standing_[i] == 0) continue;
    Fill(frame_, rects_[i].box, rects_[i].colour);
    standing_[i] = 0;
  }
  any_ = false;
}

void FrameHold::Start(Rgba8 clear, bool allowed) {
  any_ = false;
  const bool stands = fresh_ && allowed;
  // A request counts for one frame start, so the drawer has to call Hold again to keep its pixels
  // longer.
  fresh_ = false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    standing_[i] = stands && rects_[i].colour == clear;
    any_ |= standing_[i] != 0;
  }
}

void FrameHold::ClearFrame(PixelRect keep, Rgba8 colour) {
  Image& f = frame_;
  holes_.clear();
  auto hole = [&](PixelRect r) {
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, f.width), r.y1 = std::min(r.y1, f.height);
    if (!r.Empty()) holes_.push_back(r);
  };
  hole(keep);
  for (size_t i = 0; i < rects_.size(); ++i)
    if (Standing(i)) hole(rects_[i].box);
  // Rows between neighbouring hole edges share their holes: the gaps are worked out once.
  edges_.assign({0, f.height});
  // A hole over rows 2..5 in a frame 10 high gives edges 0, 2, 5, 10 and so three bands.
  for (const PixelRect& r : holes_) edges_.insert(edges_.end(), {r.y0, r.y1});
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
  std::sort(holes_.begin(), holes_.end(), [](const PixelRect& a, const PixelRect& b) { return a.x0 < b.x0; });
  const size_t stride = static_cast<size_t>(f.width);
  for (size_t e = 0; e + 1 < edges_.size(); ++e) {
    const int y0 = edges_[e], y1 = edges_[e + 1];
    gaps_.clear();
    int x = 0;
    for (const PixelRect& r : holes_) {
      // Each hole's edges are band edges, so a hole either spans the band or misses it entirely.
      if (r.y0 > y0 || r.y1 < y1) continue;
      if (r.x0 > x) gaps_.push_back({x, r.x0});
      // Holes may overlap: after [0, 10), a hole [2, 5) must not pull x back to 5.
      x = std::max(x, r.x1);
    }
    if (x < f.width) gaps_.push_back({x, f.width});
    // Whole rows in one go.
    if (gaps_.size() == 1 && gaps_[0] == std::pair{0, f.width}) {
      FillPixels(f.pixels.data() + static_cast<size_t>(y0) * stride, static_cast<size_t>(y1 - y0) * stride, colour);
      continue;
    }
    for (int y = y0; y < y1; ++y) {
      Rgba8* row = f.pixels.data() + static_cast<size_t>(y) * stride;
      for (const auto& [a, b] : gaps_) FillPixels(row + a, static_cast<size_t>(b - a), colour);
    }
  }
}

void FrameHold::Overwrite(PixelRect r) {
  if (r.Empty()) return;
  // This comes before the early return, since the frame counts as handed out even when nothing
  // stands.
  Expose();
  if (!any_) return;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const PixelRect& b = rects_[i].box;
    if (standing_[i] == 0 || b.x1 <= r.x0 || r.x1 <= b.x0 || b.y1 <= r.y0 || r.y1 <= b.y0) continue;
    // The whole box is cleared even if r meets only part of it.
    Fill(frame_, b, rects_[i].colour);
    standing_[i] = 0;
  }
}

}  // namespace Engine
