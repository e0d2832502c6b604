// makefont: turns a TrueType font at a point size into an image font.
//
//   makefont [--heavier N] <font file> <point size> <output base> [<characters>]
//
// Writes <output base>.png, every glyph white with its coverage as alpha (so
// that a draw colour tints it), and <output base>.txt, a font descriptor
// with one layer "Main" drawn for that point size: the image, the ascent,
// each character's rectangle, offset and advance, and the face's kerning
// pairs.  The characters default to the printable Windows-1252 ones the face
// has a glyph for; a fourth argument names them instead (8-bit text).
// Sizes are taken at 96 pixels per logical inch.  --heavier N (1 to 3)
// thickens every stroke by N pixels, for a face whose heaviest weight still
// reads thin at the size the game draws it: each glyph's coverage is spread
// N pixels to the right (and half as far up, at half strength, so that the
// level strokes gain some weight too).  Advances, ascent and line height stay
// the face's own, so text measures and wraps as it did and only its ink is
// heavier.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/app/StringHelpers.h"
#include "framework/resources/ImageLib.h"
#include "platform/FileSystem.h"
#include "platform/SystemFonts.h"

namespace {

constexpr int kMaxImageWidth = 1024;
constexpr int kPadding = 1;

int Usage() {
  std::fprintf(stderr, "usage: makefont [--heavier N] <font file> <point size> <output base> [<characters>]\n");
  return 2;
}

// A character as a descriptor token: quoted so that no character has a
// meaning of its own in the descriptor language.
std::string CharToken(unsigned char c) {
  if (c == '\'') return "\"'\"";
  if (c == '\\') return "'\\\\'";
  return std::string("'") + char(c) + "'";
}

std::string PairToken(unsigned char a, unsigned char b) {
  if (a == '\'' || b == '\'') {
    std::string s = "\"";
    for (unsigned char c : {a, b}) {
      if (c == '"' || c == '\\') s += '\\';
      s += char(c);
    }
    return s + "\"";
  }
  std::string s = "'";
  for (unsigned char c : {a, b}) {
    if (c == '\\') s += '\\';
    s += char(c);
  }
  return s + "'";
}

struct Placed {
  unsigned char c;
  int x, y;
  const Platform::GlyphImage* glyph;
};

// The glyph with its strokes `extra` pixels heavier (see the head comment).
Platform::GlyphImage Heavier(const Platform::GlyphImage& g, int extra) {
  if (extra <= 0 || g.width <= 0 || g.height <= 0) return g;
  const int up = (extra + 1) / 2;
  Platform::GlyphImage h = g;
  h.width = g.width + extra;
  h.height = g.height + up;
  h.top = g.top + up;
  h.coverage.assign(size_t(h.width) * size_t(h.height), 0);
  auto at = [&](int x, int y) -> int {
    return x >= 0 && y >= 0 && x < g.width && y < g.height ? g.coverage[size_t(y) * size_t(g.width) + size_t(x)] : 0;
  };
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x) {
      int a = 0;
      for (int dx = 0; dx <= extra; ++dx) {
        a = std::max(a, at(x - dx, y - up));
        for (int dy = 1; dy <= up; ++dy) a = std::max(a, at(x - dx, y - up + dy) / 2);
      }
      h.coverage[size_t(y) * size_t(h.width) + size_t(x)] = static_cast<uint8_t>(a);
    }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  int heavier = 0;
  if (argc > 2 && std::string(argv[1]) == "--heavier") {
    if (!Zuvi::ParseInt(argv[2], heavier) || heavier < 1 || heavier > 3) return Usage();
    argc -= 2;
    argv += 2;
  }
  if (argc < 4 || argc > 5) return Usage();
  const std::string fontPath = argv[1];
  int pointSize = 0;
  if (!Zuvi::ParseInt(argv[2], pointSize) || pointSize <= 0 || pointSize > 500) return Usage();
  const std::string outBase = argv[3];
  const std::string imagePath = outBase + ".png";
  const std::string descPath = outBase + ".txt";

  int pixelSize = (pointSize * Platform::kLogicalPixelsPerInch + 36) / 72;
  auto font = Platform::SystemFont::OpenFile(fontPath, pixelSize);
  if (!font) {
    std::string reason = Platform::FileErrorText();
    std::fprintf(stderr, "makefont: cannot read the font %s%s%s\n", fontPath.c_str(), reason.empty() ? "" : ": ",
                 reason.c_str());
    return 1;
  }

  std::vector<unsigned char> chars;
  if (argc == 5) {
    for (char c : std::string(argv[4]))
      if (std::find(chars.begin(), chars.end(), static_cast<unsigned char>(c)) == chars.end())
        chars.push_back(static_cast<unsigned char>(c));
  } else {
    chars.push_back(' ');
    for (int c = 33; c < 256; ++c)
      if (c != 127 && c != 160 && font->HasGlyph(static_cast<unsigned char>(c)))
        chars.push_back(static_cast<unsigned char>(c));
  }
  if (chars.empty()) return Usage();

  // Glyphs side by side in rows no wider than the limit.
  std::vector<Platform::GlyphImage> glyphs;
  glyphs.reserve(chars.size());
  for (unsigned char c : chars) glyphs.push_back(Heavier(font->Glyph(c), heavier));
  std::vector<Placed> placed;
  int x = 0, y = 0, rowHeight = 0, imageWidth = 1;
  for (size_t i = 0; i < chars.size(); ++i) {
    const unsigned char c = chars[i];
    const Platform::GlyphImage& g = glyphs[i];
    if (x > 0 && x + g.width > kMaxImageWidth) {
      x = 0;
      y += rowHeight + kPadding;
      rowHeight = 0;
    }
    placed.push_back({c, x, y, &g});
    x += g.width + kPadding;
    imageWidth = std::max(imageWidth, x);
    rowHeight = std::max(rowHeight, g.height);
  }
  int imageHeight = std::max(1, y + rowHeight);

  Zuvi::ImageLib::Image image;
  image.width = imageWidth;
  image.height = imageHeight;
  image.pixels = static_cast<uint32_t*>(std::calloc(size_t(imageWidth) * size_t(imageHeight), sizeof(uint32_t)));
  if (!image.pixels) return 1;
  for (const Placed& p : placed)
    for (int row = 0; row < p.glyph->height; ++row)
      for (int col = 0; col < p.glyph->width; ++col) {
        uint32_t a = p.glyph->coverage[size_t(row) * size_t(p.glyph->width) + size_t(col)];
        image.pixels[size_t(p.y + row) * size_t(imageWidth) + size_t(p.x + col)] = (a << 24) | 0xFFFFFF;
      }
  std::vector<uint8_t> png;
  if (!Zuvi::ImageLib::EncodePng(&image, png)) {
    std::fprintf(stderr, "makefont: cannot encode the image %s\n", imagePath.c_str());
    return 1;
  }

  std::string charList, rects, widths, offsets;
  for (const Placed& p : placed) {
    const char* sep = charList.empty() ? "" : ", ";
    charList += sep + CharToken(p.c);
    rects += sep + Zuvi::FormatString("(%d, %d, %d, %d)", p.x, p.y, p.glyph->width, p.glyph->height);
    widths += sep + Zuvi::FormatString("%d", p.glyph->advance);
    // The image font places a glyph's top at baseline - ascent + offset y.
    offsets += sep + Zuvi::FormatString("(%d, %d)", p.glyph->left, font->Ascent() - p.glyph->top);
  }
  std::string pairs, kerning;
  int pairCount = 0;
  for (unsigned char a : chars)
    for (unsigned char b : chars) {
      int k = std::clamp(font->Kerning(a, b), -128, 127);
      if (k == 0) continue;
      const char* sep = pairs.empty() ? "" : ", ";
      pairs += sep + PairToken(a, b);
      kerning += sep + Zuvi::FormatString("%d", k);
      ++pairCount;
    }

  std::string text;
  text += "# Image font made by makefont from " + Zuvi::FileNameOfPath(fontPath) +
          Zuvi::FormatString(" at %d points", pointSize) +
          (heavier ? Zuvi::FormatString(", %d px heavier", heavier) : std::string()) + ".\n";
  text += Zuvi::FormatString("SetDefaultPointSize %d;\n", pointSize);
  text += "CreateLayer Main;\n";
  text += "LayerSetImage Main \"" + Zuvi::FileNameOfPath(imagePath) + "\";\n";
  text += Zuvi::FormatString("LayerSetPointSize Main %d;\n", pointSize);
  text += Zuvi::FormatString("LayerSetAscent Main %d;\n", font->Ascent());
  text += "Define Chars (" + charList + ");\n";
  // Offsets before the image map: the default line height counts them.
  text += "LayerSetCharOffsets Main Chars (" + offsets + ");\n";
  text += "LayerSetImageMap Main Chars (" + rects + ");\n";
  text += "LayerSetCharWidths Main Chars (" + widths + ");\n";
  if (!pairs.empty()) text += "LayerSetKerningPairs Main (" + pairs + ") (" + kerning + ");\n";
  // The image and its descriptor belong together: both are replaced, or
  // neither.
  if (!Platform::WriteFilesAtomic({{imagePath, png.data(), png.size()}, {descPath, text.data(), text.size()}})) {
    std::fprintf(stderr, "makefont: cannot write %s and %s: %s\n", imagePath.c_str(), descPath.c_str(),
                 Platform::FileErrorText().c_str());
    return 1;
  }
  std::printf("%s: %zu characters, %d kerning pairs, image %d x %d\n", descPath.c_str(), placed.size(), pairCount,
              imageWidth, imageHeight);
  return 0;
}
