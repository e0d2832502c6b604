// Fonts of the system: metrics at 96 pixels per inch, measuring without
// kerning, the base font's derived metrics, and no drawing into memory
// images.
#include "FontFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "platform/SystemFonts.h"

using namespace Zuvi;

namespace {

// Each character is 3 wide and no face stands behind it, so whatever else the test reads comes
// from the base class and the fields set by hand.
class FixedFont : public Font {
 public:
  Font* Duplicate() override { return new FixedFont(*this); }
  int StringWidth(const std::string& text) override { return 3 * int(text.size()); }
};

}  // namespace

TEST(FontBase, DerivedMetrics) {
  FixedFont font;
  font.mHeight = 20;
  font.mAscent = 16;
  font.mLineSpacingOffset = 3;
  // Line spacing is height plus offset, 20 + 3 = 23, and descent is what the ascent leaves of the
  // height, 20 - 16 = 4. The character widths can only get their 3 from the overridden
  // StringWidth.
  EXPECT_EQ(font.GetLineSpacing(), 23);
  EXPECT_EQ(font.GetDescent(), 4);
  EXPECT_EQ(font.CharWidth('x'), 3);
  EXPECT_EQ(font.CharWidthKerned('A', 'V'), 3);
}

TEST(SysFontTest, MetricsMatchTheFaceAtNinetySixPixelsPerInch) {
  SysFont font(nullptr, "SansSerif", 12);
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, so the same face opened directly
  // at 16 gives the numbers to match.
  auto face = Platform::SystemFont::Open({"DejaVu Sans", 16, false, false, false});
  ASSERT_TRUE(font.mHFont && face);
  EXPECT_EQ(font.mHFont->Desc().pixelSize, 16);
  EXPECT_EQ(font.GetAscent(), face->Ascent());
  EXPECT_EQ(font.GetHeight(), face->Ascent() + face->Descent());
  EXPECT_EQ(font.GetAscentPadding(), 0);
  EXPECT_EQ(font.GetLineSpacingOffset(), 0);
  EXPECT_GT(font.GetDescent(), 0);
  EXPECT_EQ(font.StringWidth("Hello"), face->TextWidth("Hello"));
  EXPECT_EQ(font.StringWidth(""), 0);
  EXPECT_EQ(font.StringWidth("Hi\r\nHello\nHey"), font.StringWidth("Hello"));  // the widest line

  // Widths add up with no kerning, whatever the face's kerning table says.
  EXPECT_NE(face->Kerning('A', 'V'), 0);
  // The first character's width comes back unchanged. The check above that the face does kern this
  // pair is what gives this one its meaning.
  EXPECT_EQ(font.CharWidthKerned('A', 'V'), font.CharWidth('A'));
  EXPECT_EQ(font.StringWidth("AV"), font.CharWidth('A') + font.CharWidth('V'));

  // Bold is wider; an unknown family stands in as the sans face.
  SysFont bold(nullptr, "Arial", 12, 0, true);
  EXPECT_GT(bold.StringWidth("Hello"), font.StringWidth("Hello"));
  SysFont unknown(nullptr, "No Such Family", 12);
  EXPECT_EQ(unknown.StringWidth("Hello"), font.StringWidth("Hello"));
  SysFont serif(nullptr, "Times New Roman", 12);
  EXPECT_NE(serif.mHFont->FilePath(), font.mHFont->FilePath());

  // Duplicate hands over a raw pointer that the caller must free.
  std::unique_ptr<Font> copy(font.Duplicate());
  EXPECT_EQ(copy->GetAscent(), font.GetAscent());
  EXPECT_EQ(copy->GetHeight(), font.GetHeight());
  EXPECT_EQ(copy->StringWidth("Hello"), font.StringWidth("Hello"));
}

TEST(SysFontTest, InkLiesInsideTheMetrics) {
  SysFont font(nullptr, "SansSerif", 14, 0, false, false, true);
  // The start values lie outside any real cell, so the first pixel reported replaces them. If H
  // drew nothing, hBottom would stay at -1 and fail the baseline check.
  int minY = 1000, maxY = -1, maxX = -1, hBottom = -1;
  font.mHFont->RenderText("Hg_", [&](int x, int y, uint8_t) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    maxX = std::max(maxX, x);
  });
  SysFont plain(nullptr, "SansSerif", 14);
  plain.mHFont->RenderText("H", [&](int, int y, uint8_t) { hBottom = std::max(hBottom, y); });
  EXPECT_GE(minY, 0);
  EXPECT_LT(maxY, font.GetHeight());
  EXPECT_LT(maxX, font.StringWidth("Hg_"));
  // Rows count from 0 at the top of the cell, so an ascent of 18 puts the capital's last row at
  // 17.
  EXPECT_EQ(hBottom, font.GetAscent() - 1);  // a capital sits on the baseline
}

TEST(SysFontTest, DrawsNothingIntoAMemoryImage) {
  SysFont font(nullptr, "SansSerif", 12);
  MemoryImage image;
  image.Create(60, 20);
  Graphics g(&image);
  g.SetFont(&font);
  g.SetColor(Color(255, 255, 255));
  g.DrawString("Hello", 2, 15);
  for (uint32_t px : PixelsOf(image)) ASSERT_EQ(px, 0u);
}
