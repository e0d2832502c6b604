// How a 16-bit surface (5-6-5, 5-5-5) blends, written out plainly for the
// tests to hold the blitters to: each channel of the surface value widened
// to 8 bits by repeating its top bits, the straight 8-bit colour blended
// over it at its alpha and rounded to 8 bits, and that put back at the
// channel's nearest step.  A tint multiplies the colour and the alpha by its
// own, each out of 255 and rounded; the additive mode adds the colour times
// its alpha (times the tint's channel times the tint's alpha when tinted),
// clipped at 255.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/DDInterface.h"

namespace Zuvi::Test {

struct SurfaceRule16 {
  uint32_t m[3];
  int s[3];
  explicit SurfaceRule16(const DDInterface& d)
      : m{d.mRedMask, d.mGreenMask, d.mBlueMask}, s{d.mRedShift, d.mGreenShift, d.mBlueShift} {}

  int Max(int c) const { return static_cast<int>(m[c] >> s[c]); }
  int Bits(int c) const { return Max(c) == 63 ? 6 : 5; }
  // x / 255 to the nearest whole number.
  static int Round255(double x) { return static_cast<int>(std::lround(x / 255.0)); }

  // Channel c (0 red, 1 green, 2 blue) of surface value d in 8 bits.
  int Wide(uint32_t d, int c) const {
    const int v = static_cast<int>((d & m[c]) >> s[c]), b = Bits(c);
    return v << (8 - b) | v >> (2 * b - 8);
  }
  // The 8-bit value v at channel c's nearest step, in place.
  uint32_t Near(int v, int c) const { return static_cast<uint32_t>(Round255(double(v) * Max(c))) << s[c]; }

  // The straight 8-bit colour col at weight e (out of 255) over d.
  uint32_t Over(uint32_t d, const int col[3], int e) const {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= Near(Round255(double(Wide(d, c)) * (255 - e) + double(col[c]) * e), c);
    return out;
  }
  // 8-bit amounts q added to d, clipped at 255.
  uint32_t Add(uint32_t d, const int q[3]) const {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= Near(std::min(Wide(d, c) + q[c], 255), c);
    return out;
  }

  // The 0xAARRGGBB pixel p drawn over d, tinted by t, in the normal mode.
  uint32_t OverPixel(uint32_t d, uint32_t p, const Color& t) const {
    const int tc[3] = {t.mRed, t.mGreen, t.mBlue};
    int col[3];
    for (int c = 0; c < 3; ++c) col[c] = Round255(double(p >> (16 - 8 * c) & 255) * tc[c]);
    return Over(d, col, Round255(double(p >> 24) * t.mAlpha));
  }
  // The pixel p added to d, tinted by t.
  uint32_t AddPixel(uint32_t d, uint32_t p, const Color& t) const {
    const int tc[3] = {t.mRed, t.mGreen, t.mBlue};
    const bool untinted = t == Color::White;
    int q[3];
    for (int c = 0; c < 3; ++c) {
      q[c] = Round255(double(p >> (16 - 8 * c) & 255) * (p >> 24));
      if (!untinted) q[c] = Round255(double(q[c]) * (tc[c] * t.mAlpha / 255));
    }
    return Add(d, q);
  }
};

}  // namespace Zuvi::Test
