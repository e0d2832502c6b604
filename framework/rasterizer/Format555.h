// Pixel operations of the 16-bit 555 destination (red 0x7C00, green 0x03E0,
// blue 0x001F).  Bit 15 is written as 0 by every store and is not kept by a
// blend.
#pragma once

#include <cstdint>

#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

struct Format555 {
  using Pixel = uint16_t;
  static constexpr int kPitchShift = 1;

  static uint32_t PackRgb555(uint32_t c) { return ((c >> 9) & 0x7C00u) | ((c >> 6) & 0x03E0u) | ((c >> 3) & 0x001Fu); }

  static uint32_t ScaleRgb555(uint32_t d, uint32_t sa) {
    const uint32_t inv = (255u - sa) >> 3;
    return ((((d & 0x7C1Fu) * inv) >> 5) & 0x7C1Fu) | ((((d & 0x03E0u) * inv) >> 5) & 0x03E0u);
  }

  static void StoreWord(Pixel* p, uint32_t s) { *p = static_cast<Pixel>(PackRgb555(s)); }
  static void StoreTinted(Pixel* p, uint32_t rgb, uint32_t) { *p = static_cast<Pixel>(PackRgb555(rgb)); }
  static void StoreVertexOpaque(Pixel* p, uint32_t rgb) { *p = static_cast<Pixel>(PackRgb555(rgb)); }

  // Channel sums stay at or below 30: nothing carries into bit 15.
  static void BlendStraight(Pixel* p, uint32_t rgb, uint32_t sa) {
    const uint32_t t = (((rgb & 0x00FF00FFu) * sa) >> 8) & 0x00FF00FFu;
    const uint32_t src = ((t >> 9) & 0x7C00u) | ((t >> 3) & 0x001Fu) | ((((rgb & 0x0000FF00u) * sa) >> 14) & 0x03E0u);
    *p = static_cast<Pixel>(ScaleRgb555(*p, sa) + src);
  }

  template <bool Scaled>
  static void BlendPremultiplied(Pixel* p, uint32_t rgb, uint32_t sa) {
    *p = static_cast<Pixel>(ScaleRgb555(*p, sa) + PackRgb555(rgb));
  }
};

// The 0x555 dispatch table, indexed by TriangleFillKey.
const FillerTable& FillerTable555();

}  // namespace Zuvi
