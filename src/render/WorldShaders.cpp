#include "render/WorldShaders.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "render/ComposedRows.h"
#include "render/GlowRows.h"
#include "render/MaterialLooks.h"
#include "render/SkyThemes.h"
#include "render/Workers.h"
#include "world/Element.h"

namespace Kestrum2D {

namespace {

using Engine::Rgba8;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb FromBytes(const uint8_t* c) { return {float(c[0]), float(c[1]), float(c[2])}; }
inline Rgb FromLook(const MaterialLook& l) { return {float(l.r), float(l.g), float(l.b)}; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline uint8_t Byte(float v) { return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v)) + 0.5f); }
inline Rgba8 PlainPixel(Rgb c) { return {Byte(c.r), Byte(c.g), Byte(c.b), 255}; }
inline Rgba8 ToPixel(Rgb c) {
#if defined(__SSE2__)
  // Byte in four lanes: max(v, 0) and min(v, 255) pick as std::max(0, v) and std::min(255, v)
  // do (0 for NaN), and the conversion truncates as the cast does; alpha 255 stays 255.
  __m128 v = _mm_setr_ps(c.r, c.g, c.b, 255.0f);
  v = _mm_add_ps(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
  const __m128i i = _mm_cvttps_epi32(v);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
  const uint32_t bits = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes));
  Rgba8 p;
  static_assert(sizeof(Rgba8) == 4);
  std::memcpy(static_cast<void*>(&p), &bits, 4);
  return p;
#else
  return PlainPixel(c);
#endif
}

inline uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// -1..1 from a hash.
inline float Signed(uint32_t h) { return static_cast<float>(h & 1023u) / 511.5f - 1.0f; }
// Signed of each of the 1024 values it tells apart.
const float* SignedTable() {
  static const std::array<float, 1024> table = [] {
    std::array<float, 1024> t{};
    for (uint32_t h = 0; h < t.size(); ++h) t[h] = Signed(h);
    return t;
  }();
  return table.data();
}

// Clamp01(life / 60) of each life LifeOf gives.
const float* LifeShareTable() {
  static const std::array<float, 129> table = [] {
    std::array<float, 129> t{};
    for (size_t life = 0; life < t.size(); ++life) t[life] = Clamp01(static_cast<float>(life) / 60.0f);
    return t;
  }();
  return table.data();
}

// Smooth value noise on a lattice of the given cell size.
float ValueNoise(float x, float y) {
  float fx = std::floor(x), fy = std::floor(y);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx)), iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
  auto h = [](uint32_t a, uint32_t b) { return static_cast<float>(Hash(a, b) & 1023u) / 1023.0f; };
  float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

struct Window {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

Window WindowOf(const Engine::Material& m) {
  if (!m.HasProperty("_Window")) return {};
  auto w = m.GetVector("_Window");
  return {w.x, w.y, w.z, w.w};
}

// Runs rows 0..h-1 in about `bands` bands on the pool, each band starting on a row that
// startsBand accepts (or row 0). Small jobs (fewer than about 40,000 pixel visits) and calls
// from inside a work item run on the calling thread: waking the pool costs more.
template <class S, class F>
void ForRowBands(int h, long long work, int bands, S&& startsBand, F&& rowFn) {
  if (h <= 0) return;
  bands = std::clamp(bands, 1, h);
  auto first = [&](int b) {
    int y = static_cast<int>(static_cast<long long>(h) * b / bands);
    while (y > 0 && y < h && !startsBand(y)) ++y;
    return y;
  };
  auto band = [&](int b) {
    for (int y = first(b), y1 = first(b + 1); y < y1; ++y) rowFn(y);
  };
  if (Workers::InsideWorkItem() || work < 40000) {
    for (int b = 0; b < bands; ++b) band(b);
  } else {
    Workers::For(bands, band);
  }
}

template <class F>
void ForRows(int h, long long work, F&& rowFn) {
  ForRowBands(h, work, Workers::Count() * 4, [](int) { return true; }, rowFn);
}

// Bands a pool thread takes of the world picture.
constexpr int ViewBandsPerThread = 12;

// Temperature in degrees from the packed byte.
inline float Celsius(uint8_t a) { return static_cast<float>(a) * (1430.0f / 255.0f) - 30.0f; }
// Life from the packed byte (128 means 128 or more).
inline int LifeOf(uint8_t b) { return b == 255 ? 128 : b >> 1; }
inline int CodeOf(Rgba8 d) { return d.g == 150 ? 256 + d.r : d.r; }

// The heat view's map: cold blues, mild greens, warm yellows, hot reds, white heat.
Rgb HeatColor(float t) {
  struct Stop {
    float t;
    Rgb c;
  };
  static const Stop stops[] = {
      {-30, {44, 60, 210}},  {0, {58, 132, 255}},  {20, {64, 196, 178}},  {60, {132, 224, 92}},
      {150, {250, 222, 64}}, {400, {255, 142, 40}}, {800, {238, 52, 44}}, {1400, {255, 244, 232}},
  };
  if (t <= stops[0].t) return stops[0].c;
  for (size_t i = 1; i < std::size(stops); ++i) {
    if (t <= stops[i].t) return Mix(stops[i - 1].c, stops[i].c, (t - stops[i - 1].t) / (stops[i].t - stops[i - 1].t));
  }
  return std::end(stops)[-1].c;
}

// Everything one MaterialView run needs, read once from the material.
struct View {
  const Rgba8* data = nullptr;
  int W = 0, H = 0;
  const Engine::Image* fluid = nullptr;
  const Engine::Image* fluidHalf = nullptr;
  MaterialLooks::Table looks;
  float clock = 0;
  bool heat = false, garden = false, sky = true;
  int theme = 0, room = 0;
  SkyTheme backdrop;
  Rgb skyBottom, skyMiddle, skyTop;
  float halfScale = 1;  // the half-size fluid level's size over the world's
  // Whether cells read the fluid around them once for their four pixels (else each pixel reads
  // it): the half-size level is half the size.
  bool cellFluid = false;
  const float* signedOf = SignedTable();
  const float* lifeShare = LifeShareTable();
};

View ReadView(const Engine::ShaderContext& ctx) {
  View v;
  const auto& m = ctx.material;
  const Engine::Texture2D* data = ctx.mainTexture;
  v.data = data->Pixels().data();
  v.W = data->Width();
  v.H = data->Height();
  if (const auto* fluid = m.GetTexture("_Fluid"); fluid && fluid->Width() == v.W && fluid->Height() == v.H) {
    v.fluid = &fluid->GetImage();
    v.fluidHalf = fluid->MipCount() > 1 ? &fluid->MipLevel(1) : v.fluid;
    v.halfScale = static_cast<float>(v.fluidHalf->width) / static_cast<float>(v.W);
  }
  const Engine::Texture2D* palette = m.GetTexture("_Palette");
  v.looks = MaterialLooks::Build(palette ? palette->Pixels().data() : nullptr, palette ? palette->Width() : 0);
  v.clock = m.GetFloat("_Clock");
  v.heat = m.GetFloat("_HeatView") > 0.5f;
  v.garden = m.GetFloat("_Garden") > 0.5f;
  v.sky = m.HasProperty("_Sky") ? m.GetFloat("_Sky") > 0.5f : true;
  v.theme = static_cast<int>(m.GetFloat("_SkyTheme"));
  v.room = static_cast<int>(m.GetFloat("_Room"));
  v.backdrop = SkyThemes::Theme(v.theme);
  v.skyBottom = FromBytes(v.backdrop.bottom);
  v.skyMiddle = FromBytes(v.backdrop.middle);
  v.skyTop = FromBytes(v.backdrop.top);
  if (const uint8_t* accent = SkyThemes::RoomAccent(v.room)) {
    // Rooms keep the lab's night blue and glow in their own colour near the floor.
    v.skyBottom = Mix(v.skyBottom, FromBytes(accent), 0.34f);
    v.skyMiddle = Mix(v.skyMiddle, FromBytes(accent), 0.08f);
  }
  if (v.garden) {
    const Rgb leaf{110, 214, 150};
    v.skyBottom = Mix(v.skyBottom, leaf, 0.3f);
  }
  return v;
}

// floor(v) as an int, for |v| below 2^31.
inline int FloorInt(float v) {
  const int i = static_cast<int>(v);
  return i - (static_cast<float>(i) > v ? 1 : 0);
}

#if defined(__SSE2__)
// A texel's four channels as floats.
inline __m128 Lanes(Rgba8 c) {
  uint32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(bits));
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

// p00 * w00 + p10 * w10 + p01 * w01 + p11 * w11 per channel, summed in that order: the very
// float steps of the one-channel form.
inline __m128 Bilinear(Rgba8 p00, Rgba8 p10, Rgba8 p01, Rgba8 p11, float w00, float w10, float w01, float w11) {
  return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(Lanes(p00), _mm_set1_ps(w00)), _mm_mul_ps(Lanes(p10), _mm_set1_ps(w10))),
                               _mm_mul_ps(Lanes(p01), _mm_set1_ps(w01))),
                    _mm_mul_ps(Lanes(p11), _mm_set1_ps(w11)));
}
#endif

// Bilinear read of all four channels of an image at texel coordinates (x, y).
struct Soft4 {
  float r = 0, g = 0, b = 0, a = 0;
};
// wide: all four channels at once (the same float steps).
inline Soft4 SoftAll(const Engine::Image& img, float x, float y, bool wide) {
  x -= 0.5f;
  y -= 0.5f;
  const int x0 = FloorInt(x), y0 = FloorInt(y);
  const float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
  const int xa = std::clamp(x0, 0, img.width - 1), xb = std::clamp(x0 + 1, 0, img.width - 1);
  const int ya = std::clamp(y0, 0, img.height - 1), yb = std::clamp(y0 + 1, 0, img.height - 1);
  const Rgba8* rowA = img.pixels.data() + static_cast<size_t>(ya) * img.width;
  const Rgba8* rowB = img.pixels.data() + static_cast<size_t>(yb) * img.width;
  const Rgba8 p00 = rowA[xa], p10 = rowA[xb], p01 = rowB[xa], p11 = rowB[xb];
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
#if defined(__SSE2__)
  if (wide) {
    alignas(16) float v[4];
    _mm_store_ps(v, Bilinear(p00, p10, p01, p11, w00, w10, w01, w11));
    return {v[0], v[1], v[2], v[3]};
  }
#else
  (void)wide;
#endif
  return {p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11, p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11,
          p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11, p00.a * w00 + p10.a * w10 + p01.a * w01 + p11.a * w11};
}

// Two channels of a texel in 16-bit lanes, so that sums of texels with small whole weights add
// up channel by channel: fire | water << 16 (r and g), smoke | steam << 16 (b and a).
inline uint32_t SharpPair(Rgba8 p) { return uint32_t{p.r} | uint32_t{p.g} << 16; }
inline uint32_t HazePair(Rgba8 p) { return uint32_t{p.b} | uint32_t{p.a} << 16; }

// Lane k (0 or 1) of two channels of such a sum, kept as a | b << 16, with weights in units of
// unit (a power of two).
inline float Lane(uint32_t s, int k, float unit) { return static_cast<float>((s >> (16 * k)) & 0xFFFFu) * unit; }

// The bilinear reads of SoftAll at the four pixels of cell (cx, cy) (entry sy * 2 + sx), each a
// sum of texels: in sixteenths from the full-size fluid picture (weights 1 and 3 of 4 each way),
// in sixty-fourths from its half-size level (weights in eighths). The products and sums are
// whole multiples of the unit well below 2^24, so the floats of SoftAll are these exactly; each
// lane stays below 255 * 64, so the two lanes of a pair never meet. Fire and water from the
// full-size picture, smoke and steam from the half-size level.
void CellSoft(const Engine::Image& img, int cx, int cy, uint32_t out[4]) {
  const int x0 = std::max(0, cx - 1), x1 = std::min(img.width - 1, cx), x2 = std::min(img.width - 1, cx + 1);
  uint32_t left[3], right[3];
  for (int k = 0; k < 3; ++k) {
    const int y = std::clamp(cy - 1 + k, 0, img.height - 1);
    const Rgba8* row = img.pixels.data() + static_cast<size_t>(y) * img.width;
    const uint32_t mid = 3 * SharpPair(row[x1]);
    left[k] = SharpPair(row[x0]) + mid;
    right[k] = mid + SharpPair(row[x2]);
  }
  out[0] = left[0] + 3 * left[1];
  out[1] = right[0] + 3 * right[1];
  out[2] = 3 * left[1] + left[2];
  out[3] = 3 * right[1] + right[2];
}

void CellSoftHalf(const Engine::Image& level, int cx, int cy, uint32_t out[4]) {
  // Cell 2m + p reads texels m - 1 + p and m + p; the weights of the two, per p and sub-pixel.
  static constexpr uint32_t weights[2][2][2] = {{{3, 5}, {1, 7}}, {{7, 1}, {5, 3}}};
  const int px = cx & 1, py = cy & 1;
  const int xa = std::clamp((cx >> 1) - 1 + px, 0, level.width - 1), xb = std::clamp((cx >> 1) + px, 0, level.width - 1);
  const int ya = std::clamp((cy >> 1) - 1 + py, 0, level.height - 1), yb = std::clamp((cy >> 1) + py, 0, level.height - 1);
  const Rgba8* rowA = level.pixels.data() + static_cast<size_t>(ya) * level.width;
  const Rgba8* rowB = level.pixels.data() + static_cast<size_t>(yb) * level.width;
  const uint32_t p00 = HazePair(rowA[xa]), p10 = HazePair(rowA[xb]), p01 = HazePair(rowB[xa]), p11 = HazePair(rowB[xb]);
  for (int sy = 0; sy < 2; ++sy) {
    const uint32_t wy0 = weights[py][sy][0], wy1 = weights[py][sy][1];
    const uint32_t c0 = p00 * wy0 + p01 * wy1, c1 = p10 * wy0 + p11 * wy1;
    for (int sx = 0; sx < 2; ++sx) out[sy * 2 + sx] = c0 * weights[px][sx][0] + c1 * weights[px][sx][1];
  }
}

// The gradient of the backdrop at height v (0 bottom, 1 top).
Rgb SkyGradient(const View& w, float v) {
  if (!w.sky) return {10, 19, 40};
  v = Clamp01(v);
  return v < 0.5f ? Mix(w.skyBottom, w.skyMiddle, v * 2) : Mix(w.skyMiddle, w.skyTop, (v - 0.5f) * 2);
}

// Smooth backdrop features at a cell position (shared by the cell's pixels).
Rgb SkySmooth(const View& w, Rgb c, float cellX, float cellY, float u, float v) {
  const uint8_t f = w.backdrop.features;
  if (f & SkyAurora) {
    float y = v - 0.72f - 0.07f * std::sin(u * 11.0f + w.clock * 0.4f) - 0.03f * std::sin(u * 29.0f - w.clock * 0.7f);
    float band = std::exp(-y * y * 520.0f) * (0.7f + 0.3f * std::sin(u * 60.0f + w.clock));
    c = Add(c, Scale({64, 230, 153}, 0.5f * band));
    float y2 = v - 0.84f - 0.05f * std::sin(u * 7.0f - w.clock * 0.3f);
    c = Add(c, Scale({150, 110, 255}, 0.3f * std::exp(-y2 * y2 * 300.0f)));
  }
  if (f & SkyRays) {
    float ray = std::sin(u * 42.0f + v * 9.0f + w.clock * 0.5f) * std::sin(u * 17.0f - w.clock * 0.3f);
    if (ray > 0) c = Add(c, Scale({120, 220, 240}, 0.16f * ray * v));
  }
  if (f & SkySun) {
    const bool sunset = w.theme == 1;
    const float sx = (sunset ? 0.5f : 0.14f) * static_cast<float>(w.W), sy = (sunset ? 0.24f : 0.84f) * static_cast<float>(w.H);
    const float r = sunset ? 22.0f : 15.0f;
    float dx = cellX - sx, dy = cellY - sy;
    float d2 = dx * dx + dy * dy;
    Rgb sun = sunset ? Rgb{255, 214, 120} : Rgb{255, 246, 190};
    if (d2 < r * r) {
      c = Mix(c, sun, 0.95f);
    } else if (d2 < 36 * r * r) {
      c = Add(c, Scale(sun, 0.3f * std::exp(-(std::sqrt(d2) - r) / (r * 1.4f))));
    }
  }
  if (f & SkyMoon) {
    const float mx = 0.82f * static_cast<float>(w.W), my = 0.8f * static_cast<float>(w.H);
    float dx = cellX - mx, dy = cellY - my;
    float d2 = dx * dx + dy * dy;
    if (d2 < 144) {
      // A crescent: the disc less a shifted disc.
      float ex = dx + 5, ey = dy - 3;
      if (ex * ex + ey * ey > 110) c = Mix(c, {250, 244, 214}, 0.95f);
    } else if (d2 < 4900) {
      c = Add(c, Scale({200, 200, 255}, 0.12f * std::exp(-(std::sqrt(d2) - 12) / 18)));
    }
  }
  if ((f & SkyClouds) && v > 0.45f) {
    float n = ValueNoise(cellX / 28.0f + w.clock * 0.02f, cellY / 12.0f) * 0.65f +
              ValueNoise(cellX / 11.0f + w.clock * 0.035f, cellY / 6.0f) * 0.35f;
    float k = Clamp01((n - 0.58f) * 5.0f) * Clamp01((v - 0.45f) * 4);
    if (k > 0) {
      Rgb cloud = w.theme == 6 ? Rgb{255, 240, 250} : w.theme == 1 ? Rgb{255, 190, 170} : Rgb{255, 255, 255};
      c = Mix(c, cloud, 0.85f * k);
    }
  }
  return c;
}

// Per-pixel backdrop details: graph paper, stars, drifting embers.
Rgb SkyDetail(const View& w, Rgb c, int ix, int iy, float v) {
  const uint8_t f = w.backdrop.features;
  if ((f & SkyGrid) && ((ix & 31) == 0 || (iy & 31) == 0)) c = Add(c, {7, 10, 16});
  if ((f & SkyStars) && v > 0.25f) {
    uint32_t h = Hash(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy));
    if ((h % 509u) == 0) {
      float tw = 0.55f + 0.45f * std::sin(w.clock * 2.3f + static_cast<float>(h & 255u));
      c = Mix(c, {255, 250, 230}, tw * Clamp01((v - 0.25f) * 3));
    }
  }
  if (f & SkyEmbers) {
    int drift = static_cast<int>(w.clock * 14.0f);
    uint32_t h = Hash(static_cast<uint32_t>(ix / 2), static_cast<uint32_t>((iy - drift) / 2));
    if ((h % 613u) == 0) c = Mix(c, {255, 170, 60}, 0.8f * (1 - v));
  }
  return c;
}

// What the pixels of one cell share.
struct Cell {
  int cx = -1, cy = -1;
  int code = 0;
  const MaterialLook* look = nullptr;
  float t = 0;
  int life = 0;
  uint32_t hash = 0;
  bool openAbove = false;  // nothing above: surfaces shine
  bool fluidNear = false;   // some fluid in the 3 x 3 cells around
  bool fluidSharp = false;  // fire around, or water beside an empty cell: the sharp fluid layer
  bool fluidHaze = false;   // smoke or steam around: the soft layers
  float motion = 0;        // per-cell animation value of the style
  Rgb sky;                 // backdrop at the cell (without per-pixel details)
  // Hot matter's glow or cold matter's frost, mixed in at tintK when tinted.
  bool tinted = false;
  Rgb tint;
  float tintK = 0;
  // With the view's cellFluid, the soft fluid reads of the cell's four pixels (see CellSoft):
  // fire | water << 16 when fluidSharp (but for flames), smoke | steam << 16 when fluidHaze.
  uint32_t sharpSums[4] = {}, hazeSums[4] = {};
  float part = 0;  // the style's own term of the cell (see CellPart)
  Rgb base;        // the look's colour
  // A flame's colour in picture row flameRow, which all its pixels in the row share.
  mutable int flameRow = -1;
  mutable Rgb flame;
  // The one colour of a cell whose pixels all look alike, once worked out.
  mutable bool held = false;
  mutable Rgba8 heldPixel;
  // How the kernel draws the cell, worked out once for its picture rows: whether it is open sky
  // in the row's one colour, each of its picture rows is one colour (UniformAcross, with the
  // shortcut) and both are (UniformDown).
  bool plainSky = false, uniform = false, uniformDown = false;
};

// The fluid texels around each cell of a cell row: the texels of cell rows cy - 1 .. cy + 1 of
// the fluid picture ORed over the cell's column and its two neighbours (all four channels), and
// the same over the matching texels of the half-size level (smoke and steam only). With the
// fluid pictures of the last run, moved holds the same ORs of what changed since.
struct FluidRows {
  int first = 0;  // the cell of entry 0
  std::vector<uint32_t> full, half, moved, movedHalf;
  std::vector<uint32_t> columns, changed;  // column ORs, one texel of margin each side
};

// The fluid pictures a run drew from, and which of their rows changed since, found out once a
// run over the columns the run reads.
struct FluidMemo {
  // The start of each row's copy.
  const Rgba8* const* full = nullptr;
  const Rgba8* const* half = nullptr;
  // Per row: 0 not compared yet, 1 as it was, 2 changed.
  uint8_t* fullMoved = nullptr;
  uint8_t* halfMoved = nullptr;
  int x0 = 0, x1 = -1, hx0 = 0, hx1 = -1;

  static bool RowChanged(const Engine::Image& img, const Rgba8* const* copy, uint8_t* state, int y, int x0, int x1) {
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

  // Whether any fluid texel that cell row cy reads changed.
  bool AroundChanged(const View& w, int cy) const {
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
};

// A texel's channels as r | g << 8 | b << 16 | a << 24, so that ORs of texels OR each channel.
inline uint32_t Bits(Rgba8 p) {
  if constexpr (std::endian::native == std::endian::little) {
    static_assert(sizeof(Rgba8) == 4);
    uint32_t v;
    std::memcpy(&v, &p, 4);
    return v;
  } else {
    return static_cast<uint32_t>(p.r) | static_cast<uint32_t>(p.g) << 8 | static_cast<uint32_t>(p.b) << 16 |
           static_cast<uint32_t>(p.a) << 24;
  }
}

constexpr uint32_t HazeBits = 0xFFFF0000u;

// 1 for the bits of an empty cell's data texel (code 0), else 0.
inline uint32_t EmptyBit(uint32_t bits) {
  return static_cast<uint32_t>((bits & 0xFFu) == 0) & static_cast<uint32_t>(((bits >> 8) & 0xFFu) != 150u);
}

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

// ORs the fluid texels around each cell of row cy over cells firstCell .. lastCell (entry 0 for
// firstCell): of the fluid picture into f.full and of its half-size level (haze only) into
// f.half; with memo, also of what changed in them since the last run into f.moved and
// f.movedHalf.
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
  auto aroundHalf = [&](std::vector<uint32_t>& h, std::vector<uint32_t>& out) {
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
  };
  aroundHalf(f.columns, f.half);
  if (memo) aroundHalf(f.changed, f.movedHalf);
}

// Which fluid layers reach cell column cx of the row that rows was made for.
inline void FluidAround(int cx, int code, const FluidRows& rows, bool& sharp, bool& haze) {
  const size_t k = static_cast<size_t>(cx - rows.first);
  const uint32_t bits = rows.full[k];
  // Fire in r, water in g, smoke and steam in b and a.
  sharp = (bits & 0xFFu) != 0 || ((bits & 0xFF00u) != 0 && code == 0);
  // The haze reaches as far as the half-size blur does.
  haze = ((bits | rows.half[k]) & HazeBits) != 0;
}

// The flicker of a flame pixel: a cell's hash (0..63) and the picture row alone.
inline float Flicker(float clock, uint32_t hash, int iy) {
  return 0.5f + 0.5f * std::sin(clock * 17.0f + static_cast<float>(hash) + static_cast<float>(iy) * 0.9f);
}

// The flicker values of one picture row, worked out on first use.
struct FlickerRow {
  uint32_t run = 0;
  int iy = -1;
  uint64_t have = 0;
  std::array<float, 64> value{};

  float At(float clock, uint32_t hash) {
    if (!((have >> hash) & 1u)) {
      value[hash] = Flicker(clock, hash, iy);
      have |= uint64_t{1} << hash;
    }
    return value[hash];
  }
};

// The sine terms of the water and lava motion that follow a cell's row, column or diagonal
// alone, worked out once a run for the cells it draws.
inline float WaterRowWave(float fy, float clock) { return std::sin(fy * 0.3f + clock); }
inline float LavaColumnWave(float fx, float clock) { return std::sin(fx * 0.55f + clock * 1.3f); }
inline float LavaRowWave(float fy, float clock) { return std::sin(fy * 0.7f - clock * 0.9f); }
inline float LavaDiagonalWave(float fxy, float clock) { return std::sin(fxy * 0.31f + clock * 0.6f); }
// The pulse of a glowing cell follows its hash (0..127) alone.
inline float GlowPulse(uint32_t hash, float clock) { return 0.5f + 0.5f * std::sin(clock * 23.0f + static_cast<float>(hash)); }

// Each thread works a term out on its first use in a run (most views hold no water or lava).
class Waves {
 public:
  // Starts run `run` for cells lowCell..highCell of rows lowRow..highRow.
  void Begin(uint32_t run, float clock, int lowCell, int highCell, int lowRow, int highRow) {
    if (at == run) return;
    at = run;
    time = clock;
    x0 = lowCell;
    y0 = lowRow;
    const size_t cells = static_cast<size_t>(highCell - lowCell + 1), rows = static_cast<size_t>(highRow - lowRow + 1);
    waterRow.Begin(rows);
    lavaRow.Begin(rows);
    lavaColumn.Begin(cells);
    lavaDiagonal.Begin(cells + rows - 1);
    glow.Begin(128);
  }
  float WaterRow(int cy) { return waterRow.Get(cy - y0, [&](int k) { return WaterRowWave(static_cast<float>(y0 + k), time); }); }
  float Lava(int cx, int cy) {
    return lavaColumn.Get(cx - x0, [&](int k) { return LavaColumnWave(static_cast<float>(x0 + k), time); }) +
           lavaRow.Get(cy - y0, [&](int k) { return LavaRowWave(static_cast<float>(y0 + k), time); }) +
           lavaDiagonal.Get(cx + cy - x0 - y0, [&](int k) { return LavaDiagonalWave(static_cast<float>(x0 + y0 + k), time); });
  }
  float Glow(uint32_t hash) { return glow.Get(static_cast<int>(hash), [&](int k) { return GlowPulse(static_cast<uint32_t>(k), time); }); }

 private:
  // Values of one term, each marked with the run it was worked out in.
  struct Terms {
    std::vector<float> value;
    std::vector<uint32_t> made;
    uint32_t run = 0;
    void Begin(size_t n) {
      ++run;
      if (run == 0 || made.size() < n) {
        made.assign(std::max(n, made.size()), 0);
        value.resize(made.size());
        run = 1;
      }
    }
    template <class F>
    float Get(int k, F&& make) {
      const size_t i = static_cast<size_t>(k);
      if (made[i] != run) {
        value[i] = make(k);
        made[i] = run;
      }
      return value[i];
    }
  };
  uint32_t at = 0;
  float time = 0;
  int x0 = 0, y0 = 0;  // cell column of entry 0 of the column terms, row of the row terms
  Terms waterRow, lavaColumn, lavaRow, lavaDiagonal, glow;  // diagonal entry 0: x0 + y0
};

// The part of a style's shading that follows from the cell alone, the very floats PixelColor
// works out for each pixel: the cell's noise term, the flame's heat term, the haze's opacity
// before the pixel's noise, the melt's motion term.
// signedOf and lifeShare: SignedTable and LifeShareTable.
float CellPart(const Cell& c, const float* signedOf, const float* lifeShare) {
  auto noise = [&] { return signedOf[c.hash & 1023u]; };
  switch (c.look->style) {
    case LookStyle::Solid: return 0.93f + 0.07f * noise();
    case LookStyle::Powder: return 0.05f * noise();
    case LookStyle::Plant: return 0.86f + 0.12f * noise();
    case LookStyle::Metal: return 0.94f + 0.04f * noise();
    case LookStyle::Device: return 0.95f + 0.05f * noise();
    case LookStyle::Fire: return 0.12f + 0.45f * lifeShare[c.life];
    case LookStyle::Gas:
      return c.code == static_cast<int>(Element::Gas) && c.life == 0 ? 0.5f : 0.3f + 0.35f * lifeShare[c.life];
    case LookStyle::Lava: return 0.42f + c.motion * 0.2f;
    default: return 0;
  }
}

// The shimmer of a liquid cell and its colour under no surface line, tint or fluid layer.
inline float LiquidWave(float fx, float fy, float clock) { return std::sin(clock * 2.2f + fx * 0.35f + fy * 0.21f); }
inline Rgb LiquidShade(Rgb base, float motion) { return Scale(base, 0.95f + 0.05f * motion); }

// Works out what the pixels of cell (cx, cy) share. With lean, a liquid's inner cell (nothing
// above it open, no tint, no fluid around) gets its one colour at once and little else: then it
// returns true, with held, uniform and uniformDown set. Lean open sky gets the backdrop, tint and
// fluid alone: its pixels read nothing else.
[[gnu::always_inline]] inline bool MakeCell(const View& w, Cell& c, int cx, int cy, float cellV, Rgb skyRow, const FluidRows* rows,
              Waves* waves, bool lean) {
  c.cx = cx;
  c.cy = cy;
  const size_t i = static_cast<size_t>(cy) * w.W + cx;
  const Rgba8 d = w.data[i];
  c.code = CodeOf(d);
  c.look = &w.looks[static_cast<size_t>(c.code < MaterialLooks::TableSize ? c.code : 3)];
  c.t = Celsius(d.a);
  const bool openSky = lean && c.look->style == LookStyle::Sky;
  c.openAbove = !openSky && (cy + 1 >= w.H || CodeOf(w.data[i + static_cast<size_t>(w.W)]) == 0);
  c.fluidNear = c.fluidSharp = c.fluidHaze = false;
  if (w.fluid) {
    FluidAround(cx, c.code, *rows, c.fluidSharp, c.fluidHaze);
    c.fluidNear = c.fluidSharp || c.fluidHaze;
    if (w.cellFluid) {
      if (c.fluidSharp && c.code != static_cast<int>(Element::Fire)) CellSoft(*w.fluid, cx, cy, c.sharpSums);
      if (c.fluidHaze) CellSoftHalf(*w.fluidHalf, cx, cy, c.hazeSums);
    }
  }
  c.tinted = false;
  if (c.code != 0 && c.look->glow == 0) {
    if (c.t > 420) {
      const float k = Clamp01((c.t - 420) / 900.0f);
      c.tinted = true;
      c.tint = Mix(Rgb{255, 74, 30}, Rgb{255, 236, 180}, k * k);
      c.tintK = 0.25f + 0.6f * k;
    } else if (c.t < -25 && c.look->style != LookStyle::Gas) {
      c.tinted = true;
      c.tint = {214, 240, 255};
      c.tintK = 0.3f;
    }
  }
  const float fx = static_cast<float>(cx), fy = static_cast<float>(cy), clock = w.clock;
  if (lean && c.look->style == LookStyle::Liquid && !c.tinted && !c.fluidNear && !c.openAbove) {
    c.motion = LiquidWave(fx, fy, clock);
    c.heldPixel = ToPixel(LiquidShade(FromLook(*c.look), c.motion));
    c.held = true;
    c.plainSky = false;
    c.uniform = c.uniformDown = true;
    return true;
  }
  c.flameRow = -1;
  c.held = false;
  constexpr uint32_t seeThroughStyles = 1u << static_cast<int>(LookStyle::Sky) | 1u << static_cast<int>(LookStyle::Gas) |
                                        1u << static_cast<int>(LookStyle::Fire) | 1u << static_cast<int>(LookStyle::Crystal) |
                                        1u << static_cast<int>(LookStyle::Water);
  const bool seeThrough = (seeThroughStyles >> static_cast<int>(c.look->style)) & 1u;
  const bool smooth = (w.backdrop.features & (SkyAurora | SkyRays | SkySun | SkyMoon | SkyClouds)) != 0;
  c.sky = seeThrough && w.sky && smooth ? SkySmooth(w, skyRow, fx + 0.5f, fy + 0.5f, (fx + 0.5f) / static_cast<float>(w.W), cellV)
                              : skyRow;
  if (openSky) return false;
  c.life = LifeOf(d.b);
  c.hash = Hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy));
  switch (c.look->style) {
    case LookStyle::Liquid:
      c.motion = LiquidWave(fx, fy, clock);
      break;
    case LookStyle::Water: {
      const float row = waves ? waves->WaterRow(cy) : WaterRowWave(fy, clock);
      c.motion = std::sin(clock * 2.6f + fx * 0.45f + row);
      break;
    }
    case LookStyle::Lava:
      if (waves) {
        c.motion = waves->Lava(cx, cy);
      } else {
        c.motion = LavaColumnWave(fx, clock) + LavaRowWave(fy, clock) + LavaDiagonalWave(fx + fy, clock);
      }
      break;
    case LookStyle::Glow:
      c.motion = waves ? waves->Glow(c.hash & 127u) : GlowPulse(c.hash & 127u, clock);
      break;
    case LookStyle::Metal:
      c.motion = c.life > 0 ? 0.45f + 0.35f * std::sin(clock * 30.0f + fx + fy) : 0;
      break;
    default:
      c.motion = 0;
      break;
  }
  c.part = CellPart(c, w.signedOf, w.lifeShare);
  c.base = FromLook(*c.look);
  return false;
}

// The colour of sub-pixel (sx, sy) of a cell; (ix, iy) is the pixel in the picture; flicker holds
// the flame flicker of the row, null for the plain form (which also reads the fluid a channel at
// a time). Inlined into its one caller, the kernel's pixel loop.
[[gnu::always_inline]] inline Rgb PixelColor(const View& w, const Cell& cell, int sx, int sy, int ix, int iy, float v,
                                             FlickerRow* flicker) {
  const MaterialLook& look = *cell.look;
  const int code = cell.code;
  // Only the styles with per-pixel grain hash the pixel.
  auto pixHash = [&] { return Hash(static_cast<uint32_t>(ix) + 7919u, static_cast<uint32_t>(iy)); };

  if (w.heat) {
    Rgb heat = HeatColor(cell.t);
    if (code == 0) return Scale(heat, 0.38f);
    Rgb base = FromLook(look);
    float luma = (base.r * 0.3f + base.g * 0.59f + base.b * 0.11f) / 255.0f;
    Rgb c = Scale(heat, 0.78f + 0.22f * luma);
    if (sx == 0 && sy == 1) c = Scale(c, 1.06f);
    return c;
  }

  auto behind = [&] { return SkyDetail(w, cell.sky, ix, iy, v); };
  // The shortcut takes the cell's own terms from the cell and the pixel's noise from a table.
  const bool fast = flicker != nullptr;
  auto pixelNoise = [&] { return fast ? w.signedOf[pixHash() & 1023u] : Signed(pixHash()); };
  Rgb c;
  const Rgb base = fast ? cell.base : FromLook(look);
  switch (look.style) {
    case LookStyle::Sky:
      c = behind();
      break;
    case LookStyle::Solid: {
      float k = fast ? cell.part : 0.93f + 0.07f * Signed(cell.hash);
      if (sy == 1 && sx == 0) k *= 1.05f;
      if (sy == 0 && sx == 1) k *= 0.95f;
      if (code == static_cast<int>(Element::Stone) && (pixHash() & 7u) == 0) k *= 0.86f;
      if (code == static_cast<int>(Element::Wood)) k *= ((cell.cx * 3 + (cell.cy >> 2)) % 5 == 0) ? 0.88f : 1.0f;
      c = Scale(base, k);
      if (code == static_cast<int>(Element::Lamp)) {
        c = cell.life > 0 ? Mix(Rgb{255, 250, 200}, Rgb{255, 214, 90}, 0.3f + 0.2f * std::sin(w.clock * 6)) : Scale(base, 0.82f);
      }
      break;
    }
    case LookStyle::Powder: {
      float k = 0.86f + 0.1f * pixelNoise() + (fast ? cell.part : 0.05f * Signed(cell.hash));
      if ((pixHash() & 15u) == 0) k *= 1.12f;
      c = Scale(base, k);
      break;
    }
    case LookStyle::Liquid:
      c = LiquidShade(base, cell.motion);
      if (sy == 1 && cell.openAbove) c = Mix(c, {255, 255, 255}, 0.28f);
      break;
    case LookStyle::Water:
      c = Mix(base, Rgb{90, 196, 255}, 0.18f + 0.12f * cell.motion);
      c = Mix(cell.sky, c, 0.86f);
      if (cell.openAbove) c = sy == 1 ? Mix(c, {230, 248, 255}, 0.55f) : Mix(c, {160, 224, 255}, 0.2f);
      break;
    case LookStyle::Gas: {
      float a = cell.part;
      if (!fast) {
        a = 0.3f + 0.35f * Clamp01(static_cast<float>(cell.life) / 60.0f);
        if (code == static_cast<int>(Element::Gas) && cell.life == 0) a = 0.5f;
      }
      a *= 0.92f + 0.08f * pixelNoise();
      c = Mix(behind(), base, a);
      break;
    }
    case LookStyle::Fire: {
      auto flameOf = [&](float part, float flick) {
        const float k = Clamp01(part + 0.35f * flick);
        const Rgb red{236, 62, 24}, orange{255, 148, 36}, yellow{255, 236, 130};
        return k < 0.5f ? Mix(red, orange, k * 2) : Mix(orange, yellow, (k - 0.5f) * 2);
      };
      if (!fast) {
        c = Mix(behind(), flameOf(0.12f + 0.45f * Clamp01(static_cast<float>(cell.life) / 60.0f), Flicker(w.clock, cell.hash & 63u, iy)), 0.92f);
        break;
      }
      if (cell.flameRow != iy) {
        cell.flame = flameOf(cell.part, flicker->At(w.clock, cell.hash & 63u));
        cell.flameRow = iy;
      }
      c = Mix(behind(), cell.flame, 0.92f);
      break;
    }
    case LookStyle::Lava: {
      float k = Clamp01((fast ? cell.part : 0.42f + cell.motion * 0.2f) + 0.06f * pixelNoise());
      Rgb crust{base.r * 0.78f, base.g * 0.5f, base.b * 0.5f}, bright{255, 196, 70};
      c = k < 0.5f ? Mix(crust, base, k * 2) : Mix(base, bright, (k - 0.5f) * 2);
      if (sy == 1 && cell.openAbove) c = Mix(c, {255, 236, 150}, 0.3f);
      break;
    }
    case LookStyle::Glow: {
      Rgb hot = code == static_cast<int>(Element::Spark) ? Rgb{255, 255, 235} : Rgb{255, 206, 96};
      c = Mix(base, hot, 0.3f + 0.5f * cell.motion);
      break;
    }
    case LookStyle::Plant: {
      float k = (fast ? cell.part : 0.86f + 0.12f * Signed(cell.hash)) + 0.05f * pixelNoise();
      c = Scale(base, k);
      if (cell.openAbove) c = Mix(c, {170, 240, 120}, 0.35f);
      if (w.garden) c = Mix(c, {96, 222, 96}, 0.15f);
      break;
    }
    case LookStyle::Metal: {
      int diag = (cell.cx + cell.cy + sx + sy) % 7;
      float k = diag == 0 ? 1.22f : diag == 1 ? 1.1f : fast ? cell.part : 0.94f + 0.04f * Signed(cell.hash);
      c = Scale(base, k);
      // A charged conductor flickers with current.
      if (cell.life > 0 && code == static_cast<int>(Element::Copper)) {
        c = Mix(c, {140, 236, 255}, cell.motion * Clamp01(static_cast<float>(cell.life) / 24.0f));
      }
      break;
    }
    case LookStyle::Crystal:
      c = Mix(behind(), base, 0.62f);
      if ((cell.cx + cell.cy * 2 + sx) % 9 == 0) c = Mix(c, {255, 255, 255}, 0.6f);
      if (sy == 1 && cell.openAbove) c = Mix(c, {255, 255, 255}, 0.35f);
      break;
    case LookStyle::Device: {
      bool stripe = ((cell.cx + cell.cy) >> 1) % 3 == 0;
      Rgb accent = code == static_cast<int>(Element::Battery) ? Rgb{255, 206, 70}
                   : code == static_cast<int>(Element::Firework) ? Rgb{255, 240, 120}
                                                                  : Rgb{255, 232, 210};
      c = stripe ? Mix(base, accent, 0.5f) : Scale(base, fast ? cell.part : 0.95f + 0.05f * Signed(cell.hash));
      break;
    }
  }

  // Hot matter glows red to white; very cold matter frosts over.
  if (flicker) {
    if (cell.tinted) c = Mix(c, cell.tint, cell.tintK);
  } else if (code != 0 && look.glow == 0) {
    const float t = cell.t;
    if (t > 420) {
      float k = Clamp01((t - 420) / 900.0f);
      c = Mix(c, Mix(Rgb{255, 74, 30}, Rgb{255, 236, 180}, k * k), 0.25f + 0.6f * k);
    } else if (t < -25 && look.style != LookStyle::Gas) {
      c = Mix(c, {214, 240, 255}, 0.3f);
    }
  }

  // Soft fluid layer: warm light near fire, water edges, smoke and steam haze.
  if (cell.fluidNear) {
    // Where the pixel reads the fluid, in cells (read a pixel at a time).
    auto fx = [&] { return static_cast<float>(cell.cx) + (static_cast<float>(sx) + 0.5f) * 0.5f; };
    auto fy = [&] { return static_cast<float>(cell.cy) + (static_cast<float>(sy) + 0.5f) * 0.5f; };
    // Flames take no light from the fire around them.
    if (cell.fluidSharp && code != static_cast<int>(Element::Fire)) {
      float fire, water;
      if (w.cellFluid) {
        const uint32_t sums = cell.sharpSums[sy * 2 + sx];
        fire = Lane(sums, 0, 1.0f / 16) / 255.0f;
        water = Lane(sums, 1, 1.0f / 16) / 255.0f;
      } else {
        const Soft4 sharp = SoftAll(*w.fluid, fx(), fy(), flicker != nullptr);
        fire = sharp.r / 255.0f;
        water = sharp.g / 255.0f;
      }
      if (fire > 0) c = Add(c, Scale({255, 132, 40}, 0.3f * fire));
      if (code == 0 && water > 0) c = Mix(c, {70, 170, 245}, 0.45f * water);
    }
    if (!cell.fluidHaze) return c;
    // Smoke and steam puff out through the half-size blur of the fluid picture.
    float smoke, steam;
    if (w.cellFluid) {
      const uint32_t sums = cell.hazeSums[sy * 2 + sx];
      smoke = Lane(sums, 0, 1.0f / 64) * (2.2f / 255.0f);
      steam = Lane(sums, 1, 1.0f / 64) * (2.2f / 255.0f);
    } else {
      const float sh = w.halfScale;
      const Soft4 half = SoftAll(*w.fluidHalf, fx() * sh, fy() * sh, flicker != nullptr);
      smoke = half.b * (2.2f / 255.0f);
      steam = half.a * (2.2f / 255.0f);
    }
    if (smoke > 0) c = Mix(c, {118, 116, 128}, Clamp01(0.75f * smoke));
    if (steam > 0) c = Mix(c, {244, 248, 253}, Clamp01(0.7f * steam));
  }
  return c;
}

// Whether a cell's pixels follow from its data, the cell above, the fluid around and the view
// alone: no clock.
bool StillCell(const View& w, const Cell& c, bool stillBackdrop) {
  if (w.heat) return true;
  switch (c.look->style) {
    case LookStyle::Solid:
      return c.code != static_cast<int>(Element::Lamp) || c.life == 0;
    case LookStyle::Powder:
    case LookStyle::Plant:
    case LookStyle::Device:
      return true;
    case LookStyle::Metal:
      return c.life == 0 || c.code != static_cast<int>(Element::Copper);
    case LookStyle::Sky:
    case LookStyle::Gas:
    case LookStyle::Crystal:
      return stillBackdrop;
    default:
      return false;
  }
}

// Whether all pixels of a cell in one picture row have one colour: no sub-pixel shading, no
// per-pixel noise, no fluid layer that differs across (flames take no light from the sharp one).
bool UniformAcross(const View& w, const Cell& c) {
  if (w.heat || c.fluidHaze || (c.fluidSharp && c.code != static_cast<int>(Element::Fire))) return false;
  switch (c.look->style) {
    case LookStyle::Liquid:
    case LookStyle::Water:
    case LookStyle::Glow:
    case LookStyle::Device:
      return true;
    case LookStyle::Sky:
    case LookStyle::Fire:
      // Graph-paper columns fall on the first picture column of every sixteenth cell.
      return (w.backdrop.features & (SkyStars | SkyEmbers)) == 0 && ((w.backdrop.features & SkyGrid) == 0 || (c.cx & 15) != 0);
    default:
      return false;
  }
}

// Whether a cell whose picture rows are each one colour (UniformAcross) has one colour in both:
// nothing follows the picture row (no surface line, flicker or backdrop detail).
bool UniformDown(const Cell& c) {
  switch (c.look->style) {
    case LookStyle::Liquid:
    case LookStyle::Water:
      return !c.openAbove;
    case LookStyle::Glow:
    case LookStyle::Device:
      return true;
    default:
      return false;
  }
}

// A row of pixels to copy.
struct RowCopy {
  Rgba8* to;
  const Rgba8* from;
  size_t count;
};

// Copies the rows on the pool when there are many.
void CopyRows(const std::vector<RowCopy>& copies) {
  long long pixels = 0;
  for (const RowCopy& c : copies) pixels += static_cast<long long>(c.count);
  ForRows(static_cast<int>(copies.size()), pixels, [&](int i) {
    const RowCopy& c = copies[static_cast<size_t>(i)];
    std::memcpy(static_cast<void*>(c.to), c.from, sizeof(Rgba8) * c.count);
  });
}

// Which of a row's n cells keep their pixels: still cells whose data (unless Same says the row
// is as it was), whether the cell above is empty (WithUp) and the fluid around them (WithMoved)
// did not change. Returns whether all do.
struct KeptRow {
  int n;
  const uint8_t* still;
  const Rgba8* now;
  const Rgba8* was;
  size_t up;
  const uint32_t* moved;
  const uint32_t* movedHalf;
  uint8_t* kept;

  template <bool Same, bool WithUp, bool WithMoved>
  [[gnu::noinline]] bool Keep() const {
    // Locals, so that the byte stores into kept are not taken to change what the others point at.
    const uint8_t* __restrict s = still;
    const Rgba8* __restrict a = now;
    const Rgba8* __restrict b = was;
    const uint32_t* __restrict m = moved;
    const uint32_t* __restrict h = movedHalf;
    uint8_t* __restrict out = kept;
    const int count = n;
    const size_t above = up;
    uint8_t all = 1;
    for (int k = 0; k < count; ++k) {
      uint8_t ok = s[k] != 0;
      if constexpr (!Same) ok &= Bits(a[k]) == Bits(b[k]);
      if constexpr (!Same && WithUp) ok &= EmptyBit(Bits(a[k + above])) == EmptyBit(Bits(b[k + above]));
      if constexpr (WithMoved) ok &= (m[k] | h[k]) == 0;
      out[k] = ok;
      all &= ok;
    }
    return all != 0;
  }
};

// Target columns in runs on one cell.
struct CellRun {
  int cx, x0, x1;
};

// Where a target's columns and rows fall in the picture, and the backdrop's colour a row, for one
// window of one world.
struct Layout {
  int tw = -1, th = -1, W = 0, H = 0, fluidH = 0, halfH = 0;
  Window win;
  bool sky = false, garden = false;
  int theme = 0, room = 0;
  std::vector<int> colIx, rowIy;
  std::vector<float> rowV;
  std::vector<Rgb> skyRows;
  std::vector<CellRun> cellRuns;
  bool runsByCell = false;  // run i is cell lowCell + i
  int lowCell = 0, highCell = 0, lowRow = 0, highRow = 0;
  // Per cell row: the rows of cell data, of the fluid picture and of its half-size level that it
  // keeps for the next run (first, last), each row that the rows drawn read kept by one of them.
  std::vector<std::pair<int, int>> keptData, keptFull, keptHalf;

  bool Fits(const View& v, int width, int height, const Window& w) const {
    return tw == width && th == height && W == v.W && H == v.H && fluidH == FluidHeight(v) && halfH == HalfHeight(v) && win.u0 == w.u0 && win.v0 == w.v0 && win.u1 == w.u1 &&
           win.v1 == w.v1 && sky == v.sky && garden == v.garden && theme == v.theme && room == v.room;
  }

  static int FluidHeight(const View& v) { return v.fluid ? v.fluid->height : 0; }
  static int HalfHeight(const View& v) { return v.fluid && v.fluidHalf != v.fluid ? v.fluidHalf->height : 0; }

  void Make(const View& v, int width, int height, const Window& w) {
    tw = width;
    th = height;
    W = v.W;
    H = v.H;
    fluidH = FluidHeight(v);
    halfH = HalfHeight(v);
    win = w;
    sky = v.sky;
    garden = v.garden;
    theme = v.theme;
    room = v.room;
    const int iw = 2 * v.W, ih = 2 * v.H;
    colIx.resize(static_cast<size_t>(tw));
    rowIy.resize(static_cast<size_t>(th));
    rowV.resize(static_cast<size_t>(th));
    skyRows.resize(static_cast<size_t>(th));
    for (int x = 0; x < tw; ++x) {
      float u = win.u0 + (static_cast<float>(x) + 0.5f) / static_cast<float>(tw) * (win.u1 - win.u0);
      colIx[static_cast<size_t>(x)] = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(iw))), 0, iw - 1);
    }
    for (int y = 0; y < th; ++y) {
      float fv = win.v0 + (static_cast<float>(y) + 0.5f) / static_cast<float>(th) * (win.v1 - win.v0);
      int iy = std::clamp(static_cast<int>(std::floor(fv * static_cast<float>(ih))), 0, ih - 1);
      rowIy[static_cast<size_t>(y)] = iy;
      // The backdrop is shaded per cell: take the height of the cell's middle.
      float cellV = (static_cast<float>(iy >> 1) + 0.5f) / static_cast<float>(v.H);
      rowV[static_cast<size_t>(y)] = cellV;
      skyRows[static_cast<size_t>(y)] = SkyGradient(v, cellV);
    }
    const auto [lowIx, highIx] = std::minmax_element(colIx.begin(), colIx.end());
    lowCell = *lowIx >> 1;
    highCell = *highIx >> 1;
    const auto [lowIy, highIy] = std::minmax_element(rowIy.begin(), rowIy.end());
    lowRow = *lowIy >> 1;
    highRow = *highIy >> 1;
    cellRuns.clear();
    for (int x = 0; x < tw; ++x) {
      const int cx = colIx[static_cast<size_t>(x)] >> 1;
      if (cellRuns.empty() || cellRuns.back().cx != cx) cellRuns.push_back({cx, x, x + 1});
      else cellRuns.back().x1 = x + 1;
    }
    const int runCount = static_cast<int>(cellRuns.size());
    runsByCell = runCount == highCell - lowCell + 1;
    for (int i = 0; i < runCount && runsByCell; ++i) runsByCell = cellRuns[static_cast<size_t>(i)].cx == lowCell + i;
    std::vector<uint8_t> drawnRow(static_cast<size_t>(H), 0);
    for (int iy : rowIy) drawnRow[static_cast<size_t>(iy >> 1)] = 1;
    // Rows first(cy) .. last(cy) of n are read by cell row cy, both growing with cy.
    auto share = [&](std::vector<std::pair<int, int>>& kept, int n, auto first, auto last) {
      kept.assign(static_cast<size_t>(H), {0, -1});
      if (n <= 0) return;
      for (int cy = lowRow, next = 0; cy <= highRow; ++cy) {
        if (!drawnRow[static_cast<size_t>(cy)]) continue;
        const int a = std::max(next, std::clamp(first(cy), 0, n - 1)), b = std::clamp(last(cy), 0, n - 1);
        kept[static_cast<size_t>(cy)] = {a, b};
        next = std::max(next, b + 1);
      }
    };
    share(keptData, H, [](int cy) { return cy; }, [](int cy) { return cy + 1; });
    share(keptFull, fluidH, [](int cy) { return cy - 1; }, [](int cy) { return cy + 1; });
    const int hh = halfH;
    share(keptHalf, hh, [hh](int cy) { return std::min(hh - 1, cy / 2) - 1; }, [hh](int cy) { return std::min(hh - 1, cy / 2) + 1; });
  }
};

// What a target that one owner draws into run after run held after the last run, so that still
// cells whose data did not change keep their pixels.
struct ViewMemo {
  const Engine::Texture2D* target = nullptr;
  const void* targetPixels = nullptr;
  const Engine::Texture2D* palette = nullptr;
  int tw = 0, th = 0, W = 0, H = 0;
  Window win;
  bool heat = false, garden = false, sky = false;
  int theme = 0, room = 0;
  bool valid = false;
  std::vector<Rgba8> data;              // the cells the target was drawn from
  std::vector<Rgba8> nextData;          // filled by the bands of a run with the shortcut
  // The fluid pictures as of the last run, each row in the one of two copies that its entry of
  // fullAt or halfAt names. With the shortcut, a run reads those and its bands write the rows
  // that changed into the other copies, marking them in fullFlip and halfFlip.
  std::array<std::vector<Rgba8>, 2> fluid, fluidHalf;
  std::vector<uint8_t> fullAt, halfAt, fullFlip, halfFlip;
  std::vector<Rgba8*> fullRows, halfRows;  // the rows' starts for the run
  int fluidW = 0, fluidH = 0, halfW = 0, halfH = 0;
  std::vector<uint8_t> still, nextStill;  // cells drawn still, by the last run and this one
  Layout layout;                          // of the last run

  bool Matches(const View& v, const Engine::Texture2D& dst, const Engine::Texture2D* pal, const Window& w) const {
    return valid && target == &dst && targetPixels == dst.Pixels().data() && tw == dst.Width() && th == dst.Height() &&
           W == v.W && H == v.H && palette == pal && win.u0 == w.u0 && win.v0 == w.v0 && win.u1 == w.u1 &&
           win.v1 == w.v1 && heat == v.heat && garden == v.garden && sky == v.sky && theme == v.theme && room == v.room &&
           data.size() == static_cast<size_t>(W) * static_cast<size_t>(H) && FluidMatches(v);
  }

  bool FluidMatches(const View& v) const {
    // The heat view draws no fluid.
    if (v.heat) return true;
    const int fw = v.fluid ? v.fluid->width : 0, fh = v.fluid ? v.fluid->height : 0;
    const bool split = v.fluid && v.fluidHalf != v.fluid;
    const int hw = split ? v.fluidHalf->width : 0, hh = split ? v.fluidHalf->height : 0;
    return fluidW == fw && fluidH == fh && halfW == hw && halfH == hh &&
           fluid[0].size() == static_cast<size_t>(fw) * static_cast<size_t>(fh) &&
           fluidHalf[0].size() == static_cast<size_t>(hw) * static_cast<size_t>(hh);
  }

  // Sizes the fluid copies for the run's fluid pictures (a new size starts them over) and
  // points the rows' starts at them.
  void SizeFluid(const View& v) {
    const bool split = v.fluid && v.fluidHalf != v.fluid;
    const int fw = v.fluid ? v.fluid->width : 0, fh = v.fluid ? v.fluid->height : 0;
    const int hw = split ? v.fluidHalf->width : 0, hh = split ? v.fluidHalf->height : 0;
    auto size = [](std::array<std::vector<Rgba8>, 2>& copies, std::vector<uint8_t>& at, std::vector<uint8_t>& flip,
                   std::vector<Rgba8*>& rows, int w, int h, bool fresh) {
      const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
      if (fresh || copies[0].size() != n) {
        for (auto& c : copies) c.assign(n, Rgba8{});
        at.assign(static_cast<size_t>(h), 0);
      }
      flip.assign(static_cast<size_t>(h), 0);
      rows.resize(static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        rows[static_cast<size_t>(y)] = copies[at[static_cast<size_t>(y)]].data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      }
    };
    size(fluid, fullAt, fullFlip, fullRows, fw, fh, fluidW != fw || fluidH != fh);
    size(fluidHalf, halfAt, halfFlip, halfRows, hw, hh, halfW != hw || halfH != hh);
    fluidW = fw;
    fluidH = fh;
    halfW = hw;
    halfH = hh;
  }

  // Writes row y of img, columns x0..x1, into the copy the run does not read.
  void KeepFluidRow(bool halfLevel, const Engine::Image& img, int y, int x0, int x1) {
    auto& copies = halfLevel ? fluidHalf : fluid;
    const size_t row = static_cast<size_t>(y);
    const size_t o = row * static_cast<size_t>(img.width) + static_cast<size_t>(x0);
    std::memcpy(static_cast<void*>(copies[1 - (halfLevel ? halfAt : fullAt)[row]].data() + o), img.pixels.data() + o,
                sizeof(Rgba8) * static_cast<size_t>(x1 - x0 + 1));
    (halfLevel ? halfFlip : fullFlip)[row] = 1;
  }

  // After a run with the shortcut: the rows written are the ones to read.
  void FlipFluid() {
    for (size_t y = 0; y < fullAt.size(); ++y) fullAt[y] ^= fullFlip[y];
    for (size_t y = 0; y < halfAt.size(); ++y) halfAt[y] ^= halfFlip[y];
  }

  // Keeps the part of the fluid pictures that cells lowCell..highCell of rows lowRow..highRow read:
  // all of it, or only the rows found changed. The rows to copy are added to copies.
  void KeepFluid(const View& v, int lowCell, int highCell, int lowRow, int highRow, bool whole,
                 const std::vector<uint8_t>& fullMoved, const std::vector<uint8_t>& halfMoved,
                 std::vector<RowCopy>& copies) {
    auto keep = [whole, &copies](const std::vector<Rgba8*>& rows, const Engine::Image* img, int x0, int x1, int y0,
                                 int y1, const std::vector<uint8_t>& moved) {
      if (!img) return;
      x0 = std::max(0, x0);
      x1 = std::min(img->width - 1, x1);
      for (int y = std::max(0, y0); y <= std::min(img->height - 1, y1) && x0 <= x1; ++y) {
        if (!whole && moved[static_cast<size_t>(y)] != 2) continue;
        const size_t o = static_cast<size_t>(y) * img->width + static_cast<size_t>(x0);
        copies.push_back({rows[static_cast<size_t>(y)] + x0, img->pixels.data() + o,
                          static_cast<size_t>(x1 - x0 + 1)});
      }
    };
    keep(fullRows, v.fluid, lowCell - 1, highCell + 1, lowRow - 1, highRow + 1, fullMoved);
    if (!v.fluid || v.fluidHalf == v.fluid) return;
    const int hw = v.fluidHalf->width, hh = v.fluidHalf->height;
    keep(halfRows, v.fluidHalf, std::min(hw - 1, lowCell / 2) - 1, std::min(hw - 1, highCell / 2) + 1,
         std::min(hh - 1, lowRow / 2) - 1, std::min(hh - 1, highRow / 2) + 1, halfMoved);
  }
};

struct MemoRegistry {
  std::mutex lock;
  int next = 0;
  std::unordered_map<int, std::unique_ptr<ViewMemo>> memos;
};

MemoRegistry& Memos() {
  static MemoRegistry r;
  return r;
}

ViewMemo* FindMemo(const Engine::Material& m) {
  if (!m.HasProperty("_Reuse")) return nullptr;
  const int id = static_cast<int>(m.GetFloat("_Reuse"));
  if (id <= 0) return nullptr;
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  auto it = r.memos.find(id);
  return it == r.memos.end() ? nullptr : it->second.get();
}

void MaterialViewKernel(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const int tw = dst.Width(), th = dst.Height();
  if (!ctx.mainTexture || ctx.mainTexture->Width() <= 0 || ctx.mainTexture->Height() <= 0 || tw <= 0 || th <= 0) {
    dst.Fill(Rgba8{10, 19, 40, 255});
    if (ViewMemo* memo = FindMemo(ctx.material)) memo->valid = false;
    return;
  }
  View view = ReadView(ctx);
  // Cells read the fluid for their four pixels at once where the reads come out exact.
  view.cellFluid = WorldShaders::RowShortcut && view.fluid && view.fluidHalf != view.fluid && view.halfScale == 0.5f &&
                   !view.heat && view.W < (1 << 20) && view.H < (1 << 20);
  const View& w = view;
  const Window win = WindowOf(ctx.material);
  // Open sky with no smooth features is one colour a row (graph-paper lines aside).
  const bool plainSky = !w.heat && (!w.sky || (w.backdrop.features & (SkyAurora | SkyRays | SkySun | SkyMoon | SkyClouds)) == 0);
  const bool skyDetails = w.sky && (w.backdrop.features & (SkyStars | SkyEmbers)) != 0;
  const bool skyGrid = w.sky && (w.backdrop.features & SkyGrid) != 0;
  const bool plainBackdrop = plainSky && !skyDetails;
  // A backdrop without moving features looks the same at every clock.
  const bool stillBackdrop = (w.backdrop.features & (SkyStars | SkyEmbers)) == 0 &&
                             (!w.sky || (w.backdrop.features & (SkyAurora | SkyRays | SkyClouds)) == 0);
  const Engine::Texture2D* palette = ctx.material.GetTexture("_Palette");
  ViewMemo* memo = FindMemo(ctx.material);
  const bool rowPairs = WorldShaders::RowShortcut;
  // With the shortcut, a target drawn run after run keeps the layout of its window.
  Layout fresh;
  Layout& layout = memo && rowPairs ? memo->layout : fresh;
  if (!rowPairs || !layout.Fits(w, tw, th, win)) layout.Make(w, tw, th, win);
  const std::vector<int>& colIx = layout.colIx;
  const std::vector<int>& rowIy = layout.rowIy;
  const std::vector<float>& rowV = layout.rowV;
  const std::vector<Rgb>& skyRows = layout.skyRows;
  const std::vector<CellRun>& cellRuns = layout.cellRuns;
  const bool runsByCell = layout.runsByCell;
  const int lowCell = layout.lowCell, highCell = layout.highCell, lowRow = layout.lowRow, highRow = layout.highRow;
  const size_t cellsTotal = static_cast<size_t>(w.W) * static_cast<size_t>(w.H);
  const bool reuse = memo && memo->Matches(w, dst, palette, win);
  const uint8_t* wasStill = reuse ? memo->still.data() : nullptr;
  const Rgba8* wasData = reuse ? memo->data.data() : nullptr;
  // A run with the same window reads the memo only inside these cells (and the row above).
  const size_t spanCells = static_cast<size_t>(highCell - lowCell + 1);
  // Fluid that did not change around a still cell leaves its pixels as they were.
  const bool fluidReuse = reuse && w.fluid && !w.heat;
  std::vector<uint8_t> fullMoved, halfMoved;
  FluidMemo fluidMemo;
  if (memo && !w.heat) memo->SizeFluid(w);
  if (fluidReuse) {
    fullMoved.assign(static_cast<size_t>(w.fluid->height), 0);
    halfMoved.assign(static_cast<size_t>(memo->halfH), 0);
    fluidMemo.full = memo->fullRows.data();
    fluidMemo.half = memo->halfRows.data();
    fluidMemo.fullMoved = fullMoved.data();
    fluidMemo.halfMoved = halfMoved.data();
    fluidMemo.x0 = std::max(0, lowCell - 1);
    fluidMemo.x1 = std::min(w.W - 1, highCell + 1);
    if (w.fluidHalf != w.fluid) {
      const int hw = w.fluidHalf->width;
      fluidMemo.hx0 = std::max(0, std::min(hw - 1, lowCell / 2) - 1);
      fluidMemo.hx1 = std::min(hw - 1, std::min(hw - 1, highCell / 2) + 1);
    }
  }
  uint8_t* nowStill = nullptr;
  if (memo && rowPairs) {
    // A cell row lies in one band, which reads its marks before it writes them: kept cells stay
    // still and the others write what they are now, in place.
    if (!reuse) memo->still.assign(cellsTotal, 0);
    nowStill = memo->still.data();
  } else if (memo) {
    // Kept cells stay still; the others write what they are now.
    if (reuse) {
      memo->nextStill.resize(cellsTotal);
      for (int cy = lowRow; cy <= highRow; ++cy) {
        const size_t o = static_cast<size_t>(cy) * w.W + static_cast<size_t>(lowCell);
        std::memcpy(memo->nextStill.data() + o, memo->still.data() + o, spanCells);
      }
    } else {
      memo->nextStill.assign(cellsTotal, 0);
    }
    nowStill = memo->nextStill.data();
  }
  // The two picture rows of a cell row share their cells: each thread keeps the cells of the
  // row it did last, marked with this run's number.
  static uint32_t runs = 0;
  const uint32_t run = ++runs;
  const int firstCell = colIx.front() >> 1, cellCount = (colIx.back() >> 1) - firstCell + 1;
  const int runCount = static_cast<int>(cellRuns.size());
  // With the shortcut, each band keeps the cell data of its rows for the next run.
  const std::vector<std::pair<int, int>>* keptData = memo && rowPairs ? &layout.keptData : nullptr;
  if (keptData) memo->nextData.resize(cellsTotal);
  // And the fluid texels its rows read that changed: the columns of lowCell - 1 .. highCell + 1.
  const bool bandsKeepFluid = keptData && w.fluid && !w.heat;
  const int fluidX0 = std::max(0, lowCell - 1), fluidX1 = std::min(w.W - 1, highCell + 1);
  int halfX0 = 0, halfX1 = -1;
  if (bandsKeepFluid && w.fluidHalf != w.fluid) {
    const int hw = w.fluidHalf->width;
    halfX0 = std::max(0, std::min(hw - 1, lowCell / 2) - 1);
    halfX1 = std::min(hw - 1, std::min(hw - 1, highCell / 2) + 1);
  }
  // The wave terms pay off when the run draws many pixels a cell column and row.
  const bool useWaves =
      WorldShaders::RowShortcut && static_cast<long long>(tw) * th >= 16LL * (highCell - lowCell + highRow - lowRow + 2);
  // The picture rows of a cell row share its cells and fluid reads: with the shortcut, they stay
  // in one band, and the bands are finer, since rows differ much in cost.
  const int bandCount = Workers::Count() * (rowPairs ? ViewBandsPerThread : 4);
  auto startsBand = [&](int y) { return !rowPairs || rowIy[static_cast<size_t>(y)] >> 1 != rowIy[static_cast<size_t>(y - 1)] >> 1; };
  ForRowBands(th, static_cast<long long>(tw) * th, bandCount, startsBand, [&](int y) {
    thread_local std::vector<Cell> cache;
    thread_local std::vector<uint32_t> cacheRun;
    if (cache.size() < static_cast<size_t>(cellCount)) {
      cache.resize(static_cast<size_t>(cellCount));
      cacheRun.assign(static_cast<size_t>(cellCount), 0);
    }
    thread_local FluidRows fluidRows;
    thread_local uint32_t fluidRun = 0;
    thread_local int fluidCy = -1;
    thread_local bool fluidReady = false;  // fluidRows is made for the row
    // Which cells of the row keep their pixels (indexed from lowCell), and whether all do.
    thread_local std::vector<uint8_t> keep;
    thread_local bool keepAll = false;
    // The cell runs drawn in the row: the first drawnCount entries.
    thread_local std::vector<int> drawn;
    thread_local int drawnCount = 0;
    thread_local FlickerRow flicker;
    thread_local Waves threadWaves;
    Waves* waves = nullptr;
    if (useWaves) {
      threadWaves.Begin(run, w.clock, lowCell, highCell, lowRow, highRow);
      waves = &threadWaves;
    }
    Rgba8* out = dst.Row(y);
    const int iy = rowIy[static_cast<size_t>(y)];
    const int cy = iy >> 1;
    if (fluidRun != run || fluidCy != cy) {
      // Without a change in the fluid around the row, nothing moved and the fluid around its
      // cells is worked out only for cells drawn.
      const bool fluidMoved = fluidReuse && fluidMemo.AroundChanged(w, cy);
      fluidReady = w.fluid && (!fluidReuse || fluidMoved);
      if (fluidReady) FluidOr(w, cy, lowCell, highCell, fluidMoved ? &fluidMemo : nullptr, fluidRows);
      fluidRun = run;
      fluidCy = cy;
      keepAll = false;
      if (keptData) {
        const auto [first, last] = (*keptData)[static_cast<size_t>(cy)];
        for (int r = first; r <= last; ++r) {
          const size_t o = static_cast<size_t>(r) * w.W + static_cast<size_t>(lowCell);
          std::memcpy(static_cast<void*>(memo->nextData.data() + o), w.data + o, sizeof(Rgba8) * spanCells);
        }
      }
      if (bandsKeepFluid) {
        // All of them on a first run; else the ones found changed.
        auto changed = [&](std::vector<uint8_t>& moved, int r) {
          return !fluidReuse || std::atomic_ref<uint8_t>(moved[static_cast<size_t>(r)]).load(std::memory_order_relaxed) == 2;
        };
        const auto [first, last] = layout.keptFull[static_cast<size_t>(cy)];
        for (int r = first; r <= last; ++r) {
          if (changed(fullMoved, r)) memo->KeepFluidRow(false, *w.fluid, r, fluidX0, fluidX1);
        }
        const auto [firstHalf, lastHalf] = layout.keptHalf[static_cast<size_t>(cy)];
        for (int r = firstHalf; r <= lastHalf; ++r) {
          if (changed(halfMoved, r)) memo->KeepFluidRow(true, *w.fluidHalf, r, halfX0, halfX1);
        }
      }
      if (reuse) {
        // A still cell keeps its pixels while its data, whether the cell above is empty, and the
        // absence of any fluid around stay as they were.
        const size_t row = static_cast<size_t>(cy) * w.W;
        const bool top = cy + 1 >= w.H;
        const int n = highCell - lowCell + 1;
        keep.resize(static_cast<size_t>(n));
        const Rgba8* now = w.data + row + static_cast<size_t>(lowCell);
        const Rgba8* was = wasData + row + static_cast<size_t>(lowCell);
        const uint8_t* still = wasStill + row + static_cast<size_t>(lowCell);
        const uint32_t* moved = fluidMoved ? fluidRows.moved.data() : nullptr;
        const uint32_t* movedHalf = fluidMoved ? fluidRows.movedHalf.data() : nullptr;
        const size_t up = top ? 0 : static_cast<size_t>(w.W);
        uint8_t* kept = keep.data();
        const size_t bytes = sizeof(Rgba8) * static_cast<size_t>(n);
        // The usual row: its cells and the row above are as they were.
        const bool same = std::memcmp(now, was, bytes) == 0 && (top || std::memcmp(now + up, was + up, bytes) == 0);
        const KeptRow cells{n, still, now, was, up, moved, movedHalf, kept};
        keepAll = same ? (moved ? cells.Keep<true, false, true>() : cells.Keep<true, false, false>())
                : top  ? (moved ? cells.Keep<false, false, true>() : cells.Keep<false, false, false>())
                       : (moved ? cells.Keep<false, true, true>() : cells.Keep<false, true, false>());
      }
      if (drawn.size() < static_cast<size_t>(runCount)) drawn.resize(static_cast<size_t>(runCount));
      int count = 0;
      int* __restrict list = drawn.data();
      if (!reuse) {
        for (int i = 0; i < runCount; ++i) list[i] = i;
        count = runCount;
      } else if (runsByCell) {
        // Run i is cell lowCell + i.
        const uint8_t* __restrict kept = keep.data();
        int i = 0;
        // Eight kept cells at a time are passed over at once.
        for (; i + 8 <= runCount; i += 8) {
          uint64_t eight;
          std::memcpy(&eight, kept + i, sizeof eight);
          if (eight == 0x0101010101010101ull) continue;
          for (int j = i; j < i + 8; ++j) {
            list[count] = j;
            count += kept[j] == 0;
          }
        }
        for (; i < runCount; ++i) {
          list[count] = i;
          count += kept[i] == 0;
        }
      } else {
        for (int i = 0; i < runCount; ++i) {
          list[count] = i;
          count += keep[static_cast<size_t>(cellRuns[static_cast<size_t>(i)].cx - lowCell)] == 0;
        }
      }
      drawnCount = count;
    }
    if (keepAll) return;
    if (w.fluid && !fluidReady) {
      FluidOr(w, cy, lowCell, highCell, nullptr, fluidRows);
      fluidReady = true;
    }
    const float v = rowV[static_cast<size_t>(y)];
    const Rgb sky = skyRows[static_cast<size_t>(y)];
    if (flicker.run != run || flicker.iy != iy) {
      flicker.run = run;
      flicker.iy = iy;
      flicker.have = 0;
    }
    FlickerRow* flickerRow = WorldShaders::RowShortcut ? &flicker : nullptr;
    const bool leanCells = WorldShaders::RowShortcut && !w.heat;
    const Rgba8 skyPixel = ToPixel(sky), skyLine = ToPixel(Add(sky, {7, 10, 16}));
    const bool lineRow = skyGrid && (iy & 31) == 0;
    const size_t rowBase = static_cast<size_t>(cy) * w.W;
    // Locals, so that the byte stores of the pixels are not taken to change what they hold.
    const CellRun* const runs = cellRuns.data();
    const int* const drawnList = drawn.data();
    const int* const cols = colIx.data();
    Cell* const cells = cache.data();
    uint32_t* const cellRun = cacheRun.data();
    const int count = drawnCount, cellZero = firstCell;
    const uint32_t thisRun = run;
    Rgba8* __restrict const pixels = out;
    for (int d = 0; d < count; ++d) {
      const CellRun& r = runs[drawnList[d]];
      const int cx = r.cx;
      const size_t k = static_cast<size_t>(cx - cellZero);
      Cell& cell = cells[k];
      if (cellRun[k] != thisRun || cell.cx != cx || cell.cy != cy) {
        // Liquid moves at every clock: a lean cell is never still.
        const bool held = MakeCell(w, cell, cx, cy, v, sky, &fluidRows, waves, leanCells);
        if (!held) {
          cell.plainSky = plainBackdrop && cell.look->style == LookStyle::Sky && !cell.fluidNear;
          cell.uniform = !cell.plainSky && WorldShaders::RowShortcut && UniformAcross(w, cell);
          cell.uniformDown = cell.uniform && UniformDown(cell);
        }
        cellRun[k] = thisRun;
        if (nowStill) {
          std::atomic_ref<uint8_t>(nowStill[rowBase + static_cast<size_t>(cx)])
              .store(!held && StillCell(w, cell, stillBackdrop) ? 1 : 0, std::memory_order_relaxed);
        }
      }
      if (cell.plainSky) {
        // Open sky in one colour a row, graph-paper lines aside.
        for (int x = r.x0; x < r.x1; ++x) {
          const int ix = cols[x];
          pixels[x] = lineRow || (skyGrid && (ix & 31) == 0) ? skyLine : skyPixel;
        }
        continue;
      }
      // Neighbouring target pixels on the same picture pixel share its colour, and all of them
      // when the cell's row is one colour.
      const bool uniform = cell.uniform;
      if (cell.uniformDown) {
        // The colour of the cell's first pixel drawn serves its other picture row too.
        if (!cell.held) {
          const int ix = cols[r.x0];
          cell.heldPixel = ToPixel(PixelColor(w, cell, ix & 1, iy & 1, ix, iy, v, flickerRow));
          cell.held = true;
        }
        std::fill(pixels + r.x0, pixels + r.x1, cell.heldPixel);
        continue;
      }
      int lastIx = -1;
      Rgba8 last{};
      for (int x = r.x0; x < r.x1; ++x) {
        const int ix = cols[x];
        if (ix != lastIx && (lastIx < 0 || !uniform)) {
          const Rgb c = PixelColor(w, cell, ix & 1, iy & 1, ix, iy, v, flickerRow);
          last = flickerRow ? ToPixel(c) : PlainPixel(c);
        }
        lastIx = ix;
        pixels[x] = last;
      }
    }
  });
  if (memo) {
    // The cells drawn and the row above them.
    std::vector<RowCopy> copies;
    if (keptData) {
      std::swap(memo->data, memo->nextData);
    } else {
      memo->data.resize(cellsTotal);
      for (int cy = lowRow; cy <= std::min(w.H - 1, highRow + 1); ++cy) {
        const size_t o = static_cast<size_t>(cy) * w.W + static_cast<size_t>(lowCell);
        copies.push_back({memo->data.data() + o, w.data + o, spanCells});
      }
    }
    if (!rowPairs) std::swap(memo->still, memo->nextStill);
    if (bandsKeepFluid) {
      memo->FlipFluid();
    } else if (!w.heat) {
      memo->KeepFluid(w, lowCell, highCell, lowRow, highRow, !fluidReuse, fullMoved, halfMoved, copies);
    }
    CopyRows(copies);
    memo->target = &dst;
    memo->targetPixels = dst.Pixels().data();
    memo->palette = palette;
    memo->tw = tw;
    memo->th = th;
    memo->W = w.W;
    memo->H = w.H;
    memo->win = win;
    memo->heat = w.heat;
    memo->garden = w.garden;
    memo->sky = w.sky;
    memo->theme = w.theme;
    memo->room = w.room;
    memo->valid = true;
  }
}

// ---- WorldGlow ----

// Light given off by every code, and by hot matter at each packed temperature byte.
struct Emission {
  std::array<Rgb, MaterialLooks::TableSize> code{};
  std::array<bool, MaterialLooks::TableSize> selfLit{};
  std::array<float, 256> heat{};
  // The light of hot matter, hot colour times heat, 0 where it gives none.
  std::array<Rgb, 256> hotLight{};
  // Not zero where a code (lamps too) or a temperature byte may give light.
  std::array<int, MaterialLooks::TableSize> codeLight{};
  std::array<int, 256> heatLight{};
  // The same as bits: bit k of word k / 32 set where entry k is not zero.
  std::array<uint32_t, MaterialLooks::TableSize / 32> codeBits{};
  std::array<uint32_t, 256 / 32> heatBits{};
};

Emission EmissionOf(const MaterialLooks::Table& looks) {
  Emission e;
  for (size_t code = 0; code < looks.size(); ++code) {
    const MaterialLook& look = looks[code];
    e.selfLit[code] = look.glow > 0;
    if (look.glow > 0) e.code[code] = Scale(Mix(FromLook(look), {255, 120, 40}, 0.25f), static_cast<float>(look.glow) / 255.0f);
  }
  for (int a = 0; a < 256; ++a) {
    const float t = Celsius(static_cast<uint8_t>(a));
    e.heat[static_cast<size_t>(a)] = t > 500 ? 0.7f * Clamp01((t - 500) / 900.0f) : 0.0f;
    if (const float k = e.heat[static_cast<size_t>(a)]; k > 0) e.hotLight[static_cast<size_t>(a)] = Scale({255, 96, 36}, k);
    e.heatLight[static_cast<size_t>(a)] = e.heat[static_cast<size_t>(a)] > 0;
  }
  for (size_t code = 0; code < e.codeLight.size(); ++code)
    e.codeLight[code] = e.selfLit[code] || code == static_cast<size_t>(Element::Lamp);
  for (size_t k = 0; k < e.codeLight.size(); ++k) e.codeBits[k / 32] |= static_cast<uint32_t>(e.codeLight[k] != 0) << (k % 32);
  for (size_t k = 0; k < e.heatLight.size(); ++k) e.heatBits[k / 32] |= static_cast<uint32_t>(e.heatLight[k] != 0) << (k % 32);
  return e;
}

// The emission of a palette, built again only when its pixels change.
std::shared_ptr<const Emission> EmissionFor(const Engine::Texture2D* palette) {
  static std::mutex lock;
  static std::vector<Rgba8> key;
  static std::shared_ptr<const Emission> cached;
  const std::span<const Rgba8> pixels = palette ? palette->Pixels() : std::span<const Rgba8>();
  std::lock_guard<std::mutex> hold(lock);
  if (!cached || !std::equal(pixels.begin(), pixels.end(), key.begin(), key.end())) {
    key.assign(pixels.begin(), pixels.end());
    cached = std::make_shared<const Emission>(
        EmissionOf(MaterialLooks::Build(palette ? palette->Pixels().data() : nullptr, palette ? palette->Width() : 0)));
  }
  return cached;
}

// "_Columns" (first, end) limits a light pass to those target columns; without it, all.
std::pair<int, int> ColumnsOf(const Engine::Material& m, int width) {
  if (!m.HasProperty("_Columns")) return {0, width};
  const auto c = m.GetVector("_Columns");
  return {std::clamp(static_cast<int>(c.x), 0, width), std::clamp(static_cast<int>(c.y), 0, width)};
}

void GlowExtract(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const Engine::Texture2D* data = ctx.mainTexture;
  const int gw = dst.Width(), gh = dst.Height();
  if (!data || data->Width() <= 0 || gw <= 0 || gh <= 0) {
    dst.Fill({});
    return;
  }
  const std::shared_ptr<const Emission> emission = EmissionFor(ctx.material.GetTexture("_Palette"));
  const Emission& light = *emission;
  const Rgb lamp{255, 230, 140};
  const int W = data->Width(), H = data->Height();
  const Rgba8* cells = data->Pixels().data();
  // "_Rows" (first, last) limits the refresh to those target rows; the others keep their light.
  int first = 0, last = gh - 1;
  if (ctx.material.HasProperty("_Rows")) {
    const auto rows = ctx.material.GetVector("_Rows");
    first = std::max(0, static_cast<int>(rows.x));
    last = std::min(gh - 1, static_cast<int>(rows.y));
  }
  const auto [firstColumn, endColumn] = ColumnsOf(ctx.material, gw);
  if (last < first || endColumn <= firstColumn) return;
  const int count = last - first + 1;
  // The cell columns under each light column.
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(gw) * 2);
  for (int x = 0; x < gw; ++x) {
    const int cx0 = x * W / gw;
    columns[static_cast<size_t>(x) * 2] = cx0;
    columns[static_cast<size_t>(x) * 2 + 1] = std::max(cx0 + 1, (x + 1) * W / gw);
  }
  const int* span = columns.data();
  const bool wide = GlowRows::Enabled();
  // The cell columns under the target columns.
  const int cellFrom = span[firstColumn * 2], cellTo = span[(endColumn - 1) * 2 + 1];
  const int cellCount = cellTo - cellFrom;
  ForRows(count, static_cast<long long>(cellCount) * H * count / gh, [&](int row) {
    const int y = first + row;
    const int cy0 = y * H / gh, cy1 = std::max(cy0 + 1, (y + 1) * H / gh);
    Rgba8* out = dst.Row(y);
    // The cell columns of these rows where something may give light; blocks without any add
    // nothing to their sum.
    thread_local std::vector<uint8_t> mayLight;
    mayLight.assign(static_cast<size_t>(cellCount), wide ? 0 : 1);
    uint8_t* any = mayLight.data();
    for (int cy = cy0; cy < cy1 && wide; ++cy) {
      const Rgba8* cellRow = cells + static_cast<size_t>(cy) * W;
      for (int cx = cellFrom + GlowRows::MayLight(cellRow + cellFrom, cellCount, light.codeLight.data(),
                                                  light.heatLight.data(), light.codeBits.data(), light.heatBits.data(), any);
           cx < cellTo; ++cx) {
        const Rgba8 d = cellRow[cx];
        any[cx - cellFrom] |= (d.r | d.g) != 0 && (light.codeLight[static_cast<size_t>(CodeOf(d))] | light.heatLight[d.a]) != 0;
      }
    }
    for (int x = firstColumn; x < endColumn; ++x) {
      const int cx0 = span[x * 2], cx1 = span[x * 2 + 1];
      Rgb sum{};
      bool mayLight = false;
      for (int cx = cx0; cx < cx1 && !mayLight; ++cx) mayLight = any[cx - cellFrom] != 0;
      for (int cy = cy0; cy < cy1 && mayLight; ++cy) {
        const Rgba8* row = cells + static_cast<size_t>(cy) * W;
        for (int cx = cx0; cx < cx1; ++cx) {
          const Rgba8 d = row[cx];
          if ((d.r | d.g) == 0) continue;
          const int code = CodeOf(d);
          if (code >= MaterialLooks::TableSize) continue;
          if (light.selfLit[static_cast<size_t>(code)]) {
            sum = Add(sum, light.code[static_cast<size_t>(code)]);
          } else if (light.heat[d.a] > 0) {
            sum = Add(sum, light.hotLight[d.a]);
          }
          if (code == static_cast<int>(Element::Lamp) && d.b > 0) sum = Add(sum, lamp);
        }
      }
      const int n = (cy1 - cy0) * (cx1 - cx0);
      out[x] = ToPixel(Scale(sum, 2.6f / static_cast<float>(n)));
    }
  });
}

// One pass of the 9-tap binomial blur: out[x] for x in [x0, x1) from taps[k][x], faint light
// (every channel under 3) dropped, alpha 255.
void BlurSpan(const Rgba8* const taps[9], Rgba8* out, int x0, int x1) {
  static const int weights[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  const Rgba8* from[9];
  for (int k = 0; k < 9; ++k) from[k] = taps[k] + x0;
  for (int x = x0 + GlowRows::Blur(from, out + x0, x1 - x0); x < x1; ++x) {
    int r = 0, g = 0, b = 0;
    for (int k = 0; k < 9; ++k) {
      const Rgba8 p = taps[k][x];
      r += p.r * weights[k];
      g += p.g * weights[k];
      b += p.b * weights[k];
    }
    r >>= 8;
    g >>= 8;
    b >>= 8;
    // The faint tail of the light is dropped, so composing skips most of the picture.
    if (r < 3 && g < 3 && b < 3) r = g = b = 0;
    out[x] = Rgba8{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
  }
}

// Whether the n pixels from p have no colour (alpha aside).
bool DarkSpan(const Rgba8* p, int n) {
  uint32_t any = 0;
  for (int i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, p + i, sizeof v);
    any |= v;
  }
  return (any & 0x00FFFFFFu) == 0;
}

// The blur across of one row of a light w wide into out[0 .. to - from): the row's columns
// from - 4 .. to + 3, edges clamped, copied into padded first (row holds the columns from `first`
// on). Dark when all of them are; returns whether lit.
bool BlurAcross(const Rgba8* row, int first, int w, int from, int to, std::vector<Rgba8>& padded, Rgba8* out) {
  const int n = to - from;
  padded.resize(static_cast<size_t>(n) + 8);
  // Columns from - 4 .. to + 3: those before the row take its first pixel, those past it its last.
  const int lo = std::clamp(from - 4, 0, w), hi = std::clamp(to + 4, lo, w);
  Rgba8* p = padded.data();
  if (lo > from - 4) std::fill(p, p + (lo - (from - 4)), row[0 - first]);
  std::copy(row + (lo - first), row + (hi - first), p + (lo - (from - 4)));
  if (hi < to + 4) std::fill(p + (hi - (from - 4)), p + n + 8, row[w - 1 - first]);
  if (DarkSpan(p, n + 8)) {
    std::fill(out, out + n, Rgba8{0, 0, 0, 255});
    return false;
  }
  const Rgba8* taps[9];
  for (int k = 0; k < 9; ++k) taps[k] = padded.data() + k;
  BlurSpan(taps, out, 0, n);
  return true;
}

// The blur up of row y of h rows, columns [x0, x1), from rows(r) (edges clamped); a row whose nine
// source rows are all dark (lit(r) false) goes dark.
template <typename Rows, typename Lit>
void BlurUp(int y, int h, int x0, int x1, Rows&& rows, Lit&& lit, Rgba8* out) {
  bool anyLit = false;
  for (int k = -4; k <= 4 && !anyLit; ++k) anyLit = lit(std::clamp(y + k, 0, h - 1));
  if (!anyLit) {
    std::fill(out + x0, out + x1, Rgba8{0, 0, 0, 255});
    return;
  }
  const Rgba8* taps[9];
  for (int k = 0; k < 9; ++k) taps[k] = rows(std::clamp(y + k - 4, 0, h - 1));
  BlurSpan(taps, out, x0, x1);
}

// A blur's source pixels, the target's size and the target columns [x0, x1) it writes. A source
// of another size is stretched into the target instead; `in` is null when there is nothing to blur.
struct BlurPass {
  const Rgba8* in = nullptr;
  int w = 0, h = 0, x0 = 0, x1 = 0;
};

BlurPass BlurOf(const Engine::ShaderContext& ctx) {
  const Engine::Texture2D* src = ctx.mainTexture;
  BlurPass pass{nullptr, ctx.target.Width(), ctx.target.Height()};
  if (!src || src->Width() != pass.w || src->Height() != pass.h) {
    if (src) Engine::Graphics::Blit(*src, ctx.target);
    return pass;
  }
  std::tie(pass.x0, pass.x1) = ColumnsOf(ctx.material, pass.w);
  if (pass.x1 > pass.x0) pass.in = src->Pixels().data();
  return pass;
}

void GlowBlur(const Engine::ShaderContext& ctx, bool across) {
  Engine::Texture2D& dst = ctx.target;
  const auto [in, w, h, x0, x1] = BlurOf(ctx);
  if (!in) return;
  // Rows of the source that are dark where the blur up reads them; a dark neighbourhood blurs to
  // dark.
  std::vector<uint8_t> lit(static_cast<size_t>(h), 0);
  for (int y = 0; y < h && !across; ++y) lit[static_cast<size_t>(y)] = !DarkSpan(in + static_cast<size_t>(y) * w + x0, x1 - x0);
  // The wide rows do a small light in less time than waking the pool takes.
  const bool wide = GlowRows::Enabled();
  ForRows(h, static_cast<long long>(x1 - x0) * h * (wide ? 1 : 8), [&](int y) {
    Rgba8* out = dst.Row(y);
    if (across) {
      thread_local std::vector<Rgba8> padded;
      BlurAcross(in + static_cast<size_t>(y) * w, 0, w, x0, x1, padded, out + x0);
      return;
    }
    BlurUp(
        y, h, x0, x1, [&](int r) { return in + static_cast<size_t>(r) * w; },
        [&](int r) { return lit[static_cast<size_t>(r)] != 0; }, out);
  });
}

// Across, up, across and up again from the light into the target, in "_Columns" of the target:
// the bytes of passes 1, 2, 1, 2 over those columns (the first two over four more either side).
// Bands of columns go to the pool at once, each blurring its own columns and the eight either
// side the first two passes reach in scratch rows.
void GlowBlurTwice(const Engine::ShaderContext& ctx) {
  const auto [in, w, h, x0, x1] = BlurOf(ctx);
  if (!in) return;
  Rgba8* out = ctx.target.Row(0);
  const int bands = std::clamp((x1 - x0) / 32, 1, Workers::Count());
  ForRows(bands, static_cast<long long>(x1 - x0) * h * 4, [&](int band) {
    const int a = x0 + (x1 - x0) * band / bands, b = x0 + (x1 - x0) * (band + 1) / bands;
    const int a1 = std::max(0, a - 4), b1 = std::min(w, b + 4), n1 = b1 - a1, n = b - a;
    thread_local std::vector<Rgba8> across1, up1, across2, padded;
    thread_local std::vector<uint8_t> lit1, lit2;
    across1.resize(static_cast<size_t>(n1) * h);
    up1.resize(static_cast<size_t>(n1) * h);
    across2.resize(static_cast<size_t>(n) * h);
    lit1.resize(static_cast<size_t>(h));
    lit2.resize(static_cast<size_t>(h));
    auto rowOf = [](std::vector<Rgba8>& v, int width, int y) { return v.data() + static_cast<size_t>(y) * width; };
    for (int y = 0; y < h; ++y)
      lit1[static_cast<size_t>(y)] = BlurAcross(in + static_cast<size_t>(y) * w, 0, w, a1, b1, padded, rowOf(across1, n1, y));
    for (int y = 0; y < h; ++y) {
      BlurUp(
          y, h, 0, n1, [&](int r) { return rowOf(across1, n1, r); }, [&](int r) { return lit1[static_cast<size_t>(r)] != 0; },
          rowOf(up1, n1, y));
      // The second blur across reads columns a - 4 .. b + 3 of this row, clamped to the light.
      lit2[static_cast<size_t>(y)] = BlurAcross(rowOf(up1, n1, y), a1, w, a, b, padded, rowOf(across2, n, y));
    }
    for (int y = 0; y < h; ++y) {
      BlurUp(
          y, h, 0, n, [&](int r) { return rowOf(across2, n, r); }, [&](int r) { return lit2[static_cast<size_t>(r)] != 0; },
          out + static_cast<size_t>(y) * w + a);
    }
  });
}

// A picture pixel under the light of four glow texels, bilinear at (tx, ty) between them.
// Bright pixels take less light, so glowing things keep their colour; screen blend so light adds
// up without blowing out bright skies. The vector form does the very same float steps per
// channel, so both give the same bytes.
inline Rgba8 Lit(Rgba8 p, Rgba8 p00, Rgba8 p10, Rgba8 p01, Rgba8 p11, float tx, float ty, float strength) {
  const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
  const float luma = (0.3f * p.r + 0.59f * p.g + 0.11f * p.b) / 255.0f;
  const float k = strength * (1.0f - 0.75f * luma) / 255.0f;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128 light = Bilinear(p00, p10, p01, p11, w00, w10, w01, w11);
  const __m128 l = _mm_min_ps(_mm_max_ps(_mm_mul_ps(light, _mm_set1_ps(k)), _mm_setzero_ps()), _mm_set1_ps(1.0f));
  const __m128 base = Lanes(p);
  const __m128 v = _mm_add_ps(_mm_add_ps(base, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(255.0f), base), l)), _mm_set1_ps(0.5f));
  const __m128i words = _mm_cvttps_epi32(v);
  const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(words, words), zero);
  const uint32_t out = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
  return Rgba8{static_cast<uint8_t>(out), static_cast<uint8_t>(out >> 8), static_cast<uint8_t>(out >> 16), 255};
#else
  const float gr = p00.r * w00 + p10.r * w10 + p01.r * w01 + p11.r * w11;
  const float gg = p00.g * w00 + p10.g * w10 + p01.g * w01 + p11.g * w11;
  const float gbv = p00.b * w00 + p10.b * w10 + p01.b * w01 + p11.b * w11;
  auto screen = [k](uint8_t base, float light) {
    const float l = Clamp01(light * k);
    return static_cast<uint8_t>(static_cast<float>(base) + (255.0f - static_cast<float>(base)) * l + 0.5f);
  };
  return Rgba8{screen(p.r, gr), screen(p.g, gg), screen(p.b, gbv), 255};
#endif
}

// One bilinear tap of the glow: the two texels either side and the weight of the second.
struct Tap {
  int a, b;
  float t;
};

// The glow's taps for a compose of a w x h target showing window win of a light of lw x lh
// texels, and what follows from them.
struct ComposeTaps {
  int w = -1, h = -1, lw = -1, lh = -1;
  Window win;
  bool wide = false;
  std::vector<Tap> cols, rows;
  // The column taps apart, for the wide rows.
  std::vector<int> colA, colB;
  std::vector<float> colT;
  // The light columns the taps read, whether the taps rise with the column, and the columns
  // each light column reaches: from the first whose right tap is on it to the last whose left
  // tap is.
  int tapFrom = 0, tapTo = 0;
  bool rising = true;
  std::vector<int> reachFrom, reachTo;

  bool Fits(int tw, int th, const Window& wn, int gw, int gh, bool wideRows) const {
    return tw == w && th == h && gw == lw && gh == lh && wideRows == wide && wn.u0 == win.u0 && wn.v0 == win.v0 &&
           wn.u1 == win.u1 && wn.v1 == win.v1;
  }

  void Make(int tw, int th, const Window& wn, int gw, int gh, bool wideRows) {
    w = tw, h = th, lw = gw, lh = gh, win = wn, wide = wideRows;
    auto taps = [](std::vector<Tap>& out, int n, float lo, float hi, int size) {
      out.resize(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        float p = (lo + (static_cast<float>(i) + 0.5f) / static_cast<float>(n) * (hi - lo)) * static_cast<float>(size) - 0.5f;
        int p0 = static_cast<int>(std::floor(p));
        out[static_cast<size_t>(i)] = {std::clamp(p0, 0, size - 1), std::clamp(p0 + 1, 0, size - 1), p - static_cast<float>(p0)};
      }
    };
    taps(cols, w, win.u0, win.u1, lw);
    taps(rows, h, win.v0, win.v1, lh);
    colA.clear();
    colB.clear();
    colT.clear();
    for (size_t i = 0; i < cols.size() && wide; ++i) {
      colA.push_back(cols[i].a);
      colB.push_back(cols[i].b);
      colT.push_back(cols[i].t);
    }
    tapFrom = lw;
    tapTo = 0;
    for (const Tap& t : cols) {
      tapFrom = std::min(tapFrom, t.a);
      tapTo = std::max(tapTo, t.b + 1);
    }
    rising = true;
    for (size_t i = 1; i < cols.size() && rising; ++i) rising = cols[i - 1].a <= cols[i].a && cols[i - 1].b <= cols[i].b;
    reachFrom.assign(static_cast<size_t>(lw), 0);
    reachTo.assign(static_cast<size_t>(lw), 0);
    for (int gx = 0, from = 0, to = 0; gx < lw && rising; ++gx) {
      while (from < w && cols[static_cast<size_t>(from)].b < gx) ++from;
      while (to < w && cols[static_cast<size_t>(to)].a <= gx) ++to;
      reachFrom[static_cast<size_t>(gx)] = from;
      reachTo[static_cast<size_t>(gx)] = to;
    }
  }
};

void GlowCompose(const Engine::ShaderContext& ctx) {
  Engine::Texture2D& dst = ctx.target;
  const Engine::Texture2D* src = ctx.mainTexture;
  const int w = dst.Width(), h = dst.Height();
  if (!src || w <= 0 || h <= 0) return;
  const Engine::Texture2D* glowTex = ctx.material.GetTexture("_Glow");
  const float strength = ctx.material.GetFloat("_Strength") * (ctx.material.GetFloat("_Dark") > 0.5f ? 1.5f : 0.8f);
  const Window win = WindowOf(ctx.material);
  const bool same = src->Width() == w && src->Height() == h && src != &dst;
  if (!glowTex || glowTex->Width() <= 0 || glowTex->Height() <= 0) {
    if (same) dst.SetPixels(src->Pixels());
    else Engine::Graphics::Blit(*src, dst);
    return;
  }
  const Engine::Image& g = glowTex->GetImage();
  // Bilinear taps of the glow for every column and row of the target, the columns a run of
  // light texels reaches, worked out again only for another shape or window.
  thread_local ComposeTaps cached;
  const bool wideTaps = same && GlowRows::Enabled();
  if (!GlowRows::KeepTaps || !cached.Fits(w, h, win, g.width, g.height, wideTaps)) {
    cached.Make(w, h, win, g.width, g.height, wideTaps);
  }
  const ComposeTaps& t = cached;
  const std::vector<Tap>& cols = t.cols;
  const std::vector<Tap>& rows = t.rows;
  const std::vector<int>& colA = t.colA;
  const std::vector<int>& colB = t.colB;
  const std::vector<float>& colT = t.colT;
  const std::vector<int>& reachFrom = t.reachFrom;
  const std::vector<int>& reachTo = t.reachTo;
  const int tapFrom = t.tapFrom, tapTo = t.tapTo;
  const bool rising = t.rising;
  // Whether a row of the light is lit anywhere along the columns the taps read, found by the
  // bands as they first need it (0: not yet, 1: dark, 2: lit).
  std::vector<uint8_t> litRows(static_cast<size_t>(g.height), 0);
  uint8_t* const litState = litRows.data();
  auto litRow = [&](int gy) {
    std::atomic_ref<uint8_t> state(litState[gy]);
    uint8_t v = state.load(std::memory_order_relaxed);
    if (v == 0) {
      v = DarkSpan(g.pixels.data() + static_cast<size_t>(gy) * g.width + tapFrom, tapTo - tapFrom) ? 1 : 2;
      state.store(v, std::memory_order_relaxed);
    }
    return v == 2;
  };
  auto composeRow = [&](int y) {
    Rgba8* out = dst.Row(y);
    const float sv = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    const Rgba8* in = same ? src->Row(y) : nullptr;
    const Tap ty = rows[static_cast<size_t>(y)];
    if (in && GlowRows::DarkRows && !litRow(ty.a) && !litRow(ty.b)) {
      std::memcpy(static_cast<void*>(out), in, sizeof(Rgba8) * static_cast<size_t>(w));
      return;
    }
    const Rgba8* ga = g.pixels.data() + static_cast<size_t>(ty.a) * g.width;
    const Rgba8* gb = g.pixels.data() + static_cast<size_t>(ty.b) * g.width;
    auto shine = [&](int x0, int x1) {
      const int wide = colA.empty() ? 0
                                    : GlowRows::Compose(in + x0, out + x0, x1 - x0, colA.data() + x0, colB.data() + x0,
                                                        colT.data() + x0, ga, gb, g.width, ty.t, strength);
      for (int x = x0 + wide; x < x1; ++x) {
        Rgba8 p = in ? in[x] : src->SamplePoint((static_cast<float>(x) + 0.5f) / static_cast<float>(w), sv).ToRgba8();
        const Tap tx = cols[static_cast<size_t>(x)];
        const Rgba8 p00 = ga[tx.a], p10 = ga[tx.b], p01 = gb[tx.a], p11 = gb[tx.b];
        if ((p00.r | p00.g | p00.b | p10.r | p10.g | p10.b | p01.r | p01.g | p01.b | p11.r | p11.g | p11.b) != 0) {
          p = Lit(p, p00, p10, p01, p11, tx.t, ty.t, strength);
        }
        out[x] = p;
      }
    };
    if (!in || !rising || !GlowRows::Runs) {
      shine(0, w);
      return;
    }
    // Light only where a run of lit texels in either light row reaches; copy between.
    auto dark = [&](int gx) {
      const Rgba8 a = ga[gx], b = gb[gx];
      return (a.r | a.g | a.b | b.r | b.g | b.b) == 0;
    };
    // Texels outside the taps' reach light nothing: runs are cut to them.
    int done = 0;
    for (int gx = tapFrom; gx < tapTo;) {
      if (dark(gx)) {
        ++gx;
        continue;
      }
      const int g0 = gx;
      while (gx < tapTo && !dark(gx)) ++gx;
      const int x0 = std::max(done, reachFrom[static_cast<size_t>(g0)]);
      // Whole groups of eight for the wide rows: the pixels added past the run are copied by
      // either form.
      const int x1 = std::min(w, x0 + ((reachTo[static_cast<size_t>(gx - 1)] - x0 + 7) & ~7));
      if (x1 <= x0) continue;
      std::memcpy(static_cast<void*>(out + done), in + done, sizeof(Rgba8) * static_cast<size_t>(x0 - done));
      shine(x0, x1);
      done = x1;
    }
    std::memcpy(static_cast<void*>(out + done), in + done, sizeof(Rgba8) * static_cast<size_t>(w - done));
  };
  // Each band of rows goes to the sink, when there is one, as soon as it is done.
  const ComposedRows::Sink* sink = ComposedRows::Current();
  const int bands = std::min(h, std::max(1, Workers::Count() * 4));
  ForRows(bands, static_cast<long long>(w) * h, [&](int b) {
    const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
    for (int y = y0; y < y1; ++y) composeRow(y);
    if (sink) (*sink)(y0, y1);
  });
}

void WorldGlowKernel(const Engine::ShaderContext& ctx) {
  switch (ctx.pass) {
    case 0:
      GlowExtract(ctx);
      break;
    case 1:
      GlowBlur(ctx, true);
      break;
    case 2:
      GlowBlur(ctx, false);
      break;
    case 4:
      GlowBlurTwice(ctx);
      break;
    default:
      GlowCompose(ctx);
      break;
  }
}

}  // namespace

int WorldShaders::OpenReuse() {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  // Ids go through a float property: keep them exact.
  do {
    r.next = r.next >= (1 << 24) ? 1 : r.next + 1;
  } while (r.memos.count(r.next) != 0);
  r.memos.emplace(r.next, std::make_unique<ViewMemo>());
  return r.next;
}

void WorldShaders::ResetReuse(int id) {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  if (auto it = r.memos.find(id); it != r.memos.end()) it->second->valid = false;
}

void WorldShaders::CloseReuse(int id) {
  MemoRegistry& r = Memos();
  std::lock_guard<std::mutex> hold(r.lock);
  r.memos.erase(id);
}

void WorldShaders::Register() {
  if (!Engine::Shader::Find("MaterialView")) Engine::Shader::Register("MaterialView", 1, MaterialViewKernel);
  if (!Engine::Shader::Find("WorldGlow")) Engine::Shader::Register("WorldGlow", 5, WorldGlowKernel);
}

}  // namespace Kestrum2D
