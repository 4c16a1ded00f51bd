/*
 * Fills a table from a seed, then draws each number by subtracting one moving slot from another;
 * slot 0 stays unused, so both indices wrap from 55 to 1.
 */
#include "app/scenes/SubtractiveRandom.h"

#include <cstdlib>

namespace Kestrum2D {

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
  std::int32_t abs = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
  std::int32_t m = 161803398 - abs;
  s_[55] = m;
  std::int32_t k = 1;
  for (int i = 1; i < 55; ++i) {
    int j = 21 * i % 55;
    s_[j] = k;
    std::int32_t old = k;
    k = m - k;
    if (k < 0) k += M;
    m = old;
  }
  for (int pass = 0; pass < 4; ++pass)
    for (int i = 1; i < 56; ++i) {
      s_[i] -= s_[1 + (i + 30) % 55];
      if (s_[i] < 0) s_[i] += M;
    }
}

std::int32_t SubtractiveRandom::Sample() {
  if (++p_ >= 56) p_ = 1;
  if (++q_ >= 56) q_ = 1;
  std::int32_t v = s_[p_] - s_[q_];
  if (v == M) v = M - 1;
  if (v < 0) v += M;
  s_[p_] = v;
  return v;
}

// A draw is at most M - 1, so the result stays below a positive n.
std::int32_t SubtractiveRandom::Next(std::int32_t n) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(n) * Sample() / M);
}

}  // namespace Kestrum2D
