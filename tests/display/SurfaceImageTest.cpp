// The surface image's lifecycle: surfaces made from the pixels with a colour
// key, nested locks, read-back, the storage passes at a display change, and
// the choice of drawing path.
#include "support/DisplayTestKit.h"

namespace Zuvi::Test {
namespace {

const PixelLayout& k565 = kLayouts[0];
const PixelLayout& k888 = kLayouts[2];

TEST(SurfaceImage, ColourKeyAvoidsTheColoursOfOpaquePixels) {
  struct Case {
    const PixelLayout& layout;
    std::vector<uint32_t> pixels;
    uint32_t key;
  } cases[] = {
      // The first transparent pixel's colour is free: it becomes the key.
      {k565, {0xFF0000FF, 0x0000FF00, 0xFFFF0000}, 0x07E0},
      {k888, {0xFF0000FF, 0x0000FF00, 0xFFFF0000}, 0x0000FF00},
      // It collides with an opaque red: 16 bits take the lowest free value of
      // the last set word that has one, 32 bits the lowest free colour.
      {k565, {0x00FF0000, 0xFFFF0000, 0xFF00FF00}, 0xFFE0},
      {k888, {0x00FF0000, 0xFFFF0000, 0xFF00FF00}, 0x000000},
      {k888, {0x00FF0000, 0xFFFF0000, 0xFF000000, 0xFF000001}, 0x000002},
  };
  for (const Case& c : cases) {
    DisplayFixture fx(c.layout);
    auto image = fx.MakeImage(static_cast<int>(c.pixels.size()), 1, c.pixels);
    ASSERT_TRUE(image->EnsureSurface());
    uint32_t key = 0;
    ASSERT_TRUE(image->mSurface->GetColorKey(key));
    EXPECT_EQ(key, c.key) << c.layout.name << " " << std::hex << c.pixels[0];
    for (size_t i = 0; i < c.pixels.size(); ++i) {
      if ((c.pixels[i] >> 24) == 0) {
        EXPECT_EQ(SurfacePixel(*image, static_cast<int>(i), 0), c.key);
      }
    }
  }
}

// A keyed picture read back out of its surface at a display change keeps its
// transparent pixels transparent, so the next surface is keyed again.
TEST(SurfaceImage, KeyedPictureKeepsItsTransparencyThroughADisplayChange) {
  for (const PixelLayout& layout : {k565, k888}) {
    DisplayFixture fx(layout);
    auto image = fx.MakeImage(3, 1, {0xFF0000FF, 0x00000000, 0xFFFF0000});
    image->mWantDDSurface = true;
    image->DropBits();
    ASSERT_EQ(image->mBits, nullptr);
    ASSERT_NE(image->mSurface, nullptr);

    fx.app.FreeNativeCachesOfAllImages();
    EXPECT_EQ(image->mSurface, nullptr);
    ASSERT_NE(image->mBits, nullptr);
    // Channels come back widened by repeating their top bits: 31 of 5 bits
    // is 255 again.
    EXPECT_EQ(image->mBits[0], 0xFF0000FFu);
    EXPECT_EQ(image->mBits[1] >> 24, 0u) << layout.name;
    EXPECT_EQ(image->mBits[2], 0xFFFF0000u);
    EXPECT_EQ(image->mBits[3], MemoryImage::kGuardWord);

    ASSERT_EQ(fx.Display()->Init(fx.app.mainWindow, true), RESULT_OK);
    fx.app.ApplyStorageOptionsToAllImages();
    ASSERT_NE(image->mSurface, nullptr);
    auto dest = fx.MakeFilled(3, 1, 0xFFFFFFFF);
    dest->Blit(image.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(SurfacePixel(*dest, 1, 0), layout.depth == 16 ? 0xFFFFu : 0xFFFFFFu)
        << layout.name << ": the transparent pixel left the destination white";
    EXPECT_EQ(SurfacePixel(*dest, 2, 0), layout.depth == 16 ? 0xF800u : 0xFF0000u);
  }
}

TEST(SurfaceImage, PartlyTransparentImageStaysInMemory) {
  DisplayFixture fx(k565);
  auto image = fx.MakeImage(2, 1, {0xFFFFFFFF, 0x80FFFFFF});
  EXPECT_FALSE(image->EnsureSurface());
  EXPECT_EQ(image->mSurface, nullptr);
  image->FillRect(Rect(0, 0, 1, 1), Color(0, 0, 255), DRAWMODE_NORMAL);  // the software blitters
  EXPECT_EQ(image->GetBits()[0], 0xFF0000FFu);
  auto src = fx.MakeFilled(2, 1, 0xFF00FF00);
  image->BlitMirrored(src.get(), 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL);
  EXPECT_EQ(image->mSurface, nullptr);  // a mirrored blit needs a surface and gets none
}

TEST(SurfaceImage, NestedLocksAndReadBack) {
  DisplayFixture fx(k888);
  auto image = fx.MakeFilled(4, 2, 0xFF336699);
  ASSERT_TRUE(image->LockSurface());
  ASSERT_TRUE(image->LockSurface());
  EXPECT_EQ(image->mLockCount, 2);
  image->UnlockSurface();
  EXPECT_TRUE(image->mSurface->IsLocked());
  image->UnlockSurface();
  EXPECT_FALSE(image->mSurface->IsLocked());

  // A fill through the surface frees the memory forms; GetBits reads the
  // picture back opaque, with the guard word.
  image->FillRect(Rect(1, 0, 2, 2), Color(0, 0, 255), DRAWMODE_NORMAL);
  EXPECT_EQ(image->mBits, nullptr);
  uint32_t* bits = image->GetBits();
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits[0], 0xFF336699u);
  EXPECT_EQ(bits[1], 0xFF0000FEu);
  EXPECT_EQ(bits[8], MemoryImage::kGuardWord);
}

TEST(SurfaceImage, ChangedPixelsReleaseTheSurface) {
  DisplayFixture fx(k565);
  auto image = fx.MakeFilled(2, 1, 0xFFFF0000);
  ASSERT_TRUE(image->EnsureSurface());
  image->SetBits(std::vector<uint32_t>{0xFF00FF00, 0xFF00FF00}.data(), 2, 1);
  EXPECT_EQ(image->mSurface, nullptr);
  image->FillRect(Rect(0, 0, 1, 1), Color(0, 0, 255), DRAWMODE_NORMAL);
  EXPECT_EQ(SurfacePixel(*image, 0, 0), 0x001Fu);
  EXPECT_EQ(SurfacePixel(*image, 1, 0), 0x07E0u);  // the new pixels, not the old red

  // Video memory: the same value changes nothing, the other one moves the
  // picture into memory.
  EXPECT_NE(image->mSurface, nullptr);
  image->SetVideoMemory(false);
  EXPECT_NE(image->mSurface, nullptr);
  image->SetVideoMemory(true);
  EXPECT_EQ(image->mSurface, nullptr);
  ASSERT_NE(image->mBits, nullptr);
  EXPECT_EQ(image->mBits[0], 0xFF0000FFu);  // blue 31 widened: 31 << 3 | 31 >> 2

  // Create keeps the transparency flags; the memory image's sets both.
  image->SetTransparencyFlags(false, false);
  image->mForcedMode = false;
  image->Create(3, 3);
  EXPECT_FALSE(image->mHasTrans);
  EXPECT_FALSE(image->mHasAlpha);
  MemoryImage plain;
  plain.Create(3, 3);
  EXPECT_TRUE(plain.mHasTrans);
  EXPECT_TRUE(plain.mHasAlpha);
}

TEST(SurfaceImage, Lines) {
  DisplayFixture fx(k565);
  auto image = fx.MakeFilled(16, 8, 0xFF000000);
  image->DrawLine(10.7, 5.2, 3.2, 5.2, Color(255, 255, 255), DRAWMODE_NORMAL);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(SurfacePixel(*image, x, 5), x >= 3 && x <= 10 ? 0xFFFFu : 0u) << x;

  image->DrawLine(0.5, 0.5, 3.5, 1.5, Color(255, 0, 0), DRAWMODE_NORMAL);
  std::vector<std::pair<int, int>> drawn;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      if (SurfacePixel(*image, x, y) != 0) drawn.push_back({x, y});
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST(SurfaceImage, VolatileSourceIsBlendedFromItsPixels) {
  DisplayFixture fx(k888);
  auto src = fx.MakeFilled(1, 1, 0x80FF0000);
  src->MarkVolatile(true);
  auto dest = fx.MakeFilled(2, 1, 0xFFFFFFFF);
  dest->Blit(src.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
  EXPECT_EQ(SurfacePixel(*dest, 0, 0), 0x00FE7F7Fu);  // the native path gives 0x80FF7F7F
  EXPECT_EQ(src->mNativeAlphaData, nullptr);
}

TEST(SurfaceImage, Stretches) {
  DisplayFixture fx(k565);
  const uint16_t red = 0xF800, green = 0x07E0;
  auto ab = fx.MakeImage(2, 1, {0xFFFF0000, 0xFF00FF00});
  auto dest = fx.MakeFilled(6, 2, 0xFF000000);
  Rect clip(0, 0, 6, 2);

  dest->BlitStretchedMirrored(ab.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), clip, Color::White, DRAWMODE_NORMAL,
                              true);
  EXPECT_EQ(SurfaceRow(*dest, 0), (std::vector<uint32_t>{green, green, red, red, 0, 0}));

  // Additive: drawn by the software stretch, the source stays in memory.
  dest->BlitStretched(ab.get(), Rect(0, 1, 4, 1), Rect(0, 0, 2, 1), clip, Color::White, DRAWMODE_ADDITIVE, true);
  EXPECT_EQ(SurfaceRow(*dest, 1), (std::vector<uint32_t>{red, red, green, green, 0, 0}));
  EXPECT_EQ(ab->mSurface, nullptr);
  // Normal and untinted: the source gets a surface and the surfaces stretch.
  dest->BlitStretched(ab.get(), Rect(2, 1, 4, 1), Rect(0, 0, 2, 1), clip, Color::White, DRAWMODE_NORMAL, true);
  EXPECT_NE(ab->mSurface, nullptr);
  EXPECT_EQ(SurfaceRow(*dest, 1), (std::vector<uint32_t>{red, red, red, red, green, green}));

  // Filtered into an opaque surface goes through a temporary image and Blit,
  // so the additive mode still applies.
  auto grey = fx.MakeFilled(2, 2, 0xFF404040);
  auto target = fx.MakeFilled(4, 4, 0xFF404040);
  target->BlitStretched(grey.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4), Color::White,
                        DRAWMODE_ADDITIVE, false);
  uint32_t sum = SurfacePixel(*target, 1, 1);  // about 0x40 + 0x40 in each channel
  EXPECT_GE(sum >> 11, 15u);
  EXPECT_GE((sum >> 5) & 63, 31u);
}

TEST(SurfaceImage, RotationByZeroDrawsEveryColumnWithTwoNeighbours) {
  DisplayFixture fx(k888);
  auto src = fx.MakeFilled(4, 3, 0xFF102030);
  auto dest = fx.MakeFilled(10, 6, 0xFF000000);
  dest->BlitAtFloat(src.get(), 2.0f, 1.0f, Rect(0, 0, 4, 3), Rect(0, 0, 10, 6), Color::White, DRAWMODE_NORMAL);
  auto near = [](uint32_t v, uint32_t want) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((v >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 2;  // the last column and row are only neighbours
      uint32_t v = SurfacePixel(*dest, x, y);
      if (inside)
        EXPECT_TRUE(near(v, 0x102030)) << x << "," << y << " " << std::hex << v;
      else
        EXPECT_EQ(v, 0u) << x << "," << y;
    }

  // The additive rule, and a tint of half alpha that halves the coverage.
  struct Case {
    Color color;
    int mode;
    uint32_t want;
  } cases[] = {{Color::White, DRAWMODE_ADDITIVE, 0x0F1F2F}, {Color(255, 255, 255, 128), DRAWMODE_NORMAL, 0x070F17}};
  for (const Case& c : cases) {
    auto target = fx.MakeFilled(10, 6, 0xFF000000);
    target->BlitAtFloat(src.get(), 2.0f, 1.0f, Rect(0, 0, 4, 3), Rect(0, 0, 10, 6), c.color, c.mode);
    uint32_t v = SurfacePixel(*target, 3, 1);
    EXPECT_TRUE(near(v, c.want)) << c.mode << " " << std::hex << v;
  }
}

TEST(SurfaceImage, TransformedDrawGoesThroughTheRasterizerIntoTheSurface) {
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    auto src = fx.MakeFilled(8, 8, 0xFFFF0000);
    auto dest = fx.MakeFilled(32, 32, 0xFF000000);
    dest->BlitTransformed(src.get(), 16.0f, 16.0f, Matrix3(), Rect(0, 0, 32, 32), Color::White, DRAWMODE_NORMAL,
                          Rect(0, 0, 8, 8), false);
    uint32_t red = layout.depth == 32 ? 0xFF0000u : (layout.layout555 ? 0x7C00u : 0xF800u);
    EXPECT_EQ(SurfacePixel(*dest, 16, 16) & 0xFFFFFF, red) << layout.name;
    EXPECT_EQ(SurfacePixel(*dest, 2, 2), 0u) << layout.name;
  }
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

TEST(SurfaceImage, ImageOutlivingItsDisplayKeepsItsPicture) {
  std::unique_ptr<DDImage> image;
  {
    DisplayFixture fx(kLayouts[2]);
    image = fx.MakeFilled(2, 1, 0xFF123456);
    image->mWantDDSurface = true;
    image->DropBits();
    ASSERT_EQ(image->mBits, nullptr);
    delete fx.app.display;
    fx.app.display = nullptr;
    EXPECT_EQ(image->mDDInterface, nullptr);
    EXPECT_EQ(image->mSurface, nullptr);
    image->mApp = nullptr;  // the application goes too
    fx.app.memoryImageSet.erase(image.get());
  }
  ASSERT_NE(image->GetBits(), nullptr);
  EXPECT_EQ(image->GetBits()[1], 0xFF123456u);
  EXPECT_FALSE(image->EnsureSurface());
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// A 2x nearest enlargement of a 100-pixel row samples columns 0, 0, 1, 1 ...
// 99, 99 on each path: the surfaces' stretch, the software stretch in the
// normal and the additive mode.
TEST(SurfaceImage, NearestEnlargementSamplesEachColumnTwice) {
  DisplayFixture fx(kLayouts[2], 256, 16);
  std::vector<uint32_t> row;
  for (uint32_t i = 0; i < 100; ++i) row.push_back(0xFF000000u | (i + 1) << 16 | (200 - i));
  struct Case {
    const char* what;
    bool surfaceSource;
    int mode;
  } cases[] = {{"surfaces' stretch", true, DRAWMODE_NORMAL},
               {"software, normal", false, DRAWMODE_NORMAL},
               {"software, additive", false, DRAWMODE_ADDITIVE}};
  for (const Case& c : cases) {
    std::unique_ptr<MemoryImage> source;
    if (c.surfaceSource) {
      source = fx.MakeImage(100, 1, row);
    } else {
      source = std::make_unique<MemoryImage>();
      source->SetBits(row.data(), 100, 1);
    }
    auto dest = fx.MakeFilled(200, 1, 0xFF000000);
    dest->BlitStretched(source.get(), Rect(0, 0, 200, 1), Rect(0, 0, 100, 1), Rect(0, 0, 200, 1), Color::White,
                        c.mode, true);
    EXPECT_EQ(c.surfaceSource, dynamic_cast<DDImage*>(source.get()) && static_cast<DDImage*>(source.get())->mSurface)
        << c.what;
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(SurfacePixel(*dest, x, 0) & 0xFFFFFF, row[x / 2] & 0xFFFFFF) << c.what << " column " << x;
  }
}

}  // namespace
}  // namespace Zuvi::Test
