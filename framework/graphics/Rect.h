// An integer rectangle: position and size in pixels.
#pragma once

#include <algorithm>

namespace Zuvi {

class Rect {
 public:
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;

  Rect() = default;
  Rect(int x, int y, int w, int h) : mX(x), mY(y), mWidth(w), mHeight(h) {}

  // The common part.  A negative size gives all zeros; a size of exactly 0
  // keeps its position, so rectangles that only touch give an empty
  // rectangle on the touching edge.
  Rect Intersection(const Rect& o) const {
    int x = std::max(mX, o.mX);
    int w = std::min(mX + mWidth, o.mX + o.mWidth) - x;
    int y = std::max(mY, o.mY);
    int h = std::min(mY + mHeight, o.mY + o.mHeight) - y;
    if (w < 0 || h < 0) return Rect();
    return Rect(x, y, w, h);
  }

  bool operator==(const Rect& o) const {
    return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace Zuvi
