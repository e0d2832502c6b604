// The pixel layout the surface blitters work in: the locked surface's
// masks, the display's channel widths, shifts and saturation tables, and
// row addressing by the surface's pitch.
#pragma once

#include <array>
#include <cstdint>

#include "framework/graphics/Blend.h"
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
    const auto k = Blend::ScaledTint<int>(color);
    for (int i = 0; i < 3; ++i) q[i] = k[i] >> (8 - b[i]);
  }

  // d with each channel faded by inv = 256 - alpha.
  uint32_t FadeChannels(uint32_t d, uint32_t inv) const {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out += (((d & m[c]) * inv) >> 8) & m[c];
    return out;
  }

  // A native value n with its channels scaled by k (out of 256) over d
  // faded by w (out of 256).
  uint32_t TintedOver(uint32_t d, uint32_t n, uint64_t w, const std::array<uint64_t, 3>& k) const {
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) result += static_cast<uint32_t>(((d & m[c]) * w + (n & m[c]) * k[c]) >> 8) & m[c];
    return result;
  }

  // A native value n added to d: each channel looks up the saturation table
  // at d's value plus n's, n's scaled by k (out of 256) when tinted.
  template <typename K>
  uint32_t AddNative(uint32_t d, uint32_t n, const std::array<K, 3>& k, bool untinted) const {
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t index = untinted ? (((d & m[c]) + (n & m[c])) >> s[c])
                                : static_cast<uint32_t>(((d & m[c]) >> s[c]) + ((((n & m[c]) >> s[c]) * k[c]) >> 8));
      result |= static_cast<uint32_t>(T[c][index]) << s[c];
    }
    return result;
  }
};

}  // namespace Zuvi
