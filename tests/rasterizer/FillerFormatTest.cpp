// Pixel values of each destination format and key, hand-computed from the
// store and blend arithmetic of each format.
#include <gtest/gtest.h>

#include <string>

#include "RasterTestSupport.h"
#include "framework/rasterizer/TriangleFiller.h"
#include "framework/rasterizer/TriangleRasterizer.h"

using namespace RasterTest;
using Zuvi::FillColor;
using Zuvi::TextureDesc;

namespace {

// Texture coordinates are 16.16 fixed point, so 0x8000 is 0.5. At that point a bilinear sample
// takes texel 0 alone; at the corner only a quarter of its weight falls on the texel, which is why
// opaque white over black there ends at 0x3E per channel instead of about 0xFD.
constexpr int32_t kCentre = 0x8000;  // the centre of texel 0
constexpr int32_t kCorner = 0;       // the texture's top-left corner

struct PixelCase {
  const char* what;
  int format;
  // Index into the table's fill array. The rows with an odd key are tinted by color; those with an
  // even key pass kWhite. FILL_KEY_TEXTURED decides whether source becomes a texel or a vertex
  // colour.
  int key;
  uint32_t source;  // the one texel (textured keys) or the vertex colour
  FillColor color;  // a, r, g, b
  // 0x20000 is column 2, row 2, which lies outside the 1 x 1 texture; the row using it expects the
  // destination unchanged. Vertex-coloured rows pass 0.
  int32_t uv;       // u = v for every vertex
  // Written through Canvas::set, so a 16-bit format keeps only the low 16 bits.
  uint32_t dest;
  uint32_t expected;
};

// Draws the unit square at pixel (1, 1) of a 3 x 3 buffer with the member of
// the key, every vertex at the same u, v (or the same colour), and returns
// the pixel; the eight neighbours must stay untouched.
uint32_t DrawOnePixel(const PixelCase& c) {
  const int bpp = BytesPerPixel(c.format);
  // The guard has to fit the pixel width: Canvas::at returns a 16-bit pixel zero-extended, which
  // could never equal 0x5A5A5A5A.
  const uint32_t guard = bpp == 4 ? 0x5A5A5A5Au : 0x5A5Au;
  Canvas canvas(3, 3, bpp, guard);
  // Must come before the fills, because the blending members read this pixel as their background.
  canvas.set(1, 1, c.dest);
  const uint32_t texel = c.source;
  // Holds a pointer to the local texel, which must therefore outlive both fill calls. The two
  // numbers are the row width and the total texel count.
  TextureDesc tex{&texel, 1, 1};
  const bool textured = (c.key & Zuvi::FILL_KEY_TEXTURED) != 0;
  FixedVertex v[4];
  // Clockwise from the top left. Both triangles below share the diagonal (1,1)-(2,2). Left edges
  // are included and right edges excluded, so on row 1 the first triangle spans x 1 to 2 and the
  // second spans 1 to 1, which is empty. The pixel is written once; a second write would blend the
  // source twice and spoil the expected value.
  const double corners[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (int i = 0; i < 4; ++i) {
    v[i] = textured ? Tex(corners[i][0], corners[i][1], 0, 0) : Col(corners[i][0], corners[i][1], c.source);
    // With equal u and v at all four vertices the gradients are zero, so the sample point does not
    // depend on where in the triangle the pixel lies.
    v[i].u = v[i].v = c.uv;
  }
  // The lookup returns null for an unknown format, so every case must name one of the four
  // supported ones.
  const Zuvi::FillerTable* table = Zuvi::GetFillerTable(c.format);
  table->fill[c.key](v[0], v[1], v[2], canvas.data(), canvas.pitch(), tex, c.color);
  table->fill[c.key](v[0], v[2], v[3], canvas.data(), canvas.pitch(), tex, c.color);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      if (x != 1 || y != 1) {
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(canvas.at(x, y), guard) << c.what << " wrote (" << x << "," << y << ")";
      }
  return canvas.at(1, 1);
}

const FillColor kWhite{255, 255, 255, 255};
// The top bytes differ on purpose: a 0x888 blend writes 0xFF there and a tinted store writes 0.
// White starts at 0 and black at 0xFF, so a changed top byte shows which path ran.
const uint32_t kWhite888 = 0x00FFFFFF, kBlack888 = 0xFF000000;

// For key 12 a texel alpha up to 8 is skipped, 9 to 239 blends and 240 upwards is stored. In
// 0x888, white at alpha 128 over white gives (255 x 128 >> 8) + (255 x 127 >> 8) = 127 + 126 =
// 0xFD. Under a tint the two alphas are multiplied first: 240 x 255 >> 8 = 239 still blends, while
// 241 x 255 >> 8 = 240 is stored. Key 9 has no low-alpha skip, so a tint alpha of 0 still scales
// the destination, 255 x 255 >> 8 = 0xFE, except over a clear 0x8888 pixel, which is kept.
const PixelCase kCases[] = {
    // 0x888
    {"888 copy keeps alpha byte", 0x888, 8, 0x80FF8040, kWhite, kCentre, 0, 0x80FF8040},
    {"888 white over black sa 128", 0x888, 12, 0x80FFFFFF, kWhite, kCentre, kBlack888, 0xFF7F7F7F},
    {"888 white over white sa 128", 0x888, 12, 0x80FFFFFF, kWhite, kCentre, kWhite888, 0xFFFDFDFD},
    {"888 red over white sa 128", 0x888, 12, 0x80FF0000, kWhite, kCentre, 0xFFFFFFFF, 0xFFFD7E7E},
    {"888 black over white sa 128", 0x888, 12, 0x80000000, kWhite, kCentre, kWhite888, 0xFF7E7E7E},
    {"888 texel alpha 8 skipped", 0x888, 12, 0x08FFFFFF, kWhite, kCentre, 0x00123456, 0x00123456},
    {"888 texel alpha 9 blends", 0x888, 12, 0x09FFFFFF, kWhite, kCentre, kBlack888, 0xFF080808},
    {"888 texel alpha 240 stored", 0x888, 12, 0xF0FFFFFF, kWhite, kCentre, kBlack888, 0xF0FFFFFF},
    {"888 tint alpha 0 scales dest", 0x888, 9, 0xFFFFFFFF, {0, 255, 255, 255}, kCentre, kWhite888, 0xFFFEFEFE},
    {"888 grey tint stored, top 0", 0x888, 9, 0xFFFFFFFF, {255, 128, 128, 128}, kCentre, kBlack888, 0x007F7F7F},
    {"888 tint alpha 240 blends", 0x888, 9, 0xFFFFFFFF, {240, 255, 255, 255}, kCentre, kBlack888, 0xFFEDEDED},
    {"888 tint alpha 241 stored", 0x888, 9, 0xFFFFFFFF, {241, 255, 255, 255}, kCentre, kBlack888, 0x00FEFEFE},
    {"888 red tint over alpha-200 texel", 0x888, 13, 0xC8FFFFFF, {255, 255, 0, 0}, kCentre, kWhite888, 0xFFFC3737},
    {"888 bilinear centre stored", 0x888, 28, 0xFFFFFFFF, kWhite, kCentre, kBlack888, 0xFEFDFDFD},
    {"888 bilinear corner over black", 0x888, 28, 0xFFFFFFFF, kWhite, kCorner, kBlack888, 0xFF3E3E3E},
    {"888 bilinear corner over white", 0x888, 28, 0xFFFFFFFF, kWhite, kCorner, kWhite888, 0xFFFDFDFD},
    {"888 bilinear tint alpha 128", 0x888, 29, 0xFFFFFFFF, {128, 255, 255, 255}, kCentre, kWhite888, 0xFFFDFDFD},
    {"888 gouraud opaque", 0x888, 2, 0xFFFF8040, kWhite, 0, kBlack888, 0xFFFF8040},
    {"888 gouraud alpha 128", 0x888, 2, 0x80FF0000, kWhite, 0, kWhite888, 0xFFFD7E7E},
    {"888 gouraud tinted grey", 0x888, 3, 0xFFFFFFFF, {255, 128, 128, 128}, 0, 0, 0xFF7F7F7F},
    // 0x565
    {"565 copy packs", 0x565, 8, 0x00FF8040, kWhite, kCentre, 0, Rgb565(31, 32, 8)},
    {"565 grey packs", 0x565, 8, 0x80808080, kWhite, kCentre, 0, Rgb565(16, 32, 16)},
    {"565 white over black sa 128", 0x565, 12, 0x80FFFFFF, kWhite, kCentre, 0, Rgb565(15, 31, 15)},
    {"565 white over white sa 128", 0x565, 12, 0x80FFFFFF, kWhite, kCentre, 0xFFFF, Rgb565(29, 60, 29)},
    {"565 red over blue sa 128", 0x565, 12, 0x80FF0000, kWhite, kCentre, Rgb565(0, 0, 31), Rgb565(15, 0, 14)},
    {"565 black over white sa 128", 0x565, 12, 0x80000000, kWhite, kCentre, 0xFFFF, Rgb565(14, 29, 14)},
    {"565 white on white sa 9", 0x565, 12, 0x09FFFFFF, kWhite, kCentre, 0xFFFF, Rgb565(30, 61, 30)},
    {"565 white on white sa 239", 0x565, 12, 0xEFFFFFFF, kWhite, kCentre, 0xFFFF, Rgb565(30, 62, 30)},
    {"565 texel alpha 240 stored", 0x565, 12, 0xF0FF8040, kWhite, kCentre, 0xFFFF, Rgb565(31, 32, 8)},
    {"565 out-of-range texel skipped", 0x565, 12, 0xFFFFFFFF, kWhite, 0x20000, 0x1234, 0x1234},
    {"565 tint alpha 0 scales dest", 0x565, 9, 0xFFFFFFFF, {0, 255, 255, 255}, kCentre, 0xFFFF, Rgb565(30, 61, 30)},
    {"565 bilinear centre", 0x565, 28, 0xFFFFFFFF, kWhite, kCentre, 0, Rgb565(31, 63, 31)},
    {"565 bilinear corner over black", 0x565, 28, 0xFFFFFFFF, kWhite, kCorner, 0, Rgb565(7, 15, 7)},
    {"565 bilinear corner over white", 0x565, 28, 0xFFFFFFFF, kWhite, kCorner, 0xFFFF, Rgb565(30, 62, 30)},
    {"565 bilinear tint alpha 128", 0x565, 29, 0xFFFFFFFF, {128, 255, 255, 255}, kCentre, 0xFFFF, Rgb565(30, 62, 30)},
    {"565 gouraud opaque", 0x565, 2, 0xFFFF8040, kWhite, 0, 0, Rgb565(31, 32, 8)},
    {"565 gouraud tinted white", 0x565, 3, 0xFFFFFFFF, {255, 255, 255, 255}, 0, 0, Rgb565(31, 63, 31)},
    // 0x555
    {"555 copy packs", 0x555, 8, 0x00FF8040, kWhite, kCentre, 0, Rgb555(31, 16, 8)},
    {"555 white packs", 0x555, 8, 0x00FFFFFF, kWhite, kCentre, 0, Rgb555(31, 31, 31)},
    {"555 white over black sa 128", 0x555, 12, 0x80FFFFFF, kWhite, kCentre, 0, Rgb555(15, 15, 15)},
    {"555 white over white sa 128", 0x555, 12, 0x80FFFFFF, kWhite, kCentre, 0x7FFF, Rgb555(29, 29, 29)},
    {"555 bit 15 not kept", 0x555, 12, 0x80FFFFFF, kWhite, kCentre, 0xFFFF, Rgb555(29, 29, 29)},
    {"555 red over blue sa 128", 0x555, 12, 0x80FF0000, kWhite, kCentre, Rgb555(0, 0, 31), Rgb555(15, 0, 14)},
    {"555 texel alpha 8 skipped", 0x555, 12, 0x08FFFFFF, kWhite, kCentre, 0x1234, 0x1234},
    {"555 tint alpha 0 scales dest", 0x555, 9, 0xFFFFFFFF, {0, 255, 255, 255}, kCentre, 0x7FFF, Rgb555(30, 30, 30)},
    {"555 tint alpha 0 blend member", 0x555, 13, 0x09FFFFFF, {0, 255, 255, 255}, kCentre, Rgb555(1, 1, 1), 0},
    {"555 bilinear centre", 0x555, 28, 0xFFFFFFFF, kWhite, kCentre, 0, Rgb555(31, 31, 31)},
    {"555 bilinear corner over black", 0x555, 28, 0xFFFFFFFF, kWhite, kCorner, 0, Rgb555(7, 7, 7)},
    {"555 bilinear corner over white", 0x555, 28, 0xFFFFFFFF, kWhite, kCorner, 0x7FFF, Rgb555(30, 30, 30)},
    {"555 bilinear tint alpha 128", 0x555, 29, 0xFFFFFFFF, {128, 255, 255, 255}, kCentre, 0x7FFF, Rgb555(30, 30, 30)},
    {"555 gouraud opaque", 0x555, 2, 0xFFFF8040, kWhite, 0, 0, Rgb555(31, 16, 8)},
    // 0x8888
    {"8888 copy", 0x8888, 8, 0x80FF8040, kWhite, kCentre, 0xFFFFFFFF, 0x80FF8040},
    {"8888 red sa 128 over opaque white", 0x8888, 12, 0x80FF0000, kWhite, kCentre, 0xFFFFFFFF, Argb(255, 254, 127, 127)},
    {"8888 red sa 128 over clear", 0x8888, 12, 0x80FF0000, kWhite, kCentre, 0, Argb(127, 254, 0, 0)},
    {"8888 red sa 239 over clear", 0x8888, 12, 0xEFFF0000, kWhite, kCentre, 0, Argb(238, 254, 0, 0)},
    {"8888 texel alpha 8 skipped", 0x8888, 12, 0x08FF0000, kWhite, kCentre, 0x12345678, 0x12345678},
    {"8888 texel alpha 240 copied", 0x8888, 12, 0xF0FF0000, kWhite, kCentre, 0, 0xF0FF0000},
    {"8888 premultiplied over white", 0x8888, 28, 0x80FF0000, kWhite, kCentre, 0xFFFFFFFF, Argb(255, 253, 127, 127)},
    {"8888 premultiplied over clear", 0x8888, 28, 0x80FF0000, kWhite, kCentre, 0, Argb(126, 253, 0, 0)},
    {"8888 red tint on grey", 0x8888, 9, 0xFF808080, {255, 255, 0, 0}, kCentre, 0, Argb(254, 127, 0, 0)},
    {"8888 tint sa 0 over opaque", 0x8888, 9, 0xFFFFFFFF, {0, 255, 255, 255}, kCentre, Argb(255, 51, 102, 153),
     Argb(254, 50, 101, 152)},
    {"8888 tint sa 0 over clear kept", 0x8888, 9, 0xFFFFFFFF, {0, 255, 255, 255}, kCentre, 0x00123456, 0x00123456},
    {"8888 blend tint sa 0 over clear kept", 0x8888, 13, 0x80FFFFFF, {1, 255, 255, 255}, kCentre, 0x00654321,
     0x00654321},
    {"8888 bilinear tint alpha 128 over white", 0x8888, 29, 0xFFFFFFFF, {128, 255, 255, 255}, kCentre, 0xFFFFFFFF,
     Argb(255, 253, 253, 253)},
    {"8888 bilinear tint alpha 128 over clear", 0x8888, 29, 0xFFFFFFFF, {128, 255, 255, 255}, kCentre, 0,
     Argb(126, 253, 253, 253)},
    {"8888 gouraud opaque red", 0x8888, 2, 0xFFFF0000, kWhite, 0, 0, Argb(255, 255, 0, 0)},
    {"8888 gouraud alpha 128 red over clear", 0x8888, 2, 0x80FF0000, kWhite, 0, 0, Argb(127, 254, 0, 0)},
};

}  // namespace

TEST(FillerFormat, PixelValuesMatchHandComputedTable) {
  for (const PixelCase& c : kCases) {
    // The streamed message is evaluated only on failure, so the second draw normally does not run.
    // It repeats the first result because each call builds its own canvas.
    EXPECT_EQ(DrawOnePixel(c), c.expected) << c.what << std::hex << " got 0x" << DrawOnePixel(c);
  }
}

// The keys that no draw forms write nothing, and the vertex-coloured members
// serve their blend and bilinear variants.
TEST(FillerFormat, DispatchTablesShareAndRefuseKeys) {
  for (int format : {0x888, 0x565, 0x555, 0x8888}) {
    const Zuvi::FillerTable* t = Zuvi::GetFillerTable(format);
    // Fatal, because the checks below dereference the table.
    ASSERT_NE(t, nullptr);
    // These 18 keys, the six shared ones below and the eight drawn in kCases (2, 3, 8, 9, 12, 13,
    // 28, 29) account for all 32 values. Refused are keys with neither or both of bits 2 and 8,
    // and 24 and 25, which set 16 and 8 without 4.
    for (int key : {0, 1, 4, 5, 10, 11, 14, 15, 16, 17, 20, 21, 24, 25, 26, 27, 30, 31})
      EXPECT_EQ(t->fill[key], &Zuvi::FillTriangleNone) << format << " key " << key;
    // Bits 4 and 16 make no difference once bit 2 selects vertex colours: 6 = 2 + 4, 18 = 2 + 16,
    // 22 = 2 + 4 + 16. Bit 1, the tint, still does, hence the separate list for key 3.
    for (int key : {6, 18, 22}) EXPECT_EQ(t->fill[key], t->fill[2]);
    for (int key : {7, 19, 23}) EXPECT_EQ(t->fill[key], t->fill[3]);
  }
  // A plain copy moves the whole 32-bit word, alpha byte included, so both 32-bit formats can use
  // one function.
  EXPECT_EQ(Zuvi::GetFillerTable(0x8888)->fill[8], Zuvi::GetFillerTable(0x888)->fill[8]);
  EXPECT_EQ(Zuvi::GetFillerTable(0x777), nullptr);
  EXPECT_EQ(Zuvi::GetFillerTable(0), nullptr);
}

// A tinted bilinear blend with a colour alpha below 255 stays within each
// channel: white texels over white pixels stay near white in every format,
// and the 32-bit ARGB alpha byte is the composite's own.
TEST(FillerFormat, TintedBilinearBlendNeverOverflowsAChannel) {
  static const uint32_t kOpaqueWhite = 0xFFFFFFFF;
  // Steps of 3 still reach both ends, since 255 = 85 x 3.
  for (int a = 0; a < 256; a += 3) {
    for (int32_t uv : {kCentre, kCorner, 0x4000}) {
      const FillColor col{a, 255, 255, 255};
      // The trailing 0 fills expected, which DrawOnePixel does not read.
      const uint32_t p888 = DrawOnePixel({"888", 0x888, 29, 0xFFFFFFFF, col, uv, 0x00FFFFFF, 0});
      const uint32_t p565 = DrawOnePixel({"565", 0x565, 29, 0xFFFFFFFF, col, uv, 0xFFFF, 0});
      const uint32_t p555 = DrawOnePixel({"555", 0x555, 29, 0xFFFFFFFF, col, uv, 0x7FFF, 0});
      const uint32_t p8888 = DrawOnePixel({"8888", 0x8888, 29, 0xFFFFFFFF, col, uv, 0xFFFFFFFF, 0});
      const std::string at = "A " + std::to_string(a) + " uv " + std::to_string(uv);
      // A lower bound is enough to catch overflow: a channel passing 255 would wrap round to a
      // small value. The top byte is left out because it follows its own rule, checked below for
      // 0x8888.
      for (int shift : {0, 8, 16}) {
        EXPECT_GE((p888 >> shift) & 0xFF, 250u) << at;
        EXPECT_GE((p8888 >> shift) & 0xFF, 250u) << at;
      }
      const uint32_t ta = Zuvi::SampleBilinear(&kOpaqueWhite, 1, 1, uv, uv) >> 24;
      // Repeats the member's alpha product to tell which branch it took. At the centre ta is 254,
      // so A 243 gives 241 and is stored, while A 240 gives 238 and is composited to 255. At the
      // corner ta is 63, so A 3 gives 0 and the result is 254.
      const uint32_t sa = (static_cast<uint32_t>(a) * ta) >> 8;
      // Stored unblended with its own alpha; composited over opaque white
      // to 255, or 254 for a source of alpha 0 (K = 255).
      EXPECT_EQ(p8888 >> 24, sa >= 0xF0 ? sa : (sa == 0 ? 254u : 255u)) << at;
      EXPECT_GE(p565 >> 11, 29u) << at;
      EXPECT_GE((p565 >> 5) & 63, 59u) << at;
      EXPECT_GE(p565 & 31, 29u) << at;
      // Also guards the next check: with bit 15 set, p555 >> 10 would be at least 32 and pass
      // whatever red held.
      EXPECT_EQ(p555 & 0x8000, 0u) << at;
      EXPECT_GE(p555 >> 10, 29u) << at;
      EXPECT_GE((p555 >> 5) & 31, 29u) << at;
    }
  }
}

// Vertex-coloured classification by the interpolated alpha.
TEST(FillerFormat, VertexAlphaThresholds) {
  struct Row {
    // 16.16 alpha, so the rows sit exactly on 240.0 and 8.0 or one unit above. Unlike a texel
    // alpha of 240, which is stored, an interpolated 240.0 still blends: 240 x 255 >> 8 = 239 of
    // the source, plus 15 x 255 >> 8 = 14 of the white.
    int32_t a;
    uint32_t expected;  // 888, red vertex colour over a white pixel
  } rows[] = {
      {0x00F00001, 0xFFFF0000},  // opaque store
      {0x00F00000, 0xFFFD0E0E},  // blend, sa 240: 239 + 14 red, 14 others
      {0x00080001, 0xFFFDF6F6},  // blend, sa 8: 7 + 246 red, 246 others
      {0x00080000, 0x00FFFFFF},  // skipped
  };
  for (const Row& r : rows) {
    FixedVertex v[4] = {Col(1, 1, 0xFFFF0000), Col(2, 1, 0xFFFF0000), Col(2, 2, 0xFFFF0000), Col(1, 2, 0xFFFF0000)};
    // Col takes whole alpha bytes only and cannot express the extra 1/65536, so the field is
    // overwritten, equally on all vertices to keep the interpolated alpha constant.
    for (auto& x : v) x.a = r.a;
    // The top byte of 0 lets the skipped row prove that nothing was written, as the store and the
    // blends leave 0xFF there.
    Canvas c(3, 3, 4, 0x00FFFFFF);
    const auto* t = Zuvi::GetFillerTable(0x888);
    // Key 2 uses neither texture nor tint, so both are passed empty.
    t->fill[2](v[0], v[1], v[2], c.data(), c.pitch(), {}, {});
    t->fill[2](v[0], v[2], v[3], c.data(), c.pitch(), {}, {});
    EXPECT_EQ(c.at(1, 1), r.expected) << std::hex << r.a;
  }
}
