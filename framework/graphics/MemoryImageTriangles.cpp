// The memory image's transformed and triangle draws: both go through the
// software triangle rasterizer, into the image's own bits or into pixels a
// caller (the surface image) hands over.
#include <cstdint>

#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/RasterTypes.h"
#include "framework/rasterizer/TriangleRasterizer.h"

namespace Zuvi {

namespace {

// 0x888 (treated as opaque) only when the flags are forced to say the image
// has neither alpha nor transparency; else the alpha of each pixel counts.
int DestinationFormat(const MemoryImage& image) {
  return (image.mForcedMode && !image.mHasTrans && !image.mHasAlpha) ? RASTER_FORMAT_888 : RASTER_FORMAT_8888;
}

}  // namespace

void MemoryImage::BlitTransformedTo(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                                    const Color& color, int drawMode, const Rect& srcRect, void* dest, int pitch,
                                    int format, bool filtered) {
  MemoryImage* texture = dynamic_cast<MemoryImage*>(src);
  if (!texture) return;
  const float w = static_cast<float>(srcRect.mWidth);
  const float h = static_cast<float>(srcRect.mHeight);
  const float imageW = static_cast<float>(texture->GetWidth());
  const float imageH = static_cast<float>(texture->GetHeight());
  const float u0 = srcRect.mX / imageW, u1 = (srcRect.mX + w) / imageW;
  const float v0 = srcRect.mY / imageH, v1 = (srcRect.mY + h) / imageH;
  TriangleVertex strip[4] = {
      {-w / 2, -h / 2, u0, v0, 0xFFFFFFFF},
      {w / 2, -h / 2, u1, v0, 0xFFFFFFFF},
      {-w / 2, h / 2, u0, v1, 0xFFFFFFFF},
      {w / 2, h / 2, u1, v1, 0xFFFFFFFF},
  };
  for (TriangleVertex& v : strip) {
    const Vector3 p = matrix.TransformVector(Vector3(v.x, v.y, 1.0f));
    v.x = p.x + (x - 0.5f);
    v.y = p.y + (y - 0.5f);
  }
  RasterizeTriangleStrip(strip, 4, texture, color, drawMode, clip, dest, pitch, format, filtered);
}

void MemoryImage::BlitTrianglesTo(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                                  const Color& color, int drawMode, void* dest, int pitch, int format, float tx,
                                  float ty, bool filtered) {
  MemoryImage* texture = dynamic_cast<MemoryImage*>(src);
  if (!texture) return;
  const uint32_t packed = color.ToInt();
  for (int i = 0; i < count; ++i) {
    TriangleVertex tri[3];
    for (int k = 0; k < 3; ++k) {
      tri[k] = triangles[i][k];
      tri[k].x += tx;
      tri[k].y += ty;
      if (tri[k].color == 0) tri[k].color = packed;
    }
    RasterizeTriangleStrip(tri, 3, texture, color, drawMode, clip, dest, pitch, format, filtered);
  }
}

// The clip is held inside the image as well, so a clip larger than the image
// cannot reach past its bits.
void MemoryImage::BlitTransformed(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                                  const Color& color, int drawMode, const Rect& srcRect, bool filtered) {
  if (!dynamic_cast<MemoryImage*>(src)) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  const Rect inside = clip.Intersection(Rect(0, 0, mWidth, mHeight));
  BlitTransformedTo(src, x, y, matrix, inside, color, drawMode, srcRect, bits, mWidth * 4,
                    DestinationFormat(*this), filtered);
  OnPixelsChanged();
}

void MemoryImage::BlitTriangles(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                                const Color& color, int drawMode, float tx, float ty, bool filtered) {
  if (!dynamic_cast<MemoryImage*>(src)) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  const Rect inside = clip.Intersection(Rect(0, 0, mWidth, mHeight));
  BlitTrianglesTo(src, triangles, count, inside, color, drawMode, bits, mWidth * 4, DestinationFormat(*this),
                  tx, ty, filtered);
  OnPixelsChanged();
}

}  // namespace Zuvi
