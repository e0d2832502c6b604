// Small helpers of the rasterizer tests: fixed-point vertices, pixel
// buffers with a guard border, and the channel views of the four formats.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/rasterizer/RasterTypes.h"

namespace RasterTest {

using Zuvi::FixedVertex;

inline int32_t Fx(double v) { return static_cast<int32_t>(v * 65536.0); }

inline FixedVertex Tex(double x, double y, double u, double v) {
  FixedVertex f;
  f.x = Fx(x);
  f.y = Fx(y);
  f.u = Fx(u);
  f.v = Fx(v);
  return f;
}

// A vertex whose a, r, g, b are the channel bytes of argb.
inline FixedVertex Col(double x, double y, uint32_t argb) {
  FixedVertex f;
  f.x = Fx(x);
  f.y = Fx(y);
  f.a = static_cast<int32_t>(((argb >> 24) & 0xFF) << 16);
  f.r = static_cast<int32_t>(((argb >> 16) & 0xFF) << 16);
  f.g = static_cast<int32_t>(((argb >> 8) & 0xFF) << 16);
  f.b = static_cast<int32_t>((argb & 0xFF) << 16);
  return f;
}

// A buffer of 32-bit or 16-bit pixels addressed as 32-bit values.
struct Canvas {
  int width;
  int height;
  int bytesPerPixel;
  std::vector<uint32_t> px32;
  std::vector<uint16_t> px16;

  Canvas(int w, int h, int bpp, uint32_t fill) : width(w), height(h), bytesPerPixel(bpp) {
    if (bpp == 4) px32.assign(static_cast<size_t>(w) * h, fill);
    else px16.assign(static_cast<size_t>(w) * h, static_cast<uint16_t>(fill));
  }
  void* data() { return bytesPerPixel == 4 ? static_cast<void*>(px32.data()) : static_cast<void*>(px16.data()); }
  int pitch() const { return width * bytesPerPixel; }
  uint32_t at(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * width + x;
    return bytesPerPixel == 4 ? px32[i] : px16[i];
  }
  void set(int x, int y, uint32_t v) {
    const size_t i = static_cast<size_t>(y) * width + x;
    if (bytesPerPixel == 4) px32[i] = v;
    else px16[i] = static_cast<uint16_t>(v);
  }
};

inline int BytesPerPixel(int format) { return (format == 0x565 || format == 0x555) ? 2 : 4; }

// Fields of the 16-bit formats, for readable expectations.
inline uint32_t Rgb565(uint32_t r, uint32_t g, uint32_t b) { return (r << 11) | (g << 5) | b; }
inline uint32_t Rgb555(uint32_t r, uint32_t g, uint32_t b) { return (r << 10) | (g << 5) | b; }
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

}  // namespace RasterTest
