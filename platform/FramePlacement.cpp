// Where a frame of fixed size lies in a larger (or smaller) area.
#include <algorithm>
#include <cmath>

#include "platform/WindowSystem.h"

namespace Platform {

FramePlacement FitFrame(int areaWidth, int areaHeight, int frameWidth, int frameHeight) {
  FramePlacement placement;
  if (frameWidth <= 0 || frameHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) {
    placement.width = std::max(frameWidth, 0);
    placement.height = std::max(frameHeight, 0);
    return placement;
  }
  placement.scale = std::min(static_cast<double>(areaWidth) / frameWidth, static_cast<double>(areaHeight) / frameHeight);
  // The side that decides the scale fills the area exactly.
  placement.width = std::min(areaWidth, static_cast<int>(std::lround(frameWidth * placement.scale)));
  placement.height = std::min(areaHeight, static_cast<int>(std::lround(frameHeight * placement.scale)));
  placement.left = (areaWidth - placement.width) / 2;
  placement.top = (areaHeight - placement.height) / 2;
  return placement;
}

void FramePlacement::ToFrame(int& x, int& y) const {
  x = static_cast<int>(std::floor((x - left) / scale));
  y = static_cast<int>(std::floor((y - top) / scale));
}

}  // namespace Platform
