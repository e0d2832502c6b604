// Image fonts: layer selection by tags and point sizes, scaling, kerning,
// draw order through the shared pool, colours, and drawing from two threads.
#include <atomic>
#include <thread>

#include "FontFixture.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"

using namespace Zuvi;

namespace {

// Glyph boxes A (4 wide), V (4) and B (3), all 6 tall; C has a width but no
// picture.
const char* const kFont =
    "SetDefaultPointSize 12;\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main 'glyphs.png';\n"
    "LayerSetPointSize Main 12;\n"
    "LayerSetAscent Main 6;\n"
    "LayerSetImageMap Main ('A', 'V', 'B') ((0, 0, 4, 6), (4, 0, 4, 6), (8, 0, 3, 6));\n"
    "LayerSetCharWidths Main ('A', 'V', 'B', 'C') (5, 5, 4, 7);\n"
    "LayerSetKerningPairs Main ('AV') (-2);\n"
    "LayerSetSpacing Main 1;\n";

class ImageFontTest : public FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    WriteStrip("glyphs.png", {4, 4, 3}, 6);
  }
  std::unique_ptr<ImageFont> Make(const std::string& extra = "") {
    auto font = std::make_unique<ImageFont>(&app, std::string(kFont) + extra, Path("font.txt"));
    EXPECT_TRUE(font->mFontData->mInitialized) << (app.errors.empty() ? "" : app.errors[0]);
    return font;
  }
};

MemoryImage* Canvas(int w, int h) {
  auto* image = new MemoryImage();
  image->Create(w, h);
  return image;
}

}  // namespace

TEST_F(ImageFontTest, WidthsFollowKerningSpacingPointSizeAndScale) {
  struct Case {
    int pointSize;
    double scale;
    const char* text;
    int width;
  };
  const Case cases[] = {
      {12, 1.0, "A", 5},
      {12, 1.0, "AB", 5 + 1 + 4},        // spacing once, none after the last
      {12, 1.0, "AV", 5 + (-2 + 1) + 5},  // kerning of A before V
      {12, 1.0, "VA", 5 + 1 + 5},
      {12, 1.0, "C", 7},                  // no picture, still a width
      {24, 1.0, "AV", 10 - 2 + 10},       // k = 2
      {14, 1.0, "C", 8},                  // k = 14 / 12: trunc(8.17)
      {14, 1.0, "AV", 5 - 1 + 5},         // trunc(k x -1) = -1
      {12, 0.5, "C", 3},
      {24, 0.5, "AV", 9},                 // k = 1 again
      {12, 1.0, "", 0},
  };
  auto font = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pointSize));
    font->SetPointSize(c.pointSize);
    font->SetScale(c.scale);
    EXPECT_EQ(font->StringWidth(c.text), c.width);
  }
  font->SetPointSize(12);
  font->SetScale(1.0);
  EXPECT_EQ(font->CharWidth('V'), 5);
  EXPECT_EQ(font->CharWidthKerned('V', 'A'), 4);
  EXPECT_EQ(font->GetPointSize(), 12);
  EXPECT_EQ(font->GetDefaultPointSize(), 12);

  // Metrics scale with the layer: ascent trunc(k x 6), height trunc(k x 6).
  font->SetPointSize(14);
  font->EnsurePrepared();
  EXPECT_EQ(font->GetAscent(), 7);
  EXPECT_EQ(font->GetHeight(), 7);
}

// A text placed by the metrics before anything was measured or drawn (a
// dialog's first frame) must stand where it stands on every later frame.
TEST_F(ImageFontTest, MetricsFollowASettingsChangeBeforeTheFirstMeasure) {
  struct Case {
    const char* change;
    void (*apply)(ImageFont&);
    int ascent, height, spacingOffset;
  };
  const Case cases[] = {
      {"point size 24", [](ImageFont& f) { f.SetPointSize(24); }, 12, 12, 0},
      {"scale 0.5", [](ImageFont& f) { f.SetScale(0.5); }, 3, 3, 0},
      {"shadow tag", [](ImageFont& f) { f.AddTag("shadow"); }, 6, 6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    auto font = Make("CreateLayer Shadow;\nLayerRequireTags Shadow ('shadow');\nLayerSetLineSpacingOffset Shadow 3;\n");
    c.apply(*font);
    EXPECT_EQ(font->GetAscent(), c.ascent);
    EXPECT_EQ(font->GetHeight(), c.height);
    EXPECT_EQ(font->GetDescent(), c.height - c.ascent);
    EXPECT_EQ(font->GetLineSpacingOffset(), c.spacingOffset);
    EXPECT_EQ(font->GetLineSpacing(), c.height + c.spacingOffset);
  }
}

TEST_F(ImageFontTest, TagsAndPointRangesSelectLayers) {
  auto font = Make(
      "CreateLayer Shadow;\n"
      "LayerRequireTags Shadow ('shadow');\n"
      "LayerSetCharWidths Shadow ('A') (9);\n"
      "LayerSetLineSpacingOffset Shadow 3;\n"
      "CreateLayer Big;\n"
      "LayerPointRange Big 20 -1;\n"
      "LayerExcludeTags Big ('small');\n"
      "LayerSetCharWidths Big ('A') (11);\n");
  EXPECT_EQ(font->StringWidth("A"), 5);
  EXPECT_TRUE(font->AddTag("Shadow"));
  EXPECT_FALSE(font->AddTag("SHADOW"));
  EXPECT_TRUE(font->HasTag("shadow"));
  EXPECT_EQ(font->StringWidth("A"), 9);
  EXPECT_EQ(font->GetLineSpacingOffset(), 3);
  EXPECT_TRUE(font->RemoveTag("shadow"));
  EXPECT_FALSE(font->RemoveTag("shadow"));
  EXPECT_EQ(font->StringWidth("A"), 5);

  font->SetPointSize(20);  // Main at k = 20 / 12 gives 8; Big (unscaled) 11
  EXPECT_EQ(font->StringWidth("A"), 11);
  font->AddTag("small");
  EXPECT_EQ(font->StringWidth("A"), 8);
  font->SetPointSize(19);
  font->RemoveTag("small");
  EXPECT_EQ(font->StringWidth("A"), 7);
}

TEST_F(ImageFontTest, ShadowLayersDrawBeforeEveryFaceGlyph) {
  auto font = Make(
      "CreateLayerFrom Shadow Main;\n"
      "LayerSetBaseOrder Shadow -1;\n"
      "LayerSetOffset Shadow (-1, 1);\n"
      "LayerSetColorMult Shadow (0, 0, 0, 1);\n");
  std::unique_ptr<MemoryImage> dest(Canvas(12, 10));
  Graphics g(dest.get());
  g.SetColor(Color(1, 2, 3));
  std::list<Rect> rects;
  int width = 0;
  font->DrawStringEx(&g, 0, 8, "AV", Color::White, Rect(0, 0, 12, 10), &rects, &width);
  EXPECT_EQ(width, 9);
  // Queued character by character, layer by layer.
  std::list<Rect> expected = {Rect(0, 2, 4, 6), Rect(-1, 3, 4, 6), Rect(4, 2, 4, 6), Rect(3, 3, 4, 6)};
  EXPECT_EQ(rects, expected);
  uint32_t* px = dest->GetBits();
  auto at = [&](int x, int y) { return px[y * 12 + x]; };
  const uint32_t face = at(7, 2);  // V's face alone
  EXPECT_EQ(face >> 24, 0xFFu);
  EXPECT_GT(face & 0xFF, 0xF0u);
  EXPECT_EQ(at(3, 4), face);         // A's face above V's shadow
  EXPECT_EQ(at(3, 8), 0xFF000000u);  // V's shadow below the faces
  EXPECT_EQ(at(0, 8), 0xFF000000u);
  EXPECT_EQ(at(8, 2), 0u);
  // The Graphics' own colour and tint flag are restored.
  EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
  EXPECT_FALSE(g.GetTintImages());
}

TEST_F(ImageFontTest, LayerColoursMultiplyAndAddThenSaturate) {
  auto plain = Make();
  auto bright = Make("LayerSetColorAdd Main (0.5, 0.5, 0.5, 0.5);\n");
  const Color given(200, 100, 50, 180);
  // Adding 127 saturates red and alpha at 255.
  const Color added(255, 227, 177, 255);
  for (auto [font, expectedTint] : {std::pair{plain.get(), given}, std::pair{bright.get(), added}}) {
    std::unique_ptr<MemoryImage> viaFont(Canvas(8, 8)), direct(Canvas(8, 8));
    Graphics g(viaFont.get());
    font->DrawString(&g, 1, 7, "A", given, Rect(0, 0, 8, 8));
    Graphics h(direct.get());
    h.SetTintImages(true);
    h.SetColor(expectedTint);
    h.DrawImage(font->mActiveLayerList.front().mScaledImage, 1, 1, Rect(0, 0, 4, 6));
    EXPECT_EQ(PixelsOf(*viaFont), PixelsOf(*direct));
  }
}

TEST_F(ImageFontTest, ScaledLayersDrawFromTheirOwnImage) {
  auto font = Make();
  font->SetPointSize(24);
  std::unique_ptr<MemoryImage> dest(Canvas(20, 14));
  Graphics g(dest.get());
  std::list<Rect> rects;
  font->DrawStringEx(&g, 1, 13, "AB", Color::White, Rect(0, 0, 20, 14), &rects, nullptr);
  const ActiveFontLayer& active = font->mActiveLayerList.front();
  ASSERT_TRUE(active.mOwnsImage);
  EXPECT_EQ(active.mScaledImage->mWidth, 8 + 8 + 6);
  EXPECT_EQ(active.mScaledImage->mHeight, 12);
  // Laid out in character order: A, B, then V.
  EXPECT_EQ(active.mScaledCharImageRects[uint8_t('B')], Rect(8, 0, 6, 12));
  EXPECT_EQ(active.mScaledCharImageRects[uint8_t('V')], Rect(14, 0, 8, 12));
  std::list<Rect> expected = {Rect(1, 1, 8, 12), Rect(1 + 10 + 2, 1, 6, 12)};
  EXPECT_EQ(rects, expected);
  int ink = 0;
  for (uint32_t p : PixelsOf(*dest)) ink += (p >> 24) == 0xFF;
  EXPECT_EQ(ink, 8 * 12 + 6 * 12);

  // A copy of a prepared font owns a copy of the scaled image.
  std::unique_ptr<Font> copy(font->Duplicate());
  auto* imageCopy = static_cast<ImageFont*>(copy.get());
  EXPECT_EQ(imageCopy->mFontData, font->mFontData);
  EXPECT_EQ(font->mFontData->mRefCount, 2);
  ASSERT_EQ(imageCopy->mActiveLayerList.size(), 1u);
  EXPECT_NE(imageCopy->mActiveLayerList.front().mScaledImage, active.mScaledImage);
  EXPECT_EQ(imageCopy->mActiveLayerList.front().mScaledImage->mWidth, 22);
  font.reset();
  EXPECT_EQ(imageCopy->mFontData->mRefCount, 1);
  EXPECT_EQ(imageCopy->StringWidth("AB"), 10 + 2 + 8);
}

TEST_F(ImageFontTest, PointSizesFarAboveTheLayersBuildNoGiantImage) {
  auto font = Make();
  font->SetPointSize(40000);  // k = 40000 / 12: a picture of gigapixels
  EXPECT_EQ(font->StringWidth("C"), 23333);
  EXPECT_EQ(font->mActiveLayerList.front().mScaledImage, nullptr);
  std::unique_ptr<MemoryImage> dest(Canvas(8, 8));
  Graphics g(dest.get());
  int width = 0;
  font->DrawStringEx(&g, 0, 6, "AB", Color::White, Rect(0, 0, 8, 8), nullptr, &width);
  EXPECT_EQ(width, 16666 + 3333 + 13333);
  for (uint32_t px : PixelsOf(*dest)) ASSERT_EQ(px, 0u);
}

TEST_F(ImageFontTest, CharactersWithoutPicturesAdvanceAndLongTextsAreCut) {
  auto font = Make("Define Name (1, 'two');\n");
  std::unique_ptr<MemoryImage> dest(Canvas(40, 8));
  Graphics g(dest.get());
  std::list<Rect> rects;
  int width = 0;
  font->DrawStringEx(&g, 0, 6, "CA", Color::White, Rect(0, 0, 40, 8), &rects, &width);
  std::list<Rect> expected = {Rect(0, 0, 0, 0), Rect(8, 0, 4, 6)};
  EXPECT_EQ(rects, expected);
  EXPECT_EQ(width, 13);

  // The pool holds 4096 draws; later characters still advance the pen.
  std::string text(5000, 'B');
  font->DrawStringEx(&g, 0, 6, text, Color::White, Rect(0, 0, 40, 8), &rects, &width);
  EXPECT_EQ(rects.size(), size_t(ImageFont::kPoolSize));
  EXPECT_EQ(width, 5000 * 4 + 4999);

  EXPECT_EQ(font->GetDefine("name"), "(1, two)");
  EXPECT_EQ(font->GetDefine("other"), "");
}

TEST_F(ImageFontTest, TwoThreadsDrawThroughTheSharedPool) {
  auto font = Make(
      "CreateLayerFrom Shadow Main;\n"
      "LayerSetBaseOrder Shadow -1;\n"
      "LayerSetOffset Shadow (1, 1);\n"
      "LayerSetColorMult Shadow (0, 0, 0, 1);\n");
  std::string text;
  for (int i = 0; i < 600; ++i) text += "AVB"[i % 3];  // 1200 draws a string
  const int w = font->StringWidth(text) + 4;

  // The picture each thread must get, drawn alone first.
  auto draw = [&](ImageFont& f, const Color& color) {
    std::unique_ptr<MemoryImage> dest(Canvas(w, 10));
    Graphics g(dest.get());
    f.DrawString(&g, 0, 8, text, color, Rect(0, 0, w, 10));
    return PixelsOf(*dest);
  };
  const Color colors[2] = {Color(255, 0, 0), Color(0, 0, 255)};
  std::vector<uint32_t> expected[2] = {draw(*font, colors[0]), draw(*font, colors[1])};

  // Preparing and measuring take no lock: each thread draws with its own copy.
  ImageFont copies[2] = {ImageFont(*font), ImageFont(*font)};
  std::atomic<int> mismatches{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int round = 0; round < 40; ++round)
        if (draw(copies[t], colors[t]) != expected[t]) ++mismatches;
    });
  }
  go = true;
  for (auto& th : threads) th.join();
  EXPECT_EQ(mismatches, 0);
}
