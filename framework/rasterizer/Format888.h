// Pixel operations of the 32-bit xRGB destination (0x00RRGGBB; the top byte
// is never read as alpha).  Blends weight the destination by 255 - sa and
// write a top byte of 0xFF; a texel or sample stored unchanged keeps its own
// alpha byte, a tinted value stored unblended has a top byte of 0.
#pragma once

#include <cstdint>

#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

struct Format888 {
  using Pixel = uint32_t;
  static constexpr int kPitchShift = 2;

  // Each channel of d becomes (channel x (255 - sa)) >> 8.  Red and blue
  // share one product: no lane exceeds 255 x 255.
  static uint32_t ScaleRgb888(uint32_t d, uint32_t sa) {
    const uint32_t w = 255u - sa;
    return ((((d & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu) | ((((d & 0x0000FF00u) * w) >> 8) & 0x0000FF00u);
  }

  static void StoreWord(Pixel* p, uint32_t s) { *p = s; }
  static void StoreTinted(Pixel* p, uint32_t rgb, uint32_t) { *p = rgb; }
  static void StoreVertexOpaque(Pixel* p, uint32_t rgb) { *p = 0xFF000000u | rgb; }

  // Straight source with sa <= 240: each part truncated on its own, so no
  // channel sum exceeds 254 and the packed words add without carries.
  static void BlendStraight(Pixel* p, uint32_t rgb, uint32_t sa) {
    const uint32_t src = ((((rgb & 0x00FF00FFu) * sa) >> 8) & 0x00FF00FFu) | ((((rgb & 0x0000FF00u) * sa) >> 8) & 0x0000FF00u);
    *p = (src + ScaleRgb888(*p, sa)) | 0xFF000000u;
  }

  // Premultiplied source: no channel exceeds sa, so no channel sum exceeds 255.
  template <bool Scaled>
  static void BlendPremultiplied(Pixel* p, uint32_t rgb, uint32_t sa) {
    *p = (rgb + ScaleRgb888(*p, sa)) | 0xFF000000u;
  }
};

// The 0x888 dispatch table, indexed by TriangleFillKey.
const FillerTable& FillerTable888();

}  // namespace Zuvi
