// A per-pixel model of the blend formulas, written plainly from their
// definitions, for checking the blitters' exact results.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/Color.h"

namespace Ref {

inline uint32_t A(uint32_t p) { return p >> 24; }
inline uint32_t R(uint32_t p) { return (p >> 16) & 255; }
inline uint32_t G(uint32_t p) { return (p >> 8) & 255; }
inline uint32_t B(uint32_t p) { return p & 255; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
inline uint32_t Sat(uint32_t v) { return v > 255 ? 255 : v; }

inline uint32_t OpaqueOver(uint32_t s, uint32_t d) {
  uint32_t a = A(s);
  return Pack(255, (R(s) * a + R(d) * (256 - a)) >> 8, (G(s) * a + G(d) * (256 - a)) >> 8,
              (B(d) * (256 - a) >> 8) + (B(s) * a >> 8));
}

inline uint32_t OverDestAlpha(uint32_t s, uint32_t d) {
  uint32_t a = A(s), da = A(d);
  uint32_t outA = da + (255 - da) * a / 255;
  uint32_t w = a * 255 / outA;
  return Pack(outA, (R(s) * w + R(d) * (256 - w)) >> 8, (G(s) * w + G(d) * (256 - w)) >> 8,
              (B(d) * (256 - w) >> 8) + (B(s) * w >> 8));
}

// Returns d unchanged when the effective alpha is 0.
inline uint32_t TintedOver(uint32_t s, uint32_t d, const Zuvi::Color& t) {
  uint32_t e = uint32_t(t.mAlpha) * A(s) / 255;
  if (e == 0) return d;
  uint32_t da = A(d);
  uint32_t outA = da + (255 - da) * e / 255;
  uint32_t w = e * 255 / outA;
  uint32_t r = (R(s) * w * uint32_t(t.mRed) + 256 * R(d) * (256 - w)) >> 16;
  uint32_t g = ((G(s) * w * uint32_t(t.mGreen) >> 8) + G(d) * (256 - w)) >> 8;
  uint32_t b = (B(s) * w * uint32_t(t.mBlue) >> 16) + (B(d) * (256 - w) >> 8);
  return Pack(outA, r, g, b);
}

// Deterministic test pictures with every kind of alpha.
inline std::vector<uint32_t> Noise(int count, uint32_t seed, bool opaqueOnly = false) {
  std::vector<uint32_t> v(count);
  uint32_t x = seed * 2654435761u + 1;
  for (int i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    uint32_t a;
    switch (x % 5) {
      case 0: a = 0; break;
      case 1: case 2: a = 255; break;
      default: a = (x >> 8) & 255;
    }
    if (opaqueOnly) a = 255;
    v[i] = (a << 24) | ((x >> 4) & 0xFFFFFF);
  }
  return v;
}

// Like Noise, but the alpha classes (0, 255, between) come in runs of 1 to
// 12 pixels, as in sprites.
inline std::vector<uint32_t> RunNoise(int count, uint32_t seed) {
  std::vector<uint32_t> v = Noise(count, seed);
  uint32_t x = seed * 40503u + 7;
  int left = 0;
  int cls = 0;
  for (int i = 0; i < count; ++i) {
    if (left == 0) {
      x = x * 1664525u + 1013904223u;
      left = 1 + static_cast<int>((x >> 16) % 12);
      cls = static_cast<int>((x >> 8) % 3);
    }
    --left;
    uint32_t a = cls == 0 ? 0 : (cls == 1 ? 255 : 1 + ((v[i] >> 3) % 254));
    v[i] = (a << 24) | (v[i] & 0xFFFFFF);
  }
  return v;
}

}  // namespace Ref
