#include "render/StretchRows.h"

#include <algorithm>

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
#pragma GCC push_options
#pragma GCC target("avx2")
void RowAvx2(const StretchRows::Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out) {
  const int n = static_cast<int>(plan.source.size()), groups = n / 8;
  for (int g = 0; g < groups; ++g) {
    const int base = plan.base[static_cast<size_t>(g)];
    if (base < 0) {
      Narrow(plan.source.data(), in, out, 8 * g, 8 * g + 8);
      continue;
    }
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base));
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(plan.lanes.data() + 8 * g));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), _mm256_permutevar8x32_epi32(pixels, lanes));
  }
  Narrow(plan.source.data(), in, out, 8 * groups, n);
}
#pragma GCC pop_options
#endif

}  // namespace

bool StretchRows::Enabled() {
#if defined(QUILLORY_WIDE_STRETCH)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return Wide && avx2;
#else
  return false;
#endif
}

void StretchRows::Make(Plan& plan, const std::vector<int>& source, int inWidth) {
  plan.source = source;
  const int groups = static_cast<int>(source.size()) / 8;
  plan.base.assign(static_cast<size_t>(groups), -1);
  plan.lanes.assign(static_cast<size_t>(groups) * 8, 0);
  if (inWidth < 8) return;
  for (int g = 0; g < groups; ++g) {
    const int* s = source.data() + 8 * g;
    const auto [lo, hi] = std::minmax_element(s, s + 8);
    if (*hi - *lo > 7) continue;
    // One load of eight inputs that stays inside the row.
    const int base = std::min(*lo, inWidth - 8);
    plan.base[static_cast<size_t>(g)] = base;
    for (int j = 0; j < 8; ++j) plan.lanes[static_cast<size_t>(8 * g + j)] = s[j] - base;
  }
}

void StretchRows::Row(const Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out) {
#if defined(QUILLORY_WIDE_STRETCH)
  if (Enabled()) {
    RowAvx2(plan, in, out);
    return;
  }
#endif
  Narrow(plan.source.data(), in, out, 0, static_cast<int>(plan.source.size()));
}

}  // namespace Kestrum2D
