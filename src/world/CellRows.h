#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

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

// Sixteen values (one chunk-wide row) from a against v, and against b.
constexpr int Words16 = 16 * sizeof(std::uint16_t) / sizeof(std::uint64_t);

inline std::uint64_t Diff16(const std::uint16_t* a, std::uint16_t v) {
  const std::uint64_t v4 = 0x0001000100010001ull * v;
  std::uint64_t w[Words16];
  std::memcpy(w, a, sizeof(w));
  std::uint64_t diff = 0;
  for (int k = 0; k < Words16; ++k) diff |= w[k] ^ v4;
  return diff;
}

inline std::uint64_t Diff16(const std::uint16_t* a, const std::uint16_t* b) {
  std::uint64_t wa[Words16], wb[Words16];
  std::memcpy(wa, a, sizeof(wa));
  std::memcpy(wb, b, sizeof(wb));
  std::uint64_t diff = 0;
  for (int k = 0; k < Words16; ++k) diff |= wa[k] ^ wb[k];
  return diff;
}

}  // namespace Kestrum2D::CellRows
