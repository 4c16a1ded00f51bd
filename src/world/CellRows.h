#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kestrum2D::CellRows {

// Whether n values from p all equal v, read a word at a time; runs of zeros (empty cells, no
// life) through memcmp, which reads widest.
inline bool AllHold(const std::uint16_t* p, std::size_t n, std::uint16_t v) {
  static constexpr std::uint16_t zeros[2048] = {};
  if (v == 0 && n <= std::size(zeros)) return std::memcmp(p, zeros, n * sizeof(std::uint16_t)) == 0;
  const std::uint64_t v4 = 0x0001000100010001ull * v;
  std::uint64_t diff = 0;
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    std::uint64_t word;
    std::memcpy(&word, p + k, sizeof(word));
    diff |= word ^ v4;
  }
  for (; k < n; ++k) diff |= static_cast<std::uint64_t>(p[k] ^ v);
  return diff == 0;
}

// Sixteen values (one chunk-wide row) from a against v, and against b: nonzero when they differ.
// With SSE2 in two 16-byte registers, else a word at a time.
constexpr int Words16 = 16 * sizeof(std::uint16_t) / sizeof(std::uint64_t);

inline std::uint64_t Diff16(const std::uint16_t* a, std::uint16_t v) {
#if defined(__SSE2__)
  const __m128i vv = _mm_set1_epi16(static_cast<short>(v));
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8));
  const __m128i d = _mm_or_si128(_mm_xor_si128(lo, vv), _mm_xor_si128(hi, vv));
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) ^ 0xFFFF);
#else
  const std::uint64_t v4 = 0x0001000100010001ull * v;
  std::uint64_t w[Words16];
  std::memcpy(w, a, sizeof(w));
  std::uint64_t diff = 0;
  for (int k = 0; k < Words16; ++k) diff |= w[k] ^ v4;
  return diff;
#endif
}

inline std::uint64_t Diff16(const std::uint16_t* a, const std::uint16_t* b) {
#if defined(__SSE2__)
  const auto load = [](const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i d = _mm_or_si128(_mm_xor_si128(load(a), load(b)), _mm_xor_si128(load(a + 8), load(b + 8)));
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) ^ 0xFFFF);
#else
  std::uint64_t wa[Words16], wb[Words16];
  std::memcpy(wa, a, sizeof(wa));
  std::memcpy(wb, b, sizeof(wb));
  std::uint64_t diff = 0;
  for (int k = 0; k < Words16; ++k) diff |= wa[k] ^ wb[k];
  return diff;
#endif
}

// Sixteen values from a against v where codes is not 0 (the non-empty cells of a chunk row):
// nonzero when one of them differs.
inline std::uint64_t Diff16Where(const std::uint16_t* a, std::uint16_t v, const std::uint16_t* codes) {
#if defined(__SSE2__)
  const auto load = [](const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i vv = _mm_set1_epi16(static_cast<short>(v));
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_andnot_si128(_mm_cmpeq_epi16(load(codes), zero), _mm_xor_si128(load(a), vv));
  const __m128i hi = _mm_andnot_si128(_mm_cmpeq_epi16(load(codes + 8), zero), _mm_xor_si128(load(a + 8), vv));
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(lo, hi), zero)) ^ 0xFFFF);
#else
  std::uint64_t diff = 0;
  for (int k = 0; k < 16; ++k) diff |= codes[k] != 0 ? static_cast<std::uint64_t>(a[k] ^ v) : 0u;
  return diff;
#endif
}

// Whether chunks c0 .. c1 - 1 of a row (sixteen values each) hold in both arrays what their
// shadows hold: where run[c] is not notUniform, the shadow rows are run[c]'s code (low half) and
// life (high half) throughout; elsewhere the rows sCode and sLives. One OR over the chunks, tested
// once at the end.
inline bool RowsHold(const std::uint16_t* code, const std::uint16_t* lives, const std::uint16_t* sCode,
                     const std::uint16_t* sLives, const std::uint32_t* run, int c0, int c1, std::uint32_t notUniform) {
#if defined(__SSE2__)
  const auto load = [](const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  __m128i d = _mm_setzero_si128();
  for (int c = c0; c < c1; ++c) {
    const std::size_t x = static_cast<std::size_t>(c) * 16;
    const std::uint32_t v = run[c];
    __m128i p, q, r, s;
    if (v != notUniform) {
      p = r = _mm_set1_epi16(static_cast<short>(v));
      q = s = _mm_set1_epi16(static_cast<short>(v >> 16));
    } else {
      p = load(sCode + x);
      r = load(sCode + x + 8);
      q = load(sLives + x);
      s = load(sLives + x + 8);
    }
    d = _mm_or_si128(d, _mm_or_si128(_mm_or_si128(_mm_xor_si128(load(code + x), p), _mm_xor_si128(load(code + x + 8), r)),
                                     _mm_or_si128(_mm_xor_si128(load(lives + x), q), _mm_xor_si128(load(lives + x + 8), s))));
  }
  return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) == 0xFFFF;
#else
  std::uint64_t diff = 0;
  for (int c = c0; c < c1; ++c) {
    const std::size_t x = static_cast<std::size_t>(c) * 16;
    const std::uint32_t v = run[c];
    diff |= v != notUniform ? Diff16(code + x, static_cast<std::uint16_t>(v)) | Diff16(lives + x, static_cast<std::uint16_t>(v >> 16))
                            : Diff16(code + x, sCode + x) | Diff16(lives + x, sLives + x);
  }
  return diff == 0;
#endif
}

// Rows of sixteen values, stride apart, against v; with codes (the same layout), only where codes
// is not 0. Nonzero when one differs; one OR over the rows, tested once at the end.
inline std::uint64_t DiffRows16(const std::uint16_t* p, std::size_t stride, int rows, std::uint16_t v,
                                const std::uint16_t* codes = nullptr) {
#if defined(__SSE2__)
  const auto load = [](const std::uint16_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  const __m128i vv = _mm_set1_epi16(static_cast<short>(v));
  const __m128i zero = _mm_setzero_si128();
  __m128i d = zero;
  for (int r = 0; r < rows; ++r, p += stride) {
    __m128i lo = _mm_xor_si128(load(p), vv);
    __m128i hi = _mm_xor_si128(load(p + 8), vv);
    if (codes != nullptr) {
      lo = _mm_andnot_si128(_mm_cmpeq_epi16(load(codes), zero), lo);
      hi = _mm_andnot_si128(_mm_cmpeq_epi16(load(codes + 8), zero), hi);
      codes += stride;
    }
    d = _mm_or_si128(d, _mm_or_si128(lo, hi));
  }
  return static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(d, zero)) ^ 0xFFFF);
#else
  std::uint64_t diff = 0;
  for (int r = 0; r < rows; ++r, p += stride) {
    diff |= codes != nullptr ? Diff16Where(p, v, codes) : Diff16(p, v);
    if (codes != nullptr) codes += stride;
  }
  return diff;
#endif
}

// The first index k in from .. to - 1 with p[k] != v, or to; four values at a time with SSE2.
inline int RunEnd(const std::uint32_t* p, int from, int to, std::uint32_t v) {
  int k = from;
#if defined(__SSE2__)
  const __m128i vv = _mm_set1_epi32(static_cast<int>(v));
  for (; k + 4 <= to; k += 4) {
    const __m128i eq = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)), vv);
    const unsigned differ = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(eq))) ^ 0xFu;
    if (differ != 0) return k + __builtin_ctz(differ);
  }
#endif
  while (k < to && p[k] == v) ++k;
  return k;
}

// Pairs of neighbours heat may pass between, for sixteen cells of a row, as bits (bit k: cell k).
// cells: the non-empty ones. nearRight: cell k and the cell right of it (code[k + 1], heat[k + 1];
// code[16] and heat[16] are read) are both non-empty and more than 4 degrees apart; farRight: 12
// degrees or more. nearUp and farUp the same with the cell above (upCode[k], upHeat[k]); none
// when upCode is null.
struct HeatPairs {
  unsigned cells, nearRight, farRight, nearUp, farUp;
};

[[gnu::always_inline]] inline HeatPairs HeatPairs16(const std::uint16_t* code, const std::int16_t* heat,
                                                    const std::uint16_t* upCode, const std::int16_t* upHeat) {
  HeatPairs r{};
#if defined(__SSE2__)
  const auto load = [](const void* q) { return _mm_loadu_si128(static_cast<const __m128i*>(q)); };
  const auto bits = [](__m128i lo, __m128i hi) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)));
  };
  const __m128i zero = _mm_setzero_si128();
  const __m128i four = _mm_set1_epi16(4);
  const __m128i eleven = _mm_set1_epi16(11);
  __m128i empty[2], nearR[2], farR[2], nearU[2], farU[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i c = load(code + 8 * h);
    const __m128i t = load(heat + 8 * h);
    empty[h] = _mm_cmpeq_epi16(c, zero);
    // Saturated |t - other|: at least 12 whenever the true difference is.
    const auto pairs = [&](const std::uint16_t* oc, const std::int16_t* ot, __m128i& nearMask, __m128i& farMask) {
      const __m128i u = load(ot);
      const __m128i d = _mm_max_epi16(_mm_subs_epi16(t, u), _mm_subs_epi16(u, t));
      const __m128i none = _mm_or_si128(empty[h], _mm_cmpeq_epi16(load(oc), zero));
      nearMask = _mm_andnot_si128(none, _mm_cmpgt_epi16(d, four));
      farMask = _mm_andnot_si128(none, _mm_cmpgt_epi16(d, eleven));
    };
    pairs(code + 8 * h + 1, heat + 8 * h + 1, nearR[h], farR[h]);
    if (upCode != nullptr) {
      pairs(upCode + 8 * h, upHeat + 8 * h, nearU[h], farU[h]);
    } else {
      nearU[h] = farU[h] = zero;
    }
  }
  r.cells = bits(empty[0], empty[1]) ^ 0xFFFFu;
  r.nearRight = bits(nearR[0], nearR[1]);
  r.farRight = bits(farR[0], farR[1]);
  r.nearUp = bits(nearU[0], nearU[1]);
  r.farUp = bits(farU[0], farU[1]);
#else
  const auto mark = [](int a, int b, int ca, int cb, unsigned bit, unsigned& nearMask, unsigned& farMask) {
    if (ca == 0 || cb == 0) return;
    const int d = a > b ? a - b : b - a;
    if (d > 4) nearMask |= bit;
    if (d > 11) farMask |= bit;
  };
  for (int k = 0; k < 16; ++k) {
    const unsigned bit = 1u << k;
    if (code[k] != 0) r.cells |= bit;
    mark(heat[k], heat[k + 1], code[k], code[k + 1], bit, r.nearRight, r.farRight);
    if (upCode != nullptr) mark(heat[k], upHeat[k], code[k], upCode[k], bit, r.nearUp, r.farUp);
  }
#endif
  return r;
}

}  // namespace Kestrum2D::CellRows
