// The memory image's transformed and triangle draws through the rasterizer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/rasterizer/TriangleRasterizer.h"

using namespace Zuvi;

namespace {

// A 4 x 4 opaque source whose texels are all different.
void MakeSource(MemoryImage& img) {
  std::vector<uint32_t> px(16);
  for (int i = 0; i < 16; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(0x10101 * (i + 1));
  img.SetBits(px.data(), 4, 4);
}

uint32_t Texel(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(0x10101 * (y * 4 + x + 1)); }

}  // namespace

// With the identity, the source lands texel for texel on the pixels whose
// block is centred on (x, y).
TEST(MemoryImageTriangles, IdentityTransformCopiesTheSource) {
  MemoryImage src, dst;
  MakeSource(src);
  dst.Create(10, 10);
  const int before = dst.mBitsChangedCount;
  dst.BlitTransformed(&src, 5.0f, 5.0f, Matrix3(), Rect(0, 0, 10, 10), Color::White, DRAWMODE_NORMAL,
                      Rect(0, 0, 4, 4), false);
  EXPECT_GT(dst.mBitsChangedCount, before);
  const uint32_t* px = dst.GetBits();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = x >= 3 && x < 7 && y >= 3 && y < 7;
      EXPECT_EQ(px[y * 10 + x], in ? Texel(x - 3, y - 3) : 0u) << x << "," << y;
    }
}

// A quarter turn counter-clockwise puts the source's top-right texel at the
// top-left and its top-left texel at the bottom-left; a part of the source
// picks its own texels.
TEST(MemoryImageTriangles, RotationAndSourceRect) {
  MemoryImage src, dst;
  MakeSource(src);
  dst.Create(10, 10);
  Matrix3 m;
  m.Rotate(static_cast<float>(M_PI / 2));
  dst.BlitTransformed(&src, 5.0f, 5.0f, m, Rect(0, 0, 10, 10), Color::White, DRAWMODE_NORMAL, Rect(0, 0, 4, 4),
                      false);
  const uint32_t* px = dst.GetBits();
  EXPECT_EQ(px[3 * 10 + 3], Texel(3, 0));
  EXPECT_EQ(px[6 * 10 + 3], Texel(0, 0));
  EXPECT_EQ(px[6 * 10 + 6], Texel(0, 3));

  MemoryImage part;
  part.Create(4, 4);
  part.BlitTransformed(&src, 2.0f, 2.0f, Matrix3(), Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL,
                       Rect(2, 1, 2, 2), false);
  EXPECT_EQ(part.GetBits()[1 * 4 + 1], Texel(2, 1));
  EXPECT_EQ(part.GetBits()[2 * 4 + 2], Texel(3, 2));
  EXPECT_EQ(part.GetBits()[0], 0u);
}

// A destination forced opaque is drawn as 32-bit xRGB (blend top byte 0xFF,
// weight 255 - sa); any other as ARGB, composited against its alpha.
TEST(MemoryImageTriangles, DestinationFormatFollowsItsFlags) {
  const uint32_t halfRed = 0x80FF0000;
  MemoryImage src;
  src.SetBits(&halfRed, 1, 1);
  const uint32_t white = 0xFFFFFFFF;

  MemoryImage argb;
  argb.SetBits(&white, 1, 1);
  argb.BlitTransformed(&src, 0.5f, 0.5f, Matrix3(), Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL,
                       Rect(0, 0, 1, 1), false);
  EXPECT_EQ(argb.GetBits()[0], 0xFFFE7F7Fu);

  MemoryImage forced;
  forced.SetBits(&white, 1, 1);
  forced.SetTransparencyFlags(false, false);
  forced.BlitTransformed(&src, 0.5f, 0.5f, Matrix3(), Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL,
                         Rect(0, 0, 1, 1), false);
  EXPECT_EQ(forced.GetBits()[0], 0xFFFD7E7Eu);
}

// Triangles are moved by the translation, tinted by the draw colour, cut by
// the clip and by the image itself; a source that is not a memory image
// draws nothing.
TEST(MemoryImageTriangles, TrianglesTranslatedTintedAndClipped) {
  const uint32_t whiteTexels[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  MemoryImage src;
  src.SetBits(whiteTexels, 2, 2);
  const TriangleVertex tris[2][3] = {
      {{0, 0, 0, 0, 0}, {4, 0, 1, 0, 0}, {4, 4, 1, 1, 0}},
      {{0, 0, 0, 0, 0}, {4, 4, 1, 1, 0}, {0, 4, 0, 1, 0}},
  };
  MemoryImage dst;
  dst.Create(8, 8);
  dst.BlitTriangles(&src, tris, 2, Rect(0, 0, 6, 100), Color(255, 0, 0, 255), DRAWMODE_NORMAL, 3.0f, 2.0f, false);
  const uint32_t* px = dst.GetBits();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 3 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(px[y * 8 + x], in ? 0xFEFE0000u : 0u) << x << "," << y;
    }

  Image notMemory;
  MemoryImage untouched;
  untouched.Create(8, 8);
  untouched.BlitTriangles(&notMemory, tris, 2, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL, 0, 0, false);
  untouched.BlitTransformed(&notMemory, 4, 4, Matrix3(), Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL,
                            Rect(0, 0, 4, 4), false);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(untouched.GetBits()[i], 0u);
}

// The texture's transparency flags are brought up to date even when the strip
// is too short to draw.
TEST(MemoryImageTriangles, StaleTextureFlagsRefreshedForShortStrip) {
  const uint32_t opaque = 0xFFFFFFFF;
  MemoryImage tex;
  tex.SetBits(&opaque, 1, 1);
  ASSERT_FALSE(tex.mHasTrans);
  tex.GetBits()[0] = 0x00FFFFFF;
  tex.OnPixelsChanged();
  uint32_t dest = 0x12345678;
  const TriangleVertex two[2] = {{0, 0, 0, 0, 0}, {1, 1, 1, 1, 0}};
  RasterizeTriangleStrip(two, 2, &tex, Color::White, 0, Rect(0, 0, 1, 1), &dest, 4, RASTER_FORMAT_8888, false);
  EXPECT_TRUE(tex.mHasTrans);
  EXPECT_FALSE(tex.mBitsChanged);
  EXPECT_EQ(dest, 0x12345678u);
}
