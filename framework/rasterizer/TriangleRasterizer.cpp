/*
 * Draws a triangle strip into a pixel buffer in software. The MemoryImage overload reduces its
 * image to a plain RasterTexture and passes it to the main overload, which fixes the clip bounds
 * and feature flags once for the whole strip. Each triangle is then clipped to a polygon, its
 * vertices are turned into 16.16 numbers, and the polygon is split into a fan. Each fan triangle
 * goes through DispatchTriangleFill, which picks the fill routine from the destination format's
 * table.
 */
#include "framework/rasterizer/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/Format555.h"
#include "framework/rasterizer/Format565.h"
#include "framework/rasterizer/Format888.h"
#include "framework/rasterizer/Format8888.h"
#include "framework/rasterizer/TriangleClipper.h"

namespace Zuvi {

namespace {

// Clip bounds are held inside +-32767 pixels, so every coordinate fits 16.16
// in 32 bits.
constexpr int64_t kCoordinateLimit = 32767;

// v x 65536 truncated toward zero, limited to [lo, hi] (an undefined value
// goes to lo) so the conversion is always defined.
int32_t ToFixed(double v, double lo, double hi) {
  // For example, 1.5 becomes 98304.
  double f = v * 65536.0;
  // The negated test also catches NaN, for which every comparison is false; a plain f < lo would
  // let it through to the cast.
  if (!(f >= lo)) f = lo;
  if (f > hi) f = hi;
  return static_cast<int32_t>(f);
}

}  // namespace

const FillerTable* GetFillerTable(int format) {
  switch (format) {
    case RASTER_FORMAT_888: return &FillerTable888();
    case RASTER_FORMAT_565: return &FillerTable565();
    case RASTER_FORMAT_555: return &FillerTable555();
    case RASTER_FORMAT_8888: return &FillerTable8888();
    default: return nullptr;
  }
}

void DispatchTriangleFill(bool textured, bool blend, bool vertexColored, bool tint, const FixedVertex& v0,
                          const FixedVertex& v1, const FixedVertex& v2, void* dest, int pitch,
                          const TextureDesc& texture, const FillColor& color, int format, bool filtered) {
  const FillerTable* table = GetFillerTable(format);
  if (!table) return;
  // Each flag contributes its own bit, so the combination is the index into the table: an
  // untinted, unfiltered texture with blending uses FILL_KEY_TEXTURED | FILL_KEY_BLEND.
  const int key = (textured ? FILL_KEY_TEXTURED : 0) | (blend ? FILL_KEY_BLEND : 0) |
                  (vertexColored ? FILL_KEY_VERTEX_COLORED : 0) | (tint ? FILL_KEY_TINT : 0) |
                  (filtered ? FILL_KEY_BILINEAR : 0);
  table->fill[key](v0, v1, v2, dest, pitch, texture, color);
}

void RasterizeTriangleStrip(const TriangleVertex* vertices, int count, const RasterTexture* texture,
                            const Color& color, int /*drawMode*/, const Rect& clip, void* dest, int pitch,
                            int format, bool filtered) {
  // The clip rectangle includes its last column and row: with the top-left
  // coverage rule, a bound of x + width draws column x + width - 1 and no
  // further.
  const int64_t clipLeft = std::max<int64_t>(clip.mX, -kCoordinateLimit);
  const int64_t clipTop = std::max<int64_t>(clip.mY, -kCoordinateLimit);
  // The sum is formed in 64 bits, so a large x plus a large width cannot overflow before it is
  // limited. With x = 10 and width = 5 the bounds are 10 and 15, and columns 10 to 14 are drawn.
  const int64_t clipRight = std::min<int64_t>(static_cast<int64_t>(clip.mX) + clip.mWidth, kCoordinateLimit);
  const int64_t clipBottom = std::min<int64_t>(static_cast<int64_t>(clip.mY) + clip.mHeight, kCoordinateLimit);
  // An empty or negative size ends here, as does a rectangle wholly outside the coordinate limit.
  if (clipRight <= clipLeft || clipBottom <= clipTop) return;
  const float left = static_cast<float>(clipLeft), right = static_cast<float>(clipRight);
  const float top = static_cast<float>(clipTop), bottom = static_cast<float>(clipBottom);

  // Tinting is chosen by comparison with white alone; every other colour selects the tinted fill,
  // for the whole strip.
  const bool tint = color != Color::White;
  const FillColor fillColor{color.mAlpha, color.mRed, color.mGreen, color.mBlue};
  const bool textured = texture != nullptr;
  const bool vertexColored = !textured;
  // Filtering turns blending on even for a texture whose flags report no alpha. A vertex-coloured
  // strip never asks for blending here, whatever alpha its vertices carry.
  const bool blend = textured && (texture->hasAlpha || texture->hasTransparency || filtered);

  // Testing the format here spares the clipping work when DispatchTriangleFill would draw nothing
  // anyway.
  if (count < 3 || !GetFillerTable(format)) return;
  if (textured && (!texture->pixels || texture->width <= 0 || texture->height <= 0)) return;

  TextureDesc desc;
  double texWidth = 0.0, texHeight = 0.0;
  if (textured) {
    desc.texels = texture->pixels;
    desc.width = texture->width;
    // The product is taken in unsigned arithmetic, which has no undefined overflow.
    desc.count = static_cast<uint32_t>(texture->width) * static_cast<uint32_t>(texture->height);
    texWidth = texture->width;
    texHeight = texture->height;
  }

  // Clipped vertices can land a rounding step past a bound; they are held on
  // it so no span can reach past the rectangle.
  const double xLo = static_cast<double>(clipLeft) * 65536.0, xHi = static_cast<double>(clipRight) * 65536.0;
  const double yLo = static_cast<double>(clipTop) * 65536.0, yHi = static_cast<double>(clipBottom) * 65536.0;
  // Texture coordinates are not held to the texture's size, only to what an int32_t can store.
  constexpr double kIntLo = -2147483648.0, kIntHi = 2147483647.0;

  ClipVertexList polygon;
  // Has room for as many vertices as the clipper's list, so the n returned below must not exceed
  // kCapacity.
  FixedVertex fixed[ClipVertexList::kCapacity];
  for (int j = 0; j + 2 < count; ++j) {
    const TriangleVertex& a = vertices[j];
    // Odd triangles swap their last two vertices. Neighbours in a strip wind in opposite
    // directions, and the swap gives them all the same one.
    const TriangleVertex& b = (j & 1) ? vertices[j + 2] : vertices[j + 1];
    const TriangleVertex& c = (j & 1) ? vertices[j + 1] : vertices[j + 2];
    const int n = ClipTriangleToRect(a, b, c, polygon, left, right, top, bottom);
    if (n == 0) continue;
    for (int k = 0; k < n; ++k) {
      const TriangleVertex& tv = *polygon.vertex[k];
      FixedVertex& fv = fixed[k];
      fv.x = ToFixed(tv.x, xLo, xHi);
      fv.y = ToFixed(tv.y, yLo, yHi);
      if (textured) {
        // u and v are fractions of the texture, scaled here to texels: u = 0.5 on a 64-texel width
        // is 32 texels, stored as 2097152.
        fv.u = ToFixed(texWidth * tv.u, kIntLo, kIntHi);
        fv.v = ToFixed(texHeight * tv.v, kIntLo, kIntHi);
      } else {
        // Channels become 16.16 as well, so a full 0xFF is stored as 0xFF0000, leaving 16 fraction
        // bits for steps between vertices.
        fv.a = static_cast<int32_t>(((tv.color >> 24) & 0xFFu) << 16);
        fv.r = static_cast<int32_t>(((tv.color >> 16) & 0xFFu) << 16);
        fv.g = static_cast<int32_t>(((tv.color >> 8) & 0xFFu) << 16);
        fv.b = static_cast<int32_t>((tv.color & 0xFFu) << 16);
      }
    }
    // A polygon of n vertices yields n - 2 triangles that share vertex 0: five vertices give
    // (0,1,2), (0,2,3) and (0,3,4). This covers the polygon exactly because clipping a triangle to
    // a rectangle leaves it convex.
    for (int k = 1; k + 1 < n; ++k) {
      DispatchTriangleFill(textured, blend, vertexColored, tint, fixed[0], fixed[k], fixed[k + 1], dest, pitch, desc,
                           fillColor, format, filtered);
    }
  }
}

void RasterizeTriangleStrip(const TriangleVertex* vertices, int count, MemoryImage* texture, const Color& color,
                            int drawMode, const Rect& clip, void* dest, int pitch, int format, bool filtered) {
  if (!texture) {
    // The cast selects the RasterTexture overload. A bare nullptr would be ambiguous between the
    // two, and passing texture itself would call this function again without end.
    RasterizeTriangleStrip(vertices, count, static_cast<const RasterTexture*>(nullptr), color, drawMode, clip, dest,
                           pitch, format, filtered);
    return;
  }
  texture->UpdateTransparencyFlags();
  if (count < 3) return;
  // The view only borrows the image's pixels, so the image must keep them in place until the call
  // below returns.
  RasterTexture view;
  view.pixels = texture->GetBits();
  if (view.pixels == nullptr) return;  // a picture lost with its display surface
  view.width = texture->GetWidth();
  view.height = texture->GetHeight();
  // These flags decide whether the fill blends, so they are read only after
  // UpdateTransparencyFlags has run.
  view.hasAlpha = texture->mHasAlpha;
  view.hasTransparency = texture->mHasTrans;
  RasterizeTriangleStrip(vertices, count, &view, color, drawMode, clip, dest, pitch, format, filtered);
}

}  // namespace Zuvi
