// Pixel operations of the 16-bit 565 destination (red 0xF800, green 0x07E0,
// blue 0x001F, no alpha).  Every channel is truncated when packed; blends
// scale the destination in its own field widths by (255 - sa) >> 3 in 32nds.
#pragma once

#include <cstdint>

#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

struct Format565 {
  using Pixel = uint16_t;
  static constexpr int kPitchShift = 1;

  static uint32_t PackRgb565(uint32_t s) { return ((s >> 8) & 0xF800u) | ((s >> 5) & 0x07E0u) | ((s >> 3) & 0x001Fu); }

  static uint32_t ScaleRgb565(uint32_t d, uint32_t sa) {
    const uint32_t k = (255u - sa) >> 3;
    return ((((d & 0xF81Fu) * k) >> 5) & 0xF81Fu) | ((((d & 0x07E0u) * k) >> 5) & 0x07E0u);
  }

  static void StoreWord(Pixel* p, uint32_t s) { *p = static_cast<Pixel>(PackRgb565(s)); }
  static void StoreTinted(Pixel* p, uint32_t rgb, uint32_t) { *p = static_cast<Pixel>(PackRgb565(rgb)); }
  static void StoreVertexOpaque(Pixel* p, uint32_t rgb) { *p = static_cast<Pixel>(PackRgb565(rgb)); }

  // Fields reach at most 30 (red, blue) and 62 (green): the words add
  // without carries.
  static void BlendStraight(Pixel* p, uint32_t rgb, uint32_t sa) {
    const uint32_t t = (((rgb & 0x00FF00FFu) * sa) >> 8) & 0x00FF00FFu;
    const uint32_t src = ((t >> 8) & 0xF800u) | ((t >> 3) & 0x001Fu) | ((((rgb & 0x0000FF00u) * sa) >> 13) & 0x07E0u);
    *p = static_cast<Pixel>(ScaleRgb565(*p, sa) + src);
  }

  template <bool Scaled>
  static void BlendPremultiplied(Pixel* p, uint32_t rgb, uint32_t sa) {
    *p = static_cast<Pixel>(ScaleRgb565(*p, sa) + PackRgb565(rgb));
  }
};

// The 0x565 dispatch table, indexed by TriangleFillKey.
const FillerTable& FillerTable565();

}  // namespace Zuvi
