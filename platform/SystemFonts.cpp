/*
 * Finds font files through fontconfig, opens them with FreeType and turns Windows-1252 text into
 * grey coverage pixels. Open picks a file for a family name, Load reads it into memory and takes
 * its metrics, and Glyph renders each byte's image on first use and caches it for TextWidth and
 * RenderText. The FreeType library, the count of open faces and the fontconfig flag are shared by
 * all fonts and change under one lock. ReleaseSystemFonts ends both libraries, but only after the
 * last font is gone.
 */
#include "platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

namespace Platform {

namespace {

// FreeType's library object and fontconfig are shared by every font; neither
// is safe to use from two threads at once.
std::recursive_mutex& FontMutex() {
  // Recursive because Open, OpenFile and Clone hold the lock when a font that failed to load is
  // destroyed, and its destructor takes the lock again.
  static std::recursive_mutex mutex;
  return mutex;
}

// Started by the first font, ended by ReleaseSystemFonts once no font is
// left; both under the font lock.
FT_Library g_library = nullptr;
// Counts Face objects; ending FreeType while one exists would free its face under it.
int g_openFaces = 0;
bool g_fontconfigStarted = false;

// Call with the font lock held. A failed start leaves null, so the next font tries again.
FT_Library Library() {
  if (!g_library && FT_Init_FreeType(&g_library) != 0) g_library = nullptr;
  return g_library;
}

// The Unicode code point of each Windows-1252 byte.
uint32_t CodePoint(unsigned char c) {
  // Built once by decoding the UTF-8 form of every byte. 0x80, the euro sign, is E2 82 AC in
  // UTF-8: (2 << 12) | (2 << 6) | 0x2C = 0x20AC.
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(256);
    for (int i = 0; i < 256; ++i) {
      std::string utf8 = Cp1252ToUtf8(std::string(1, char(i)));
      const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
      uint32_t cp = i;
      if (utf8.size() == 2)
        cp = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
      else if (utf8.size() == 3)
        cp = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
      t[i] = cp;
    }
    return t;
  }();
  return table[c];
}

std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The DejaVu family that stands for a Windows family name, or empty for a
// name that is not one of them.
std::string StandInFamily(const std::string& family) {
  // The empty name is in this list, so a request without a family gets DejaVu Sans and an empty
  // result means only "not listed".
  static const char* const kSans[] = {"sansserif", "sans-serif", "sans", "ms sans serif", "microsoft sans serif",
                                      "arial", "tahoma", "verdana", "segoe ui", "trebuchet ms",
                                      "lucida sans unicode", "system", ""};
  static const char* const kSerif[] = {"serif", "ms serif", "times new roman", "times", "georgia"};
  static const char* const kMono[] = {"monospace", "courier new", "courier", "lucida console", "consolas",
                                      "fixedsys", "terminal"};
  std::string name = Lower(family);
  for (const char* n : kSans)
    if (name == n) return "DejaVu Sans";
  for (const char* n : kSerif)
    if (name == n) return "DejaVu Serif";
  for (const char* n : kMono)
    if (name == n) return "DejaVu Sans Mono";
  return "";
}

// Asks fontconfig for the file of the family in the style; false when
// nothing matches or the match is another family.
bool MatchFamily(const std::string& family, bool bold, bool italic, std::string& path, int& index) {
  // Fontconfig answers with the nearest font it has, even of another family, so the family name of
  // the match is compared afterwards. The style is not compared; Glyph imitates a missing one.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = false;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  // A face may carry several family names; any of them counts.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
    if (Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family)) {
      ok = true;
      break;
    }
  }
  if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the match, so it is copied before the match is destroyed.
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  } else {
    ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

// FreeType measures in 1/64 pixel. 65 rounds up to 2 pixels here, while RoundPixels gives 1 for 95
// and 2 for 96.
int CeilPixels(FT_Pos v) { return int((v + 63) >> 6); }
int RoundPixels(FT_Pos v) { return int((v + 32) >> 6); }

}  // namespace

// Create and destroy it under the font lock, as it changes the shared count. The destructor closes
// the face before the bytes it reads from are freed.
struct SystemFont::Face {
  std::vector<uint8_t> bytes;  // FreeType reads the face from memory it does not own
  FT_Face face = nullptr;
  Face() { ++g_openFaces; }
  ~Face() {
    if (face) FT_Done_Face(face);
    --g_openFaces;
  }
};

void ReleaseSystemFonts() {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  if (g_openFaces > 0) return;
  if (g_library) FT_Done_FreeType(g_library);
  g_library = nullptr;
  if (g_fontconfigStarted) FcFini();
  // With both marks cleared, a font opened later starts the libraries again.
  g_fontconfigStarted = false;
}

SystemFont::~SystemFont() {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  // Reset by hand, because members are otherwise destroyed after the lock has been given back.
  face_.reset();
}

// The caller holds the font lock. The members are set only after the last step that can fail, so a
// failed load leaves the font without a face.
bool SystemFont::Load(const std::string& path, int faceIndex, const SystemFontDesc& desc) {
  FT_Library lib = Library();
  if (!lib || desc.pixelSize <= 0) return false;
  auto face = std::make_unique<Face>();
  if (!ReadWholeFile(path, face->bytes) || face->bytes.empty()) return false;
  if (FT_New_Memory_Face(lib, face->bytes.data(), FT_Long(face->bytes.size()), faceIndex, &face->face) != 0) {
    // Keeps the destructor from closing a face that was never opened.
    face->face = nullptr;
    return false;
  }
  if (FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(desc.pixelSize)) != 0) return false;
  FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
  const FT_Size_Metrics& m = face->face->size->metrics;
  ascent_ = CeilPixels(m.ascender);
  // The descender is negative below the baseline; descent_ is kept as a positive number of rows.
  descent_ = CeilPixels(-m.descender);
  if (FT_IS_SCALABLE(face->face)) {
    FT_Fixed scale = m.y_scale;
    // Font units times the scale give 1/64 pixels. At 16 pixels and 2048 units per em the scale is
    // 0x8000, so a position of -400 becomes -200, and negated and rounded 3 pixels below the
    // baseline. At least 1 keeps the line visible under the text.
    underlinePosition_ = std::max(1, RoundPixels(-FT_MulFix(face->face->underline_position, scale)));
    underlineThickness_ = std::max(1, RoundPixels(FT_MulFix(face->face->underline_thickness, scale)));
  } else {
    // A bitmap face has no scalable underline data, so the line goes halfway into the descent.
    underlinePosition_ = std::max(1, descent_ / 2);
    underlineThickness_ = 1;
  }
  desc_ = desc;
  path_ = path;
  faceIndex_ = faceIndex;
  face_ = std::move(face);
  return true;
}

std::unique_ptr<SystemFont> SystemFont::Open(const SystemFontDesc& desc) {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  if (!FcInit()) return nullptr;
  g_fontconfigStarted = true;
  std::string path;
  int index = 0;
  std::string standIn = StandInFamily(desc.family);
  bool found = false;
  // A listed name such as "Arial" goes straight to its DejaVu family, even if a font of that name
  // is installed. Other names are tried as they are, then fall back to DejaVu Sans.
  if (standIn.empty()) found = MatchFamily(desc.family, desc.bold, desc.italic, path, index);
  if (!found) found = MatchFamily(standIn.empty() ? "DejaVu Sans" : standIn, desc.bold, desc.italic, path, index);
  if (!found) return nullptr;
  std::unique_ptr<SystemFont> font(new SystemFont());
  if (!font->Load(path, index, desc)) return nullptr;
  return font;
}

std::unique_ptr<SystemFont> SystemFont::OpenFile(const std::string& path, int pixelSize) {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  SystemFontDesc desc;
  desc.family = path;
  desc.pixelSize = pixelSize;
  std::unique_ptr<SystemFont> font(new SystemFont());
  if (!font->Load(path, 0, desc)) return nullptr;
  return font;
}

// Reads the file again, so the copy has its own face and glyph cache, and fails if the file can no
// longer be read.
std::unique_ptr<SystemFont> SystemFont::Clone() const {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  std::unique_ptr<SystemFont> font(new SystemFont());
  if (!font->Load(path_, faceIndex_, desc_)) return nullptr;
  return font;
}

const GlyphImage& SystemFont::Glyph(unsigned char c) {
  if (glyphs_[c]) return *glyphs_[c];
  auto glyph = std::make_unique<GlyphImage>();
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  FT_Face face = face_->face;
  // A character the face lacks has index 0, which draws the face's missing-glyph image.
  FT_UInt index = FT_Get_Char_Index(face, CodePoint(c));
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // A face without the style asked for gets it synthetically.
    if (desc_.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) FT_GlyphSlot_Oblique(slot);
    // Both style changes must come before the advance is read and the glyph rendered, since
    // emboldening alters the outline and widens the advance.
    if (desc_.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD)) FT_GlyphSlot_Embolden(slot);
    glyph->advance = RoundPixels(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& bm = slot->bitmap;
      glyph->left = slot->bitmap_left;
      glyph->top = slot->bitmap_top;
      glyph->width = int(bm.width);
      glyph->height = int(bm.rows);
      glyph->coverage.resize(size_t(glyph->width) * size_t(glyph->height));
      for (int y = 0; y < glyph->height; ++y) {
        // Rows in the bitmap may be padded to a pitch beyond the width; coverage is packed without
        // gaps.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + glyph->width, glyph->coverage.begin() + static_cast<ptrdiff_t>(y) * glyph->width);
      }
    }
  }
  // A glyph that failed to load or render is cached too, so it is not tried again.
  glyphs_[c] = std::move(glyph);
  return *glyphs_[c];
}

bool SystemFont::HasGlyph(unsigned char c) {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  return FT_Get_Char_Index(face_->face, CodePoint(c)) != 0;
}

int SystemFont::Kerning(unsigned char left, unsigned char right) {
  std::lock_guard<std::recursive_mutex> lock(FontMutex());
  FT_Face face = face_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, CodePoint(left)), FT_Get_Char_Index(face, CodePoint(right)),
                     FT_KERNING_DEFAULT, &delta) != 0)
    return 0;
  // Kerning is mostly negative: -64 gives (-64 + 32) >> 6 = -1 pixel. TextWidth and RenderText do
  // not apply it.
  return RoundPixels(delta.x);
}

// Adds the same whole-pixel advances that move the pen in RenderText, so the width equals the
// final pen position.
int SystemFont::TextWidth(const std::string& text) {
  int width = 0;
  for (char c : text) width += Glyph(static_cast<unsigned char>(c)).advance;
  return width;
}

void SystemFont::RenderText(const std::string& text, const std::function<void(int, int, uint8_t)>& plot) {
  int pen = 0;
  for (char ch : text) {
    const GlyphImage& g = Glyph(static_cast<unsigned char>(ch));
    int x0 = pen + g.left;
    // Row 0 is the top of the line and the baseline lies ascent_ rows down: with an ascent of 12,
    // a glyph reaching 9 above the baseline starts at row 3. A negative left bearing can make x
    // negative, so plot must accept that.
    int y0 = ascent_ - g.top;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        uint8_t a = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
        if (a) plot(x0 + x, y0 + y, a);
      }
    pen += g.advance;
  }
  if (desc_.underline && pen > 0) {
    // Row ascent_ is the first below the baseline, so position 1 lands there: 12 - 1 + 1 = 12.
    int top = ascent_ - 1 + underlinePosition_;
    for (int y = top; y < top + underlineThickness_; ++y)
      for (int x = 0; x < pen; ++x) plot(x, y, 255);
  }
}

}  // namespace Platform
