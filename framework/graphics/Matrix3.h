// A 3x3 float transform, row-major.  Points are columns (x, y, 1).
// Translate, Rotate and Scale pre-multiply, so each new step is applied after
// the steps already in the matrix.  A positive angle turns a point at (dx, dy)
// to (dx cos + dy sin, -dx sin + dy cos): counter-clockwise on a y-down screen.
#pragma once

#include "framework/graphics/Vector3.h"

namespace Zuvi {

class Matrix3 {
 public:
  float m[3][3];

  Matrix3() { LoadIdentity(); }

  void LoadIdentity();
  // out = a x b; out may be a or b.
  static void Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out);
  void TransformPoint(float x, float y, float& outX, float& outY) const;
  Vector3 TransformVector(const Vector3& v) const;
  void Translate(float tx, float ty);
  void Rotate(float angle);
  void Scale(float sx, float sy);
};

}  // namespace Zuvi
