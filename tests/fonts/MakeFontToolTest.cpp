// The font tool end to end: a TrueType face becomes a glyph image and a
// descriptor that loads, measures and draws like the face itself.
#include <sys/stat.h>

#include <cstdlib>

#include "FontFixture.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "platform/FileSystem.h"
#include "platform/SystemFonts.h"

using namespace Zuvi;

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// With timed, args are those of timeout(1) and name the tool themselves.
int RunTool(const std::string& args, bool timed = false) {
  std::string command =
      (timed ? "timeout " + args : std::string("'") + TEST_BINARY_DIR + "/makefont' " + args) + " > /dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MakeFontTool : public FontFixture {};

}  // namespace

TEST_F(MakeFontTool, DescriptorLoadsMeasuresAndDrawsLikeTheFace) {
  ASSERT_EQ(RunTool(std::string(kFace) + " 16 '" + Path("sans16") + "'"), 0);
  ImageFont font(&app, Path("sans16.txt"));
  ASSERT_TRUE(font.mFontData->mInitialized) << (app.errors.empty() ? "" : app.errors[0]);
  EXPECT_TRUE(app.errors.empty());
  EXPECT_EQ(font.GetDefaultPointSize(), 16);

  auto face = Platform::SystemFont::OpenFile(kFace, 21);  // 16 points at 96 per inch
  ASSERT_TRUE(face);
  EXPECT_EQ(font.GetAscent(), face->Ascent());
  for (unsigned char c : {'H', '"', '\'', '\\', ';', '#', ',', '\xE9'})
    EXPECT_EQ(font.CharWidth(char(c)), face->Glyph(c).advance) << c;
  EXPECT_EQ(font.StringWidth("AV"), face->Glyph('A').advance + face->Kerning('A', 'V') + face->Glyph('V').advance);
  EXPECT_NE(face->Kerning('A', 'V'), 0);

  const std::string text = "Hello";
  for (size_t i = 1; i < text.size(); ++i) ASSERT_EQ(face->Kerning(text[i - 1], text[i]), 0);
  const int width = font.StringWidth(text);
  EXPECT_EQ(width, face->TextWidth(text));
  font.SetPointSize(32);
  EXPECT_EQ(font.StringWidth(text), 2 * width);
  font.SetPointSize(16);

  // Drawn in white through a Graphics, the alpha is the face's coverage,
  // with the text cell's top at baseline - ascent.
  MemoryImage dest;
  dest.Create(width + 10, 40);
  Graphics g(&dest);
  g.Translate(2, 1);
  g.SetFont(&font);
  g.SetColor(Color::White);
  g.DrawString(text, 3, 28);
  std::vector<uint8_t> expected(size_t(dest.mWidth) * size_t(dest.mHeight), 0);
  const int left = 5, top = 29 - face->Ascent();
  face->RenderText(text, [&](int x, int y, uint8_t a) { expected[size_t(top + y) * dest.mWidth + left + x] = a; });
  uint32_t* px = dest.GetBits();
  int ink = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(px[i] >> 24, expected[i]) << "at " << i % dest.mWidth << ", " << i / dest.mWidth;
    ink += expected[i] != 0;
  }
  EXPECT_GT(ink, 50);
}

TEST_F(MakeFontTool, RefusesWhatItCannotRead) {
  EXPECT_NE(RunTool("'" + Path("none.ttf") + "' 16 '" + Path("out") + "'"), 0);
  EXPECT_NE(RunTool(std::string(kFace) + " zero '" + Path("out") + "'"), 0);
  // A FIFO nobody writes and the endless devices are refused unread, with
  // the tool's own failure (a hang would end in the time limit's 124).
  const std::string fifo = Path("face.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& face : {fifo, std::string("/dev/zero"), std::string("/dev/urandom")})
    EXPECT_EQ(RunTool("--kill-after=5 60 '" + std::string(TEST_BINARY_DIR) + "/makefont' '" + face + "' 16 '" +
                      Path("out") + "'", true), 1) << face;
  EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
}

// The image and its descriptor belong together: a run that cannot write
// one of them leaves the other as it was.
TEST_F(MakeFontTool, ARunThatCannotWriteBothKeepsTheOldPair) {
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("pair.png"), std::string("the old image")));
  std::filesystem::create_directories(root / "pair.txt");  // no file can take its place
  EXPECT_EQ(RunTool(std::string(kFace) + " 16 '" + Path("pair") + "'"), 1);
  std::string image;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("pair.png"), image));
  EXPECT_EQ(image, "the old image");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 2);
}

// A face too light at its size is made heavier: every glyph keeps its ink and
// gains more, while text measures, wraps and spaces its lines as before.
TEST_F(MakeFontTool, HeavierKeepsEveryGlyphsInkAndItsMeasuresAndAddsInk) {
  ASSERT_EQ(RunTool(std::string(kFace) + " 16 '" + Path("plain") + "'"), 0);
  ASSERT_EQ(RunTool("--heavier 1 " + std::string(kFace) + " 16 '" + Path("heavy") + "'"), 0);
  ImageFont plain(&app, Path("plain.txt"));
  ImageFont heavy(&app, Path("heavy.txt"));
  ASSERT_TRUE(plain.mFontData->mInitialized && heavy.mFontData->mInitialized);
  EXPECT_EQ(heavy.GetAscent(), plain.GetAscent());
  EXPECT_EQ(heavy.GetHeight(), plain.GetHeight());
  EXPECT_EQ(heavy.StringWidth("Hello, AVA!"), plain.StringWidth("Hello, AVA!"));

  for (char c : {'H', 'l', 'o', '-', '.'}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(heavy.CharWidth(c), plain.CharWidth(c));
    auto ink = [&](ImageFont& font, std::vector<uint32_t>& alpha) {
      MemoryImage dest;
      dest.Create(40, 40);
      Graphics g(&dest);
      g.SetFont(&font);
      g.SetColor(Color::White);
      g.DrawString(std::string(1, c), 5, 28);
      alpha.assign(dest.GetBits(), dest.GetBits() + 40 * 40);
      int sum = 0;
      for (uint32_t& p : alpha) sum += static_cast<int>(p >>= 24);
      return sum;
    };
    std::vector<uint32_t> a, b;
    const int light = ink(plain, a), heavier = ink(heavy, b);
    EXPECT_GT(heavier, light + light / 5) << "a heavier stroke, not a few stray pixels";
    for (size_t i = 0; i < a.size(); ++i) ASSERT_GE(b[i], a[i]) << "ink lost at " << i % 40 << ", " << i / 40;
  }
  for (const char* n : {"0", "4", "x"})
    EXPECT_EQ(RunTool(std::string("--heavier ") + n + " " + kFace + " 16 '" + Path("bad") + "'"), 2) << n;
}
