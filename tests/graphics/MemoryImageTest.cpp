#include "framework/graphics/MemoryImage.h"

#include "framework/graphics/Blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Zuvi;

namespace {

NativeDisplay Display32() {
  NativeDisplay d;
  d.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
  return d;
}

NativeDisplay Display565() {
  NativeDisplay d;
  d.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
  return d;
}

std::vector<uint32_t> Pixels(const MemoryImage& img) {
  return std::vector<uint32_t>(img.mBits, img.mBits + img.mWidth * img.mHeight);
}

}  // namespace

TEST(MemoryImageStorage, TransparencyFlagsFollowThePixels) {
  struct Case {
    std::vector<uint32_t> px;
    bool trans, alpha;
  } cases[] = {
      {{0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFF000001}, false, false},
      {{0xFF000000, 0x00FFFFFF, 0xFF123456, 0xFF000001}, true, false},
      {{0xFF000000, 0x80FFFFFF, 0xFF123456, 0xFF000001}, false, true},
      {{0x00000000, 0x01FFFFFF, 0xFE123456, 0xFF000001}, true, true},
  };
  for (const Case& c : cases) {
    MemoryImage img;
    img.SetBits(c.px.data(), 2, 2);
    EXPECT_EQ(img.mHasTrans, c.trans);
    EXPECT_EQ(img.mHasAlpha, c.alpha);
    EXPECT_EQ(img.mBits[4], MemoryImage::kGuardWord);

    // Stale flags come back right from the run table's pass over the bits,
    // each pixel in turn within the 32- and 16-pixel steps and in a row's
    // tail, with the 256-bit form on where the processor has it and off.
    const bool wideVectors = Blend::gWideVectors;
    for (bool useWide : {false, wideVectors}) {
      Blend::gWideVectors = useWide;
      for (size_t turn = 0; turn < 4; ++turn) {
        std::vector<uint32_t> opaque(100, 0xFF000000u);
        MemoryImage wide;
        wide.SetBits(opaque.data(), 50, 2);
        const size_t at[4] = {3, 40, 49, 70};
        for (size_t k = 0; k < 4; ++k) wide.GetBits()[at[(k + turn) % 4]] = c.px[k];
        wide.OnPixelsChanged();
        wide.GetAlphaRunTable();
        EXPECT_FALSE(wide.mBitsChanged);
        EXPECT_EQ(wide.mHasTrans, c.trans) << "wide " << useWide << " turn " << turn;
        EXPECT_EQ(wide.mHasAlpha, c.alpha) << "wide " << useWide << " turn " << turn;
      }
    }
    Blend::gWideVectors = wideVectors;
  }

  MemoryImage forced;
  forced.SetTransparencyFlags(false, false);
  uint32_t clear[2] = {0, 0x80000000};
  forced.SetBits(clear, 2, 1);
  EXPECT_FALSE(forced.mHasTrans);
  EXPECT_FALSE(forced.mHasAlpha);
}

TEST(MemoryImageStorage, CreateMakesTransparentBitsWithGuard) {
  MemoryImage img;
  img.Create(4, 4);
  EXPECT_EQ(img.mBits, nullptr);
  uint32_t* bits = img.GetBits();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bits[i], 0u);
  EXPECT_EQ(bits[16], 0x4BEEFADEu);
  int before = img.mBitsChangedCount;
  img.FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3), DRAWMODE_NORMAL);
  EXPECT_GT(img.mBitsChangedCount, before);
  img.ClearBits();
  EXPECT_EQ(img.GetBits()[0], 0u);
}

TEST(MemoryImageStorage, PaletteConversionRoundTrips) {
  std::vector<uint32_t> px(256 * 2);
  for (int i = 0; i < 256; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
  for (int i = 0; i < 256; ++i) px[256 + i] = px[255 - i];
  MemoryImage img;
  img.SetBits(px.data(), 256, 2);
  ASSERT_TRUE(img.ConvertToPalette());
  EXPECT_TRUE(img.InPaletteForm());
  EXPECT_EQ(img.mBits, nullptr);
  EXPECT_TRUE(img.mWantPal);
  EXPECT_EQ(img.mColorIndices[0], 0);  // first pixel's colour is entry 0
  EXPECT_EQ(img.mColorIndices[256], 255);
  EXPECT_TRUE(img.ConvertToPalette());  // already in palette form
  MemoryImage copy(img);  // the copy carries the palette form
  EXPECT_TRUE(copy.InPaletteForm());
  copy.GetBits();
  EXPECT_EQ(Pixels(copy), px);
  img.GetBits();
  EXPECT_FALSE(img.InPaletteForm());
  EXPECT_EQ(Pixels(img), px);

  px[511] = 0x12345678;  // 257 distinct colours
  MemoryImage many;
  many.SetBits(px.data(), 256, 2);
  EXPECT_FALSE(many.ConvertToPalette());
  EXPECT_FALSE(many.InPaletteForm());
  EXPECT_FALSE(many.mWantPal);
  EXPECT_EQ(Pixels(many), px);
}

TEST(MemoryImageStorage, PaletteFlagsStayExact) {
  uint32_t px[3] = {0xFF102030, 0xFF405060, 0xFF102030};
  MemoryImage img;
  img.SetBits(px, 3, 1);
  ASSERT_TRUE(img.ConvertToPalette());
  img.OnPixelsChanged();
  img.UpdateTransparencyFlags();  // over all 256 entries
  EXPECT_FALSE(img.mHasTrans);
  EXPECT_FALSE(img.mHasAlpha);
}

TEST(MemoryImageStorage, AlphaRunTable) {
  uint32_t row[5] = {0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x7F000000};
  MemoryImage img;
  img.SetBits(row, 5, 1);
  const uint8_t* rl = img.GetAlphaRunTable();
  EXPECT_EQ(std::vector<uint8_t>(rl, rl + 5), (std::vector<uint8_t>{2, 1, 1, 2, 1}));

  // Long runs cap at 255; runs end at each row's end.
  std::vector<uint32_t> longRow(300 * 2, 0xFF000000u);
  MemoryImage wide;
  wide.SetBits(longRow.data(), 300, 2);
  rl = wide.GetAlphaRunTable();
  EXPECT_EQ(rl[0], 255);
  EXPECT_EQ(rl[45], 255);
  EXPECT_EQ(rl[46], 254);
  EXPECT_EQ(rl[299], 1);
  EXPECT_EQ(rl[300], 255);

  MemoryImage column;
  uint32_t col[3] = {0, 0, 0};
  column.SetBits(col, 1, 3);
  rl = column.GetAlphaRunTable();
  EXPECT_EQ(std::vector<uint8_t>(rl, rl + 3), (std::vector<uint8_t>{1, 1, 1}));

  // The table is rebuilt once the pixels change.
  img.GetBits()[1] = 0xFF000000;
  img.OnPixelsChanged();
  rl = img.GetAlphaRunTable();
  EXPECT_EQ(std::vector<uint8_t>(rl, rl + 5), (std::vector<uint8_t>{1, 2, 1, 2, 1}));
}

// Rows of random runs (1 to 300 pixels of one class, each pixel its own
// alpha or colour) at widths around the 16- and 32-pixel steps, and one
// whose pixels lie farther from the row's end than 16 bits count, against
// the plain count from each row's end, with the 256-bit form on where the
// processor has it and off; one picture tall enough for several bands.
TEST(MemoryImageStorage, RunTablesMatchAPlainCountOnRandomRuns) {
  std::mt19937 rng(5);
  NativeDisplay d32 = Display32();
  const bool wideVectors = Blend::gWideVectors;
  for (bool useWide : {false, wideVectors}) {
    for (int width : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 301, 600, 40000}) {
      Blend::gWideVectors = useWide;
      const int height = width > 1000 ? 2 : width == 301 ? 60 : 6;  // 301 x 60: classified in bands
      std::vector<uint32_t> px(static_cast<size_t>(width) * height);
      for (size_t i = 0; i < px.size();) {
        uint32_t kind = rng() % 3;
        for (size_t run = 1 + rng() % (rng() % 2 ? 300 : 20); run > 0 && i < px.size(); --run, ++i) {
          uint32_t alpha = kind == 0 ? 0 : kind == 2 ? 255 : 1 + rng() % 254;
          uint32_t rgb = rng() % 4 == 0 ? 0 : rng() & 0xFFFFFF;
          px[i] = alpha << 24 | rgb;
        }
      }
      auto plain = [&](const uint32_t* values, auto classOf) {
        std::vector<uint8_t> table(px.size());
        for (int y = 0; y < height; ++y)
          for (int x = width - 1, count = 0; x >= 0; --x) {
            size_t i = static_cast<size_t>(y) * width + x;
            count = x + 1 < width && classOf(values[i]) == classOf(values[i + 1]) ? std::min(count + 1, 255) : 1;
            table[i] = static_cast<uint8_t>(count);
          }
        return table;
      };
      MemoryImage img;
      img.SetBits(px.data(), width, height);
      const uint8_t* alpha = img.GetAlphaRunTable();
      EXPECT_EQ(std::vector<uint8_t>(alpha, alpha + px.size()), plain(px.data(), [](uint32_t p) {
                  uint32_t a = p >> 24;
                  return a == 0 ? 0 : a == 255 ? 2 : 1;
                })) << "width " << width << " wide " << useWide;
      const uint8_t* additive = img.GetAdditiveRunTable(&d32);
      EXPECT_EQ(std::vector<uint8_t>(additive, additive + px.size()),
                plain(img.GetNativeData(&d32), [](uint32_t n) { return (n & 0xFFFFFF) == 0; }))
          << "width " << width << " wide " << useWide;
    }
  }
  Blend::gWideVectors = wideVectors;
}

TEST(MemoryImageStorage, NativeDataFormats) {
  NativeDisplay d32 = Display32();
  NativeDisplay d565 = Display565();
  uint32_t px[2] = {0x80FF0000, 0xFFFFFFFF};
  MemoryImage img;
  img.SetBits(px, 2, 1);
  const uint32_t* native = img.GetNativeData(&d32);
  EXPECT_EQ(native[0], 0x80800000u);  // red 255 x 129 >> 8 = 128
  EXPECT_EQ(native[1], 0xFFFFFFFFu);

  MemoryImage img16;
  uint32_t px16[2] = {0xFFFF8040, 0x80FF0000};
  img16.SetBits(px16, 2, 1);
  native = img16.GetNativeData(&d565);
  // A 16-bit surface blends in 8-bit channels: its natives are the pixels.
  EXPECT_EQ(native[0], 0xFFFF8040u);
  EXPECT_EQ(native[1], 0x80FF0000u);

  // Additive runs: black against not black in native colour bits; on a
  // 16-bit display a pixel of alpha 0 adds nothing either.
  uint32_t addPx[4] = {0x00FFFFFF, 0xFF000000, 0xFF010000, 0xFF000100};
  for (NativeDisplay* display : {&d32, &d565}) {
    MemoryImage add;
    add.SetBits(addPx, 4, 1);
    const uint8_t* rl = add.GetAdditiveRunTable(display);
    EXPECT_EQ(std::vector<uint8_t>(rl, rl + 4), (std::vector<uint8_t>{2, 1, 2, 1})) << display->mRGBBits;
  }
}

TEST(MemoryImageStorage, BitsComeBackFromNativeData) {
  NativeDisplay d32 = Display32();
  uint32_t px[3] = {0xFF123456, 0x80FF0000, 0x00FFFFFF};
  MemoryImage img;
  img.SetBits(px, 3, 1);
  img.GetNativeData(&d32);
  img.FreeSoftwareCaches();  // bits exist: just drops the caches
  EXPECT_EQ(img.mNativeAlphaData, nullptr);

  img.GetNativeData(&d32);
  Zuvi::MemoryImage::FreeBits(img.mBits);  // as DropBits leaves it
  img.mBits = nullptr;
  const uint32_t* bits = img.GetBits();
  EXPECT_EQ(bits[0], 0xFF123456u);
  EXPECT_EQ(bits[1], 0x80FE0000u);  // 128 x 256 / 129 = 254: the premultiplication loses a step
  EXPECT_EQ(bits[2], 0x00000000u);
  EXPECT_EQ(bits[3], MemoryImage::kGuardWord);

  // A 16-bit display's natives give the pixels back whole.
  NativeDisplay d565 = Display565();
  MemoryImage img16;
  img16.SetBits(px, 3, 1);
  img16.GetNativeData(&d565);
  Zuvi::MemoryImage::FreeBits(img16.mBits);
  img16.mBits = nullptr;
  const uint32_t* bits16 = img16.GetBits();
  EXPECT_EQ(std::vector<uint32_t>(bits16, bits16 + 3), std::vector<uint32_t>(px, px + 3));
}

TEST(MemoryImageStorage, CopyOfAnImageWithoutBits) {
  MemoryImage src;
  src.Create(3, 2);
  src.mNumCols = 3;
  MemoryImage copy(src);
  EXPECT_NE(copy.mBits, nullptr);
  EXPECT_EQ(src.mBits, nullptr);
  EXPECT_EQ(copy.mNumCols, 3);
  EXPECT_EQ(copy.mBits[6], MemoryImage::kGuardWord);
  EXPECT_FALSE(copy.mForcedMode);

  uint32_t px[2] = {1, 2};
  MemoryImage withBits;
  withBits.SetBits(px, 2, 1);
  withBits.GetAlphaRunTable();
  MemoryImage copy2(withBits);
  EXPECT_NE(copy2.mBits, withBits.mBits);
  EXPECT_EQ(Pixels(copy2), Pixels(withBits));
  ASSERT_NE(copy2.mRLAlphaData, nullptr);
  EXPECT_EQ(copy2.mRLAlphaData[0], 2);
}

TEST(MemoryImageStorage, DropBitsWithoutADisplayKeepsThePicture) {
  uint32_t px[2] = {0xFF0000FF, 0xFF00FF00};
  MemoryImage img;
  img.SetBits(px, 2, 1);
  img.DropBits();
  EXPECT_TRUE(img.mPurgeBits);
  ASSERT_NE(img.mBits, nullptr);
  EXPECT_EQ(Pixels(img), (std::vector<uint32_t>{0xFF0000FF, 0xFF00FF00}));

  img.mWantPal = true;
  img.ApplyStorageOptions();
  EXPECT_TRUE(img.InPaletteForm());
}
