// The surface blitters' own values in 5-6-5, 5-5-5 and x8-8-8 surfaces:
// fills, additive fills, alpha runs, tints and colour keys, each checked
// against hand-computed surface values.  16-bit surfaces blend in 8-bit
// channels (support/SurfaceRule16.h): a channel widened (5 bits: v << 3 |
// v >> 2, 6 bits: v << 2 | v >> 4), blended with a rounded divide by 255
// and put at the nearest step, round(v x 31 / 255) or round(v x 63 / 255).
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "support/DisplayTestKit.h"
#include "support/SurfaceRule16.h"

namespace Zuvi::Test {
namespace {

struct BlitCase {
  const char* what;
  uint32_t destArgb;  // every destination pixel before the draw
  std::function<void(DisplayFixture&, DDImage&)> draw;
  uint32_t expect[3][4];  // per layout (565, 555, x888), destination pixels 0..3
};

std::vector<uint32_t> Row(const uint32_t (&values)[4]) { return std::vector<uint32_t>(values, values + 4); }

TEST(SurfaceBlitters, ValuesInEachLayout) {
  const uint32_t white = 0xFFFFFFFF, black = 0xFF000000;
  const BlitCase cases[] = {
      {"opaque white fill (32 bits write 254)", black,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(0, 0, 4, 1), Color(255, 255, 255), DRAWMODE_NORMAL); },
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0xFEFEFE, 0xFEFEFE, 0xFEFEFE, 0xFEFEFE}}},
      {"half-transparent blue fill over white", white,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(1, 0, 2, 1), Color(0, 0, 255, 128), DRAWMODE_NORMAL); },
       // 16 bits: white widens to 255; red and green (255 x 127) / 255 = 127, blue (255 x 127 + 255 x 128) /
       // 255 = 255; 127 is step 15 of 31 (15.44) and 31 of 63 (31.38), 255 the top step.
       {{0xFFFF, 0x7BFF, 0x7BFF, 0xFFFF}, {0x7FFF, 0x3DFF, 0x3DFF, 0x7FFF}, {0xFFFFFF, 0x7F7FFE, 0x7F7FFE, 0xFFFFFF}}},
      {"fill of alpha 0 leaves the pixels", white,
       [](DisplayFixture&, DDImage& d) { d.FillRect(Rect(0, 0, 4, 1), Color(10, 200, 30, 0), DRAWMODE_NORMAL); },
       {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}}},
      // 16 bits: 255 x 128 / 255 = 128 added: 0 + 128 is step 16 of 31 (15.56); 255 + 128 clips at 255.
      {"additive half red over black, and over full red (saturates)", black,
       [](DisplayFixture&, DDImage& d) {
         d.FillRect(Rect(2, 0, 2, 1), Color(255, 0, 0), DRAWMODE_NORMAL);
         d.FillRect(Rect(0, 0, 4, 1), Color(255, 0, 0, 128), DRAWMODE_ADDITIVE);
       },
       {{0x8000, 0x8000, 0xF800, 0xF800}, {0x4000, 0x4000, 0x7C00, 0x7C00}, {0x800000, 0x800000, 0xFF0000, 0xFF0000}}},
      // 16 bits, the pixel of alpha 128 over white: red 255, green and blue (255 x 127) / 255 = 127, steps
      // 31, 31 of 63 (565) or 15 of 31, and 15.
      {"alpha runs 0, 0, 255, 128: skipped, skipped, copied, blended", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(4, 1, {0x00000000, 0x00000000, 0xFF00FF00, 0x80FF0000});
         d.Blit(src.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0xFFFF, 0x07E0, 0xFBEF}, {0x7FFF, 0x7FFF, 0x03E0, 0x7DEF}, {0xFFFFFF, 0xFFFFFF, 0xFF00FF00, 0x80FF7F7F}}},
      {"opaque white source tinted red", black,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeFilled(2, 1, 0xFFFFFFFF);
         d.Blit(src.get(), 1, 0, Rect(0, 0, 2, 1), Color(255, 0, 0), DRAWMODE_NORMAL);
       },
       // 16 bits: red 255 x 255 / 255 = 255, the top step; green and blue 0.
       {{0, 0xF800, 0xF800, 0}, {0, 0x7C00, 0x7C00, 0}, {0, 0xFE0000, 0xFE0000, 0}}},
      {"colour-keyed surface copied by the surfaces' blit", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFF0000FF, 0x00000000, 0xFFFF0000});
         ASSERT_TRUE(src->EnsureSurface());
         d.Blit(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0x001F, 0xFFFF, 0xF800}, {0x7FFF, 0x001F, 0x7FFF, 0x7C00}, {0xFFFFFF, 0x0000FF, 0xFFFFFF, 0xFF0000}}},
      {"transparent source without a surface: native copy of the opaque pixels", white,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFF0000FF, 0x00000000, 0xFFFF0000});
         d.Blit(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0xFFFF, 0x001F, 0xFFFF, 0xF800}, {0x7FFF, 0x001F, 0x7FFF, 0x7C00}, {0xFFFFFF, 0xFF0000FF, 0xFFFFFF, 0xFFFF0000}}},
      {"additive blit of a black source changes nothing", white,
       [](DisplayFixture& fx, DDImage& d) {
         d.FillRect(Rect(0, 0, 4, 1), Color(16, 32, 64), DRAWMODE_NORMAL);
         auto src = fx.MakeFilled(4, 1, 0xFF000000);
         d.Blit(src.get(), 0, 0, Rect(0, 0, 4, 1), Color::White, DRAWMODE_ADDITIVE);
       },
       // 16 bits, the fill at the nearest steps: red 16 x 31 / 255 = 1.95 -> 2, green 32 x 63 / 255 = 7.91
       // -> 8 (565) or 32 x 31 / 255 = 3.89 -> 4 (555), blue 64 x 31 / 255 = 7.78 -> 8; adding nothing
       // widens and packs each channel back to itself.
       {{0x1108, 0x1108, 0x1108, 0x1108}, {0x0888, 0x0888, 0x0888, 0x0888}, {0x0F1F3F, 0x0F1F3F, 0x0F1F3F, 0x0F1F3F}}},
      {"mirrored blit writes the row backwards", black,
       [](DisplayFixture& fx, DDImage& d) {
         auto src = fx.MakeImage(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
         d.BlitMirrored(src.get(), 1, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_NORMAL);
       },
       {{0, 0x001F, 0x07E0, 0xF800}, {0, 0x001F, 0x03E0, 0x7C00}, {0, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000}}},
  };
  for (int layout = 0; layout < 3; ++layout) {
    DisplayFixture fx(kLayouts[layout]);
    ASSERT_TRUE(fx.Display()->mInitialized) << kLayouts[layout].name;
    for (const BlitCase& c : cases) {
      auto dest = fx.MakeFilled(4, 1, c.destArgb);
      c.draw(fx, *dest);
      EXPECT_EQ(SurfaceRow(*dest, 0), Row(c.expect[layout])) << kLayouts[layout].name << ": " << c.what;
    }
  }
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// Long partly transparent runs are blended several pixels at a time; each
// pixel must still be its native value plus the destination faded by
// 256 - alpha, channel by channel (x8-8-8), or the 16-bit rule.
TEST(SurfaceBlitters, LongBlendedRunsMatchThePerPixelRule) {
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    std::vector<uint32_t> src, dst;
    for (int i = 0; i < 11; ++i) {
      src.push_back(static_cast<uint32_t>(1 + i * 23) << 24 | static_cast<uint32_t>(i * 0x1F2E3D));
      dst.push_back(0xFF000000u | static_cast<uint32_t>(0xC0FFEE + i * 0x0A0B0C));
    }
    auto source = fx.MakeImage(11, 1, src);
    auto dest = fx.MakeImage(11, 1, dst);
    std::vector<uint32_t> before = SurfaceRow(*dest, 0);
    const uint32_t* native = source->GetNativeData(fx.Display());
    dest->Blit(source.get(), 0, 0, Rect(0, 0, 11, 1), Color::White, DRAWMODE_NORMAL);
    const DDInterface& d = *fx.Display();
    const SurfaceRule16 rule(d);
    for (int i = 0; i < 11; ++i) {
      uint32_t inv = 256 - (native[i] >> 24), faded = 0;
      for (uint32_t m : {d.mRedMask, d.mGreenMask, d.mBlueMask}) faded += (((before[i] & m) * inv) >> 8) & m;
      const uint32_t want =
          layout.depth == 16 ? rule.OverPixel(before[i], src[i], Color::White) : native[i] + faded;
      EXPECT_EQ(SurfacePixel(*dest, i, 0), want) << layout.name << " pixel " << i;
    }
  }
}

}  // namespace
}  // namespace Zuvi::Test

#include <algorithm>

#include "framework/graphics/Blend.h"
#include "graphics/BlitReference.h"

namespace Zuvi::Test {
namespace {

// The surface's value of channel c (0 red, 1 green, 2 blue) and its mask.
struct Channels {
  uint32_t m[3];
  int s[3];
  explicit Channels(const DDInterface& d)
      : m{d.mRedMask, d.mGreenMask, d.mBlueMask}, s{d.mRedShift, d.mGreenShift, d.mBlueShift} {}
  uint32_t Max(int c) const { return m[c] >> s[c]; }
  uint32_t Of(uint32_t v, int c) const { return (v & m[c]) >> s[c]; }
};

// What one source pixel (its native value n, its own value argb) makes of
// surface value d, by the blit's rule: alpha (premultiplied over), tinted
// over, or additive on x8-8-8; the 16-bit rule on 16-bit surfaces.
uint32_t ModelPixel(const DDInterface& display, int depth, uint32_t d, uint32_t n, uint32_t argb, int mode,
                    const Color& tint) {
  if (depth == 16) {
    const SurfaceRule16 rule(display);
    if (mode == DRAWMODE_ADDITIVE) return rule.AddPixel(d, argb, tint);
    // An opaque pixel under an opaque tint keeps nothing of d: the rule's
    // weight 255 says as much.
    return argb >> 24 == 0 ? d : rule.OverPixel(d, argb, tint);
  }
  const Channels ch(display);
  const uint32_t a = n >> 24, A = static_cast<uint32_t>(tint.mAlpha);
  const uint32_t t[3] = {tint.mRed * A / 255, tint.mGreen * A / 255, tint.mBlue * A / 255};
  const bool untinted = tint == Color::White;
  uint32_t out = 0;
  if (mode == DRAWMODE_ADDITIVE) {
    if ((n & 0xFFFFFF) == 0) return d;
    for (int c = 0; c < 3; ++c) {
      uint32_t add = untinted ? ch.Of(n, c) : ch.Of(n, c) * t[c] >> 8;
      out |= std::min(ch.Of(d, c) + add, ch.Max(c)) << ch.s[c];
    }
    return out;
  }
  if (a == 0) return d;
  if (untinted) {
    if (a == 255) return depth == 16 ? n & 0xFFFF : n;
    out = n;
    for (int c = 0; c < 3; ++c) out += (ch.Of(d, c) * (256 - a) >> 8) << ch.s[c];
    return depth == 16 ? out & 0xFFFF : out;
  }
  // Tinted: an opaque pixel under an opaque tint keeps nothing of d.
  const uint32_t w = a == 255 && A == 255 ? 0 : 256 - a * A / 255;
  for (int c = 0; c < 3; ++c) out |= ((ch.Of(d, c) * w + ch.Of(n, c) * t[c]) >> 8 & ch.Max(c)) << ch.s[c];
  return out;
}

// The alpha, tinted and additive blits of rows of every length up to past
// two of the widest vector groups, from even and odd source columns to an
// odd destination column, with the 256-bit rows on (where the processor has
// them) and off: every surface pixel as the one-pixel rule makes it.  The
// source mixes runs of transparent, opaque and translucent pixels; bright
// pixels over a bright screen clip the additive sums.
TEST(SurfaceBlitters, VectorRowsMatchTheOnePixelRuleAtEveryLength) {
  struct Draw {
    const char* what;
    int mode;
    Color tint;
  };
  const Draw draws[] = {
      {"alpha", DRAWMODE_NORMAL, Color::White},
      {"tinted, translucent tint", DRAWMODE_NORMAL, Color(255, 200, 100, 200)},
      {"tinted, opaque tint", DRAWMODE_NORMAL, Color(90, 255, 170)},
      {"additive", DRAWMODE_ADDITIVE, Color::White},
      {"additive, tinted", DRAWMODE_ADDITIVE, Color(255, 128, 40, 230)},
  };
  constexpr int kSrcW = 40, kRows = 3, kDestW = 48, kDestX = 3;
  // The first row's runs are long enough for the widest groups, the others'
  // short.
  std::vector<uint32_t> src = Ref::RunNoise(kSrcW * kRows, 17, 6);
  std::vector<uint32_t> longRuns = Ref::RunNoise(kSrcW, 23, 40);
  std::copy(longRuns.begin(), longRuns.end(), src.begin());
  for (size_t i = 0; i < src.size(); i += 3) src[i] |= 0xE0F0E0;  // bright enough to clip
  std::vector<uint32_t> screen = Ref::Noise(kDestW * kRows, 5, true);
  for (size_t i = 0; i < screen.size(); i += 2) screen[i] |= 0xC0C0C0;
  const bool wide = Blend::gWideVectors;
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    auto source = fx.MakeImage(kSrcW, kRows, src);
    const uint32_t* native = source->GetNativeData(fx.Display());
    for (bool useWide : {false, wide}) {
      Blend::gWideVectors = useWide;
      for (const Draw& draw : draws)
        for (int width = 0; width <= 37; ++width)
          for (int x0 : {0, 3}) {
            auto dest = fx.MakeImage(kDestW, kRows, screen);
            std::vector<uint32_t> want[kRows];
            for (int y = 0; y < kRows; ++y) want[y] = SurfaceRow(*dest, y);
            dest->Blit(source.get(), kDestX, 0, Rect(x0, 0, width, kRows), draw.tint, draw.mode);
            for (int y = 0; y < kRows; ++y) {
              for (int i = 0; i < width; ++i) {
                uint32_t& d = want[y][kDestX + i];
                const int p = y * kSrcW + x0 + i;
                d = ModelPixel(*fx.Display(), layout.depth, d, native[p], src[p], draw.mode, draw.tint);
              }
              ASSERT_EQ(SurfaceRow(*dest, y), want[y]) << layout.name << " " << draw.what << " wide " << useWide
                                                       << " width " << width << " from " << x0 << " row " << y;
            }
          }
    }
  }
  Blend::gWideVectors = wide;
}


// Pictures without translucent pixels, opaque or with clear holes, in memory
// with and without a palette: rows of every length up to past two vector
// groups from even and odd columns to an odd destination column copy their
// native values (the holes keep the screen), as the one-pixel rule has it.
TEST(SurfaceBlitters, OpaqueRowsCopyTheNativeValuesAtEveryLength) {
  constexpr int kSrcW = 40, kRows = 3, kDestW = 48, kDestX = 3;
  std::vector<uint32_t> screen = Ref::Noise(kDestW * kRows, 5, true);
  for (bool holes : {false, true})
    for (bool paletted : {false, true}) {
      std::vector<uint32_t> src = Ref::Noise(kSrcW * kRows, holes ? 31 : 29, true);
      if (paletted)
        for (uint32_t& p : src) p &= 0xFFE0C0E0u;
      if (holes)
        for (size_t i = 0; i < src.size(); i += 5) src[i] = 0;
      for (const PixelLayout& layout : kLayouts) {
        DisplayFixture fx(layout);
        auto source = std::make_unique<MemoryImage>(&fx.app);
        source->SetBits(src.data(), kSrcW, kRows);
        if (paletted) {
          ASSERT_TRUE(source->ConvertToPalette());
        }
        const uint32_t* native = source->GetNativeData(fx.Display());
        ASSERT_NE(native, nullptr);
        for (int width = 0; width <= 37; ++width)
          for (int x0 : {0, 3}) {
            auto dest = fx.MakeImage(kDestW, kRows, screen);
            std::vector<uint32_t> want[kRows];
            for (int y = 0; y < kRows; ++y) want[y] = SurfaceRow(*dest, y);
            dest->Blit(source.get(), kDestX, 0, Rect(x0, 0, width, kRows), Color::White, DRAWMODE_NORMAL);
            for (int y = 0; y < kRows; ++y) {
              for (int i = 0; i < width; ++i) {
                const size_t at = static_cast<size_t>(y) * kSrcW + x0 + i;
                const uint32_t n = paletted ? native[source->mColorIndices[at]] : native[at];
                const uint32_t argb = paletted ? source->mColorTable[source->mColorIndices[at]] : src[at];
                uint32_t& d = want[y][kDestX + i];
                d = ModelPixel(*fx.Display(), layout.depth, d, n, argb, DRAWMODE_NORMAL, Color::White);
              }
              ASSERT_EQ(SurfaceRow(*dest, y), want[y]) << layout.name << (holes ? " with holes" : "")
                                                       << (paletted ? " paletted" : "") << " width " << width
                                                       << " from " << x0 << " row " << y;
            }
          }
      }
    }
}

// Translucent fills of rows of every length up to past two of the widest
// vector groups, from an odd column, with the 256-bit rows on and off: each
// surface pixel as the same fill one pixel at a time makes it.  The colours
// run from nearly clear to nearly opaque; bright ones over a bright screen
// carry out of their channels.
TEST(SurfaceBlitters, TranslucentFillRowsMatchOnePixelFills) {
  const Color colours[] = {Color(0, 0, 255, 128), Color(255, 255, 255, 1), Color(250, 251, 252, 254),
                           Color(17, 99, 201, 77), Color(0, 0, 0, 200)};
  constexpr int kW = 48, kRows = 2, kX = 3;
  std::vector<uint32_t> screen = Ref::Noise(kW * kRows, 9, true);
  for (size_t i = 0; i < screen.size(); i += 2) screen[i] |= 0xE0E0E0;
  const bool wide = Blend::gWideVectors;
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    for (bool useWide : {false, wide}) {
      Blend::gWideVectors = useWide;
      for (const Color& colour : colours)
        for (int width = 0; width <= 40; ++width) {
          auto dest = fx.MakeImage(kW, kRows, screen);
          auto model = fx.MakeImage(kW, kRows, screen);
          dest->FillRect(Rect(kX, 0, width, kRows), colour, DRAWMODE_NORMAL);
          for (int y = 0; y < kRows; ++y)
            for (int x = kX; x < kX + width; ++x) model->FillRect(Rect(x, y, 1, 1), colour, DRAWMODE_NORMAL);
          for (int y = 0; y < kRows; ++y)
            ASSERT_EQ(SurfaceRow(*dest, y), SurfaceRow(*model, y))
                << layout.name << " wide " << useWide << " colour alpha " << colour.mAlpha << " width " << width
                << " row " << y;
        }
    }
  }
  Blend::gWideVectors = wide;
}

// A nearest stretch to the same size on whole pixels, from even and odd
// source columns at every width up to past two of the widest vector groups:
// each surface pixel as the one-pixel rule of its mode makes it from the
// source pixel at the same offset.
TEST(SurfaceBlitters, SameSizeNearestStretchKeepsThePerPixelRule) {
  constexpr int kSrcW = 40, kRows = 3, kDestW = 48, kDestX = 5;
  std::vector<uint32_t> src = Ref::RunNoise(kSrcW * kRows, 31, 6);
  std::vector<uint32_t> longRuns = Ref::RunNoise(kSrcW, 37, 40);
  std::copy(longRuns.begin(), longRuns.end(), src.begin());
  for (size_t i = 0; i < src.size(); i += 3) src[i] |= 0xE0F0E0;
  std::vector<uint32_t> screen = Ref::Noise(kDestW * kRows, 13, true);
  for (size_t i = 0; i < screen.size(); i += 2) screen[i] |= 0xC0C0C0;
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout);
    auto source = fx.MakeImage(kSrcW, kRows, src);
    const uint32_t* native = source->GetNativeData(fx.Display());
    for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
      for (int width = 1; width <= 37; ++width)
        for (int x0 : {0, 3}) {
          auto dest = fx.MakeImage(kDestW, kRows, screen);
          std::vector<uint32_t> want[kRows];
          for (int y = 0; y < kRows; ++y) want[y] = SurfaceRow(*dest, y);
          dest->BlitStretched(source.get(), Rect(kDestX, 0, width, kRows), Rect(x0, 0, width, kRows),
                              Rect(0, 0, kDestW, kRows), Color::White, mode, true);
          for (int y = 0; y < kRows; ++y) {
            for (int i = 0; i < width; ++i) {
              uint32_t& d = want[y][kDestX + i];
              const int p = y * kSrcW + x0 + i;
              d = ModelPixel(*fx.Display(), layout.depth, d, native[p], src[p], mode, Color::White);
            }
            ASSERT_EQ(SurfaceRow(*dest, y), want[y])
                << layout.name << " mode " << mode << " width " << width << " from " << x0 << " row " << y;
          }
        }
  }
}

}  // namespace
}  // namespace Zuvi::Test

namespace Zuvi::Test {
namespace {

// A letter's faint edge over a translucent backdrop on a 5-6-5 surface: an
// opaque ground, two translucent layers, then two faint edges of a tinted,
// faded glyph.  Straight alpha over the widened 5-6-5 channels (each layer:
// the destination widened to 8 bits, blended, packed back to the nearest
// step) ends within one step of where the surface ends; a blend that drops
// a step at every translucent layer ends three or four steps darker.
TEST(SurfaceBlitters, StackedTranslucentLayersOn565StayNearTheExactBlend) {
  DisplayFixture fx(kLayouts[0]);
  ASSERT_TRUE(fx.Display()->mInitialized);
  const Color glyphTint(189, 17, 183, 216);
  struct Layer {
    uint32_t argb;
    Color tint;
  };
  const Layer layers[] = {{0xD9F3F9FD, Color::White}, {0x40E3F3F7, Color::White},
                          {0x02FDFDFD, glyphTint},   {0x0BFDFDFD, glyphTint}};
  const int bits[3] = {5, 6, 5}, shifts[3] = {11, 5, 0};
  auto dest = fx.MakeFilled(1, 1, 0xFFC24249);
  uint32_t exact = SurfaceRow(*dest, 0)[0];
  for (const Layer& layer : layers) {
    auto picture = fx.MakeImage(1, 1, {layer.argb});
    dest->Blit(picture.get(), 0, 0, Rect(0, 0, 1, 1), layer.tint, DRAWMODE_NORMAL);
    const double a = (layer.argb >> 24) / 255.0 * layer.tint.mAlpha / 255.0;
    const int tints[3] = {layer.tint.mRed, layer.tint.mGreen, layer.tint.mBlue};
    uint32_t next = 0;
    for (int c = 0; c < 3; ++c) {
      const int max = (1 << bits[c]) - 1;
      const int v = static_cast<int>(exact >> shifts[c]) & max;
      const int wide = v << (8 - bits[c]) | v >> (2 * bits[c] - 8);
      const double src = (layer.argb >> (16 - 8 * c) & 255) * tints[c] / 255.0;
      next |= static_cast<uint32_t>(std::lround((wide * (1 - a) + src * a) * max / 255.0)) << shifts[c];
    }
    exact = next;
  }
  const uint32_t got = SurfaceRow(*dest, 0)[0];
  for (int c = 0; c < 3; ++c) {
    const int max = (1 << bits[c]) - 1;
    EXPECT_LE(std::abs(static_cast<int>(got >> shifts[c] & max) - static_cast<int>(exact >> shifts[c] & max)), 1)
        << std::hex << "channel " << c << " of " << got << " against " << exact;
  }
}

}  // namespace
}  // namespace Zuvi::Test
