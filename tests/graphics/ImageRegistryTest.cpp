/*
 * Checks how an application keeps track of its memory images and runs passes over them all. An
 * image made with the application joins its set on construction, copies included, and leaves on
 * destruction. The fixture gives the application a 32-bit display first, because native data and
 * additive runs are built for a particular display. The passes then free or rebuild what each
 * image derived from its pixels, and the picture has to survive them.
 */
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

using namespace Zuvi;

namespace {

class ImageRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.display = new DDInterface(&app);
    app.display->SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
  }
  ZuviAppBase app;
};

}  // namespace

TEST_F(ImageRegistryTest, ImagesRegisterForTheirWholeLife) {
  auto* a = new MemoryImage(&app);
  MemoryImage* b = nullptr;
  {
    MemoryImage copy(*a);
    EXPECT_EQ(app.memoryImageSet.size(), 2u);
    EXPECT_TRUE(app.memoryImageSet.count(&copy));
    b = new MemoryImage(&app);
  }
  // The copy left the set at the end of its block; a and b, made with new, stay until deleted.
  EXPECT_EQ(app.memoryImageSet.size(), 2u);
  delete a;
  delete b;
  EXPECT_TRUE(app.memoryImageSet.empty());

  MemoryImage loose;  // no application: registers nowhere
  EXPECT_TRUE(app.memoryImageSet.empty());
}

TEST_F(ImageRegistryTest, PassesOverAllImages) {
  uint32_t px[4] = {0xFF000000, 0x80FFFFFF, 0x80FFFFFF, 0xFF000000};
  MemoryImage a(&app), b(&app);
  a.SetBits(px, 2, 2);
  b.SetBits(px, 4, 1);
  for (MemoryImage* img : {&a, &b}) {
    img->GetNativeData(app.display);
    img->GetAlphaRunTable();
    img->GetAdditiveRunTable(app.display);
  }
  app.FreeNativeCachesOfAllImages();
  for (MemoryImage* img : {&a, &b}) {
    EXPECT_EQ(img->mNativeAlphaData, nullptr);
    EXPECT_EQ(img->mRLAdditiveData, nullptr);
    EXPECT_NE(img->mRLAlphaData, nullptr);  // the alpha runs stay
  }
  app.FreeDerivedDataOfAllImages();
  EXPECT_EQ(a.mRLAlphaData, nullptr);

  // Storage options: palette wanted, then bits purged in favour of the
  // native data of the application's 2D display.
  a.mWantPal = true;
  // The two images take different options, so one pass covers both outcomes.
  b.mPurgeBits = true;
  app.ApplyStorageOptionsToAllImages();
  EXPECT_TRUE(a.InPaletteForm());
  EXPECT_EQ(b.mBits, nullptr);
  ASSERT_NE(b.mNativeAlphaData, nullptr);
  EXPECT_EQ(b.mNativeAlphaData[1], 0x80808080u);  // 255 x 129 >> 8

  // Freeing the derived data gives the picture back as bits first.
  app.FreeDerivedDataOfAllImages();
  ASSERT_NE(b.mBits, nullptr);
  EXPECT_EQ(b.mNativeAlphaData, nullptr);
  EXPECT_EQ(b.mBits[0], 0xFF000000u);
  // White at alpha 128 was stored premultiplied as 128 a channel; undoing it gives 128 x 256 / 129
  // = 254, so FE comes back instead of FF.
  EXPECT_EQ(b.mBits[1], 0x80FEFEFEu);
}

TEST_F(ImageRegistryTest, DropBitsIn3DKeepsBitsWithoutTextures) {
  // The display claims 3D while the image has no texture, so purging the bits would lose the only
  // copy.
  app.display->mIs3D = true;
  uint32_t px[1] = {0xFF123456};
  MemoryImage img(&app);
  img.SetBits(px, 1, 1);
  img.DropBits();
  EXPECT_TRUE(img.mPurgeBits);
  ASSERT_NE(img.mBits, nullptr);  // nothing else holds the picture
  EXPECT_EQ(img.mBits[0], 0xFF123456u);
}
