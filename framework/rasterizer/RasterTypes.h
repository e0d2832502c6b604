// The software triangle rasterizer's own value types: the fixed-point vertex
// a filler walks, the texture it samples, the colour it tints with, the
// destination format codes, the feature key that picks a filler, and the
// filler signature shared by the whole family.
#pragma once

#include <cstdint>

namespace Zuvi {

// Destination pixel layouts.  Any other code draws nothing.
enum RasterFormat : int {
  RASTER_FORMAT_888 = 0x888,    // 32-bit 0x00RRGGBB, top byte not alpha
  RASTER_FORMAT_565 = 0x565,    // 16-bit, red 5, green 6, blue 5
  RASTER_FORMAT_555 = 0x555,    // 16-bit, five bits a channel, bit 15 unused
  RASTER_FORMAT_8888 = 0x8888,  // 32-bit 0xAARRGGBB, alpha kept
};

// Bits of a TriangleFillKey (0..31).
enum TriangleFillKey : int {
  FILL_KEY_TINT = 1,
  FILL_KEY_VERTEX_COLORED = 2,
  FILL_KEY_BLEND = 4,
  FILL_KEY_TEXTURED = 8,
  FILL_KEY_BILINEAR = 16,
};

// A triangle corner in 16.16 fixed point: x, y in destination pixels; a, r,
// g, b each a channel 0..255 shifted left by 16; u, v in texels.  A textured
// triangle sets x, y, u, v; an untextured one x, y, a, r, g, b.
struct FixedVertex {
  int32_t x = 0;
  int32_t y = 0;
  int32_t a = 0;
  int32_t r = 0;
  int32_t g = 0;
  int32_t b = 0;
  int32_t u = 0;
  int32_t v = 0;
};

// What a textured filler knows of its texture: 0xAARRGGBB texels row after
// row with no gap, the width, and width x height as the bound of every index.
struct TextureDesc {
  const uint32_t* texels = nullptr;
  int32_t width = 0;
  uint32_t count = 0;
};

// The draw colour as the fillers take it, copied without clamping.
struct FillColor {
  int a = 255;
  int r = 255;
  int g = 255;
  int b = 255;
};

using TriangleFiller = void (*)(const FixedVertex& v0, const FixedVertex& v1, const FixedVertex& v2,
                                void* dest, int pitch, const TextureDesc& texture, const FillColor& color);

// One table of fillers for a destination format, indexed by the key.
struct FillerTable {
  TriangleFiller fill[32];
};

}  // namespace Zuvi
