// An integer point (corners of filled polygons).
#pragma once

namespace Zuvi {

class Point {
 public:
  int mX = 0;
  int mY = 0;

  Point() = default;
  Point(int x, int y) : mX(x), mY(y) {}
  bool operator==(const Point& o) const { return mX == o.mX && mY == o.mY; }
};

}  // namespace Zuvi
