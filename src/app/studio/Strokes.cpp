/*
 * Walks the segment between two pointer samples; a distance of 2.5 gives k = 3, placing at 1/3,
 * 2/3 and the end, never the start.
 */
#include "app/studio/Strokes.h"

#include <algorithm>
#include <cmath>

namespace Kestrum2D {

using Engine::Vec2;

int Strokes::Fill(Vec2 last, Vec2 c, const std::function<void(float, float)>& place) {
  int k = static_cast<int>(std::ceil(Vec2::Distance(last, c)));
  for (int i = 1; i <= k; ++i) {
    float t = std::clamp(static_cast<float>(i) / static_cast<float>(k), 0.0f, 1.0f);
    Vec2 p = last + (c - last) * t;
    place(p.x, p.y);
  }
  return k;
}

}  // namespace Kestrum2D
