// The draw modes passed with every fill, line and image draw.
#pragma once

namespace Zuvi {

enum DrawMode {
  DRAWMODE_NORMAL = 0,    // source-over alpha blending
  DRAWMODE_ADDITIVE = 1,  // added to the destination, each channel saturating at 255
};

}  // namespace Zuvi
