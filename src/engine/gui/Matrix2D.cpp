/*
 * Builds, combines and inverts 2D affine transforms, with the trigonometry done in double and the
 * results stored as float.
 */
#include "engine/gui/Matrix2D.h"

#include <cmath>
#include <numbers>

namespace Engine {

Matrix2D Matrix2D::Rotate(float degrees) {
  const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix2D Matrix2D::TRS(Vec2 translation, float degrees, Vec2 scale) {
  return Translate(translation) * Rotate(degrees) * Scale(scale);
}

Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
  Matrix2D m;
  m.a = a * o.a + c * o.b;
  m.b = b * o.a + d * o.b;
  m.c = a * o.c + c * o.d;
  m.d = b * o.c + d * o.d;
  // The right-hand offset passes through this matrix first: Translate(10, 0) * Scale(2, 2) takes
  // (1, 0) to (12, 0).
  m.tx = a * o.tx + c * o.ty + tx;
  m.ty = b * o.tx + d * o.ty + ty;
  return m;
}

Matrix2D Matrix2D::Inverse() const {
  const float det = Determinant();
  if (det == 0 || !std::isfinite(det)) return Identity();
  const float inv = 1.0f / det;
  Matrix2D m;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the entries just inverted, so it must follow them. Scale 2 with tx 10 inverts to scale
  // 0.5 with tx -5.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

float Matrix2D::ScaleFactor() const { return std::sqrt(std::fabs(Determinant())); }

}  // namespace Engine
