// The 3D path on a display: pictures drawn through the renderer against the
// software blitters, texture formats and read-back, and the failures that
// send the display back to 2D.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "RenderTestKit.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageTextures.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/TriangleVertex.h"
#include "platform/SettingsStore.h"

namespace Zuvi::Test {
namespace {

// A sprite with a soft round edge and fully transparent corners.
std::vector<uint32_t> Sprite(int size, uint32_t rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  // For size 32 the centre is 15.5 and the radius 15. Coverage falls from 1 at distance 11 to 0 at
  // distance 15, so a middle pixel (distance about 0.7) gets alpha 255 and a corner pixel
  // (distance about 21.9) is clamped to 0.
  double c = (size - 1) / 2.0, r = size / 2.0 - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c);
      double cover = std::clamp((r - d) / 4.0, 0.0, 1.0);
      uint32_t a = static_cast<uint32_t>(cover * 255 + 0.5);
      // The pattern alters green and blue and leaves red alone: with 32 columns x * 5 reaches 155
      // at most, so it stays inside the green byte. The rgb argument needs a zero top byte, or it
      // would mix with the alpha.
      px[y * size + x] = a << 24 | (rgb ^ static_cast<uint32_t>((x * 5) << 8 | y * 3));
    }
  return px;
}

// An opaque picture of stripes and gradients, larger than one texture piece.
std::vector<uint32_t> Backdrop(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  // Red climbs by 3 a column and green by 1 a row, so a shift by one pixel shows. Blue switches
  // between 0x20 and 0x60 in cells 7 wide and 5 high, which adds hard edges.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[y * w + x] = 0xFF000000u | static_cast<uint32_t>((x * 3) & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 |
                      ((x / 7 + y / 5) & 1 ? 0x60u : 0x20u);
  return px;
}

// Plays one list of draws through two Graphics objects, one on the display and one on a memory
// picture, then compares the results channel by channel. The memory picture is the yardstick, so a
// change to the software blitters moves the expected result too.
TEST(RendererTest, SameSceneIn3DAndInSoftware) {
  const int W = 200, H = 150;
  ThreeDDisplay d(W, H);
  ASSERT_TRUE(d.Display()->mInitialized) << d.Display()->mErrorString;
  ASSERT_TRUE(d.Display()->mIs3D);

  auto backdrop = d.MakeImage(W + 40, H, Backdrop(W + 40, H));  // several pieces
  // Set before the first draw, when the texture and its format are made. An opaque picture
  // otherwise gets R5G6B5, and dropping the low three bits of a channel can change it by up to 7,
  // more than the 4 allowed below.
  backdrop->mD3DFlags = D3DImageFlag_UseA8R8G8B8;               // no 16-bit rounding
  auto red = d.MakeImage(32, 32, Sprite(32, 0xC02010));
  auto blue = d.MakeImage(24, 24, Sprite(24, 0x2040E0));
  MemoryImage reference;
  reference.Create(W, H);

  struct Draw {
    MemoryImage* image;
    int x, y;
    Color color;
    int mode;
  };
  // The backdrop is 240 wide and starts at x = -20, so it spans columns -20 to 219: cut at both
  // sides of the display, with no column left bare.
  std::vector<Draw> scene = {{backdrop.get(), -20, 0, Color::White, DRAWMODE_NORMAL}};
  // The multipliers scatter the sprites and push some over the edges. For i = 0 the red one starts
  // at x = -6; for i = 7 the blue one starts at 371 % 190 = 181 and runs to 205, past the width of
  // 200; for i = 11 the red one starts at y = 253 % 130 = 123 and runs past 150.
  for (int i = 0; i < 12; ++i) {
    scene.push_back({red.get(), (i * 37) % (W - 20) - 6, (i * 23) % (H - 20), Color::White, DRAWMODE_NORMAL});
    scene.push_back({blue.get(), (i * 53) % (W - 10), (i * 41) % (H - 10), Color::White, DRAWMODE_ADDITIVE});
  }
  scene.push_back({red.get(), 60, 60, Color(255, 255, 255, 128), DRAWMODE_NORMAL});
  scene.push_back({blue.get(), 100, 40, Color(128, 255, 64), DRAWMODE_ADDITIVE});

  Graphics onScreen(d.Screen()), inMemory(&reference);
  for (Graphics* g : {&onScreen, &inMemory}) {
    for (const Draw& draw : scene) {
      g->SetDrawMode(draw.mode);
      // A Graphics keeps its mode, tint flag and colour from one call to the next, so the loop
      // sets them anew for each draw. White would leave the pixels as they are, so tinting is off
      // for it.
      g->SetTintImages(draw.color != Color::White);
      g->SetColor(draw.color);
      g->DrawImage(draw.image, draw.x, draw.y);
    }
    // The last draw of the scene is additive; without this reset the fill would be added to the
    // picture instead of blended with alpha 160.
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColor(Color(10, 200, 30, 160));
    g->FillRect(Rect(150, 120, 30, 20));
  }
  // The frame is read only after the present has succeeded. The error text is a static shared by
  // the whole program, so it catches a failed device call from any of the draws before it.
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  EXPECT_TRUE(D3DInterface::gErrorString.empty()) << D3DInterface::gErrorString;

  std::vector<uint32_t> frame = d.Frame();
  ASSERT_EQ(frame.size(), static_cast<size_t>(W * H));
  const uint32_t* soft = reference.GetBits();
  int worst = 0;
  long total = 0;
  // Shifts 0, 8 and 16 pick blue, green and red; the top byte is left out of the comparison.
  for (int i = 0; i < W * H; ++i)
    for (int s = 0; s < 24; s += 8) {
      int diff = std::abs(static_cast<int>((frame[i] >> s) & 255) - static_cast<int>((soft[i] >> s) & 255));
      worst = std::max(worst, diff);
      total += diff;
    }
  // Two limits work together: no single channel may be off by more than 4, and the 90,000 channel
  // differences must sum to less than 135,000, so a small error spread over the whole picture
  // fails as well.
  EXPECT_LE(worst, 4);
  EXPECT_LT(static_cast<double>(total) / (W * H * 3), 1.5);
  // Not trivially equal: the scene left its marks.
  EXPECT_NE(frame[0], frame[W * H / 2]);
}

// Stretched and rotated pictures go through the device's triangles, which
// sample differently from the software rotation at the edges: most pixels
// agree closely and the pictures land in the same place.
TEST(RendererTest, TransformedDrawsLandWhereSoftwareDrawsThem) {
  const int W = 160, H = 120;
  ThreeDDisplay d(W, H);
  auto red = d.MakeImage(32, 32, Sprite(32, 0xC02010));
  auto blue = d.MakeImage(24, 24, Sprite(24, 0x2040E0));
  MemoryImage reference;
  reference.Create(W, H);
  Graphics onScreen(d.Screen()), inMemory(&reference);
  for (Graphics* g : {&onScreen, &inMemory}) {
    // An opaque grey over the whole area gives both targets the same ground, so differences come
    // from the three pictures alone.
    g->SetColor(Color(40, 40, 40));
    g->FillRect(Rect(0, 0, W, H));
    // The source is stretched by 2 across and by 1.5 down. The last draw below sits at half and
    // quarter pixel offsets, so it needs blending between neighbouring texels.
    g->DrawImage(blue.get(), Rect(10, 20, 48, 36), Rect(0, 0, 24, 24));
    g->DrawImageRotatedAtFloat(red.get(), 90.0f, 50.0f, 0.5);
    g->DrawImageAtFloat(red.get(), 100.5f, 10.25f);
  }
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  std::vector<uint32_t> frame = d.Frame();
  const uint32_t* soft = reference.GetBits();
  int far = 0;
  long total = 0;
  for (int i = 0; i < W * H; ++i) {
    int worst = 0;
    for (int s = 0; s < 24; s += 8) {
      int diff = std::abs(static_cast<int>((frame[i] >> s) & 255) - static_cast<int>((soft[i] >> s) & 255));
      worst = std::max(worst, diff);
      total += diff;
    }
    // A pixel counts once however many of its channels are off. At 160 x 120 the limit below is
    // 19200 / 50 = 384 such pixels, enough for the edges of the sprites but not for a picture in
    // the wrong place.
    if (worst > 32) ++far;
  }
  EXPECT_LT(far, W * H / 50);
  EXPECT_LT(static_cast<double>(total) / (W * H * 3), 3.0);
}

// A device with small textures cuts pictures into many pieces; drawn whole,
// the pieces join without seams or shifts.
TEST(RendererTest, PicturesInManyPiecesJoinUp) {
  const int W = 40, H = 30;
  ThreeDDisplay d(48, 72);
  // The constructor has already brought the display up, so the small limits take effect through
  // the second Init. The picture is made after that, so its textures are cut for the new device.
  Platform::TestRenderConditions().overrideLimits = true;
  Platform::TestRenderConditions().limits.maxTextureWidth = 16;
  Platform::TestRenderConditions().limits.maxTextureHeight = 16;
  ASSERT_EQ(d.Display()->Init(d.app.mainWindow, true), RESULT_OK);
  std::vector<uint32_t> px(W * H);
  // Red is x * 6 (at most 234) and green y * 8 (at most 232), so both fit their bytes and no two
  // pixels are alike. A piece that is swapped or shifted shows up at once.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) px[y * W + x] = 0xFF000080u | static_cast<uint32_t>(x * 6) << 16 | (y * 8) << 8;
  auto image = d.MakeImage(W, H, px);
  image->mD3DFlags = D3DImageFlag_UseA8R8G8B8;
  d.Screen()->Blit(image.get(), 0, 0, Rect(0, 0, W, H), Color::White, DRAWMODE_NORMAL);
  // Two triangles share the edge from (40, 36) to (0, 66) and cover a 40 x 30 area below the plain
  // copy. Their texture coordinates run from 0 to 1 over the whole picture, not over one piece, so
  // the drawing has to split them.
  const TriangleVertex quad[2][3] = {{{0, 36, 0, 0, 0}, {40, 36, 1, 0, 0}, {0, 66, 0, 1, 0}},
                                     {{40, 36, 1, 0, 0}, {40, 66, 1, 1, 0}, {0, 66, 0, 1, 0}}};
  d.Screen()->BlitTriangles(image.get(), quad, 2, Rect(0, 0, 48, 72), Color::White, DRAWMODE_NORMAL, 0, 0, false);
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  // With sides of at most 16, a 40 x 30 picture needs at least 3 columns and 2 rows. The check
  // keeps the test from passing on a picture that was not cut up.
  ASSERT_GT(image->mD3DData->mColumns * image->mD3DData->mRows, 4);
  std::vector<uint32_t> frame = d.Frame();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ASSERT_EQ(frame[y * 48 + x], px[y * W + x] & 0xFFFFFF) << x << "," << y;
      // The triangles sample within a texel of the picture.
      uint32_t t = frame[(36 + y) * 48 + x];
      // The tolerances are one step of the gradient: 6 is one column in red and 8 is one row in
      // green.
      EXPECT_NEAR(static_cast<int>(t >> 16), x * 6, 6) << x << "," << y;
      EXPECT_NEAR(static_cast<int>((t >> 8) & 255), y * 8, 8) << x << "," << y;
    }
}

TEST(RendererTest, FillCoversExactlyItsPixels) {
  ThreeDDisplay d(64, 48);
  d.Screen()->FillRect(Rect(20, 30, 10, 10), Color(255, 0, 0), DRAWMODE_NORMAL);
  // Adding 200 (0xC8) of blue to full red gives 0xFF00C8. A pixel reached by only one of the two
  // fills would show another colour.
  d.Screen()->FillRect(Rect(20, 30, 10, 10), Color(0, 0, 200, 255), DRAWMODE_ADDITIVE);
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  std::vector<uint32_t> frame = d.Frame();
  // The scan takes in a border two pixels wide around the rectangle, so a fill that is one row or
  // column too large is caught as well as one too small.
  for (int y = 28; y < 42; ++y)
    for (int x = 18; x < 32; ++x) {
      bool inside = x >= 20 && x < 30 && y >= 30 && y < 40;
      EXPECT_EQ(frame[y * 64 + x], inside ? 0xFF00C8u : 0u) << x << "," << y;
    }
}

TEST(RendererTest, LinesAndPolygons) {
  ThreeDDisplay d(32, 32);
  d.Screen()->DrawLine(2, 5, 10, 5, Color(255, 255, 0), DRAWMODE_NORMAL);
  const Point triangle[3] = {Point(0, 0), Point(20, 0), Point(0, 20)};
  // The hypotenuse lies on x + y = 20 in the points as given, and on 24 once moved by the offset
  // of 2, 2. The pixels tested below sum to 16 and 32, clear of both.
  EXPECT_TRUE(d.Screen()->FillPolygon(triangle, 3, Rect(0, 10, 32, 22), Color(0, 0, 255), DRAWMODE_ADDITIVE, 2, 2));
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  std::vector<uint32_t> frame = d.Frame();
  // Both ends of the line are drawn, nine pixels from 2 to 10. The polygon is clipped from row 10
  // down, so row 5 must hold no blue.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(frame[5 * 32 + x], x >= 2 && x <= 10 ? 0xFFFF00u : 0u) << x;
  EXPECT_EQ(frame[4 * 32 + 4], 0u);  // above the clip
  EXPECT_EQ(frame[12 * 32 + 4], 0x0000FFu);
  EXPECT_EQ(frame[12 * 32 + 20], 0u);  // beyond the hypotenuse
}

TEST(RendererTest, TextureFormatFollowsThePicture) {
  ThreeDDisplay d;
  std::vector<uint32_t> opaque(16 * 16, 0xFF336699u);
  auto a = d.MakeImage(16, 16, opaque);
  // One transparent pixel is enough to move a picture from R5G6B5 to a format with alpha. The
  // vector keeps this hole, and the last picture in the test uses it again.
  opaque[5] = 0x00000000u;
  auto b = d.MakeImage(16, 16, opaque);
  auto c = d.MakeImage(16, 16, opaque);
  c->mD3DFlags = D3DImageFlag_UseA4R4G4B4;
  auto e = d.MakeImage(16, 16, std::vector<uint32_t>(16 * 16, 0xFF336699u));
  e->mD3DFlags = D3DImageFlag_UseA8R8G8B8;
  struct Case {
    DDImage* image;
    TexturePixelFormat expect;
  } cases[] = {{a.get(), PixelFormat_R5G6B5},
               {b.get(), PixelFormat_A8R8G8B8},
               {c.get(), PixelFormat_A4R4G4B4},
               {e.get(), PixelFormat_A8R8G8B8}};
  for (const Case& k : cases) {
    ASSERT_TRUE(d.Renderer()->PrepareTexture(k.image));
    EXPECT_EQ(k.image->mD3DData->mFormat, k.expect);
  }
  // Without 32-bit textures the picture with alpha gets 4 bits a channel.
  Platform::TestRenderConditions().overrideLayouts = true;
  // The list leaves out A8R8G8B8, and the second Init makes the display take up the new list
  // before the next texture is made.
  Platform::TestRenderConditions().layouts = {Platform::kTexelA4R4G4B4, Platform::kTexelR5G6B5};
  ASSERT_EQ(d.Display()->Init(d.app.mainWindow, true), RESULT_OK);
  auto f = d.MakeImage(16, 16, opaque);
  ASSERT_TRUE(d.Renderer()->PrepareTexture(f.get()));
  EXPECT_EQ(f->mD3DData->mFormat, PixelFormat_A4R4G4B4);
}

TEST(RendererTest, PalettePicturesKeepTheirPaletteUnlessItCannotBeMade) {
  ThreeDDisplay d(32, 32);
  std::vector<uint32_t> px(8 * 8);
  // Three colours in turn, half-transparent red, opaque green and fully transparent, so the
  // picture fits a palette and the palette has to carry alpha.
  for (size_t i = 0; i < px.size(); ++i) px[i] = i % 3 == 0 ? 0x80FF0000u : i % 3 == 1 ? 0xFF00FF00u : 0u;
  auto image = d.MakeImage(8, 8, px);
  ASSERT_TRUE(image->ConvertToPalette());
  ASSERT_TRUE(d.Renderer()->PrepareTexture(image.get()));
  EXPECT_EQ(image->mD3DData->mFormat, PixelFormat_Palette8);
  // The palette counts as 256 entries of 4 bytes, 1024 in all, and the 64 pixels take one byte
  // each, which makes 1088.
  EXPECT_EQ(image->mD3DData->mTexMemSize, 1024 + 8 * 8);
  d.Screen()->Blit(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  EXPECT_EQ(d.Frame()[1], 0x00FF00u);  // the palette's colour, not its index
  EXPECT_EQ(d.Frame()[2], 0u);
  // The old pixels are thrown away and a fresh buffer put in their place, so the values compared
  // below can only have come from the texture.
  MemoryImage::FreeBits(image->mBits);
  image->mBits = MemoryImage::AllocBits(8, 8);
  ASSERT_TRUE(d.Renderer()->ReadBackTextures(image.get()));
  for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(image->mBits[i], px[i]) << i;

  // A palette the device refuses switches palette textures off for good.
  Platform::TestRenderConditions().refusePalette = true;
  auto other = d.MakeImage(8, 8, px);
  ASSERT_TRUE(other->ConvertToPalette());
  // Preparing still succeeds: the picture falls back to 32 bits because it has alpha, and the
  // palette bit leaves the static set of supported formats.
  ASSERT_TRUE(d.Renderer()->PrepareTexture(other.get()));
  EXPECT_EQ(other->mD3DData->mFormat, PixelFormat_A8R8G8B8);
  EXPECT_EQ(D3DInterface::gSupportedTextureFormats & PixelFormat_Palette8, 0u);
}

TEST(RendererTest, PicturesHeldOnlyInTexturesReadBack) {
  ThreeDDisplay d;
  std::vector<uint32_t> px(40 * 30);
  // The multiplication scatters the bits so that neighbouring pixels differ widely, and the top
  // bit is forced on, which keeps alpha at 0x80 or more.
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  auto exact = d.MakeImage(40, 30, px);
  // This must be set before the draw: making the textures is the moment the pixels are let go.
  // GetBits below then brings them back from the textures.
  exact->mPurgeBits = true;
  d.Screen()->Blit(exact.get(), 0, 0, Rect(0, 0, 40, 30), Color::White, DRAWMODE_NORMAL);
  ASSERT_NE(exact->mD3DData, nullptr);
  EXPECT_EQ(exact->mBits, nullptr);  // the textures hold the picture now
  const uint32_t* back = exact->GetBits();
  ASSERT_NE(back, nullptr);
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(back[i], px[i]) << i;

  // Four bits a channel come back at the top of their bytes.
  auto coarse = d.MakeImage(2, 1, {0x8FF33CC0u, 0x00000000u});
  coarse->mD3DFlags = D3DImageFlag_UseA4R4G4B4;
  coarse->mPurgeBits = true;
  ASSERT_TRUE(d.Renderer()->PrepareTexture(coarse.get()));
  ASSERT_EQ(coarse->mD3DData->mFormat, PixelFormat_A4R4G4B4);
  ASSERT_EQ(coarse->mBits, nullptr);
  // The low half of each byte is cut off rather than rounded: 8F becomes 80, F3 becomes F0, 3C
  // becomes 30 and C0 stays.
  EXPECT_EQ(coarse->GetBits()[0], 0x80F030C0u);
}

TEST(RendererTest, ChangedPixelsReachTheScreen) {
  ThreeDDisplay d(32, 32);
  auto image = d.MakeImage(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u));
  d.Screen()->Blit(image.get(), 4, 4, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  EXPECT_EQ(d.Frame()[5 * 32 + 5], 0xFF0000u);
  std::vector<uint32_t> green(64, 0xFF00FF00u);
  // The first present has already made a red texture. SetBits has to mark it stale, or the second
  // draw would show red again.
  image->SetBits(green.data(), 8, 8);
  d.Screen()->Blit(image.get(), 4, 4, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
  ASSERT_TRUE(d.Display()->Redraw(nullptr));
  EXPECT_EQ(d.Frame()[5 * 32 + 5], 0x00FF00u);
}

TEST(RendererTest, AFailedCallSwitches3DOffAtTheNextPresent) {
  ThreeDDisplay d;
  d.app.registryKey = "BakewhirlTest\\Render";
  // A text left by an earlier run would satisfy the check on the stored value, so it is removed
  // first.
  Platform::DeleteSettingValue(d.app.registryKey, "Test3D", "RuntimeError");
  auto image = d.MakeImage(8, 8, std::vector<uint32_t>(64, 0xFFFF0000u));
  // Locks fail just for this one draw, whose new texture must be locked to be filled. The failure
  // is remembered, and the display gives up 3D at the present, not at the draw.
  Platform::TestRenderConditions().failLocks = true;
  d.Screen()->Blit(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
  Platform::TestRenderConditions().failLocks = false;
  EXPECT_EQ(D3DInterface::gErrorString, "Lock Texture: D3DERR_TEXTURE_LOCK_FAILED");
  std::string stored;
  EXPECT_TRUE(d.app.ReadSettingText("Test3D\\RuntimeError", stored));
  EXPECT_EQ(stored, D3DInterface::gErrorString);
  EXPECT_FALSE(d.Display()->Redraw(nullptr));
  EXPECT_FALSE(d.Display()->mIs3D);
  // The text is static and outlives this display; left in place it would fail a later test that
  // expects it empty.
  D3DInterface::gErrorString.clear();
}

TEST(RendererTest, NoSceneWhileMinimizedOrWithoutATarget) {
  ThreeDDisplay d;
  auto image = d.MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
  d.app.minimized = true;
  // A minimized window makes the draw return false without opening a scene or counting as a render
  // failure, so 3D is not given up for it.
  EXPECT_FALSE(d.Renderer()->Blit(image.get(), 0, 0, Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL, false));
  EXPECT_FALSE(d.Renderer()->mSceneOpen);
  EXPECT_FALSE(D3DInterface::gRenderFailure);
  d.app.minimized = false;
  Platform::TestRenderConditions().refuseTarget = true;
  EXPECT_FALSE(d.Renderer()->FillRect(Rect(0, 0, 4, 4), Color(1, 2, 3), DRAWMODE_NORMAL));
  EXPECT_TRUE(D3DInterface::gRenderFailure);
  Platform::TestRenderConditions().refuseTarget = false;
  // The next call that gets a target clears the failure flag, so one refusal does not stick.
  EXPECT_TRUE(d.Renderer()->FillRect(Rect(0, 0, 4, 4), Color(1, 2, 3), DRAWMODE_NORMAL));
  EXPECT_FALSE(D3DInterface::gRenderFailure);
}

TEST(RendererTest, DeviceThatCannotBeMadeFailsTheDisplay) {
  ThreeDDisplay d;
  // The first device already exists by now; the refusal is met by the second Init, which reports
  // it by its result and by a text naming the failed call.
  Platform::TestRenderConditions().refuseDevice = true;
  EXPECT_EQ(d.Display()->Init(d.app.mainWindow, true), RESULT_3D_INIT_FAIL);
  EXPECT_EQ(d.Display()->mErrorString, "3D init error: CreateDevice IID_IDirect3DHALDevice: D3DERR_INITFAILED");
}

}  // namespace
}  // namespace Zuvi::Test
