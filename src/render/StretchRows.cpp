/*
 * Stretches pixel rows by copying chosen source columns, using vector loads where a group's
 * columns lie close together. Make turns the column list into a plan once, and Row then applies it
 * to each row that shares those columns. Both vector paths give way to the pixel loop for groups
 * that span too far and for the leftover outputs.
 */
#include "render/StretchRows.h"

#include <algorithm>

#include "render/WideTarget.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define QUILLORY_WIDE_STRETCH 1
#endif

namespace Kestrum2D {

namespace {

void Narrow(const int* source, const Engine::Rgba8* in, Engine::Rgba8* out, int from, int to) {
  for (int k = from; k < to; ++k) out[k] = in[source[k]];
}

#if defined(QUILLORY_WIDE_STRETCH)
QUILLORY_AVX2_BEGIN
// Outputs 8g .. 8g + 7.
inline void Group8(const StretchRows::Plan& plan, int g, const Engine::Rgba8* in, Engine::Rgba8* out) {
  const int base = plan.base[static_cast<size_t>(g)];
  // A negative base marks eight outputs whose columns span more than one load can cover.
  if (base < 0) {
    Narrow(plan.source.data(), in, out, 8 * g, 8 * g + 8);
    return;
  }
  const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base));
  const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.lanes.data() + 8 * g));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), _mm256_permutevar8x32_epi32(pixels, lanes));
}

// From group of eight `first` on.
void RowAvx2(const StretchRows::Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out, int first) {
  const int n = static_cast<int>(plan.source.size()), groups = n / 8;
  for (int g = first; g < groups; ++g) Group8(plan, g, in, out);
  Narrow(plan.source.data(), in, out, 8 * groups, n);
}
QUILLORY_AVX2_END

QUILLORY_AVX512_BEGIN
void RowAvx512(const StretchRows::Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out) {
  const int groups = static_cast<int>(plan.base16.size());
  for (int g = 0; g < groups; ++g) {
    const int base = plan.base16[static_cast<size_t>(g)];
    // Sixteen columns may span too far while each half still fits: 0..7 then 9..16 spans 17
    // inputs, yet each half spans eight.
    if (base < 0) {
      Group8(plan, 2 * g, in, out);
      Group8(plan, 2 * g + 1, in, out);
      continue;
    }
    const __m512i pixels = _mm512_loadu_si512(in + base);
    const __m512i lanes = _mm512_loadu_si512(plan.lanes16.data() + 16 * g);
    _mm512_storeu_si512(out + 16 * g, _mm512_permutexvar_epi32(lanes, pixels));
  }
  // Finishes what the sixteens leave: with 29 outputs, group 2 covers 16..23 and the pixel loop
  // 24..28.
  RowAvx2(plan, in, out, 2 * groups);
}
QUILLORY_AVX512_END
#endif

}  // namespace

bool StretchRows::Enabled() {
#if defined(QUILLORY_WIDE_STRETCH)
  // The processor is asked once, but Wide is read on each call, so it can be switched at run time.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return Wide && avx2;
#else
  return false;
#endif
}

namespace {

// Groups of `size` outputs that read from `size` neighbouring inputs: the first input each loads
// (-1: not so) and its lanes from there.
void Groups(const std::vector<int>& source, int inWidth, int size, std::vector<int>& bases, std::vector<int32_t>& lanes) {
  const int groups = static_cast<int>(source.size()) / size;
  bases.assign(static_cast<size_t>(groups), -1);
  lanes.assign(static_cast<size_t>(groups) * size, 0);
  // A row narrower than one load keeps every base at -1, since a full load would read past its
  // end.
  if (inWidth < size) return;
  for (int g = 0; g < groups; ++g) {
    const int* s = source.data() + size * g;
    const auto [lo, hi] = std::minmax_element(s, s + size);
    if (*hi - *lo > size - 1) continue;
    // One load that stays inside the row.
    const int base = std::min(*lo, inWidth - size);
    // Near the right edge the base moves left and the lanes grow to match: width 20, size 8 and
    // lowest column 15 give base 12, so column 19 is lane 7.
    bases[static_cast<size_t>(g)] = base;
    for (int j = 0; j < size; ++j) lanes[static_cast<size_t>(size * g + j)] = s[j] - base;
  }
}

}  // namespace

void StretchRows::Make(Plan& plan, const std::vector<int>& source, int inWidth) {
  plan.source = source;
  Groups(source, inWidth, 8, plan.base, plan.lanes);
  Groups(source, inWidth, 16, plan.base16, plan.lanes16);
}

// The input row needs at least the inWidth pixels given to Make, because loads were placed against
// that width.
void StretchRows::Row(const Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out) {
#if defined(QUILLORY_WIDE_STRETCH)
  if (Enabled()) {
    if (Widest && HasAvx512()) {
      RowAvx512(plan, in, out);
    } else {
      RowAvx2(plan, in, out, 0);
    }
    return;
  }
#endif
  Narrow(plan.source.data(), in, out, 0, static_cast<int>(plan.source.size()));
}

}  // namespace Kestrum2D
