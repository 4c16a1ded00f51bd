/*
 * Vector forms of three row operations: adding blurred light to a picture row, blurring a light
 * row, and marking cells that may shine. Each public method first asks Enabled, and for two of
 * them a sixteen-lane loop runs before the eight-lane loop takes over where it stopped. The
 * returned count tells the caller where its own one-pixel loop must resume, so a tail of fewer
 * than eight elements is left undone. Builds without the x86-64 intrinsics return 0 everywhere,
 * which leaves the entire row to the caller.
 */
#include "render/GlowRows.h"

#include <cstring>

#include "render/WideTarget.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define QUILLORY_WIDE_GLOW 1
#endif

namespace Kestrum2D {

#if defined(QUILLORY_WIDE_GLOW)

// The functions from here to the matching end use AVX2 instructions, so they may be reached only
// after Enabled has found them on the running processor.
QUILLORY_AVX2_BEGIN

namespace {

// Blends four light texels for each pixel, scales the result by strength and by how dark the pixel
// is, then moves each colour channel that fraction of the way to 255. Returns the number of pixels
// done, a multiple of eight.
int ComposeAvx2(const Engine::Rgba8* in, Engine::Rgba8* out, int n, const int* colA,
                const int* colB, const float* colT, const Engine::Rgba8* ga, const Engine::Rgba8* gb, int lightWidth,
                float ty, float strength) {
  // Texels are handled as 32-bit lanes with red in the lowest byte and alpha in the highest, which
  // is what the shifts 0, 8 and 16 below rely on.
  const int* la = reinterpret_cast<const int*>(ga);
  const int* lb = reinterpret_cast<const int*>(gb);
  const __m256i byte = _mm256_set1_epi32(0xFF), rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), full = _mm256_set1_ps(255.0f);
  const __m256 half = _mm256_set1_ps(0.5f), darkest = _mm256_set1_ps(0.75f);
  const __m256 wr = _mm256_set1_ps(0.3f), wg = _mm256_set1_ps(0.59f), wb = _mm256_set1_ps(0.11f);
  const __m256 vty = _mm256_set1_ps(ty), oty = _mm256_sub_ps(one, vty), vs = _mm256_set1_ps(strength);
  const __m256i seven = _mm256_set1_epi32(7);
  auto channel = [&](__m256i c, int shift) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(c, shift), byte));
  };
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i ia = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colA + x));
    const __m256i ib = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colB + x));
    // Taps within eight texels of the first come from one load of each light row.
    const int base = colA[x];
    const __m256i vbase = _mm256_set1_epi32(base);
    const __m256i ra = _mm256_sub_epi32(ia, vbase), rb = _mm256_sub_epi32(ib, vbase);
    // The maximum is unsigned, so a tap left of base fails the range test too: with base 10 and a
    // tap at 9 the difference -1 reads as 0xFFFFFFFF.
    const __m256i reach = _mm256_max_epu32(ra, rb);
    __m256i q00, q10, q01, q11;
    // AVX2 has no unsigned compare, so min(reach, 7) == reach stands for reach <= 7. The width
    // check keeps the eight-texel load inside the light row; near its right end the gathers below
    // take over.
    if (base >= 0 && base + 8 <= lightWidth && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_min_epu32(reach, seven), reach)) == -1) {
      const __m256i wa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(la + base));
      const __m256i wb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lb + base));
      q00 = _mm256_permutevar8x32_epi32(wa, ra);
      q10 = _mm256_permutevar8x32_epi32(wa, rb);
      q01 = _mm256_permutevar8x32_epi32(wb, ra);
      q11 = _mm256_permutevar8x32_epi32(wb, rb);
    } else {
      // Gathers follow any spread of taps, but each index must itself lie inside the light row, as
      // nothing clamps it here.
      q00 = _mm256_i32gather_epi32(la, ia, 4);
      q10 = _mm256_i32gather_epi32(la, ib, 4);
      q01 = _mm256_i32gather_epi32(lb, ia, 4);
      q11 = _mm256_i32gather_epi32(lb, ib, 4);
    }
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    // Alpha is masked off, because Blur writes 255 there even for black and no texel would count
    // as dark otherwise.
    const __m256i any = _mm256_and_si256(_mm256_or_si256(_mm256_or_si256(q00, q10), _mm256_or_si256(q01, q11)), rgb);
    const __m256i dark = _mm256_cmpeq_epi32(any, _mm256_setzero_si256());
    // With no light on any of the eight pixels the float work is skipped and the input is stored
    // as it is, alpha included.
    if (_mm256_movemask_epi8(dark) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), p);
      continue;
    }
    // The four weights add up to 1: tx 0.25 and ty 0.5 give 0.375 and 0.125 on row ga, and the
    // same pair on row gb.
    const __m256 tx = _mm256_loadu_ps(colT + x), otx = _mm256_sub_ps(one, tx);
    const __m256 w00 = _mm256_mul_ps(otx, oty), w10 = _mm256_mul_ps(tx, oty);
    const __m256 w01 = _mm256_mul_ps(otx, vty), w11 = _mm256_mul_ps(tx, vty);
    const __m256 r = channel(p, 0), g = channel(p, 8), b = channel(p, 16);
    const __m256 luma =
        _mm256_div_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(wr, r), _mm256_mul_ps(wg, g)), _mm256_mul_ps(wb, b)), full);
    // Bright pixels take less light: at strength 1 a black pixel keeps the full factor 1 / 255, a
    // white one a quarter of it. The division by 255 brings light bytes into the range 0 to 1.
    const __m256 k = _mm256_div_ps(_mm256_mul_ps(vs, _mm256_sub_ps(one, _mm256_mul_ps(darkest, luma))), full);
    auto lit = [&](__m256 base, int shift) {
      // The grouping of these additions is part of the result. Float addition is not associative,
      // so reordering the terms can change a byte against the one-pixel form.
      const __m256 light = _mm256_add_ps(
          _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(channel(q00, shift), w00), _mm256_mul_ps(channel(q10, shift), w10)),
                        _mm256_mul_ps(channel(q01, shift), w01)),
          _mm256_mul_ps(channel(q11, shift), w11));
      // Clamped so that a strength above 1 stops at full white instead of spilling into the next
      // channel.
      const __m256 l = _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(light, k), zero), one);
      // The added half turns the truncation below into rounding: base 100 with l 0.5 gives 177.5 +
      // 0.5 = 178. At the top, 255.5 still truncates to 255.
      const __m256 v = _mm256_add_ps(_mm256_add_ps(base, _mm256_mul_ps(_mm256_sub_ps(full, base), l)), half);
      return _mm256_slli_epi32(_mm256_cvttps_epi32(v), shift);
    };
    const __m256i shone = _mm256_or_si256(_mm256_or_si256(lit(r, 0), lit(g, 8)), _mm256_or_si256(lit(b, 16), opaque));
    // In a mixed group the dark lanes take their input pixel back, with its own alpha, while lit
    // lanes leave with alpha 255.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(shone, p, dark));
  }
  return x;
}

// Sums nine source rows or shifted columns, one pointer per tap, so each of them must be readable
// for n pixels.
int BlurAvx2(const Engine::Rgba8* const taps[9], Engine::Rgba8* out, int n) {
  static constexpr short weights[9] = {1, 8, 28, 56, 70, 56, 28, 8, 1};
  const __m256i zero = _mm256_setzero_si256(), two = _mm256_set1_epi8(2);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u)), ones = _mm256_set1_epi32(-1);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    // Channels as 16-bit sums: the weights add up to 256, so a sum never passes 255 * 256.
    __m256i lo = zero, hi = zero;
    for (int k = 0; k < 9; ++k) {
      const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps[k] + x));
      const __m256i wk = _mm256_set1_epi16(weights[k]);
      // A single product is at most 255 * 70 = 17850, so the low 16 bits hold all of it. The
      // unpacks split each 128-bit half separately, and the pack below joins them in the same way,
      // which restores pixel order.
      lo = _mm256_add_epi16(lo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), wk));
      hi = _mm256_add_epi16(hi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), wk));
    }
    // Shifting by 8 divides by 256 and drops the fraction: nine taps of 100 give 25600 and then
    // 100, while a lone centre tap of 10 gives 700 and then 2, which the next step removes.
    const __m256i bytes = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
    // A pixel whose three channels are all under 3 goes dark.
    const __m256i faint = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, two), bytes);
    // Alpha is forced to all ones so that it cannot keep a pixel alive: (2, 2, 2) goes dark, (2,
    // 3, 0) stays with all its channels.
    const __m256i dark = _mm256_cmpeq_epi32(_mm256_or_si256(faint, alpha), ones);
    const __m256i kept = _mm256_andnot_si256(dark, bytes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(kept, alpha));
  }
  return x;
}

// Looks each cell up by code and by heat, and ORs a 1 into its byte when either table has a value.
// Marks already in any are kept, so several rows can be gathered into one array.
int MayLightAvx2(const Engine::Rgba8* cells, int n, const int* codeLight, const int* heatLight, uint8_t* any) {
  const __m256i byte = _mm256_set1_epi32(0xFF), marker = _mm256_set1_epi32(150), high = _mm256_set1_epi32(256);
  const __m256i redGreen = _mm256_set1_epi32(0xFFFF), zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + x));
    const __m256i red = _mm256_and_si256(v, byte), green = _mm256_and_si256(_mm256_srli_epi32(v, 8), byte);
    // Red alone gives codes 0 to 255, and green 150 adds 256, so the index stays below the 512
    // entries of codeLight.
    const __m256i code = _mm256_add_epi32(red, _mm256_and_si256(_mm256_cmpeq_epi32(green, marker), high));
    const __m256i lit = _mm256_or_si256(_mm256_i32gather_epi32(codeLight, code, 4),
                                        _mm256_i32gather_epi32(heatLight, _mm256_srli_epi32(v, 24), 4));
    // A cell with red and green both zero is left unmarked whatever its alpha finds in heatLight.
    const __m256i empty = _mm256_cmpeq_epi32(_mm256_and_si256(v, redGreen), zero);
    const __m256i dark = _mm256_or_si256(_mm256_cmpeq_epi32(lit, zero), empty);
    // Lanes to bytes: 0xFF where dark, in order within each half.
    const __m256i packed = _mm256_packs_epi16(_mm256_packs_epi32(dark, dark), zero);
    const uint64_t lo = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(packed)));
    const uint64_t hi = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)));
    // Inverting turns dark into lit, and the mask leaves the value 1 in each lit byte. Byte i of
    // the word belongs to cell x + i, as x86 is little-endian.
    const uint64_t mark = ~(lo | hi << 32) & 0x0101010101010101ull;
    uint64_t was;
    // Copied in and out through memcpy because any + x need not be aligned for a 64-bit access.
    std::memcpy(&was, any + x, sizeof was);
    was |= mark;
    std::memcpy(any + x, &was, sizeof was);
  }
  return x;
}

}  // namespace

QUILLORY_AVX2_END

QUILLORY_AVX512_BEGIN

namespace {

// ComposeAvx2 sixteen pixels at a time, each lane doing the very same float steps.
int ComposeAvx512(const Engine::Rgba8* in, Engine::Rgba8* out, int n, const int* colA, const int* colB,
                  const float* colT, const Engine::Rgba8* ga, const Engine::Rgba8* gb, int lightWidth, float ty,
                  float strength) {
  const int* la = reinterpret_cast<const int*>(ga);
  const int* lb = reinterpret_cast<const int*>(gb);
  const __m512i byte = _mm512_set1_epi32(0xFF), rgb = _mm512_set1_epi32(0x00FFFFFF);
  const __m512i opaque = _mm512_set1_epi32(static_cast<int>(0xFF000000u)), fifteen = _mm512_set1_epi32(15);
  const __m512 one = _mm512_set1_ps(1.0f), zero = _mm512_setzero_ps(), full = _mm512_set1_ps(255.0f);
  const __m512 half = _mm512_set1_ps(0.5f), darkest = _mm512_set1_ps(0.75f);
  const __m512 wr = _mm512_set1_ps(0.3f), wg = _mm512_set1_ps(0.59f), wb = _mm512_set1_ps(0.11f);
  const __m512 vty = _mm512_set1_ps(ty), oty = _mm512_sub_ps(one, vty), vs = _mm512_set1_ps(strength);
  auto channel = [&](__m512i c, int shift) {
    return _mm512_cvtepi32_ps(_mm512_and_si512(_mm512_srli_epi32(c, shift), byte));
  };
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i ia = _mm512_loadu_si512(colA + x), ib = _mm512_loadu_si512(colB + x);
    // Taps within sixteen texels of the first come from one load of each light row.
    const int base = colA[x];
    const __m512i vbase = _mm512_set1_epi32(base);
    const __m512i ra = _mm512_sub_epi32(ia, vbase), rb = _mm512_sub_epi32(ib, vbase);
    __m512i q00, q10, q01, q11;
    // Same test as in the eight-lane form, written with the unsigned compare that AVX-512 does
    // have.
    if (base >= 0 && base + 16 <= lightWidth && _mm512_cmple_epu32_mask(_mm512_max_epu32(ra, rb), fifteen) == 0xFFFF) {
      const __m512i wa = _mm512_loadu_si512(la + base), wb = _mm512_loadu_si512(lb + base);
      q00 = _mm512_permutexvar_epi32(ra, wa);
      q10 = _mm512_permutexvar_epi32(rb, wa);
      q01 = _mm512_permutexvar_epi32(ra, wb);
      q11 = _mm512_permutexvar_epi32(rb, wb);
    } else {
      q00 = _mm512_i32gather_epi32(ia, la, 4);
      q10 = _mm512_i32gather_epi32(ib, la, 4);
      q01 = _mm512_i32gather_epi32(ia, lb, 4);
      q11 = _mm512_i32gather_epi32(ib, lb, 4);
    }
    const __m512i p = _mm512_loadu_si512(in + x);
    const __m512i any = _mm512_and_si512(_mm512_or_si512(_mm512_or_si512(q00, q10), _mm512_or_si512(q01, q11)), rgb);
    const __mmask16 dark = _mm512_cmpeq_epi32_mask(any, _mm512_setzero_si512());
    if (dark == 0xFFFF) {
      _mm512_storeu_si512(out + x, p);
      continue;
    }
    const __m512 tx = _mm512_loadu_ps(colT + x), otx = _mm512_sub_ps(one, tx);
    const __m512 w00 = _mm512_mul_ps(otx, oty), w10 = _mm512_mul_ps(tx, oty);
    const __m512 w01 = _mm512_mul_ps(otx, vty), w11 = _mm512_mul_ps(tx, vty);
    const __m512 r = channel(p, 0), g = channel(p, 8), b = channel(p, 16);
    const __m512 luma =
        _mm512_div_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(wr, r), _mm512_mul_ps(wg, g)), _mm512_mul_ps(wb, b)), full);
    const __m512 k = _mm512_div_ps(_mm512_mul_ps(vs, _mm512_sub_ps(one, _mm512_mul_ps(darkest, luma))), full);
    auto lit = [&](__m512 base, int shift) {
      const __m512 light = _mm512_add_ps(
          _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(channel(q00, shift), w00), _mm512_mul_ps(channel(q10, shift), w10)),
                        _mm512_mul_ps(channel(q01, shift), w01)),
          _mm512_mul_ps(channel(q11, shift), w11));
      const __m512 l = _mm512_min_ps(_mm512_max_ps(_mm512_mul_ps(light, k), zero), one);
      const __m512 v = _mm512_add_ps(_mm512_add_ps(base, _mm512_mul_ps(_mm512_sub_ps(full, base), l)), half);
      return _mm512_slli_epi32(_mm512_cvttps_epi32(v), shift);
    };
    const __m512i shone = _mm512_or_si512(_mm512_or_si512(lit(r, 0), lit(g, 8)), _mm512_or_si512(lit(b, 16), opaque));
    // A set bit in dark picks the untouched input pixel.
    _mm512_storeu_si512(out + x, _mm512_mask_blend_epi32(dark, shone, p));
  }
  return x;
}

// MayLightAvx2 sixteen cells at a time, the tables looked up in registers that hold their bits.
int MayLightAvx512(const Engine::Rgba8* cells, int n, const uint32_t* codeBits, const uint32_t* heatBits, uint8_t* any) {
  const __m512i byte = _mm512_set1_epi32(0xFF), marker = _mm512_set1_epi32(150), high = _mm512_set1_epi32(256);
  const __m512i redGreen = _mm512_set1_epi32(0xFFFF), low5 = _mm512_set1_epi32(31), one = _mm512_set1_epi32(1);
  const __m512i codeWords = _mm512_loadu_si512(codeBits);
  // A heat index is a byte, so its word number is at most 7 and the zeroed upper half is never
  // selected.
  const __m512i heatWords = _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(heatBits)));
  // Bit k of the words, lane by lane.
  auto bit = [&](__m512i words, __m512i k) {
    // The word is k / 32 and the bit within it k % 32: code 406, which is red 150 with green 150,
    // reads bit 22 of word 12.
    return _mm512_and_si512(_mm512_srlv_epi32(_mm512_permutexvar_epi32(_mm512_srli_epi32(k, 5), words), _mm512_and_si512(k, low5)), one);
  };
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i v = _mm512_loadu_si512(cells + x);
    const __m512i red = _mm512_and_si512(v, byte), green = _mm512_and_si512(_mm512_srli_epi32(v, 8), byte);
    const __m512i code = _mm512_mask_add_epi32(red, _mm512_cmpeq_epi32_mask(green, marker), red, high);
    const __m512i lit = _mm512_or_si512(bit(codeWords, code), bit(heatWords, _mm512_srli_epi32(v, 24)));
    // Lit by either table and not empty; the second test drops cells whose red and green are both
    // zero.
    const __mmask16 mark = _mm512_test_epi32_mask(lit, lit) & _mm512_test_epi32_mask(v, redGreen);
    // One byte a cell: 1 where marked.
    const __m128i bytes = _mm512_cvtepi32_epi8(_mm512_maskz_mov_epi32(mark, one));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(any + x), _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(any + x)), bytes));
  }
  return x;
}

}  // namespace

QUILLORY_AVX512_END

bool GlowRows::Enabled() {
  // The processor is asked once, but Wide is read at every call, so switching it takes effect at
  // once.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return Wide && avx2;
}

int GlowRows::Compose(const Engine::Rgba8* in, Engine::Rgba8* out, int n, const int* colA, const int* colB,
                      const float* colT, const Engine::Rgba8* ga, const Engine::Rgba8* gb, int lightWidth, float ty,
                      float strength) {
  if (!Enabled()) return 0;
  // With n = 45 the sixteen-lane loop does 32 pixels and the eight-lane loop 8 more, so 40 is
  // returned and five remain for the caller.
  const int done = Widest && HasAvx512() ? ComposeAvx512(in, out, n, colA, colB, colT, ga, gb, lightWidth, ty, strength) : 0;
  // The light rows are not advanced with the picture, since colA and colB hold columns counted
  // from the start of those rows.
  return done + ComposeAvx2(in + done, out + done, n - done, colA + done, colB + done, colT + done, ga, gb, lightWidth,
                            ty, strength);
}

int GlowRows::Blur(const Engine::Rgba8* const taps[9], Engine::Rgba8* out, int n) {
  if (!Enabled()) return 0;
  return BlurAvx2(taps, out, n);
}

int GlowRows::MayLight(const Engine::Rgba8* cells, int n, const int* codeLight, const int* heatLight,
                       const uint32_t* codeBits, const uint32_t* heatBits, uint8_t* any) {
  if (!Enabled()) return 0;
  const int done = Widest && HasAvx512() ? MayLightAvx512(cells, n, codeBits, heatBits, any) : 0;
  // Both forms need matching tables: a bit that disagrees with its int entry would make a cell's
  // mark depend on its place in the row.
  return done + MayLightAvx2(cells + done, n - done, codeLight, heatLight, any + done);
}

#else

bool GlowRows::Enabled() { return false; }

int GlowRows::Compose(const Engine::Rgba8*, Engine::Rgba8*, int, const int*, const int*, const float*,
                      const Engine::Rgba8*, const Engine::Rgba8*, int, float, float) {
  return 0;
}

int GlowRows::Blur(const Engine::Rgba8* const*, Engine::Rgba8*, int) { return 0; }

int GlowRows::MayLight(const Engine::Rgba8*, int, const int*, const int*, const uint32_t*, const uint32_t*,
                        uint8_t*) {
  return 0;
}

#endif

}  // namespace Kestrum2D
