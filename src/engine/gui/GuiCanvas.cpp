#include "engine/gui/GuiCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/gui/GuiCanvasRecorder.h"
#include "engine/text/Font.h"

namespace Engine {

namespace {

// A rounded box in some 2D space: top left corner, size and corner radii.
struct Shape {
  float x0 = 0, y0 = 0, w = 0, h = 0;
  float tl = 0, tr = 0, br = 0, bl = 0;
};

float Sdf(const Shape& s, float px, float py) {
  const float hw = s.w * 0.5f, hh = s.h * 0.5f;
  const float cx = px - (s.x0 + hw), cy = py - (s.y0 + hh);
  const float r = cx < 0 ? (cy < 0 ? s.tl : s.bl) : (cy < 0 ? s.tr : s.br);
  const float qx = std::fabs(cx) - hw + r, qy = std::fabs(cy) - hh + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::min(std::max(qx, qy), 0.0f) + std::sqrt(ox * ox + oy * oy) - r;
}

float Coverage(const Shape& s, float px, float py, float distScale) {
  const float c = 0.5f - Sdf(s, px, py) * distScale;
  return c > 0 ? (c < 1 ? c : 1.0f) : 0.0f;  // NaN counts as outside
}

// floor / ceil to int, safe for huge or NaN values (they land far outside any image).
inline int FloorToInt(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), -1073741824.0f, 1073741824.0f));
}
inline int CeilToInt(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::ceil(v), -1073741824.0f, 1073741824.0f));
}

// Coverage of the pixel columns beside a straight left or right edge. There a pixel's distance
// depends on its column and on the half (top or bottom) it lies in, not on its row.
class ColumnMemo {
 public:
  explicit ColumnMemo(const Shape& s)
      : base_{FloorToInt(s.x0 - 0.5f), FloorToInt(s.x0 + s.w - 0.5f) - (kSide - 1)} {}
  // The slot of column ix in the top or bottom half, or null beyond the edges.
  float* Slot(int ix, bool top) {
    for (int side = 0; side < 2; ++side) {
      const int i = ix - base_[side];
      if (i >= 0 && i < kSide) return &value_[top][side * kSide + i];
    }
    return nullptr;
  }

 private:
  static constexpr int kSide = 3;
  int base_[2];
  // NaN: not yet known.
  float value_[2][2 * kSide] = {{NAN, NAN, NAN, NAN, NAN, NAN}, {NAN, NAN, NAN, NAN, NAN, NAN}};
};

// Coverage(s, px, py, 1) along one pixel row. Beside a straight top or bottom edge a pixel's
// distance depends on the row alone, so it is worked out once for each half of the row; beside
// a straight side it depends on the column alone and comes from the draw's column memo.
class RowCoverage {
 public:
  RowCoverage(const Shape& s, float py, ColumnMemo& columns)
      : s_(&s), columns_(&columns), py_(py), hw_(s.w * 0.5f), cx_(s.x0 + hw_) {
    const float hh = s.h * 0.5f, cy = py - (s.y0 + hh);
    top_ = cy < 0;
    r_[0] = top_ ? s.tl : s.bl;
    r_[1] = top_ ? s.tr : s.br;
    for (int k = 0; k < 2; ++k) qy_[k] = std::fabs(cy) - hh + r_[k];
  }
  float At(int ix) {
    const float px = ix + 0.5f;
    const int k = RowHalf(px);
    fromRow_ = k >= 0;
    if (fromRow_) return row_[k];
    // With qy <= min(qx, 0) Sdf's result no longer depends on qy.
    const float qy = qy_[half_];
    if (qy <= 0 && qy <= qx_) {
      if (float* slot = columns_->Slot(ix, top_)) {
        if (*slot != *slot) *slot = Coverage(*s_, px, py_, 1.0f);
        return *slot;
      }
    }
    return Coverage(*s_, px, py_, 1.0f);
  }
  // Whether the last At gave the row value.
  bool FromRow() const { return fromRow_; }
  // After At(ix) gave the row value: the first pixel after ix, up to limit, whose coverage may
  // differ from it.
  int RunEnd(int ix, int limit) {
    const float value = row_[RowHalf(ix + 0.5f)];
    for (int j = ix + 1; j < limit; ++j) {
      const int k = RowHalf(j + 0.5f);
      if (k < 0 || row_[k] != value) return j;
    }
    return limit;
  }

 private:
  // The half (0 left, 1 right) whose row value pixel centre px takes, or -1.
  int RowHalf(float px) {
    // The same terms as Sdf: with qx <= min(qy, 0) its result no longer depends on qx.
    const float cx = px - cx_;
    half_ = cx < 0 ? 0 : 1;
    qx_ = std::fabs(cx) - hw_ + r_[half_];
    if (!(qx_ <= 0 && qx_ <= qy_[half_])) return -1;
    if (!known_[half_]) row_[half_] = Coverage(*s_, px, py_, 1.0f), known_[half_] = true;
    return half_;
  }

  const Shape* s_;
  ColumnMemo* columns_;
  float py_, hw_, cx_;
  bool top_ = false;
  float r_[2], qy_[2], row_[2] = {0, 0};
  bool known_[2] = {false, false};
  bool fromRow_ = false;
  int half_ = 0;
  float qx_ = 0;
};

// The x range of row y over which coverage is exactly 1 (shape in pixel units). lo > hi: none.
void FullSpan(const Shape& s, float y, float& lo, float& hi) {
  lo = 1.0f, hi = 0.0f;
  if (y < s.y0 + 0.5f || y > s.y0 + s.h - 0.5f) return;
  float left = s.x0 + 0.5f, right = s.x0 + s.w - 0.5f;
  auto inset = [](float radius, float dy) {
    const float rr = radius - 0.5f;
    if (rr <= 0) return 0.5f;
    dy = std::min(dy, rr);
    return radius - std::sqrt(std::max(0.0f, rr * rr - dy * dy));
  };
  const float top = y - s.y0, bottom = s.y0 + s.h - y;
  if (top < s.tl) left = std::max(left, s.x0 + inset(s.tl, s.tl - top));
  if (bottom < s.bl) left = std::max(left, s.x0 + inset(s.bl, s.bl - bottom));
  if (top < s.tr) right = std::min(right, s.x0 + s.w - inset(s.tr, s.tr - top));
  if (bottom < s.br) right = std::min(right, s.x0 + s.w - inset(s.br, s.br - bottom));
  lo = left + 1e-3f;
  hi = right - 1e-3f;
}

// The x range of row y over which coverage is above 0: the shape grown by half a pixel.
void CoverSpan(const Shape& s, float y, float& lo, float& hi) {
  lo = 1.0f, hi = 0.0f;
  if (y <= s.y0 - 0.5f || y >= s.y0 + s.h + 0.5f) return;
  float left = s.x0 - 0.5f, right = s.x0 + s.w + 0.5f;
  auto inset = [](float radius, float dy) {
    const float rr = radius + 0.5f;
    return radius - std::sqrt(std::max(0.0f, rr * rr - dy * dy));
  };
  const float top = y - s.y0, bottom = s.y0 + s.h - y;
  if (top < s.tl) left = std::max(left, s.x0 + inset(s.tl, s.tl - top));
  if (bottom < s.bl) left = std::max(left, s.x0 + inset(s.bl, s.bl - bottom));
  if (top < s.tr) right = std::min(right, s.x0 + s.w - inset(s.tr, s.tr - top));
  if (bottom < s.br) right = std::min(right, s.x0 + s.w - inset(s.br, s.br - bottom));
  lo = left - 1e-3f;
  hi = right + 1e-3f;
}

inline uint8_t To8(float v) { return static_cast<uint8_t>((v > 0 ? (v < 255 ? v : 255.0f) : 0.0f) + 0.5f); }

// Source-over of a straight colour (channels 0..1) at effective alpha a (0..1).
inline void Blend(Rgba8& d, float r, float g, float b, float a) {
  if (!(a > 0)) return;
  if (a > 1) a = 1;
  const float ia = 1.0f - a;
  d.r = To8(r * 255.0f * a + d.r * ia);
  d.g = To8(g * 255.0f * a + d.g * ia);
  d.b = To8(b * 255.0f * a + d.b * ia);
  d.a = To8(255.0f * a + d.a * ia);
}

// Blend with the four channels in one vector: the same products and sums, lane by lane.
inline void BlendVector(Rgba8& d, float r, float g, float b, float a) {
#if defined(__SSE2__)
  if (!(a > 0)) return;
  if (a > 1) a = 1;
  const float ia = 1.0f - a;
  const __m128 src = _mm_mul_ps(_mm_mul_ps(_mm_setr_ps(r, g, b, 1.0f), _mm_set1_ps(255.0f)), _mm_set1_ps(a));
  uint32_t packed;
  std::memcpy(&packed, reinterpret_cast<const unsigned char*>(&d), sizeof packed);
  const __m128i zero = _mm_setzero_si128();
  const __m128i dst = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(packed)), zero), zero);
  const __m128 sum = _mm_add_ps(src, _mm_mul_ps(_mm_cvtepi32_ps(dst), _mm_set1_ps(ia)));
  // max/min give their second operand on NaN and ties, as To8's comparisons do.
  const __m128 clamped = _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  const __m128i out = _mm_cvttps_epi32(_mm_add_ps(clamped, _mm_set1_ps(0.5f)));
  const __m128i words = _mm_packs_epi32(out, out);
  packed = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
  std::memcpy(reinterpret_cast<unsigned char*>(&d), &packed, sizeof packed);
#else
  Blend(d, r, g, b, a);
#endif
}

// Blend of one colour at one alpha across n pixels, four at a time with the same float sums.
void BlendColourRun(Rgba8* pixels, int n, float r, float g, float b, float a) {
  if (n <= 0 || !(a > 0)) return;
  int i = 0;
#if defined(__SSE2__)
  const float alpha = a > 1 ? 1.0f : a, ia = 1.0f - alpha;
  const __m128 src = _mm_mul_ps(_mm_mul_ps(_mm_setr_ps(r, g, b, 1.0f), _mm_set1_ps(255.0f)), _mm_set1_ps(alpha));
  const __m128 keep = _mm_set1_ps(ia), top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f), none = _mm_setzero_ps();
  const __m128i zero = _mm_setzero_si128();
  auto one = [&](__m128i d32) {
    const __m128 sum = _mm_add_ps(src, _mm_mul_ps(_mm_cvtepi32_ps(d32), keep));
    return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(sum, none), top), half));
  };
  uint8_t* p = reinterpret_cast<uint8_t*>(pixels);
  for (; i + 4 <= n; i += 4, p += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
    const __m128i w0 = _mm_packs_epi32(one(_mm_unpacklo_epi16(lo, zero)), one(_mm_unpackhi_epi16(lo, zero)));
    const __m128i w1 = _mm_packs_epi32(one(_mm_unpacklo_epi16(hi, zero)), one(_mm_unpackhi_epi16(hi, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(w0, w1));
  }
#endif
  for (; i < n; ++i) BlendVector(pixels[i], r, g, b, a);
}

// Source-over of one straight colour at alpha a (0..255) across n RGBA pixels:
// dst = (src * a + dst * (255 - a)) / 255, rounded as (x + (x >> 8)) >> 8 with x biased by 128.
// Channel by channel in 16-bit lanes, which the compiler turns into vector code.
#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels a step where the processor has AVX2; the same lanes, sums and rounding.
__attribute__((target("avx2"))) int BlendRunWide(uint8_t* p, int n, uint16_t ia, uint16_t sr, uint16_t sg,
                                                  uint16_t sb, uint16_t sa) {
  const __m256i zero = _mm256_setzero_si256(), mul = _mm256_set1_epi16(static_cast<short>(ia));
  const __m256i add = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(sr) |
                                                                (static_cast<uint64_t>(sg) << 16) |
                                                                (static_cast<uint64_t>(sb) << 32) |
                                                                (static_cast<uint64_t>(sa) << 48)));
  const __m256i k257 = _mm256_set1_epi16(257);
  int i = 0;
  for (; i + 8 <= n; i += 8, p += 32) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i lo = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), mul), add), k257);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), mul), add), k257);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_packus_epi16(lo, hi));
  }
  return i;
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

void BlendRun(Rgba8* pixels, int n, Rgba8 colour, uint32_t a) {
  static_assert(sizeof(Rgba8) == 4);
  if (n <= 0) return;
  const uint16_t ia = static_cast<uint16_t>(255 - a);
  const uint16_t sr = static_cast<uint16_t>(colour.r * a + 128), sg = static_cast<uint16_t>(colour.g * a + 128);
  const uint16_t sb = static_cast<uint16_t>(colour.b * a + 128), sa = static_cast<uint16_t>(255 * a + 128);
  uint8_t* p = reinterpret_cast<uint8_t*>(pixels);
  int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (kHasAvx2 && n >= 16) {
    i = BlendRunWide(p, n, ia, sr, sg, sb, sa);
    p += 4 * i;
  }
#endif
#if defined(__SSE2__)
  // Four pixels a step: bytes widened to 16-bit lanes, the same sums, narrowed back.
  const __m128i zero = _mm_setzero_si128(), mul = _mm_set1_epi16(static_cast<short>(ia));
  const __m128i add = _mm_setr_epi16(static_cast<short>(sr), static_cast<short>(sg), static_cast<short>(sb),
                                     static_cast<short>(sa), static_cast<short>(sr), static_cast<short>(sg),
                                     static_cast<short>(sb), static_cast<short>(sa));
  // (x + (x >> 8)) >> 8 is (x * 257) >> 16 for every x below 65536.
  const __m128i k257 = _mm_set1_epi16(257);
  auto lanes = [&](__m128i d) { return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(d, mul), add), k257); };
  for (; i + 4 <= n; i += 4, p += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = lanes(_mm_unpacklo_epi8(d, zero)), hi = lanes(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
  }
#endif
  auto mix = [ia](uint8_t d, uint16_t s) {
    const uint16_t x = static_cast<uint16_t>(d * ia + s);
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
  };
  for (; i < n; ++i, p += 4) {
    p[0] = mix(p[0], sr);
    p[1] = mix(p[1], sg);
    p[2] = mix(p[2], sb);
    p[3] = mix(p[3], sa);
  }
}

float SampleCoverage(const uint8_t* coverage, int width, int height, float fx, float fy) {
  // fx, fy in bitmap pixels from the top left.
  const float sx = fx - 0.5f, sy = fy - 0.5f;
  const int x0 = FloorToInt(sx), y0 = FloorToInt(sy);
  const float tx = sx - x0, ty = sy - y0;
  auto at = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
    return coverage[static_cast<size_t>(y) * width + x];
  };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
  const float bot = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
  return (top + (bot - top) * ty) / 255.0f;
}

CornerRadii Clamped(const CornerRadii& r, float w, float h) {
  const float limit = std::max(0.0f, std::min(w, h) * 0.5f);
  auto c = [&](float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, limit); };
  return {c(r.topLeft), c(r.topRight), c(r.bottomRight), c(r.bottomLeft)};
}

// A row of a plain fill between its corners, one pixel or more from where any corner's curve
// or the top and bottom edges reach: there each pixel's coverage depends on its column and on the
// half (top or bottom) the row lies in, not on the row, and the spans of full and of any coverage
// are the same. -1 when the row is not such a row, else the half (0 top, 1 bottom).
int StraightRowHalf(const Shape& s, float y) {
  if (!(std::fabs(s.x0) < 1e6f && std::fabs(s.y0) < 1e6f && s.w < 1e6f && s.h < 1e6f)) return -1;
  const float reach = std::max({s.tl, s.tr, s.br, s.bl}) + 1.0f;
  if (!(y - s.y0 >= reach && s.y0 + s.h - y >= reach)) return -1;
  return y - (s.y0 + s.h * 0.5f) < 0 ? 0 : 1;
}

// The blend runs of one such row, to lay again on the rows that share its key.
struct RowRuns {
  static constexpr int kMax = 32;
  struct Run {
    int start, count;
    uint32_t alpha;
  };
  int key = -1;
  int count = 0;
  bool complete = false;
  Run runs[kMax];
};

}  // namespace

void GuiCanvas::SetTransform(const Matrix2D& guiToPixels) {
  transform_ = guiToPixels;
  inverse_ = guiToPixels.Inverse();
  axisAligned_ = guiToPixels.IsAxisAligned();
}

void GuiCanvas::SetClip(const Rect& clip) {
  hasClip_ = true;
  clip_ = clip;
}

bool GuiCanvas::InsideClip(float px, float py) const {
  if (!hasClip_) return true;
  const Vec2 g = inverse_.MultiplyPoint({px, py});
  return g.x >= clip_.x && g.x < clip_.xMax() && g.y >= clip_.y && g.y < clip_.yMax();
}

// The pixels a rect can touch through the transform, one pixel of margin for the anti-aliased
// edge, within `clip`. False when a corner is not a finite number.
bool GuiCanvas::TransformedBounds(const Rect& r, const PixelBox& clip, PixelBox& out) const {
  const Vec2 corners[4] = {transform_.MultiplyPoint({r.x, r.y}), transform_.MultiplyPoint({r.xMax(), r.y}),
                           transform_.MultiplyPoint({r.x, r.yMax()}), transform_.MultiplyPoint({r.xMax(), r.yMax()})};
  float bx0 = corners[0].x, bx1 = bx0, by0 = corners[0].y, by1 = by0;
  for (const Vec2& p : corners) {
    bx0 = std::min(bx0, p.x), bx1 = std::max(bx1, p.x);
    by0 = std::min(by0, p.y), by1 = std::max(by1, p.y);
  }
  if (!std::isfinite(bx0) || !std::isfinite(bx1) || !std::isfinite(by0) || !std::isfinite(by1)) return false;
  out.x0 = std::max(clip.x0, FloorToInt(bx0) - 1);
  out.x1 = std::min(clip.x1, CeilToInt(bx1) + 1);
  out.y0 = std::max(clip.y0, FloorToInt(by0) - 1);
  out.y1 = std::min(clip.y1, CeilToInt(by1) + 1);
  return true;
}

GuiCanvas::PixelBox GuiCanvas::ClipBox() const {
  PixelBox box;
  if (!target_) return box;
  box.x1 = target_->width;
  box.y1 = target_->height;
  auto Banded = [this](PixelBox b) {
    b.x0 = std::max(b.x0, bandX0_);
    b.x1 = std::min(b.x1, bandX1_);
    b.y0 = std::max(b.y0, bandY0_);
    b.y1 = std::min(b.y1, bandY1_);
    return b;
  };
  if (!hasClip_) return Banded(box);
  const Vec2 corners[4] = {
      transform_.MultiplyPoint({clip_.x, clip_.y}), transform_.MultiplyPoint({clip_.xMax(), clip_.y}),
      transform_.MultiplyPoint({clip_.x, clip_.yMax()}), transform_.MultiplyPoint({clip_.xMax(), clip_.yMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Pixels whose centre lies inside [x0, x1).
  auto lo = [](float v) { return CeilToInt(v - 0.5f); };
  box.x0 = std::max(box.x0, lo(x0));
  box.y0 = std::max(box.y0, lo(y0));
  box.x1 = std::min(box.x1, lo(x1));
  box.y1 = std::min(box.y1, lo(y1));
  return Banded(box);
}

void GuiCanvas::DrawRectNow(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint, bool alphaBlend,
                            const EdgeWidths& borders, const CornerRadii& radii) {
  if (!target_ || !(r.width > 0) || !(r.height > 0)) return;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
  if (alphaBlend && tint.a <= 0) return;
  const CornerRadii rad = Clamped(radii, r.width, r.height);
  const bool outline = !borders.IsZero();
  auto clampEdge = [](float v) { return std::isfinite(v) ? std::max(0.0f, v) : 0.0f; };
  const EdgeWidths bw{clampEdge(borders.left), clampEdge(borders.top), clampEdge(borders.right),
                      clampEdge(borders.bottom)};
  const float innerW = r.width - bw.left - bw.right, innerH = r.height - bw.top - bw.bottom;
  const bool hasHole = outline && innerW > 0 && innerH > 0;
  // Inner corner radii: the outer radius less the wider of its two edges.
  CornerRadii innerRad{std::max(0.0f, rad.topLeft - std::max(bw.left, bw.top)),
                       std::max(0.0f, rad.topRight - std::max(bw.right, bw.top)),
                       std::max(0.0f, rad.bottomRight - std::max(bw.right, bw.bottom)),
                       std::max(0.0f, rad.bottomLeft - std::max(bw.left, bw.bottom))};
  innerRad = Clamped(innerRad, innerW, innerH);

  const bool plain = texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0;
  const PixelBox clipBox = ClipBox();
  if (clipBox.Empty()) return;

  // Colour of one pixel centre at fractions (fx, fy) of the rect, with coverage c; `row` samples
  // the texture along that pixel's row when the caller has one, `fixed` is that row's one colour
  // when the row sampler is uniform.
  auto shade = [&](Rgba8& d, float fx, float fy, float c, const Texture2D::RowSampler* row = nullptr,
                   const Color* fixed = nullptr, bool vector = false) {
    if (c <= 0) return;
    float sr = tint.r, sg = tint.g, sb = tint.b, sa = tint.a;
    if (!plain) {
      const float u = uv.x + uv.width * fx;
      const Color s = fixed ? *fixed : row ? row->At(u) : texture->Sample(u, uv.y + uv.height * (1.0f - fy));
      sr *= s.r, sg *= s.g, sb *= s.b, sa *= s.a;
    }
    (vector ? BlendVector : Blend)(d, sr, sg, sb, alphaBlend ? sa * c : c);
  };

  if (axisAligned_) {
    // Work in pixel space: the rect maps to a box, radii scale with the smaller axis scale.
    const Matrix2D& m = transform_;
    float X0 = m.a * r.x + m.tx, X1 = m.a * r.xMax() + m.tx;
    float Y0 = m.d * r.y + m.ty, Y1 = m.d * r.yMax() + m.ty;
    if (!std::isfinite(X0) || !std::isfinite(X1) || !std::isfinite(Y0) || !std::isfinite(Y1)) return;
    const bool flipX = X1 < X0, flipY = Y1 < Y0;
    if (flipX) std::swap(X0, X1);
    if (flipY) std::swap(Y0, Y1);
    const float sx = std::fabs(m.a), sy = std::fabs(m.d), s = std::min(sx, sy);
    auto place = [&](const CornerRadii& cr, float x0, float y0, float w, float h) {
      // GUI-space box (x0, y0, w, h) relative to the rect, into pixel space.
      Shape sh;
      sh.w = w * sx, sh.h = h * sy;
      sh.x0 = flipX ? X1 - (x0 + w) * sx : X0 + x0 * sx;
      sh.y0 = flipY ? Y1 - (y0 + h) * sy : Y0 + y0 * sy;
      float tl = cr.topLeft, tr = cr.topRight, br = cr.bottomRight, bl = cr.bottomLeft;
      if (flipX) std::swap(tl, tr), std::swap(bl, br);
      if (flipY) std::swap(tl, bl), std::swap(tr, br);
      sh.tl = tl * s, sh.tr = tr * s, sh.br = br * s, sh.bl = bl * s;
      return sh;
    };
    const Shape outer = place(rad, 0, 0, r.width, r.height);
    const Shape inner = hasHole ? place(innerRad, bw.left, bw.top, innerW, innerH) : Shape{};
    const int ix0 = std::max(clipBox.x0, FloorToInt(X0));
    const int ix1 = std::min(clipBox.x1, CeilToInt(X1));
    const int iy0 = std::max(clipBox.y0, FloorToInt(Y0));
    const int iy1 = std::min(clipBox.y1, CeilToInt(Y1));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    const float invW = 1.0f / (X1 - X0), invH = 1.0f / (Y1 - Y0);
    // Integer fast path for full-coverage runs of a plain fill.
    const int fr = To8(tint.r * 255.0f), fg = To8(tint.g * 255.0f), fb = To8(tint.b * 255.0f);
    const int fa = alphaBlend ? To8(tint.a * 255.0f) : 255;
    const Rgba8 runColour{static_cast<uint8_t>(fr), static_cast<uint8_t>(fg), static_cast<uint8_t>(fb), 255};
    if (referencePath_) {
      // Every pixel on its own: its coverage, then its colour.
      for (int iy = iy0; iy < iy1; ++iy) {
        const float yc = iy + 0.5f, fyRaw = (yc - Y0) * invH;
        Rgba8* row = &PixelAt(0, iy);
        for (int ix = ix0; ix < ix1; ++ix) {
          const float xc = ix + 0.5f;
          float c = Coverage(outer, xc, yc, 1.0f);
          if (hasHole) c = std::max(0.0f, c - Coverage(inner, xc, yc, 1.0f));
          if (c <= 0) continue;
          if (plain) {
            BlendRun(row + ix, 1, runColour, static_cast<uint32_t>(c * fa + 0.5f));
            continue;
          }
          const float fxRaw = (xc - X0) * invW;
          shade(row[ix], flipX ? 1.0f - fxRaw : fxRaw, flipY ? 1.0f - fyRaw : fyRaw, c);
        }
      }
      return;
    }
    ColumnMemo outerColumns(outer), innerColumns(inner);
    // Band replays draw rows the cache already holds: no need to ask for the next row.
    const bool prefetch = bandY1_ - bandY0_ > 64;
    RowRuns repeat;
    bool recordRuns = false;
    for (int iy = iy0; iy < iy1; ++iy) {
      const float yc = iy + 0.5f;
      if (plain) {
        // Rows between the corners repeat the runs of the first such row in their half.
        const int outerHalf = StraightRowHalf(outer, yc);
        const int innerHalf = hasHole ? StraightRowHalf(inner, yc) : 0;
        const int key = outerHalf < 0 || innerHalf < 0 ? -1 : outerHalf * 2 + innerHalf;
        recordRuns = false;
        if (key >= 0 && repeat.complete && repeat.key == key) {
          Rgba8* row = &PixelAt(0, iy);
          for (int k = 0; k < repeat.count; ++k)
            BlendRun(row + repeat.runs[k].start, repeat.runs[k].count, runColour, repeat.runs[k].alpha);
          continue;
        }
        if (key >= 0) {
          repeat.key = key, repeat.count = 0, repeat.complete = false;
          recordRuns = true;
        }
      }
      // A plain fill's blend of n pixels from x at alpha a, kept when the row's runs repeat.
      auto blendRun = [&](Rgba8* row, int x, int n, uint32_t a) {
        BlendRun(row + x, n, runColour, a);
        if (!recordRuns || n <= 0) return;
        if (repeat.count == RowRuns::kMax) {
          recordRuns = false, repeat.key = -1;
          return;
        }
        repeat.runs[repeat.count++] = {x, n, a};
      };
      float fyRaw = (yc - Y0) * invH;
      const float fy = flipY ? 1.0f - fyRaw : fyRaw;
      float lo, hi;
      FullSpan(outer, yc, lo, hi);
      int runA = CeilToInt(lo - 0.5f), runB = FloorToInt(hi - 0.5f) + 1;
      int holeA = 0, holeB = 0;
      // Pixels the hole touches at all; the rest of the full run is border at full coverage.
      int innerA = 0, innerB = 0;
      if (hasHole) {
        float hlo, hhi;
        FullSpan(inner, yc, hlo, hhi);
        holeA = CeilToInt(hlo - 0.5f);
        holeB = FloorToInt(hhi - 0.5f) + 1;
        CoverSpan(inner, yc, hlo, hhi);
        if (hlo <= hhi) {
          innerA = FloorToInt(hlo - 0.5f);
          innerB = CeilToInt(hhi - 0.5f) + 1;
        }
      }
      if (runB < runA) runA = runB = ix0;
      // Only pixels that the shape touches at all.
      float clo, chi;
      CoverSpan(outer, yc, clo, chi);
      if (clo > chi) {
        recordRuns = false, repeat.key = -1;
        continue;
      }
      const int rowX0 = std::max(ix0, FloorToInt(clo - 0.5f)), rowX1 = std::min(ix1, CeilToInt(chi - 0.5f) + 1);
      Rgba8* row = &PixelAt(0, iy);
      const std::optional<Texture2D::RowSampler> texRow =
          plain ? std::nullopt : std::optional<Texture2D::RowSampler>(std::in_place, *texture, uv.y + uv.height * (1.0f - fy));
      // A vertical ramp has one colour per row: sample it once, and skip a row it leaves clear.
      std::optional<Color> rowColour;
      if (texRow && texRow->Uniform()) {
        rowColour = texRow->At(uv.x);
        if (alphaBlend && !(tint.a * rowColour->a > 0)) continue;
      }
      if (prefetch && iy + 1 < iy1) {
        // The frame is far larger than the cache: ask for the next row's pixels while this one blends.
        const Rgba8* next = &PixelAt(0, iy + 1);
        const int last = std::clamp(rowX1 + 1, ix0, ix1 - 1);
        for (int px = std::max(rowX0 - 2, ix0); px < last; px += 16) __builtin_prefetch(next + px, 1);
        __builtin_prefetch(next + last, 1);
      }
      RowCoverage outerRow(outer, yc, outerColumns);
      std::optional<RowCoverage> innerRow;
      if (hasHole) innerRow.emplace(inner, yc, innerColumns);
      // Edge pixels of a plain fill that share one alpha side by side are blended as one run.
      int edgeStart = 0, edgeCount = 0;
      uint32_t edgeAlpha = 0;
      auto flushEdge = [&] {
        blendRun(row, edgeStart, edgeCount, edgeAlpha);
        edgeCount = 0;
      };
      for (int ix = rowX0; ix < rowX1; ++ix) {
        if (hasHole && ix >= holeA && ix < holeB) {
          ix = holeB - 1;
          continue;
        }
        const bool full = ix >= runA && ix < runB;
        if (full && plain && !(ix >= innerA && ix < innerB)) {
          // Whole run at full coverage, up to where the hole begins to touch.
          const int end = std::min({runB, ix1, ix < innerA ? innerA : runB});
          blendRun(row, ix, end - ix, static_cast<uint32_t>(fa));
          ix = end - 1;
          continue;
        }
        if (full && rowColour && !(ix >= innerA && ix < innerB)) {
          // A row of one colour at full coverage: one blend for the run.
          const int end = std::min({runB, ix1, ix < innerA ? innerA : runB});
          const Color& s = *rowColour;
          BlendColourRun(row + ix, end - ix, tint.r * s.r, tint.g * s.g, tint.b * s.b, alphaBlend ? tint.a * s.a : 1.0f);
          ix = end - 1;
          continue;
        }
        float c = full ? 1.0f : outerRow.At(ix);
        // Beside a straight edge one coverage holds for the pixels [ix, end).
        int end = ix + 1;
        if (!full && outerRow.FromRow()) {
          int limit = rowX1;
          if (ix < runA) limit = std::min(limit, runA);
          if (hasHole && ix < holeA) limit = std::min(limit, holeA);
          end = outerRow.RunEnd(ix, limit);
        }
        if (c > 0 && hasHole) {
          c = std::max(0.0f, c - innerRow->At(ix));
          end = innerRow->FromRow() ? innerRow->RunEnd(ix, end) : ix + 1;
        }
        if (c <= 0) {
          ix = end - 1;
          continue;
        }
        if (plain) {
          const uint32_t a = static_cast<uint32_t>(c * fa + 0.5f);
          if (edgeCount > 0 && (a != edgeAlpha || ix != edgeStart + edgeCount)) flushEdge();
          if (edgeCount == 0) edgeStart = ix, edgeAlpha = a;
          edgeCount += end - ix;
          ix = end - 1;
          continue;
        }
        for (; ix < end; ++ix) {
          const float fxRaw = (ix + 0.5f - X0) * invW;
          shade(row[ix], flipX ? 1.0f - fxRaw : fxRaw, fy, c, &*texRow, rowColour ? &*rowColour : nullptr, true);
        }
        --ix;
      }
      if (edgeCount > 0) flushEdge();
      if (recordRuns) repeat.complete = true;
    }
    return;
  }

  // General transform: map each pixel centre back into the rect's own space.
  PixelBox bounds;
  if (!TransformedBounds(r, clipBox, bounds)) return;
  const int ix0 = bounds.x0, ix1 = bounds.x1, iy0 = bounds.y0, iy1 = bounds.y1;
  const float distScale = transform_.ScaleFactor();
  Shape outer{0, 0, r.width, r.height, rad.topLeft, rad.topRight, rad.bottomRight, rad.bottomLeft};
  Shape inner{
      bw.left, bw.top, innerW, innerH, innerRad.topLeft, innerRad.topRight, innerRad.bottomRight, innerRad.bottomLeft};
  for (int iy = iy0; iy < iy1; ++iy) {
    Rgba8* row = &PixelAt(0, iy);
    for (int ix = ix0; ix < ix1; ++ix) {
      const Vec2 g = inverse_.MultiplyPoint({ix + 0.5f, iy + 0.5f});
      if (hasClip_ && !(g.x >= clip_.x && g.x < clip_.xMax() && g.y >= clip_.y && g.y < clip_.yMax())) continue;
      const float lx = g.x - r.x, ly = g.y - r.y;
      float c = Coverage(outer, lx, ly, distScale);
      if (c <= 0) continue;
      if (hasHole) c = std::max(0.0f, c - Coverage(inner, lx, ly, distScale));
      shade(row[ix], lx / r.width, ly / r.height, c);
    }
  }
}

void GuiCanvas::DrawGlyphNow(const uint8_t* coverage, int width, int height, int pixelX, int pixelY, Color color) {
  if (!target_ || width <= 0 || height <= 0 || color.a <= 0) return;
  const PixelBox box = ClipBox();
  const int x0 = std::max(box.x0, pixelX), x1 = std::min(box.x1, pixelX + width);
  const int y0 = std::max(box.y0, pixelY), y1 = std::min(box.y1, pixelY + height);
  if (x0 >= x1 || y0 >= y1) return;
  const int cr = To8(color.r * 255.0f), cg = To8(color.g * 255.0f), cb = To8(color.b * 255.0f);
  const int ca = To8(color.a * 255.0f);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* cov = coverage + static_cast<size_t>(y - pixelY) * width + (x0 - pixelX);
    Rgba8* row = &PixelAt(0, y);
    int x = x0;
#if defined(__SSE2__)
    // Four pixels a step in 16-bit lanes with the same integer sums; (n + 127) / 255 is exact as
    // ((n + 128) * 257) >> 16 for every n these sums reach. Clear coverage leaves a pixel as it was.
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128), k257 = _mm_set1_epi16(257);
    const __m128i full = _mm_set1_epi16(255), alpha = _mm_set1_epi16(static_cast<short>(ca));
    const __m128i ink = _mm_setr_epi16(static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb), 255,
                                       static_cast<short>(cr), static_cast<short>(cg), static_cast<short>(cb), 255);
    auto div255 = [&](__m128i n) { return _mm_mulhi_epu16(_mm_add_epi16(n, bias), k257); };
    auto over = [&](__m128i d, __m128i c) {
      const __m128i a = div255(_mm_mullo_epi16(c, alpha));
      return div255(_mm_add_epi16(_mm_mullo_epi16(ink, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    };
    for (; x + 4 <= x1; x += 4, cov += 4) {
      uint32_t four;
      std::memcpy(&four, cov, sizeof four);
      if (four == 0) continue;
      const __m128i c16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
      const __m128i pairs = _mm_unpacklo_epi16(c16, c16);
      uint8_t* p = reinterpret_cast<uint8_t*>(row + x);
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i lo = over(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
      const __m128i hi = over(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < x1; ++x, ++cov) {
      if (*cov == 0) continue;
      const int a = (*cov * ca + 127) / 255;
      const int ia = 255 - a;
      Rgba8& d = row[x];
      d.r = static_cast<uint8_t>((cr * a + d.r * ia + 127) / 255);
      d.g = static_cast<uint8_t>((cg * a + d.g * ia + 127) / 255);
      d.b = static_cast<uint8_t>((cb * a + d.b * ia + 127) / 255);
      d.a = static_cast<uint8_t>((255 * a + d.a * ia + 127) / 255);
    }
  }
}

void GuiCanvas::DrawGlyphTransformedNow(const uint8_t* coverage, int width, int height, const Rect& where,
                                        Color color) {
  if (!target_ || width <= 0 || height <= 0 || color.a <= 0 || !(where.width > 0) || !(where.height > 0)) return;
  const PixelBox clipBox = ClipBox();
  PixelBox bounds;
  if (!TransformedBounds(where, clipBox, bounds)) return;
  const int ix0 = bounds.x0, ix1 = bounds.x1, iy0 = bounds.y0, iy1 = bounds.y1;
  const float kx = width / where.width, ky = height / where.height;
  for (int iy = iy0; iy < iy1; ++iy) {
    Rgba8* row = &PixelAt(0, iy);
    for (int ix = ix0; ix < ix1; ++ix) {
      const float px = ix + 0.5f, py = iy + 0.5f;
      if (!InsideClip(px, py)) continue;
      const Vec2 g = inverse_.MultiplyPoint({px, py});
      const float c = SampleCoverage(coverage, width, height, (g.x - where.x) * kx, (g.y - where.y) * ky);
      if (c > 0) Blend(row[ix], color.r, color.g, color.b, color.a * c);
    }
  }
}

// --- recording ---

GuiCanvas::BandRunner& GuiCanvas::Runner() {
  static BandRunner runner;
  return runner;
}

GuiCanvas::GuiCanvas(Image* target) : target_(target) {}
GuiCanvas::~GuiCanvas() = default;

void GuiCanvas::SetBandRunner(BandRunner runner) { Runner() = std::move(runner); }

void GuiCanvas::SetRecording(bool on) {
  if (on && !recorder_) recorder_ = std::make_unique<Recorder>(*this);
  if (!on && recorder_) {
    recorder_->Flush();
    recorder_.reset();
    // Draws at once land on held pixels: nothing stays held.
    if (frameHold_) frameHold_->Drop();
  }
}

void GuiCanvas::SetFrameHold(FrameHold* hold) {
  if (hold == frameHold_) return;
  Flush();
  if (frameHold_) frameHold_->Drop();
  frameHold_ = hold;
}

void GuiCanvas::Flush() {
  if (recorder_) recorder_->Flush();
}

size_t GuiCanvas::RecordedDraws() const { return recorder_ ? recorder_->Count() : 0; }
int GuiCanvas::ReusedTiles() const { return recorder_ ? recorder_->Tiles().Reused() : 0; }
int GuiCanvas::HeldTiles() const { return recorder_ ? recorder_->Tiles().InPlace() : 0; }
int GuiCanvas::DrawnTiles() const { return recorder_ ? recorder_->Tiles().Drawn() : 0; }
int GuiCanvas::DrawnInPartTiles() const { return recorder_ ? recorder_->Tiles().DrawnInPart() : 0; }

void GuiCanvas::DrawRect(const Rect& r, const Texture2D* texture, const Rect& uv, Color tint, bool alphaBlend,
                         const EdgeWidths& borders, const CornerRadii& radii) {
  if (recorder_ && !recorder_->Replaying()) {
    if (recorder_->AddRect(r, texture, uv, tint, alphaBlend, borders, radii)) return;
    recorder_->Flush();
  }
  DrawRectNow(r, texture, uv, tint, alphaBlend, borders, radii);
}

void GuiCanvas::DrawGlyphAt(const Glyph& glyph, int pixelX, int pixelY, Color color) {
  if (recorder_ && !recorder_->Replaying()) return recorder_->AddGlyph(glyph, pixelX, pixelY, color);
  DrawGlyphNow(glyph.coverage.data(), glyph.width, glyph.height, pixelX, pixelY, color);
}

void GuiCanvas::DrawGlyphTransformed(const Glyph& glyph, const Rect& where, Color color) {
  if (recorder_ && !recorder_->Replaying()) return recorder_->AddGlyphTransformed(glyph, where, color);
  DrawGlyphTransformedNow(glyph.coverage.data(), glyph.width, glyph.height, where, color);
}

}  // namespace Engine
