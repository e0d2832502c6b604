// How pictures are cut into textures: the size rule, the tiling, the device
// limits and the texel formats.
#include <gtest/gtest.h>

#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/ImageTextures.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TexturePixelFormat.h"

namespace Zuvi::Test {
namespace {

// The same bounds serve for width and height. An aspect of 0 means no limit, which
// SetTextureLimits turns into 65536.
Platform::RenderLimits Limits(int minSide, int maxSide, int aspect) {
  Platform::RenderLimits l;
  l.minTextureWidth = l.minTextureHeight = minSide;
  l.maxTextureWidth = l.maxTextureHeight = maxSide;
  l.maxAspect = aspect;
  return l;
}

class TextureLayoutTest : public ::testing::Test {
 protected:
  // The limits are static and outlast a test, so they are put back after each one; otherwise the
  // results would depend on the order of the tests.
  void TearDown() override { D3DInterface::SetTextureLimits(Limits(1, 1024, 0)); }
};

TEST_F(TextureLayoutTest, SizeTableKeepsWasteSmall) {
  // The last piece of a row may be smaller than the rest, so what counts is the remainder. A
  // length of 129 takes 128 and leaves 1; 321 takes 64, because five pieces cover 320 and again
  // leave 1.
  const int cases[][2] = {{100, 128}, {129, 128}, {192, 256}, {300, 256}, {321, 64},
                          {400, 128}, {600, 64},  {700, 128}, {800, 256}, {1000, 1024}};
  for (const auto& c : cases) EXPECT_EQ(TextureSizeTableEntry(c[0]), c[1]) << c[0];
}

TEST_F(TextureLayoutTest, ChooseTextureSize) {
  struct Case {
    Platform::RenderLimits limits;
    int w, h;
    bool pow2;
    int flags;
    int expectW, expectH;
  } cases[] = {
      {Limits(1, 1024, 0), 100, 100, false, 0, 128, 128},
      {Limits(256, 1024, 0), 100, 100, false, 0, 256, 256},
      {Limits(1, 1024, 0), 321, 100, false, 0, 64, 128},
      {Limits(1, 1024, 0), 321, 100, false, D3DImageFlag_MinimizeNumSubdivisions, 512, 128},
      {Limits(1, 1024, 0), 321, 100, true, 0, 512, 128},
      {Limits(1, 1024, 0), 0, 1, true, 0, 1, 1},
      {Limits(1, 256, 0), 300, 900, false, 0, 256, 256},  // at or above the maximum
      {Limits(1, 1024, 1), 256, 64, false, 0, 256, 256},  // aspect 1
      {Limits(1, 1024, 2), 32, 256, true, 0, 128, 256},
      {Limits(1, 1024, 0), 700, 900, false, 2, 64, 64},   // flag value 2: fixed pieces
  };
  for (const Case& c : cases) {
    D3DInterface::SetTextureLimits(c.limits);
    // ChooseTextureSize changes both sizes in place, so it works on copies and the failure texts
    // can still show the input. With an aspect limit the shorter side grows: 32 x 256 at aspect 2
    // becomes 128 x 256.
    int w = c.w, h = c.h;
    ChooseTextureSize(w, h, c.pow2, c.flags);
    EXPECT_EQ(w, c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.expectH) << c.w << "x" << c.h;
  }
}

TEST_F(TextureLayoutTest, TilingOfAScreenSizedPicture) {
  D3DInterface::SetTextureLimits(Limits(1, 1024, 8));
  MemoryImage image;
  // The width 800 takes pieces of 256: three cover 768 and leave 32. The height 600 takes pieces
  // of 64: nine cover 576 and leave 24, which is rounded up to 32.
  image.Create(800, 600);
  ImageTextures t;
  t.ComputeTiling(&image);
  EXPECT_EQ(t.mPieceWidth, 256);
  EXPECT_EQ(t.mPieceHeight, 64);
  ASSERT_EQ(t.mColumns, 4);
  ASSERT_EQ(t.mRows, 10);
  // The totals count pieces, not texels: 800 / 256 = 3.125 and 600 / 64 = 9.375. The fraction
  // tells how much of the last piece is filled.
  EXPECT_FLOAT_EQ(t.mMaxTotalU, 3.125f);
  EXPECT_FLOAT_EQ(t.mMaxTotalV, 9.375f);
  // Pieces are stored row by row, so column 3 of row 9 is index 39.
  auto piece = [&](int c, int r) { return t.mPieces[r * 4 + c]; };
  EXPECT_EQ(piece(0, 0).mWidth, 256);
  EXPECT_EQ(piece(0, 0).mHeight, 64);
  EXPECT_EQ(piece(3, 0).mWidth, 32);  // last column
  EXPECT_EQ(piece(3, 0).mHeight, 64);
  EXPECT_EQ(piece(1, 9).mWidth, 256);  // last row
  EXPECT_EQ(piece(1, 9).mHeight, 32);
  EXPECT_EQ(piece(3, 9).mWidth, 32);  // corner
  EXPECT_EQ(piece(3, 9).mHeight, 32);

  // A rectangle across the first column's edge is cut there.
  int w = 100, h = 10;
  float u1, v1, u2, v2;
  // The width and height go in as wanted and come back as what fits: from (200, 60) the first
  // piece has 256 - 200 = 56 columns and 64 - 60 = 4 rows left. A caller goes on with the next
  // piece from there.
  t.GetPieceTexCoords(200, 60, w, h, u1, v1, u2, v2);
  EXPECT_EQ(w, 56);
  EXPECT_EQ(h, 4);
  EXPECT_FLOAT_EQ(u1, 200.0f / 256);
  EXPECT_FLOAT_EQ(u2, 1.0f);
  EXPECT_FLOAT_EQ(v1, 60.0f / 64);
  EXPECT_FLOAT_EQ(v2, 1.0f);
}

TEST_F(TextureLayoutTest, SmallAndOddPictures) {
  D3DInterface::SetTextureLimits(Limits(1, 1024, 0));
  MemoryImage square;
  square.Create(100, 100);
  ImageTextures one;
  one.ComputeTiling(&square);
  EXPECT_EQ(one.mColumns * one.mRows, 1);
  EXPECT_EQ(one.mPieces[0].mWidth, 128);
  // One 128 texture holds the 100 pixels, so 100 / 128 = 0.78125 of it is used.
  EXPECT_FLOAT_EQ(one.mMaxTotalU, 0.78125f);
  EXPECT_FLOAT_EQ(one.mMaxTotalV, 0.78125f);

  MemoryImage wide;
  wide.Create(129, 10);
  ImageTextures two;
  two.ComputeTiling(&wide);
  ASSERT_EQ(two.mColumns, 2);
  EXPECT_EQ(two.mPieces[0].mWidth, 128);
  // The single pixel left over gets a texture one texel wide, which the minimum of 1 permits.
  EXPECT_EQ(two.mPieces[1].mWidth, 1);
}

TEST_F(TextureLayoutTest, DeviceLimitsAreClamped) {
  Platform::RenderLimits big;
  big.minTextureWidth = big.minTextureHeight = 0;
  big.maxTextureWidth = 2048;
  big.maxTextureHeight = 4096;
  big.maxAspect = 0;
  D3DInterface::SetTextureLimits(big);
  // Sides are capped at 1024 even when the device offers more, and a minimum of 0 is raised to 1.
  EXPECT_EQ(D3DInterface::gMaxTextureWidth, 1024);
  EXPECT_EQ(D3DInterface::gMaxTextureHeight, 1024);
  EXPECT_EQ(D3DInterface::gMaxTextureAspectRatio, 65536);
  EXPECT_EQ(D3DInterface::gMinTextureWidth, 1);
  EXPECT_EQ(D3DInterface::gMinTextureHeight, 1);

  Platform::RenderLimits none;  // a maximum width of 0
  // Without a usable maximum the limits fall back to square textures of 64, the minimum and
  // maximum being the same.
  D3DInterface::SetTextureLimits(none);
  EXPECT_EQ(D3DInterface::gMinTextureWidth, 64);
  EXPECT_EQ(D3DInterface::gMaxTextureHeight, 64);
  EXPECT_EQ(D3DInterface::gMaxTextureAspectRatio, 1);
}

TEST(TexturePixelFormatTest, OnlyExactLayoutsMap) {
  using Platform::TexelLayout;
  struct Case {
    TexelLayout layout;
    TexturePixelFormat expect;
  } cases[] = {
      {Platform::kTexelA8R8G8B8, PixelFormat_A8R8G8B8},
      {Platform::kTexelA4R4G4B4, PixelFormat_A4R4G4B4},
      {Platform::kTexelR5G6B5, PixelFormat_R5G6B5},
      {TexelLayout{0x60, 8, 1, 2, 3, 4}, PixelFormat_Palette8},  // masks do not matter for palettes
      {TexelLayout{0x41, 32, 0xFF000000u, 0xFF, 0xFF00, 0xFF0000}, PixelFormat_Unknown},  // blue first
      {TexelLayout{0x40, 16, 0, 0x7C00, 0x03E0, 0x001F}, PixelFormat_Unknown},            // 5-5-5
      {TexelLayout{0x41, 16, 0x8000, 0x7C00, 0x03E0, 0x001F}, PixelFormat_Unknown},
  };
  // A layout whose channels sit in other places gives Unknown, even at a familiar depth, since its
  // texels would be written with the colours in the wrong bits.
  for (const Case& c : cases) EXPECT_EQ(GetTexturePixelFormat(c.layout), c.expect);
  // The two conversions must undo each other for the four known formats.
  for (TexturePixelFormat f : {PixelFormat_A8R8G8B8, PixelFormat_A4R4G4B4, PixelFormat_R5G6B5, PixelFormat_Palette8})
    EXPECT_EQ(GetTexturePixelFormat(MakeTexturePixelFormat(f)), f);
}

}  // namespace
}  // namespace Zuvi::Test
