#pragma once
// Pixel-for-pixel comparison of two painters, with the owner slots compared as a set.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "render/PixelPainter.h"

namespace Kestrum2D {

inline std::map<int, std::tuple<int, int, int, int>> SlotSet(const PixelPainter& p) {
  std::map<int, std::tuple<int, int, int, int>> slots;
  for (int s = 0; s < p.OwnerCount; ++s) slots[p.OwnerIds[s]] = {p.OwnerX0[s], p.OwnerX1[s], p.OwnerY0[s], p.OwnerY1[s]};
  return slots;
}

inline int FirstPixelDifference(const PixelPainter& a, const PixelPainter& b) {
  for (size_t i = 0; i < a.Pixels.size(); ++i) {
    if (!(a.Pixels[i] == b.Pixels[i]) || a.Owners[i] != b.Owners[i]) return static_cast<int>(i);
  }
  return -1;
}

// Pixels, owner ids and owner slots (as a set); row spans too when asked.
inline void ExpectSamePainting(const PixelPainter& a, const PixelPainter& b, bool spans) {
  ASSERT_EQ(a.Width, b.Width);
  ASSERT_EQ(a.Height, b.Height);
  EXPECT_EQ(FirstPixelDifference(a, b), -1);
  EXPECT_EQ(SlotSet(a), SlotSet(b));
  if (spans) {
    EXPECT_EQ(a.OwnedRowStart, b.OwnedRowStart);
    EXPECT_EQ(a.OwnedRowEnd, b.OwnedRowEnd);
  }
}

}  // namespace Kestrum2D
