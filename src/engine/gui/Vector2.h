#pragma once

namespace Engine {

// A 2D point or offset in GUI points (y down) or pixels, as the caller says.
struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x, y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x, y -= o.y; return *this; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
};

}  // namespace Engine
