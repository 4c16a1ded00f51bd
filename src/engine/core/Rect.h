#pragma once
#include "engine/core/Vec2.h"

namespace Engine {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}

  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 Position() const { return {x, y}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Minimum edges inclusive, maximum edges exclusive.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  // Saved as {"x":..,"y":..,"width":..,"height":..} (engine/storage/Json.h).
  template <class Self, class Visit>
  static void JsonFields(Self& self, Visit& visit) {
    visit("x", self.x);
    visit("y", self.y);
    visit("width", self.width);
    visit("height", self.height);
  }
};

}  // namespace Engine
