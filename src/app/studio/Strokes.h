#pragma once
#include <functional>

#include "engine/core/Vec2.h"

namespace Kestrum2D {

// How a held pointer becomes placements: the pointer is sampled at most every SampleSeconds,
// and the path from the previous sample is filled with one placement per cell of its length.
class Strokes {
 public:
  static constexpr float SampleSeconds = 0.04f;

  // Places at last + (c - last) * i / k for i = 1..k, k = ceil(distance): nothing when the
  // pointer has not moved. Returns k.
  static int Fill(Engine::Vec2 last, Engine::Vec2 c, const std::function<void(float x, float y)>& place);
};

}  // namespace Kestrum2D
