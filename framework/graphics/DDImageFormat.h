// The pixel layout the surface blitters work in: the locked surface's
// masks, the display's channel widths, shifts and saturation tables, and
// row addressing by the surface's pitch.
#pragma once

#include <algorithm>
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

  // 16-bit surfaces blend in 8-bit channels: a channel of the destination is
  // widened to 8 bits by repeating its top bits, blended with the straight
  // source colour (a 16-bit display's native values are the picture's own
  // 8-8-8-8 pixels) by a rounded divide by 255, and packed back to the
  // channel's nearest step.

  // x / 255 rounded to the nearest (x at most 65407).
  static uint32_t Div255Round(uint32_t x) { return (x + 127) / 255; }

  // Channel c of the 16-bit pixel d widened to 8 bits.
  uint32_t Wide(uint32_t d, int c) const {
    const uint32_t v = (d & m[c]) >> s[c];
    if (b[c] >= 4) return (v << (8 - b[c]) | v >> (2 * b[c] - 8)) & 0xFF;
    const uint32_t max = (1u << b[c]) - 1;
    return (v * 255 + max / 2) / max;
  }

  // An 8-bit channel value packed to channel c's nearest step, in place.
  uint32_t Step(uint32_t v, int c) const {
    return (Div255Round(v * ((1u << b[c]) - 1)) << s[c]) & m[c];
  }

  // The 8-8-8 colour of an 0xAARRGGBB pixel packed to the nearest steps.
  uint32_t PackNearest(uint32_t argb) const {
    return Step((argb >> 16) & 0xFF, 0) | Step((argb >> 8) & 0xFF, 1) | Step(argb & 0xFF, 2);
  }

  // The straight colour c (8-bit red, green, blue) at weight e (out of 255)
  // over the 16-bit pixel d.
  uint32_t Over16(uint32_t d, const uint32_t c[3], uint32_t e) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= Step(Div255Round(Wide(d, i) * (255 - e) + c[i] * e), i);
    return out;
  }

  // The straight pixel n (0xAARRGGBB) over d, untinted.
  uint32_t OverNative16(uint32_t d, uint32_t n) const {
    const uint32_t c[3] = {(n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF};
    return Over16(d, c, n >> 24);
  }

  // The straight pixel n tinted by t (red, green, blue, alpha) over d: its
  // colour times the tint's, its alpha times the tint's alpha, each out of
  // 255 and rounded.
  uint32_t TintedOverNative16(uint32_t d, uint32_t n, const uint32_t t[4]) const {
    const uint32_t c[3] = {Div255Round(((n >> 16) & 0xFF) * t[0]), Div255Round(((n >> 8) & 0xFF) * t[1]),
                           Div255Round((n & 0xFF) * t[2])};
    return Over16(d, c, Div255Round((n >> 24) * t[3]));
  }

  // The 8-bit amounts q (red, green, blue) added to the 16-bit pixel d,
  // each channel clipped at 255 before it is packed.
  uint32_t Add16(uint32_t d, const uint32_t q[3]) const {
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) out |= Step(std::min<uint32_t>(Wide(d, i) + q[i], 255), i);
    return out;
  }

  // What the straight pixel n adds in the additive mode: its colour times
  // its alpha, times k (the tint's channels times its alpha, out of 255)
  // when tinted, each rounded to 8 bits.
  template <typename K>
  static void AddedByNative16(uint32_t n, const std::array<K, 3>& k, bool untinted, uint32_t q[3]) {
    const uint32_t a = n >> 24;
    const uint32_t c[3] = {(n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF};
    for (int i = 0; i < 3; ++i) {
      q[i] = Div255Round(c[i] * a);
      if (!untinted) q[i] = Div255Round(q[i] * static_cast<uint32_t>(k[i]));
    }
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
