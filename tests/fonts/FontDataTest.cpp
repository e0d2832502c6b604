// Font descriptors: the commands, their errors (with the descriptor's name
// and the command's line) and strip-image fonts from a widths text.
#include <fstream>

#include "FontFixture.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"

using namespace Zuvi;

namespace {

const char* const kGlyphs =
    "CreateLayer Main;\n"
    "LayerSetImage Main 'glyphs.png';\n";

// Tests load descriptors from strings against a strip 11 pixels wide and 6 tall, whose glyph boxes
// start at x 0, 4 and 8.
class FontDataTest : public FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    // Must follow the base SetUp, which empties and recreates the folder the strip is written to.
    WriteStrip("glyphs.png", {4, 4, 3}, 6);
  }
  // Loads the text as the descriptor "font.txt" of the scratch folder.
  bool Load(FontData& data, const std::string& text) {
    // No font.txt is ever written: the path only tells the loader what to call the text in its
    // errors and where the descriptor would stand.
    data.LoadFromText(&app, text, Path("font.txt"));
    return data.mInitialized;
  }
  // The opening of every error box; the error text, the line number and the failing command follow
  // it.
  std::string Header() const { return "Font Descriptor Error in " + Path("font.txt") + "\r\n"; }
};

}  // namespace

TEST_F(FontDataTest, CommandErrorsGiveTheirTextsWithFileAndLine) {
  struct Case {
    const char* command;
    // The expected boxes in order, one for each text. One command can raise two, as an undefined
    // layer also counts as an invalid parameter.
    std::vector<std::string> errors;
  };
  const std::string invalid = "Invalid Paramater Type";
  const std::string count = "Invalid Number of Parameters";
  const Case cases[] = {
      {"Bogus 1 2", {"Unknown Command"}},
      {"CreateLayer", {count}},
      {"LayerSetAscent Main 1 2", {count}},
      {"LayerPointRange Main 1", {count}},
      {"LayerSetAscent Other 3", {"Undefined Layer", invalid}},
      {"LayerSetAscent Main (1, 2)", {invalid}},
      {"LayerSetAscent Main x12", {invalid}},
      {"LayerSetCharWidths Main ('a', 'b') (1)", {"List Size Mismatch"}},
      {"LayerSetCharWidths Main ('ab', 'c') (1, 2)", {invalid}},
      {"LayerSetImage Main 'missing.png'", {"Failed to Load Image"}},
      {"LayerSetImageMap Main ('a') ((0, 0, 1, 1))", {"Layer image not set"}},
      {"LayerSetDrawMode Main 2", {invalid}},
      {"LayerSetColorMult Main (1, 1, 1)", {invalid}},
      {"LayerSetColorAdd Main (1, 1, 1, 2)", {invalid}},
      {"LayerSetOffset Main (1, 2, 3)", {invalid}},
      {"LayerSetSpacing Main (1)", {invalid}},
      {"Define 5x (1, 2)", {invalid}},
      {"Define Sizes (1, Missing)", {"Unable to Dereference \"Missing\""}},
      {"CreateHorzSpanRectList R (0, 0, 20) (1, 2)", {invalid}},
      {"LayerSetKerningPairs Main ('A', 'AV') (1, 2)", {invalid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The application is shared by all cases, so boxes left from the last one would spoil the
    // count.
    app.errors.clear();
    FontData data;
    std::string text = std::string("CreateLayer Main;\n") + c.command + ";\nSetDefaultPointSize 99;";
    EXPECT_FALSE(Load(data, text));
    EXPECT_NE(data.mDefaultPointSize, 99);  // the load stopped at the failing command
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(app.errors.size(), c.errors.size());
    for (size_t i = 0; i < c.errors.size(); ++i)
      EXPECT_EQ(app.errors[i], Header() + c.errors[i] + " on Line 2:\r\n\r\n" + c.command);
  }
}

TEST_F(FontDataTest, ErrorLineIsTheFirstLineOfTheCommand) {
  FontData data;
  EXPECT_FALSE(Load(data, "# a comment\nCreateLayer Main;\n\nLayerSetAscent\n  Main\n  (1);"));
  ASSERT_EQ(app.errors.size(), 1u);
  EXPECT_EQ(app.errors[0], Header() + "Invalid Paramater Type on Line 4:\r\n\r\nLayerSetAscent\nMain\n(1)");
  EXPECT_EQ(data.GetErrorText(), "Invalid Paramater Type");

  // A failed font measures nothing and draws nothing.
  ImageFont font(&app, "CreateLayer Main; LayerSetCharWidths Main ('A') (5); Bogus;", Path("font.txt"));
  // The width of 5 for A was set before Bogus failed, so the zero width below shows that a
  // half-loaded font is not used.
  EXPECT_FALSE(font.mFontData->mInitialized);
  EXPECT_EQ(font.StringWidth("AAA"), 0);
  MemoryImage dest;
  dest.Create(8, 8);
  Graphics g(&dest);
  // Starts at -1 so that the 0 below proves DrawStringEx wrote the width.
  int width = -1;
  font.DrawStringEx(&g, 0, 6, "AAA", Color::White, Rect(0, 0, 8, 8), nullptr, &width);
  EXPECT_EQ(width, 0);
  for (uint32_t px : PixelsOf(dest)) ASSERT_EQ(px, 0u);
}

TEST_F(FontDataTest, CharMapAppliesGoodPairsAndFailsOnBadOnes) {
  FontData data;
  // Pairs are applied one at a time: a becomes A before the two-character 'BB' stops the load, and
  // b keeps mapping to itself.
  EXPECT_FALSE(Load(data, "SetCharMap ('a', 'b') ('A', 'BB');"));
  EXPECT_EQ(data.mCharMap[uint8_t('a')], 'A');
  EXPECT_EQ(data.mCharMap[uint8_t('b')], 'b');
  ASSERT_EQ(app.errors.size(), 1u);
  EXPECT_NE(app.errors[0].find("Invalid Paramater Type"), std::string::npos);
}

TEST_F(FontDataTest, HorizontalSpanRectanglesFeedTheImageMap) {
  FontData data;
  // Each span starts where the one before ends: widths 4, 4, 3 give x 0, 4, 8. The order of the
  // offsets matters: V's 2 precedes the map and makes the default height 2 + 6 = 8, while B's 9
  // comes too late to make it 15.
  ASSERT_TRUE(Load(data, std::string(kGlyphs) +
                             "CreateHorzSpanRectList Boxes (0, 0, 0, 6) (4, 4, 3);\n"
                             "LayerSetCharOffsets Main ('V') ((0, 2));\n"
                             "LayerSetImageMap Main ('A', 'V', 'B') Boxes;\n"
                             "LayerSetCharOffsets Main ('B') ((0, 9));\n"
                             "CreateHorzSpanRectList Spans (0, 0, 0, 20) (5, 7, 3);"));
  // Defined as Spans and found as spans: definition names ignore case.
  EXPECT_EQ(data.FormatElement(data.FindDefine("spans")), "((0, 0, 5, 20), (5, 0, 7, 20), (12, 0, 3, 20))");
  const FontLayer& main = data.mFontLayerList.front();
  EXPECT_EQ(main.mCharData[uint8_t('V')].mImageRect, Rect(4, 0, 4, 6));
  EXPECT_EQ(main.mCharData[uint8_t('B')].mImageRect, Rect(8, 0, 3, 6));
  // The default height counts the offsets set before the map, not after.
  EXPECT_EQ(main.mDefaultHeight, 8);
}

TEST_F(FontDataTest, LayersNamesAndCopies) {
  FontData data;
  // CreateLayerFrom takes over the tags, widths and colours Main has by then, which the checks on
  // the copy rely on.
  ASSERT_TRUE(Load(data, std::string(kGlyphs) +
                             "LayerRequireTags Main ('shadow');\n"
                             "LayerSetCharWidths Main ('A') (5);\n"
                             "LayerSetColorMult Main (1, 0.5, 0, 1);\n"
                             "CreateLayerFrom Copy Main;\n"
                             "LayerSetImage Copy 'glyphs.png';\n"
                             "CreateLayer main;\n"
                             "SetDefaultPointSize 7;"));
  // The same name in another case is reported and loading goes on; the new
  // layer stays unnamed.
  ASSERT_EQ(app.errors.size(), 1u);
  EXPECT_EQ(app.errors[0], Header() + "Layer Already Exists on Line 8:\r\n\r\nCreateLayer main");
  EXPECT_EQ(data.mDefaultPointSize, 7);
  // Main, Copy and the unnamed layer are in the list, but only the first two can be found by name.
  EXPECT_EQ(data.mFontLayerList.size(), 3u);
  EXPECT_EQ(data.mFontLayerMap.size(), 2u);

  // Layer names and tags are stored in upper case, so lookups in the map must use that form.
  const FontLayer* copy = data.mFontLayerMap.at("COPY");
  EXPECT_EQ(copy->mRequiredTags, std::vector<std::string>{"SHADOW"});
  EXPECT_EQ(copy->mCharData[uint8_t('A')].mWidth, 5);
  // Colour factors scale to 255 and are cut, not rounded: 0.5 x 255 = 127.5 gives 127.
  EXPECT_EQ(copy->mColorMult, Color(255, 127, 0, 255));
  // One image per file, shared by the layers, in palette form.
  EXPECT_EQ(data.mImageMap.size(), 1u);
  EXPECT_EQ(copy->mImage, data.mFontLayerMap.at("MAIN")->mImage);
  EXPECT_TRUE(static_cast<MemoryImage*>(copy->mImage)->InPaletteForm());
}

TEST_F(FontDataTest, RectanglesMustLieInsideTheImage) {
  FontData edge;
  // Touching the edge is allowed: 7 + 4 = 11, the strip's width. Below, 8 + 4 = 12 is one column
  // too far, and 1 + 6 = 7 is one row too many.
  EXPECT_TRUE(Load(edge, std::string(kGlyphs) + "LayerSetImageMap Main ('A') ((7, 0, 4, 6));"));
  FontData beyond;
  EXPECT_FALSE(Load(beyond, std::string(kGlyphs) + "LayerSetImageMap Main ('A') ((8, 0, 4, 6));"));
  ASSERT_EQ(app.errors.size(), 1u);
  EXPECT_NE(app.errors[0].find("Image rectangle out of bounds on Line 3"), std::string::npos);
  FontData below;
  EXPECT_FALSE(Load(below, std::string(kGlyphs) + "LayerSetImageMap Main ('A') ((0, 1, 4, 6));"));
}

TEST_F(FontDataTest, DefinitionsAndKerning) {
  FontData data;
  // Same takes the value of Amounts, and the second Define of Word replaces the first without an
  // error.
  ASSERT_TRUE(Load(data,
                   "Define Pairs ('AV', 'VA');\n"
                   "Define Amounts (200, -3);\n"
                   "Define Same Amounts;\n"
                   "Define Word 'Hello';\n"
                   "Define Word 0x1F;\n"
                   "CreateLayer Main;\n"
                   "LayerSetKerningPairs Main Pairs Same;"));
  const FontLayer& main = data.mFontLayerList.front();
  // Kerning is a signed byte: 200 wraps to -56.
  EXPECT_EQ(main.mCharData[uint8_t('A')].mKerningOffsets[uint8_t('V')], -56);
  EXPECT_EQ(main.mCharData[uint8_t('V')].mKerningOffsets[uint8_t('A')], -3);
  EXPECT_EQ(main.mCharData[uint8_t('A')].mKerningOffsets[uint8_t('A')], 0);
  EXPECT_EQ(data.FormatElement(data.FindDefine("same")), "(200, -3)");
  // The number keeps its written form and is not turned into 31.
  EXPECT_EQ(data.FormatElement(data.FindDefine("WORD")), "0x1F");
}

TEST_F(FontDataTest, StripFontsFromWidths) {
  MemoryImage strip;
  strip.Create(9, 5);
  FontData data;
  // The text gives the width of the space (6) and the ascent (4), then pairs of a character and
  // its width. Glyphs lie side by side from x 0: a at 0, b at 3, C at 7, together the strip's 9
  // pixels.
  ASSERT_TRUE(data.LoadLegacyFromText(&strip, "6 4\na 3 b 4\nC 2", "widths.txt"));
  const FontLayer& layer = data.mFontLayerList.front();
  // The layer points at the caller's strip and mImageMap stays empty, so the strip is declared
  // first to outlive the font data.
  EXPECT_EQ(layer.mImage, &strip);
  EXPECT_EQ(layer.mAscent, 4);
  EXPECT_EQ(layer.mDefaultHeight, 5);
  EXPECT_EQ(layer.mCharData[uint8_t(' ')].mWidth, 6);
  EXPECT_EQ(layer.mCharData[uint8_t('b')].mImageRect, Rect(3, 0, 4, 5));
  EXPECT_EQ(layer.mCharData[uint8_t('C')].mImageRect, Rect(7, 0, 2, 5));
  // Missing upper-case letters show the lower-case glyphs, and the other way.
  EXPECT_EQ(data.mCharMap[uint8_t('A')], 'a');
  EXPECT_EQ(data.mCharMap[uint8_t('B')], 'b');
  EXPECT_EQ(data.mCharMap[uint8_t('c')], 'C');
  // With neither case in the text, a character maps to itself.
  EXPECT_EQ(data.mCharMap[uint8_t('d')], 'd');
  EXPECT_TRUE(data.mImageMap.empty());
  EXPECT_FALSE(data.LoadLegacyFromText(&strip, "1 1", "again"));  // already loaded

  ImageFont font(&strip, "6 4\na 3 b 4\nC 2", "widths.txt");
  // A is measured as a and c as C, through the character map.
  EXPECT_EQ(font.StringWidth("AbC c"), 3 + 4 + 2 + 6 + 2);

  FontData empty;
  EXPECT_FALSE(empty.LoadLegacyFromText(&strip, "", "empty"));
  EXPECT_FALSE(empty.mInitialized);

  {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadLegacy reads it.
    std::ofstream(Path("widths.txt")) << "2 5 x 4 y 5";
  }
  FontData fromFile, missing;
  // The file was written as widths.txt: it is found whatever the case of the name asked for.
  EXPECT_TRUE(fromFile.LoadLegacy(&strip, Path("WIDTHS.TXT")));
  EXPECT_EQ(fromFile.mFontLayerList.front().mCharData[uint8_t('y')].mImageRect, Rect(4, 0, 5, 5));
  EXPECT_FALSE(missing.LoadLegacy(&strip, Path("none.txt")));
}

// An application that keeps its images elsewhere answers GetImage itself: a
// descriptor's layer image comes through its override.
TEST_F(FontDataTest, LayerImagesComeThroughTheApplicationsGetImage) {
  struct ServingApp : RecordingApp {
    std::string served;
    std::vector<std::string> asked;
    // Stops the loader while this class's override and members still exist; the base destructor
    // would run only after they are gone.
    ~ServingApp() override { StopLoader(); }
    DDImage* GetImage(const std::string& path) override {
      asked.push_back(path);
      // Names the base class's version explicitly, as a plain GetImage call would come back here
      // without end.
      return RecordingApp::GetImage(served);
    }
  } serving;
  serving.served = Path("glyphs.png");
  FontData data;
  // Nothing is written under kept/elsewhere.png, so the load can succeed only if the loader calls
  // the override of the application it was given.
  data.LoadFromText(&serving, "CreateLayer Main;\nLayerSetImage Main 'kept/elsewhere.png';\n", Path("font.txt"));
  EXPECT_TRUE(data.mInitialized);
  EXPECT_TRUE(serving.errors.empty());
  ASSERT_EQ(serving.asked.size(), 1u);
  EXPECT_NE(serving.asked[0].find("elsewhere.png"), std::string::npos) << serving.asked[0];
}
