#include "engine/core/FrameHold.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

// Four pixels a store where the vector unit allows.
void FillPixels(Rgba8* p, size_t n, Rgba8 colour) {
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
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    FillPixels(frame.pixels.data() + static_cast<size_t>(y) * frame.width + x0, static_cast<size_t>(x1 - x0), colour);
}

}  // namespace

void FrameHold::Hold(uint64_t owner, std::vector<Held>& rects) {
  if (owner != owner_) Release();
  owner_ = owner;
  rects_.swap(rects);
  standing_.assign(rects_.size(), 0);
  fresh_ = true;
  any_ = false;
}

void FrameHold::Release() {
  if (!any_) return;
  for (size_t i = 0; i < rects_.size(); ++i) {
    if (standing_[i] == 0) continue;
    Fill(frame_, rects_[i].box, rects_[i].colour);
    standing_[i] = 0;
  }
  any_ = false;
}

void FrameHold::Start(Rgba8 clear, bool allowed) {
  any_ = false;
  const bool stands = fresh_ && allowed;
  fresh_ = false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    standing_[i] = stands && rects_[i].colour == clear;
    any_ |= standing_[i] != 0;
  }
}

void FrameHold::Overwrite(PixelRect r) {
  if (!any_ || r.Empty()) return;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const PixelRect& b = rects_[i].box;
    if (standing_[i] == 0 || b.x1 <= r.x0 || r.x1 <= b.x0 || b.y1 <= r.y0 || r.y1 <= b.y0) continue;
    Fill(frame_, b, rects_[i].colour);
    standing_[i] = 0;
  }
}

}  // namespace Engine
