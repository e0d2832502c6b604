// A rectangle in doubles: the clipped areas of the stretched and rotated blits.
#pragma once

#include <algorithm>

namespace Zuvi {

class RectD {
 public:
  double mX = 0.0;
  double mY = 0.0;
  double mWidth = 0.0;
  double mHeight = 0.0;

  RectD() = default;
  RectD(double x, double y, double w, double h) : mX(x), mY(y), mWidth(w), mHeight(h) {}

  // Same rule as Rect::Intersection, in doubles.
  RectD Intersection(const RectD& o) const {
    double x = std::max(mX, o.mX);
    double w = std::min(mX + mWidth, o.mX + o.mWidth) - x;
    double y = std::max(mY, o.mY);
    double h = std::min(mY + mHeight, o.mY + o.mHeight) - y;
    if (w < 0 || h < 0) return RectD();
    return RectD(x, y, w, h);
  }
};

}  // namespace Zuvi
