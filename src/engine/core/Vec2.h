/*
 * Small value type for 2D arithmetic by component, with length, distance and a field list for
 * saving.
 */
#pragma once
#include <cmath>

namespace Engine {

// A 2D point or vector of floats.
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // No check for zero: the result is then infinite or NaN.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  friend constexpr bool operator==(Vec2, Vec2) = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // From (1, 1) to (4, 5) the difference is (-3, -4), so the distance is 5.
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

  // Saved as {"x":..,"y":..} (engine/storage/Json.h).
  template <class Self, class Visit>
  static void JsonFields(Self& self, Visit& visit) {
    // Self is deduced, so one list serves const and mutable vectors.
    visit("x", self.x);
    visit("y", self.y);
  }
};

}  // namespace Engine
