#pragma once
#include "engine/core/Vec2.h"

namespace Engine {

// A 2D affine transform: p' = (a x + c y + tx, b x + d y + ty). Angles are in degrees; in a
// y-down space a positive angle turns clockwise on screen.
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Identity() { return {}; }
  static Matrix2D Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Matrix2D Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Matrix2D Rotate(float degrees);
  // Translation, then rotation, then scale, applied to a point in the reverse order (scale first).
  static Matrix2D TRS(Vec2 translation, float degrees, Vec2 scale);

  Matrix2D operator*(const Matrix2D& o) const;  // this after o
  Vec2 MultiplyPoint(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 MultiplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // The inverse; the identity when the matrix is singular.
  Matrix2D Inverse() const;
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  // The uniform scale the transform applies to lengths (square root of |det|).
  float ScaleFactor() const;
  friend bool operator==(const Matrix2D&, const Matrix2D&) = default;
};

}  // namespace Engine
