// A textured, coloured triangle corner in destination pixels.  A colour of 0
// means "use the colour of the draw".
#pragma once

#include <cstdint>

namespace Zuvi {

struct TriangleVertex {
  float x = 0.0f;
  float y = 0.0f;
  float u = 0.0f;  // 0..1 over the whole source image
  float v = 0.0f;
  uint32_t color = 0;  // 0xAARRGGBB
};

}  // namespace Zuvi
