#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Image.h"

namespace Kestrum2D {

// Nearest-pixel stretch of picture rows: out[k] = in[source[k]], eight pixels at a time on
// processors with AVX2 wherever eight neighbouring outputs read from eight neighbouring inputs
// (sixteen from sixteen with AVX-512).
class StretchRows {
 public:
  // Tests turn it off to compare the wide form with the one-pixel form.
  static inline bool Wide = true;
  // Sixteen at a time where the processor has AVX-512; tests turn it off to compare with eight.
  static inline bool Widest = true;
  static bool Enabled();

  // Source columns of one row, worked out once for the rows that share them.
  struct Plan {
    std::vector<int> source;
    // Per group of eight outputs: the first input it loads (-1: the group is done pixel by
    // pixel) and the eight lanes it takes from there.
    std::vector<int> base;
    std::vector<int32_t> lanes;
    // The same per group of sixteen.
    std::vector<int> base16;
    std::vector<int32_t> lanes16;
  };
  // source[k] in 0 .. inWidth - 1.
  static void Make(Plan& plan, const std::vector<int>& source, int inWidth);
  static void Row(const Plan& plan, const Engine::Rgba8* in, Engine::Rgba8* out);
};

}  // namespace Kestrum2D
