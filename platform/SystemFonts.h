// Operating-system fonts: the stand-in for the GDI fonts the framework's
// system font draws with.
//
// A SystemFont is one face at one pixel size (the em height, what GDI calls
// a character height), rasterised with FreeType as 8-bit antialiased
// coverage.  Family names are resolved through fontconfig; the Windows
// family names the game and the framework ask for ("SansSerif", "Arial",
// "Times New Roman", "Courier New" and the like) stand for the DejaVu faces,
// and a name that matches no installed family falls back to DejaVu Sans, so
// that metrics are the same on every machine that has the DejaVu fonts.
// Sizes are computed at a fixed 96 pixels per logical inch.
//
// Text is Windows-1252, one byte a character.  Widths are the sums of the
// glyphs' rounded advances with no kerning, as GDI measures text.
//
// Limitations: no hinting choices, no sub-pixel rendering; a face without a
// bold or italic style is emboldened or slanted synthetically.
// Depends on FreeType and fontconfig; one process-wide lock guards both.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Ends FreeType and fontconfig and frees their caches, so that nothing of
// them is left at the program's end.  Does nothing while a font is still
// open; the next font starts them again.
void ReleaseSystemFonts();

// Pixels per logical inch of every measurement.
constexpr int kLogicalPixelsPerInch = 96;

// One rasterised character: coverage rows top first, placed relative to the
// pen on the baseline (left: pixels right of the pen, top: pixels above the
// baseline of the first row).
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<uint8_t> coverage;  // width x height
};

struct SystemFontDesc {
  std::string family;
  int pixelSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

class SystemFont {
 public:
  // The face standing for the family at the pixel size, or null when no face
  // can be opened at all.
  static std::unique_ptr<SystemFont> Open(const SystemFontDesc& desc);
  // A TrueType (or other FreeType-readable) file at the pixel size, or null.
  static std::unique_ptr<SystemFont> OpenFile(const std::string& path, int pixelSize);
  ~SystemFont();
  SystemFont(const SystemFont&) = delete;
  SystemFont& operator=(const SystemFont&) = delete;

  // An identical font of its own.
  std::unique_ptr<SystemFont> Clone() const;
  const SystemFontDesc& Desc() const { return desc_; }
  // The file the face was read from.
  const std::string& FilePath() const { return path_; }

  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // Ascent + descent: the height of a text cell.
  int Height() const { return ascent_ + descent_; }

  int TextWidth(const std::string& text);
  // Whether the face has its own glyph for the character.
  bool HasGlyph(unsigned char c);
  // The character's glyph (an empty one for a character the face lacks).
  const GlyphImage& Glyph(unsigned char c);
  // The face's kerning of the pair, in whole pixels (0 without kerning data).
  int Kerning(unsigned char left, unsigned char right);

  // Lays the text out from a pen at x 0, with the baseline under row
  // Ascent() - 1 (the last row of a capital's ink), and calls plot for every pixel it covers, with the top-left of the text
  // cell at (0, 0).  The underline, when asked for, is part of the ink.
  void RenderText(const std::string& text, const std::function<void(int x, int y, uint8_t coverage)>& plot);

 private:
  struct Face;
  SystemFont() = default;
  bool Load(const std::string& path, int faceIndex, const SystemFontDesc& desc);

  SystemFontDesc desc_;
  std::string path_;
  int faceIndex_ = 0;
  std::unique_ptr<Face> face_;
  int ascent_ = 0;
  int descent_ = 0;
  int underlinePosition_ = 0;   // rows below the baseline
  int underlineThickness_ = 1;
  std::unique_ptr<GlyphImage> glyphs_[256];
};

}  // namespace Platform
