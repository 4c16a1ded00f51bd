#pragma once
#include <array>
#include <cstdint>

namespace Kestrum2D {

// The subtractive lagged generator (lags 55 and 24) that authored layouts use, freshly seeded
// with a fixed number so a layout always looks the same.
class SubtractiveRandom {
 public:
  static constexpr std::int32_t M = 2147483647;

  explicit SubtractiveRandom(std::int32_t seed);

  // The next raw value in 0 .. M - 1.
  std::int32_t Sample();
  // An integer in 0 .. n - 1: floor(n * v / M).
  std::int32_t Next(std::int32_t n);

 private:
  std::array<std::int32_t, 56> s_{};
  int p_ = 0;
  int q_ = 21;
};

}  // namespace Kestrum2D
