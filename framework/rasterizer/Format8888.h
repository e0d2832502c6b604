// Pixel operations of the 32-bit ARGB destination (0xAARRGGBB, straight
// colour, alpha kept).  A blended source is composited against the
// destination's own alpha: the result's alpha is K - 1 with
// K = 256 - ((256 - da) x (256 - sa) >> 8), and each colour byte is the sum
// of the weighted destination and source terms divided by K.
#pragma once

#include <cstdint>

#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

struct Format8888 {
  using Pixel = uint32_t;
  static constexpr int kPitchShift = 2;

  // Premultiplied marks a source whose colour already carries sa; Clamp holds
  // a result byte at 255 where rounding of a rescaled source could pass it.
  template <bool Premultiplied, bool Clamp>
  static void Composite(Pixel* p, uint32_t rgb, uint32_t sa) {
    const uint32_t d = *p;
    const uint32_t da = d >> 24;
    const uint32_t K = 256u - (((256u - da) * (256u - sa)) >> 8);
    // A source of alpha 0 over a destination of alpha 0 leaves it as it was.
    if (K == 0) return;
    const uint32_t inv = 256u - sa;
    auto channel = [&](int shift) {
      const uint32_t s = (rgb >> shift) & 0xFFu;
      const uint32_t dc = (d >> shift) & 0xFFu;
      const uint32_t src = Premultiplied ? s * 256u : ((s * sa) >> 8) * 256u;
      uint32_t out = (((dc * da) >> 8) * inv + src) / K;
      if constexpr (Clamp) out = out > 255u ? 255u : out;
      return out << shift;
    };
    *p = ((K - 1u) << 24) | channel(16) | channel(8) | channel(0);
  }

  static void StoreWord(Pixel* p, uint32_t s) { *p = s; }
  static void StoreTinted(Pixel* p, uint32_t rgb, uint32_t sa) { *p = (sa << 24) | rgb; }
  static void StoreVertexOpaque(Pixel* p, uint32_t rgb) { *p = 0xFF000000u | rgb; }
  static void BlendStraight(Pixel* p, uint32_t rgb, uint32_t sa) { Composite<false, false>(p, rgb, sa); }

  template <bool Scaled>
  static void BlendPremultiplied(Pixel* p, uint32_t rgb, uint32_t sa) {
    Composite<true, Scaled>(p, rgb, sa);
  }
};

// The 0x8888 dispatch table, indexed by TriangleFillKey.  Key 8 is the plain
// copy of the 0x888 table: both 32-bit formats store the texel unchanged.
const FillerTable& FillerTable8888();

}  // namespace Zuvi
