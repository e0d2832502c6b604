// The pixel layout the surface blitters work in: the locked surface's
// masks, the display's channel widths, shifts and saturation tables, and
// row addressing by the surface's pitch.
#pragma once

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/DDInterface.h"
#include "platform/DisplayDevice.h"

namespace Zuvi {

struct SurfaceFormat {
  uint32_t m[3];      // red, green, blue masks of the surface
  int s[3];           // shifts of the display
  int b[3];           // channel widths of the display
  const int* T[3];    // saturation tables of the display
  int bits;           // bits per pixel
  bool is888;         // masks 0xFF0000, 0xFF00, 0xFF
  uint8_t* pixels;
  int pitch;          // bytes

  SurfaceFormat(const DDInterface& d, const Platform::LockedSurface& locked)
      : m{locked.redMask, locked.greenMask, locked.blueMask},
        s{d.mRedShift, d.mGreenShift, d.mBlueShift},
        b{d.mRedBits, d.mGreenBits, d.mBlueBits},
        T{d.mRedAddTable, d.mGreenAddTable, d.mBlueAddTable},
        bits(locked.bitsPerPixel),
        is888(locked.bitsPerPixel == 32 && locked.redMask == 0xFF0000u && locked.greenMask == 0xFF00u &&
              locked.blueMask == 0xFFu),
        pixels(static_cast<uint8_t*>(locked.pixels)),
        pitch(locked.pitch) {}

  // Row y: pitch / 2 (16 bits) or pitch / 4 (32 bits) pixels per row.
  template <typename P>
  P* Row(int y) const {
    return reinterpret_cast<P*>(pixels) + static_cast<ptrdiff_t>(y) * (pitch / static_cast<int>(sizeof(P)));
  }

  // q_c = k_c >> (8 - b_c), with k_c = c x A / 255.
  void AdditiveSteps(const Color& color, int q[3]) const {
    const int c[3] = {color.mRed, color.mGreen, color.mBlue};
    for (int i = 0; i < 3; ++i) q[i] = (c[i] * color.mAlpha / 255) >> (8 - b[i]);
  }
};

}  // namespace Zuvi
