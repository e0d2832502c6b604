/*
 * Composes 2D transforms by multiplying elementary matrices onto the current one through Multiply,
 * then applies the result to points or vectors.
 */
#include "framework/graphics/Matrix3.h"

#include <cmath>

namespace Zuvi {

void Matrix3::LoadIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] = (r == c) ? 1.0f : 0.0f;
}

void Matrix3::Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out) {
  // The step methods pass *this as both b and out, so writing straight to out would overwrite
  // entries still needed.
  Matrix3 t;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
  out = t;
}

// Takes z as 1 and skips the bottom row, without a perspective divide.
void Matrix3::TransformPoint(float x, float y, float& outX, float& outY) const {
  outX = m[0][0] * x + m[0][1] * y + m[0][2];
  outY = m[1][0] * x + m[1][1] * y + m[1][2];
}

Vector3 Matrix3::TransformVector(const Vector3& v) const {
  return Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                 m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

void Matrix3::Translate(float tx, float ty) {
  Matrix3 e;
  e.m[0][2] = tx;
  e.m[1][2] = ty;
  // Scale(2, 2) then Translate(10, 0) takes x = 3 to 16; the reverse order gives 26.
  Multiply(e, *this, *this);
}

void Matrix3::Rotate(float angle) {
  Matrix3 e;
  float c = std::cos(angle);
  float s = std::sin(angle);
  e.m[0][0] = c;
  e.m[0][1] = s;
  e.m[1][0] = -s;
  e.m[1][1] = c;
  Multiply(e, *this, *this);
}

void Matrix3::Scale(float sx, float sy) {
  Matrix3 e;
  e.m[0][0] = sx;
  e.m[1][1] = sy;
  Multiply(e, *this, *this);
}

}  // namespace Zuvi
