// Three floats; a point (x, y) is carried as (x, y, 1) through Matrix3.
#pragma once

namespace Zuvi {

class Vector3 {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3() = default;
  Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

}  // namespace Zuvi
