// The entry of the software triangle rasterizer: a strip of float vertices
// is clipped triangle by triangle to the clip rectangle, converted to 16.16
// fixed point and filled, as a fan, by the filler that the destination format
// and the feature key pick.  The rectangle's last column and row are drawn
// (pixel (i, j) is written when x <= i < x + width and y <= j < y + height
// of the rectangle and the triangle covers it by the top-left rule).
//
// Not re-entrant: the clip pool is shared.  Nothing is reported.
#pragma once

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleVertex.h"
#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

class MemoryImage;

// A texture as the rasterizer reads it: 32-bit ARGB pixels, width x height
// of them with no gap between rows, and the image's transparency flags.
struct RasterTexture {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;         // some pixel's alpha lies in 1..254
  bool hasTransparency = false;  // some pixel's alpha is 0
};

// Forms the key from the flags and calls the member of the format's table;
// an unknown format draws nothing.
void DispatchTriangleFill(bool textured, bool blend, bool vertexColored, bool tint, const FixedVertex& v0,
                          const FixedVertex& v1, const FixedVertex& v2, void* dest, int pitch,
                          const TextureDesc& texture, const FillColor& color, int format, bool filtered);

// The table of a format, or null for an unknown code.
const FillerTable* GetFillerTable(int format);

// The strip V0, V1, V2, ... gives the triangles (V0, V1, V2), (V1, V3, V2),
// (V2, V3, V4), ...  texture null: the triangles are vertex-coloured.
// drawMode is not read: every mode draws the same way.
void RasterizeTriangleStrip(const TriangleVertex* vertices, int count, const RasterTexture* texture,
                            const Color& color, int drawMode, const Rect& clip, void* dest, int pitch, int format,
                            bool filtered);

// The same with a memory image as the texture: its transparency flags are
// brought up to date (even when count is below 3) and its pixels fetched.
void RasterizeTriangleStrip(const TriangleVertex* vertices, int count, MemoryImage* texture, const Color& color,
                            int drawMode, const Rect& clip, void* dest, int pitch, int format, bool filtered);

}  // namespace Zuvi
