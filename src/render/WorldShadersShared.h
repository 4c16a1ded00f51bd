#pragma once
// What the world picture kernels share: colour arithmetic, hashes, the window a target shows,
// the row bands on the pool, the packed cell data and the two kernels.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "render/MaterialLooks.h"
#include "render/Workers.h"

namespace Kestrum2D::WorldShading {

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
inline const float* SignedTable() {
  static const std::array<float, 1024> table = [] {
    std::array<float, 1024> t{};
    for (uint32_t h = 0; h < t.size(); ++h) t[h] = Signed(h);
    return t;
  }();
  return table.data();
}

// Clamp01(life / 60) of each life LifeOf gives.
inline const float* LifeShareTable() {
  static const std::array<float, 129> table = [] {
    std::array<float, 129> t{};
    for (size_t life = 0; life < t.size(); ++life) t[life] = Clamp01(static_cast<float>(life) / 60.0f);
    return t;
  }();
  return table.data();
}

struct Window {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

inline Window WindowOf(const Engine::Material& m) {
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

// Temperature in degrees from the packed byte.
inline float Celsius(uint8_t a) { return static_cast<float>(a) * (1430.0f / 255.0f) - 30.0f; }
// Life from the packed byte (128 means 128 or more).
inline int LifeOf(uint8_t b) { return b == 255 ? 128 : b >> 1; }
inline int CodeOf(Rgba8 d) { return d.g == 150 ? 256 + d.r : d.r; }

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

void MaterialViewKernel(const Engine::ShaderContext& ctx);
void WorldGlowKernel(const Engine::ShaderContext& ctx);

}  // namespace Kestrum2D::WorldShading
