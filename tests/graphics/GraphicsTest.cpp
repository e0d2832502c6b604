/*
 * Exercises the drawing context and the font base class without a display. Most tests draw into an
 * image or font that logs its calls, so the logged rectangles show what is left after translation
 * and clipping; the nine-part test compares real pixels instead. The logs keep growing, so a test
 * clears them before it counts calls or reads them by index again.
 */
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Zuvi;

namespace {

// Records the calls the drawing context makes.
class RecordingImage : public Image {
 public:
  // What a and b hold depends on op: fills and outlines put their target in a and leave b empty,
  // while blits put the destination in a and the source in b.
  struct Call {
    std::string op;
    Rect a, b;
    Color color;
    int mode;
  };
  std::vector<Call> calls;
  // The size must be set before a Graphics is built on the image, because the starting clip is
  // taken from it.
  RecordingImage(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
  void FillRect(const Rect& r, const Color& c, int mode) override { calls.push_back({"fill", r, Rect(), c, mode}); }
  void DrawRect(const Rect& r, const Color& c, int mode) override { calls.push_back({"rect", r, Rect(), c, mode}); }
  // A plain blit has only a position, so a is logged with zero width and height.
  void Blit(Image*, int x, int y, const Rect& src, const Color& c, int mode) override {
    calls.push_back({"blit", Rect(x, y, 0, 0), src, c, mode});
  }
  void BlitStretched(Image*, const Rect& dest, const Rect& src, const Rect&, const Color& c, int mode,
                     bool) override {
    calls.push_back({"stretch", dest, src, c, mode});
  }
};

// Every character is 5 pixels wide, except 'W' (20); ascent 8, height 12.
class TestFont : public Font {
 public:
  struct Draw {
    int x, y;
    std::string text;
    Color color;
  };
  std::vector<Draw> draws;
  TestFont() {
    mAscent = 8;
    mAscentPadding = 1;
    mHeight = 12;
    mLineSpacingOffset = 2;
  }
  // Widths simply add up with no kerning, so expected positions can be worked out by counting
  // characters.
  int StringWidth(const std::string& s) override {
    int w = 0;
    for (char c : s) w += c == 'W' ? 20 : 5;
    return w;
  }
  void DrawString(Graphics*, int x, int y, const std::string& s, const Color& color, const Rect&) override {
    draws.push_back({x, y, s, color});
  }
  // The copy includes the draws logged so far, and the caller must delete it.
  Font* Duplicate() override { return new TestFont(*this); }
};

}  // namespace

TEST(GraphicsStateTest, DefaultsStackAndCopies) {
  RecordingImage img(30, 20);
  Graphics g(&img);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 30, 20));
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
  EXPECT_FALSE(g.GetTintImages());
  EXPECT_TRUE(g.mWriteColoredString);

  Graphics none(nullptr);
  EXPECT_EQ(none.mClipRect, Rect(0, 0, 0, 0));
  none.FillRect(0, 0, 5, 5);  // draws nothing, no crash

  g.PushState();
  g.Translate(3, 4);
  // The clip is given in translated coordinates: (0, 0) moved by (3, 4) becomes (3, 4).
  g.ClipRect(0, 0, 10, 10);
  g.SetColor(Color(1, 2, 3));
  EXPECT_EQ(g.mClipRect, Rect(3, 4, 10, 10));
  g.ClipRect(-100, -100, 1000, 1000);  // the clip only shrinks
  EXPECT_EQ(g.mClipRect, Rect(3, 4, 10, 10));
  Graphics copy(g);
  EXPECT_EQ(copy.mClipRect, Rect(3, 4, 10, 10));
  copy.PopState();  // the copy has no saved states
  EXPECT_EQ(copy.mClipRect, Rect(3, 4, 10, 10));
  g.PopState();
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 30, 20));
  EXPECT_EQ(g.mTransX, 0.0f);
  g.PopState();  // empty stack: nothing changes
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
}

TEST(GraphicsFillTest, TranslationClipAndOutlines) {
  RecordingImage img(30, 20);
  Graphics g(&img);
  // Coordinates are trunc(value + translation), truncating toward zero.
  struct Case {
    float t;
    int x;
    int want;
  } cases[] = {{0.7f, 0, 0}, {-0.7f, 0, 0}, {0.7f, 5, 5}, {-0.7f, 5, 4}};
  // Adding -0.7 to 0 gives 0, where rounding down would give -1; adding it to 5 gives 4.3, hence
  // 4.
  for (const Case& c : cases) {
    g.mTransX = c.t;
    g.mTransY = c.t;
    g.FillRect(c.x, c.x, 2, 2);
    EXPECT_EQ(img.calls.back().a, Rect(c.want, c.want, 2, 2)) << c.t << " " << c.x;
  }
  g.mTransX = g.mTransY = 0;
  img.calls.clear();

  // With zero alpha neither call reaches the image.
  g.SetColor(Color(1, 2, 3, 0));
  g.FillRect(0, 0, 5, 5);
  g.DrawRect(0, 0, 5, 5);
  EXPECT_TRUE(img.calls.empty());

  g.SetColor(Color(1, 2, 3));
  g.SetDrawMode(DRAWMODE_ADDITIVE);
  g.FillRect(40, 40, 5, 5);
  ASSERT_EQ(img.calls.size(), 1u);
  EXPECT_EQ(img.calls[0].a.mWidth, 0);  // outside the clip: an empty rectangle reaches the image
  EXPECT_EQ(img.calls[0].mode, DRAWMODE_ADDITIVE);

  img.calls.clear();
  // An outline wholly inside the clip is passed on as a single call.
  g.DrawRect(0, 0, 10, 5);
  ASSERT_EQ(img.calls.size(), 1u);
  EXPECT_EQ(img.calls[0].op, "rect");
  EXPECT_EQ(img.calls[0].a, Rect(0, 0, 10, 5));

  img.calls.clear();
  // The outline spans x 25 to 35 and the clip ends at 30, so the top and bottom rows keep 5
  // pixels. The bottom row lies at y + height, so a height of 5 covers six rows, 0 to 5.
  g.DrawRect(25, 0, 10, 5);  // partly clipped: four fills
  ASSERT_EQ(img.calls.size(), 4u);
  EXPECT_EQ(img.calls[0].a, Rect(25, 0, 5, 1));
  EXPECT_EQ(img.calls[1].a, Rect(25, 5, 5, 1));
  // The left side starts at row 1 and stops at row 4, so the corners are not filled twice, which
  // would show in additive mode.
  EXPECT_EQ(img.calls[2].a, Rect(25, 1, 1, 4));
  EXPECT_EQ(img.calls[3].a.mWidth, 0);  // the right side lies outside
}

TEST(GraphicsImageTest, SourceRectsCellsAndTint) {
  RecordingImage dest(100, 100);
  RecordingImage src(25, 30);
  Graphics g(&dest);
  g.DrawImage(&src, 0, 0, Rect(10, 0, 20, 20));  // past the image's right edge
  EXPECT_TRUE(dest.calls.empty());

  // Clipping 5 pixels off the left of the destination moves the source from x 5 to 10 and cuts its
  // width from 10 to 5.
  g.DrawImage(&src, -5, 2, Rect(5, 5, 10, 10));
  ASSERT_EQ(dest.calls.size(), 1u);
  EXPECT_EQ(dest.calls[0].a, Rect(0, 2, 0, 0));
  EXPECT_EQ(dest.calls[0].b, Rect(10, 5, 5, 10));
  // Without tinting, images are drawn in white, whatever the current colour is.
  EXPECT_EQ(dest.calls[0].color, Color::White);

  dest.calls.clear();
  src.mWidth = 40;
  src.mHeight = 20;
  src.mNumCols = 4;
  src.mNumRows = 2;
  g.SetColor(Color(10, 20, 30, 40));
  g.SetTintImages(true);
  // Cells are 40 / 4 by 20 / 2 pixels and numbered along the rows: 5 % 4 = 1 and 5 / 4 = 1 give
  // the source corner (10, 10).
  g.DrawImageCell(&src, Rect(1, 2, 3, 4), 5);
  g.DrawImageCell(&src, Rect(1, 2, 3, 4), 8);
  g.DrawImageCell(&src, Rect(1, 2, 3, 4), -1, 0);
  // Only cell 5 draws: eight cells end at index 7, and a column of -1 is out of range.
  ASSERT_EQ(dest.calls.size(), 1u);
  EXPECT_EQ(dest.calls[0].op, "stretch");
  EXPECT_EQ(dest.calls[0].b, Rect(10, 10, 10, 10));  // column 1 of row 1
  EXPECT_EQ(dest.calls[0].color, Color(10, 20, 30, 40));
}

TEST(GraphicsImageTest, NinePartBoxTilesEdgesAndCentre) {
  // A 3 x 3 source: corners, edges and centre one pixel each.
  std::vector<uint32_t> px(9);
  // Each source pixel holds its own number, so the output shows which part it came from.
  for (int i = 0; i < 9; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i + 1);
  MemoryImage src;
  src.SetBits(px.data(), 3, 3);
  MemoryImage dest;
  std::vector<uint32_t> blank(6 * 5, 0xFF000000u);
  dest.SetBits(blank.data(), 6, 5);
  Graphics g(&dest);
  // One-pixel corners leave two columns and two rows in a 4 x 4 box, so the edges and centre
  // repeat once. Column 0, column 5 and the last row must stay untouched.
  g.DrawNinePartBox(Rect(1, 0, 4, 4), &src);
  std::vector<uint32_t> want = {
      0, 1, 2, 2, 3, 0,  //
      0, 4, 5, 5, 6, 0,  //
      0, 4, 5, 5, 6, 0,  //
      0, 7, 8, 8, 9, 0,  //
      0, 0, 0, 0, 0, 0,
  };
  std::vector<uint32_t> out(dest.GetBits(), dest.GetBits() + 30);
  for (uint32_t& v : want) v |= 0xFF000000u;
  EXPECT_EQ(out, want);
}

TEST(GraphicsTextTest, ColourCodes) {
  RecordingImage img(100, 100);
  TestFont font;
  Graphics g(&img);
  g.SetFont(&font);
  g.SetColor(Color(1, 2, 3, 200));
  std::string text = "A^FF0000^B";
  // With the last argument false the line is only measured. The eight characters of the colour
  // code take no width, leaving A and B at 5 each.
  EXPECT_EQ(g.DrawJustifiedLine(text, 10, 20, 0, -1, false), 10);
  EXPECT_TRUE(font.draws.empty());

  EXPECT_EQ(g.DrawJustifiedLine(text, 10, 20, 0, -1, true), 10);
  ASSERT_EQ(font.draws.size(), 2u);
  EXPECT_EQ(font.draws[0].text, "A");
  EXPECT_EQ(font.draws[0].color, Color(1, 2, 3, 200));
  EXPECT_EQ(font.draws[1].text, "B");
  // B starts after the width of A: 10 + 5.
  EXPECT_EQ(font.draws[1].x, 15);
  EXPECT_EQ(font.draws[1].color, Color(255, 0, 0, 200));  // the alpha is kept

  font.draws.clear();
  g.mWriteColoredString = false;
  // With colour codes switched off, all ten characters count and are drawn as one piece.
  EXPECT_EQ(g.DrawJustifiedLine(text, 0, 0, 0, -1, true), 50);
  ASSERT_EQ(font.draws.size(), 1u);
  EXPECT_EQ(font.draws[0].text, text);

  g.mWriteColoredString = true;
  font.draws.clear();
  // A doubled caret is one caret; near the end of the segment it stops the line.
  EXPECT_EQ(g.DrawJustifiedLine("x^^yzzzzzzz", 0, 0, 0, -1, true), 50);
  EXPECT_EQ(font.draws.back().text, "x^yzzzzzzz");
  EXPECT_EQ(g.DrawJustifiedLine("xy^^zz", 0, 0, 0, -1, true), 10);
  EXPECT_EQ(font.draws.back().text, "xy");
  EXPECT_EQ(g.DrawJustifiedLine("a^00ff00^", 0, 0, 0, -1, false), 5);

  font.draws.clear();
  g.DrawJustifiedLine("abcd", 10, 0, 40, 0, true);  // centred: (40 - 20) / 2
  g.DrawJustifiedLine("abcd", 10, 0, 40, 1, true);  // right
  // The offset is added to the starting x of 10: centred gives 10 + 10, right-aligned gives 10 +
  // (40 - 20).
  EXPECT_EQ(font.draws[0].x, 20);
  EXPECT_EQ(font.draws[1].x, 30);
}

TEST(GraphicsTextTest, WrappedText) {
  TestFont font;
  // No image is needed, as the test font logs its draws without touching the Graphics.
  Graphics g(nullptr);
  g.SetFont(&font);
  const int spacing = 14;  // height 12 + offset 2
  const int first = 8 - 1;  // ascent - padding

  // At 5 pixels a character, "aaa bbb" is exactly 35 wide, so a line that just fills the width
  // still fits.
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 35, {"aaa bbb", "ccc"}},
      {"aaaaaaaaaa", 20, {"aaaa", "aaaa", "aa"}},  // a long word breaks mid-word
      {"W", 10, {"W"}},                          // one character wider than the box
      {"ab\n\ncd", 100, {"ab", "", "cd"}},
      {"ab     cd", 12, {"ab", "cd"}},  // spaces after a break are skipped
  };
  for (const Case& c : cases) {
    font.draws.clear();
    // Starts at -1, which no case expects, so a width that is never written fails the check.
    int widest = -1;
    int h = g.DrawWrappedText(Rect(0, 0, c.width, 0), c.text, -1, -1, &widest);
    std::vector<std::string> drawn;
    int expectedY = first;
    int expectedWidest = 0;
    for (const TestFont::Draw& d : font.draws) {
      drawn.push_back(d.text);
      EXPECT_EQ(d.y, expectedY) << c.text;
      expectedY += spacing;
      expectedWidest = std::max(expectedWidest, font.StringWidth(d.text));
    }
    EXPECT_EQ(drawn, c.lines) << c.text;
    // The last line adds the descent, 12 - 8 = 4, instead of a full spacing: three lines give 7 +
    // 2 * 14 + 4 = 39.
    EXPECT_EQ(h, first + (static_cast<int>(c.lines.size()) - 1) * spacing + 4) << c.text;
    EXPECT_EQ(widest, expectedWidest) << c.text;
  }
  // Empty text counts as zero lines, so the same formula gives 7 - 14 + 4 = -3; the height can be
  // negative.
  EXPECT_EQ(g.GetWrappedTextHeight(100, ""), first - spacing + 4);
  EXPECT_EQ(g.GetWrappedTextHeight(35, "aaa bbb ccc"), first + spacing + 4);

  // The colour changes of the text are undone afterwards.
  g.SetColor(Color(9, 9, 9));
  g.DrawWrappedText(Rect(0, 0, 100, 0), "a^00FF00^b");
  EXPECT_EQ(g.GetColor(), Color(9, 9, 9));
  EXPECT_EQ(font.draws.back().color, Color(0, 255, 0));

  // Without a font, measuring returns 0.
  Graphics noFont(nullptr);
  EXPECT_EQ(noFont.DrawJustifiedLine("abc", 0, 0, 0, -1, false), 0);
  EXPECT_EQ(noFont.GetWrappedTextHeight(10, "abc"), 0);
}

TEST(FontTest, BaseMetrics) {
  TestFont f;
  f.mHeight = 20;
  f.mAscent = 16;
  f.mLineSpacingOffset = 3;
  EXPECT_EQ(f.GetLineSpacing(), 23);
  EXPECT_EQ(f.GetDescent(), 4);
  // The base class ignores the second character, and its CharWidth goes through the overridden
  // StringWidth, which makes W 20 wide.
  EXPECT_EQ(f.CharWidthKerned('W', 'A'), f.CharWidth('W'));
  EXPECT_EQ(f.CharWidth('W'), 20);
  Font* copy = f.Duplicate();
  EXPECT_EQ(copy->GetAscent(), 16);
  delete copy;
}
