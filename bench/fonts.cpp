// Image-font text drawing beside pixman compositing the same glyphs.
//
// The font is made from DejaVu Sans at 16 points: its glyphs lie side by side
// in a strip, white with the coverage as alpha, as the font tool makes them.
// Ours draws a 64-character line through the draw pool onto an opaque
// 800 x 600 memory image, tinted, with and without a shadow layer under it;
// the peer composites each glyph's rectangle of the same strip in the same
// places (a solid colour through the glyph as mask), once or twice, with
// the strip as a8r8g8b8 and, on pixman's fast path, as a8 coverage; and as
// text is drawn with pixman by those who know it, through pixman's glyph
// cache in one call a line.  Each pair is checked on the whole screen first.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "platform/SystemFonts.h"

using namespace Zuvi;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;
const std::string kLine = "Posy bakes forty-two cakes: vanilla, cherry & lemon! Quick, serv";
const Color kTint(255, 220, 120);

struct Setup {
  ZuviAppBase app;
  std::vector<uint32_t> strip;  // premultiplied is the same: white glyphs
  std::vector<uint8_t> coverage;  // the same strip as a8, rows of stride8 bytes
  int stripW = 0, stripH = 0, stride8 = 0;
  int ascent = 0;
  std::vector<Rect> rects = std::vector<Rect>(256);
  std::vector<int> offX = std::vector<int>(256), offY = std::vector<int>(256), advance = std::vector<int>(256);
  std::unique_ptr<ImageFont> plain, shadowed;

  Setup() {
    auto face = Platform::SystemFont::OpenFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 21);
    if (!face) std::abort();
    ascent = face->Ascent();
    std::string chars, rectList, widths, offsets;
    for (int c = 32; c < 127; ++c) {
      const Platform::GlyphImage& g = face->Glyph(static_cast<unsigned char>(c));
      rects[c] = Rect(stripW, 0, g.width, g.height);
      offX[c] = g.left;
      offY[c] = ascent - g.top;
      advance[c] = g.advance;
      stripW += g.width;
      stripH = std::max(stripH, g.height);
      const char* sep = chars.empty() ? "" : ", ";
      // Appended piece by piece: the operator+ form trips a false overlap
      // warning of the compiler.
      chars += sep;
      chars += c == '\'' ? std::string("\"'\"") : c == '\\' ? std::string("'\\\\'") : std::string{'\'', char(c), '\''};
      rectList += sep;
      rectList += FormatString("(%d, 0, %d, %d)", rects[c].mX, g.width, g.height);
      widths += sep;
      widths += FormatString("%d", g.advance);
      offsets += sep;
      offsets += FormatString("(%d, %d)", offX[c], offY[c]);
    }
    strip.assign(size_t(stripW) * stripH, 0);
    stride8 = (stripW + 3) / 4 * 4;
    coverage.assign(size_t(stride8) * stripH, 0);
    for (int c = 32; c < 127; ++c) {
      const Platform::GlyphImage& g = face->Glyph(static_cast<unsigned char>(c));
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
          uint32_t a = g.coverage[size_t(y) * g.width + x];
          strip[size_t(y) * stripW + rects[c].mX + x] = (a << 24) | (a << 16) | (a << 8) | a;
          coverage[size_t(y) * stride8 + rects[c].mX + x] = uint8_t(a);
        }
    }
    // Our memory images hold straight alpha: white glyphs with the coverage.
    std::string folder = (std::filesystem::temp_directory_path() / "bench_fonts").string();
    std::filesystem::create_directories(folder);
    ImageLib::Image png;
    png.width = stripW;
    png.height = stripH;
    png.pixels = static_cast<uint32_t*>(std::malloc(strip.size() * sizeof(uint32_t)));
    for (size_t i = 0; i < strip.size(); ++i) png.pixels[i] = (strip[i] & 0xFF000000u) | 0xFFFFFFu;
    ImageLib::WritePng(folder + "/strip.png", &png);

    std::string desc = "CreateLayer Main;\nLayerSetImage Main 'strip.png';\n" +
                       FormatString("LayerSetAscent Main %d;\n", ascent) + "Define Chars (" + chars + ");\n" +
                       "LayerSetCharOffsets Main Chars (" + offsets + ");\n" + "LayerSetImageMap Main Chars (" +
                       rectList + ");\n" + "LayerSetCharWidths Main Chars (" + widths + ");\n";
    plain = std::make_unique<ImageFont>(&app, desc, folder + "/font.txt");
    shadowed = std::make_unique<ImageFont>(
        &app,
        desc + "CreateLayerFrom Shadow Main;\nLayerSetBaseOrder Shadow -1;\nLayerSetOffset Shadow (2, 2);\n"
               "LayerSetColorMult Shadow (0, 0, 0, 0.5);\n",
        folder + "/font.txt");
    if (!plain->mFontData->mInitialized || !shadowed->mFontData->mInitialized) std::abort();
  }
};

Setup& Fonts() {
  static Setup setup;
  return setup;
}

struct OursScreen {
  MemoryImage screen;
  std::unique_ptr<Graphics> g;
  OursScreen() {
    std::vector<uint32_t> px = Bench::MakeScreen(kScreenW, kScreenH);
    screen.SetBits(px.data(), kScreenW, kScreenH);
    screen.SetTransparencyFlags(false, false);
    g = std::make_unique<Graphics>(&screen);
  }
  void Draw(ImageFont& font) { font.DrawString(g.get(), 20, 300, kLine, kTint, Rect(0, 0, kScreenW, kScreenH)); }
};

void DrawOurs(benchmark::State& st, ImageFont& font) {
  OursScreen o;
  font.StringWidth(kLine);  // layers prepared outside the loop
  for (auto _ : st) o.Draw(font);
}

struct PeerScreen {
  std::vector<uint32_t> px = Bench::MakeScreen(kScreenW, kScreenH);
  pixman_image_t* screen = pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenW, kScreenH, px.data(), kScreenW * 4);
  pixman_image_t* glyphs;
  pixman_color_t tint = {uint16_t(kTint.mRed * 257), uint16_t(kTint.mGreen * 257), uint16_t(kTint.mBlue * 257), 0xFFFF};
  pixman_color_t dark = {0, 0, 0, 0x7F7F};
  pixman_image_t* face = pixman_image_create_solid_fill(&tint);
  pixman_image_t* under = pixman_image_create_solid_fill(&dark);

  explicit PeerScreen(bool a8) {
    Setup& f = Fonts();
    glyphs = a8 ? pixman_image_create_bits(PIXMAN_a8, f.stripW, f.stripH, reinterpret_cast<uint32_t*>(f.coverage.data()),
                                           f.stride8)
                : pixman_image_create_bits(PIXMAN_a8r8g8b8, f.stripW, f.stripH, f.strip.data(), f.stripW * 4);
  }
  ~PeerScreen() {
    for (pixman_image_t* i : {screen, glyphs, face, under}) pixman_image_unref(i);
  }
  void Pass(pixman_image_t* colour, int dx, int dy) {
    Setup& f = Fonts();
    int pen = 20;
    for (char ch : kLine) {
      int c = static_cast<unsigned char>(ch);
      const Rect& r = f.rects[c];
      if (r.mWidth > 0)
        pixman_image_composite32(PIXMAN_OP_OVER, colour, glyphs, screen, 0, 0, r.mX, r.mY, pen + f.offX[c] + dx,
                                 300 - f.ascent + f.offY[c] + dy, r.mWidth, r.mHeight);
      pen += f.advance[c];
    }
  }
  void Draw(bool shadow) {
    if (shadow) Pass(under, 2, 2);
    Pass(face, 0, 0);
  }
};

template <bool Shadow, bool A8>
void DrawPeer(benchmark::State& st) {
  PeerScreen p(A8);
  for (auto _ : st) p.Draw(Shadow);
}

// Both screens after one draw, colour channels, within 3 (premultiplied
// against straight pixels, the shadow's half alpha as 127).
template <bool Shadow, bool A8>
bool DrawCheck(std::string& why) {
  OursScreen o;
  PeerScreen p(A8);
  o.Draw(Shadow ? *Fonts().shadowed : *Fonts().plain);
  p.Draw(Shadow);
  std::vector<uint32_t> ours(o.screen.GetBits(), o.screen.GetBits() + kScreenW * kScreenH), peer = p.px;
  for (size_t i = 0; i < ours.size(); ++i) {
    ours[i] &= 0xFFFFFFu;
    peer[i] &= 0xFFFFFFu;
  }
  if (ours == Bench::MakeScreen(kScreenW, kScreenH)) {
    why = "our line drew nothing";
    return false;
  }
  return Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), 3, why) == 0;
}

// The peer as text is drawn with pixman by those who know it: each glyph's
// coverage put once in pixman's glyph cache, and a line drawn in one call
// of pixman_composite_glyphs_no_mask, onto an a8r8g8b8 or x8r8g8b8 screen.
struct CachedGlyphsPeer {
  std::vector<uint32_t> px = Bench::MakeScreen(kScreenW, kScreenH);
  pixman_image_t* screen;
  pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
  std::vector<pixman_image_t*> glyphImages;
  std::vector<pixman_glyph_t> face, under;
  pixman_color_t tint = {uint16_t(kTint.mRed * 257), uint16_t(kTint.mGreen * 257), uint16_t(kTint.mBlue * 257), 0xFFFF};
  pixman_color_t dark = {0, 0, 0, 0x7F7F};
  pixman_image_t* faceColour = pixman_image_create_solid_fill(&tint);
  pixman_image_t* underColour = pixman_image_create_solid_fill(&dark);

  explicit CachedGlyphsPeer(bool x888)
      : screen(pixman_image_create_bits(x888 ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kScreenW, kScreenH, px.data(),
                                        kScreenW * 4)) {
    Setup& f = Fonts();
    std::vector<const void*> glyphOf(256, nullptr);
    pixman_glyph_cache_freeze(cache);
    for (int c = 32; c < 127; ++c) {
      const Rect& r = f.rects[c];
      if (r.mWidth <= 0 || r.mHeight <= 0) continue;
      pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, r.mWidth, r.mHeight, nullptr, 0);
      auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
      const int stride = pixman_image_get_stride(image);
      for (int y = 0; y < r.mHeight; ++y)
        std::copy_n(&f.coverage[size_t(y) * f.stride8 + r.mX], r.mWidth, bits + size_t(y) * stride);
      glyphOf[c] = pixman_glyph_cache_insert(cache, &f, reinterpret_cast<void*>(intptr_t(c)), 0, 0, image);
      glyphImages.push_back(image);
    }
    pixman_glyph_cache_thaw(cache);
    int pen = 20;
    for (char ch : kLine) {
      const int c = static_cast<unsigned char>(ch);
      if (glyphOf[c]) {
        const int x = pen + f.offX[c], y = 300 - f.ascent + f.offY[c];
        face.push_back({x, y, glyphOf[c]});
        under.push_back({x + 2, y + 2, glyphOf[c]});
      }
      pen += f.advance[c];
    }
  }
  ~CachedGlyphsPeer() {
    pixman_glyph_cache_destroy(cache);
    for (pixman_image_t* i : glyphImages) pixman_image_unref(i);
    for (pixman_image_t* i : {screen, faceColour, underColour}) pixman_image_unref(i);
  }
  void Draw(bool shadow) {
    if (shadow)
      pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, underColour, screen, 0, 0, 0, 0, cache, int(under.size()),
                                      under.data());
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, faceColour, screen, 0, 0, 0, 0, cache, int(face.size()),
                                    face.data());
  }
};

template <bool Shadow, bool X888>
void CachedPeer(benchmark::State& st) {
  CachedGlyphsPeer p(X888);
  for (auto _ : st) p.Draw(Shadow);
}

template <bool Shadow, bool X888>
bool CachedCheck(std::string& why) {
  OursScreen o;
  CachedGlyphsPeer p(X888);
  o.Draw(Shadow ? *Fonts().shadowed : *Fonts().plain);
  p.Draw(Shadow);
  std::vector<uint32_t> ours(o.screen.GetBits(), o.screen.GetBits() + kScreenW * kScreenH), peer = p.px;
  for (size_t i = 0; i < ours.size(); ++i) {
    ours[i] &= 0xFFFFFFu;
    peer[i] &= 0xFFFFFFu;
  }
  return Bench::CountDifferentPixels(ours.data(), peer.data(), ours.size(), 3, why) == 0;
}

void PlainOurs(benchmark::State& st) { DrawOurs(st, *Fonts().plain); }
void ShadowOurs(benchmark::State& st) { DrawOurs(st, *Fonts().shadowed); }

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"imagefont_tinted_64_chars", PlainOurs, DrawPeer<false, false>, DrawCheck<false, false>},
    {"imagefont_with_shadow_64_chars", ShadowOurs, DrawPeer<true, false>, DrawCheck<true, false>},
    {"imagefont_tinted_64_chars vs a8 masks", PlainOurs, DrawPeer<false, true>, DrawCheck<false, true>},
    {"imagefont_with_shadow_64_chars vs a8 masks", ShadowOurs, DrawPeer<true, true>, DrawCheck<true, true>},
    {"imagefont_tinted_64_chars vs glyph cache", PlainOurs, CachedPeer<false, false>, CachedCheck<false, false>},
    {"imagefont_with_shadow_64_chars vs glyph cache", ShadowOurs, CachedPeer<true, false>, CachedCheck<true, false>},
    {"imagefont_with_shadow_64_chars vs glyph cache on x888", ShadowOurs, CachedPeer<true, true>,
     CachedCheck<true, true>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }
