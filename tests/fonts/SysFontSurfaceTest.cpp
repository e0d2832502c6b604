// System-font text on surface images: the ink agrees with the metrics and
// the baseline rule in every surface format, takes the colour's red, green
// and blue, keeps to the clip and leaves a held lock as it was.
#include "FontFixture.h"
#include "support/DisplayTestKit.h"
#include "support/SurfaceRule16.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "platform/SystemFonts.h"

using namespace Zuvi;
using Zuvi::Test::DisplayFixture;
using Zuvi::Test::kLayouts;
using Zuvi::Test::SurfacePixel;

namespace {

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

// The bounding box of every pixel that is not black.
Box InkOf(DDImage& image) {
  Box box;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (SurfacePixel(image, x, y) != 0) box.Add(x, y);
  return box;
}

}  // namespace

TEST(SysFontSurface, InkAgreesWithTheMetricsInEveryFormat) {
  for (const auto& layout : kLayouts) {
    SCOPED_TRACE(layout.name);
    DisplayFixture fx(layout, 160, 60);
    SysFont font(&fx.app, "SansSerif", 16);
    ASSERT_GT(font.GetAscent(), 0);
    const int ascent = font.GetAscent();

    // A capital alone: its last row is the baseline row y, its top inside
    // the cell that starts at y - ascent + 1 (translation included).
    auto capital = fx.MakeFilled(160, 60, 0xFF000000);
    Graphics g(capital.get());
    g.Translate(3, 2);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255, 0));  // alpha is ignored
    g.DrawString("H", 5, 30);
    Box h = InkOf(*capital);
    EXPECT_EQ(h.bottom, 32);
    EXPECT_GE(h.top, 32 - ascent + 1);
    EXPECT_GE(h.left, 8);
    EXPECT_LT(h.right, 8 + font.StringWidth("H"));
    EXPECT_EQ(capital->mBits, nullptr);  // the surface holds the picture now

    // With a descender the ink stays inside the text cell.
    auto text = fx.MakeFilled(160, 60, 0xFF000000);
    Graphics t(text.get());
    t.SetFont(&font);
    t.SetColor(Color::White);
    t.DrawString("Hgjy", 10, 30);
    Box ink = InkOf(*text);
    const int cellTop = 30 - ascent + 1;
    EXPECT_GE(ink.top, cellTop);
    EXPECT_GT(ink.bottom, 30);
    EXPECT_LE(ink.bottom, cellTop + font.GetHeight() - 1);
    EXPECT_LT(ink.right, 10 + font.StringWidth("Hgjy"));
  }
}

// "Wag" drawn in orange at (4, 25) on a 120x40 image, and the coverage the
// font gives each of its pixels.
std::vector<int> DrawWag(SysFont& font, Image* image) {
  Graphics g(image);
  g.SetFont(&font);
  g.SetColor(Color(255, 128, 0));
  g.DrawString("Wag", 4, 25);
  std::vector<int> coverage(120 * 40, 0);
  const int top = 25 - font.GetAscent() + 1;
  font.mHFont->RenderText("Wag", [&](int x, int y, uint8_t a) { coverage[(top + y) * 120 + 4 + x] = a; });
  return coverage;
}

TEST(SysFontSurface, ThirtyTwoBitPixelsHoldTheCoverageInTheTextColour) {
  DisplayFixture fx(kLayouts[2], 120, 40);
  SysFont font(&fx.app, "SansSerif", 12);
  auto image = fx.MakeFilled(120, 40, 0xFF000000);
  const std::vector<int> coverage = DrawWag(font, image.get());
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      int a = coverage[y * 120 + x];
      uint32_t expected = (uint32_t(a) << 16) | (uint32_t(128 * a / 255) << 8);
      ASSERT_EQ(SurfacePixel(*image, x, y) & 0xFFFFFF, expected) << x << ", " << y;
      inked += a != 0;
    }
  EXPECT_GT(inked, 40);
}

// On 16-bit surfaces the coverage blends as the blitters blend there: in
// 8-bit channels, rounded, at the nearest step.
TEST(SysFontSurface, SixteenBitPixelsBlendTheCoverageByTheSurfaceRule) {
  for (const auto& layout : {kLayouts[0], kLayouts[1]}) {
    SCOPED_TRACE(layout.name);
    DisplayFixture fx(layout, 120, 40);
    const Zuvi::Test::SurfaceRule16 rule(*fx.Display());
    SysFont font(&fx.app, "SansSerif", 12);
    auto image = fx.MakeFilled(120, 40, 0xFF204060);
    const uint32_t ground = SurfacePixel(*image, 0, 0);
    const std::vector<int> coverage = DrawWag(font, image.get());
    const int colour[3] = {255, 128, 0};
    int partly = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        const int a = coverage[y * 120 + x];
        ASSERT_EQ(SurfacePixel(*image, x, y), rule.Over(ground, colour, a)) << x << ", " << y;
        partly += a > 0 && a < 255;
      }
    EXPECT_GT(partly, 20);
  }
}

TEST(SysFontSurface, ClipAndHeldLock) {
  DisplayFixture fx(kLayouts[0], 120, 40);
  SysFont font(&fx.app, "SansSerif", 14);
  auto image = fx.MakeFilled(120, 40, 0xFF000000);
  Graphics g(image.get());
  g.SetFont(&font);
  g.SetColor(Color::White);
  g.ClipRect(0, 0, 20, 40);
  ASSERT_TRUE(image->LockSurface());  // as the widget manager holds the screen
  g.DrawString("MMMMMM", 2, 25);
  EXPECT_EQ(image->mLockCount, 1);
  EXPECT_TRUE(image->mSurface->IsLocked());
  ASSERT_NE(image->mLockedSurfaceDesc.pixels, nullptr);
  image->UnlockSurface();
  Box ink = InkOf(*image);
  EXPECT_GE(ink.left, 2);
  EXPECT_EQ(ink.right, 19);  // cut at the clip's edge
}
