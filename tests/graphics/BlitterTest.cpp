#include "BlitReference.h"

#include "framework/graphics/Blend.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Zuvi;

namespace {

std::vector<uint32_t> Pixels(MemoryImage& img) {
  uint32_t* b = img.GetBits();
  return std::vector<uint32_t>(b, b + img.mWidth * img.mHeight);
}

void Make(MemoryImage& img, int w, int h, uint32_t seed, bool opaqueOnly = false) {
  std::vector<uint32_t> px = Ref::Noise(w * h, seed, opaqueOnly);
  img.SetBits(px.data(), w, h);
}

// Expected result of copying src's rect onto a copy of dest at (x, y), with
// blend(s, d) per source pixel.
std::vector<uint32_t> ModelCopy(const std::vector<uint32_t>& dest, int dw, const std::vector<uint32_t>& src, int sw,
                                int x, int y, const Rect& sr, const std::function<uint32_t(uint32_t, uint32_t)>& blend) {
  std::vector<uint32_t> out = dest;
  for (int j = 0; j < sr.mHeight; ++j)
    for (int i = 0; i < sr.mWidth; ++i) {
      uint32_t& d = out[(y + j) * dw + x + i];
      d = blend(src[(sr.mY + j) * sw + sr.mX + i], d);
    }
  return out;
}

uint32_t NormalUntinted(uint32_t s, uint32_t d) { return Ref::A(s) ? Ref::OverDestAlpha(s, d) : d; }

uint32_t NormalOpaqueDest(uint32_t s, uint32_t d) {
  uint32_t a = Ref::A(s);
  return a == 255 ? s : (a == 0 ? d : Ref::OpaqueOver(s, d));
}

uint32_t AddModel(uint32_t s, uint32_t d, bool srcAlpha, const Color& t, bool tinted) {
  uint32_t a = Ref::A(s);
  if (a == 0) return d;  // transparent pixels add nothing
  uint32_t k[3] = {255, 255, 255};
  if (tinted) {
    k[0] = uint32_t(t.mRed * t.mAlpha / 255);
    k[1] = uint32_t(t.mGreen * t.mAlpha / 255);
    k[2] = uint32_t(t.mBlue * t.mAlpha / 255);
  }
  uint32_t sc[3] = {Ref::R(s), Ref::G(s), Ref::B(s)};
  uint32_t dc[3] = {Ref::R(d), Ref::G(d), Ref::B(d)};
  uint32_t o[3];
  for (int c = 0; c < 3; ++c) {
    uint32_t add;
    if (!tinted)
      add = srcAlpha ? sc[c] * a >> 8 : sc[c];
    else
      add = srcAlpha ? k[c] * sc[c] * a >> 16 : k[c] * sc[c] >> 8;
    o[c] = Ref::Sat(dc[c] + add);
  }
  return Ref::Pack(Ref::A(d), o[0], o[1], o[2]);
}

}  // namespace

TEST(FillRectTest, HandComputedPixels) {
  struct Case {
    uint32_t dest;
    Color color;
    uint32_t want;
  } cases[] = {
      {0xFFFFFFFF, Color(255, 0, 0, 128), 0xFFFF7F7F},  // weight 128 over opaque white
      {0x00000000, Color(10, 20, 30, 128), 0x8009131D},  // alpha 0 below: alpha 128, weight 255
      {0x12345678, Color(1, 2, 3, 255), 0xFF010203},     // opaque colour is written as is
      {0x12345678, Color(1, 2, 3, 0), 0x12345678},       // alpha 0 changes nothing
  };
  for (const Case& c : cases) {
    MemoryImage img;
    img.SetBits(&c.dest, 1, 1);
    img.FillRect(Rect(0, 0, 1, 1), c.color, DRAWMODE_ADDITIVE);  // the mode is not read
    EXPECT_EQ(img.GetBits()[0], c.want) << std::hex << c.dest;
  }
}

TEST(FillRectTest, MatchesModelOnMixedDestinations) {
  const Color colors[3] = {Color(200, 100, 50, 77), Color(255, 255, 255, 254), Color(0, 0, 0, 1)};
  for (int form = 0; form < 6; ++form) {
    Color color = colors[form % 3];
    MemoryImage img;
    Make(img, 13, 5, 3, form >= 3);  // mixed, then opaque destinations
    std::vector<uint32_t> before = Pixels(img);
    img.FillRect(Rect(1, 1, 11, 3), color, DRAWMODE_NORMAL);
    std::vector<uint32_t> after = Pixels(img);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        bool inside = x >= 1 && x < 12 && y >= 1 && y < 4;
        uint32_t want = inside ? Ref::OverDestAlpha(color.ToInt(), before[y * 13 + x]) : before[y * 13 + x];
        ASSERT_EQ(after[y * 13 + x], want) << x << "," << y;
      }
  }
}

TEST(BlitNormalTest, EachPathAndPictureFormMatchesTheModel) {
  const Color tint(90, 180, 255, 200);
  struct Path {
    const char* name;
    bool opaqueDest;
    Color color;
  } paths[] = {
      {"runs onto opaque", true, Color::White},
      {"over destination alpha", false, Color::White},
      {"tinted", false, tint},
      {"tinted onto opaque", true, tint},
      {"almost white is a tint", true, Color(255, 255, 255, 254)},
  };
  for (const Path& p : paths) {
    for (int form = 0; form < 4; ++form) {
      bool palette = form == 1;
      MemoryImage src;
      std::vector<uint32_t> spx = form == 2   ? Ref::RunNoise(23 * 7, 9)
                                  : form == 3 ? Ref::RunNoise(23 * 7, 10, 30)
                                              : Ref::Noise(23 * 7, 9);
      if (palette) {
        for (uint32_t& v : spx) v &= 0xFF0F0F0F;  // few enough colours for a palette
      }
      src.SetBits(spx.data(), 23, 7);
      if (palette) {
        ASSERT_TRUE(src.ConvertToPalette());
      }

      MemoryImage dest;
      Make(dest, 27, 12, 4, p.opaqueDest);
      std::vector<uint32_t> before = Pixels(dest);
      Rect sr(1, 2, 21, 5);
      dest.Blit(&src, 3, 4, sr, p.color, DRAWMODE_NORMAL);
      std::function<uint32_t(uint32_t, uint32_t)> blend;
      if (p.color != Color::White)
        blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, p.color); };
      else if (p.opaqueDest)
        blend = NormalOpaqueDest;
      else
        blend = NormalUntinted;
      EXPECT_EQ(Pixels(dest), ModelCopy(before, 27, spx, 23, 3, 4, sr, blend)) << p.name << " form " << form;
    }
  }
}

// White pictures with coverage as alpha (glyph strips) take their own path:
// runs of every alpha class, rows wider than a group and ending in 0 to 3
// pixels past one, in both forms, onto opaque and mixed destinations, with
// tints of every kind of alpha.
TEST(BlitNormalTest, WhiteCoverageSourcesMatchTheModel) {
  const Color tints[] = {Color(255, 220, 120), Color(0, 0, 0, 127), Color(90, 180, 255, 1), Color(10, 20, 30, 0)};
  const int w = 37, h = 5;
  for (bool palette : {false, true})
    for (bool opaqueDest : {true, false})
      for (int t = 0; t < 4; ++t) {
        const Color& tint = tints[t];
        std::vector<uint32_t> spx = Ref::RunNoise(w * h, 41, 20);
        for (uint32_t& v : spx) v |= 0xFFFFFF;
        MemoryImage src;
        src.SetBits(spx.data(), w, h);
        if (palette) {
          ASSERT_TRUE(src.ConvertToPalette());
        }
        ASSERT_NE(src.GetWhiteCoverage(), nullptr);
        MemoryImage dest;
        Make(dest, w + 4, h + 2, 42, opaqueDest);
        std::vector<uint32_t> before = Pixels(dest);
        Rect sr(1, 0, w - 1 - t, h);  // 36 to 33 pixels a row
        dest.Blit(&src, 2, 1, sr, tint, DRAWMODE_NORMAL);
        auto blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, tint); };
        EXPECT_EQ(Pixels(dest), ModelCopy(before, w + 4, spx, w, 2, 1, sr, blend))
            << "palette " << palette << " opaque " << opaqueDest << " tint alpha " << tint.mAlpha;
      }
}

// Glyph-sized coverage rows on every vector width: every width from 1 to
// past two groups of eight, from the strip's first column and ending on its
// last (the last row ends the coverage bytes), drawn against the right and
// bottom edges of the destination, so that a group reaching past the row
// would show in the next row or past the picture.
TEST(BlitNormalTest, WhiteCoverageRowsOfEveryWidthMatchTheModel) {
  const bool wide = Blend::gWideVectors;
  const Color tints[] = {Color(255, 220, 120), Color(0, 0, 0, 127), Color(90, 180, 255, 1)};
  const int sw = 21, sh = 3, dw = 24, dh = 5;
  std::vector<uint32_t> spx = Ref::RunNoise(sw * sh, 61, 4);
  for (uint32_t& v : spx) v |= 0xFFFFFF;
  MemoryImage src;
  src.SetBits(spx.data(), sw, sh);
  ASSERT_NE(src.GetWhiteCoverage(), nullptr);
  for (bool useWide : {false, wide}) {
    Blend::gWideVectors = useWide;
    for (const Color& tint : tints)
      for (bool opaqueDest : {true, false})
        for (int w = 1; w <= 20; ++w)
          for (int x0 : {0, sw - w}) {
            std::vector<uint32_t> dpx = Ref::Noise(dw * dh, 70 + w, true);
            if (!opaqueDest)
              for (size_t k = 2; k < dpx.size(); k += 5) dpx[k] = (dpx[k] & 0xFFFFFF) | (k % 3 ? 0x60u << 24 : 0);
            MemoryImage dest;
            dest.SetBits(dpx.data(), dw, dh);
            Rect sr(x0, 0, w, sh);
            dest.Blit(&src, dw - w, dh - sh, sr, tint, DRAWMODE_NORMAL);
            auto blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, tint); };
            ASSERT_EQ(Pixels(dest), ModelCopy(dpx, dw, spx, sw, dw - w, dh - sh, sr, blend))
                << "wide " << useWide << " tint alpha " << tint.mAlpha << " opaque " << opaqueDest << " width " << w
                << " from " << x0;
          }
  }
  Blend::gWideVectors = wide;
}

TEST(BlitNormalTest, WhiteCoverageFollowsChangedPixels) {
  const Color tint(255, 220, 120);
  std::vector<uint32_t> spx = Ref::RunNoise(16 * 3, 43, 6);
  for (uint32_t& v : spx) v |= 0xFFFFFF;
  MemoryImage src;
  src.SetBits(spx.data(), 16, 3);
  ASSERT_NE(src.GetWhiteCoverage(), nullptr);
  // Other coverage, then a pixel that shows in colour: each draw follows.
  for (uint32_t changed : {0x80FFFFFFu, 0xC0FF0000u}) {
    src.GetBits()[17] = changed;
    spx[17] = changed;
    src.OnPixelsChanged();
    EXPECT_EQ(src.GetWhiteCoverage() != nullptr, changed == 0x80FFFFFFu);
    MemoryImage dest;
    Make(dest, 16, 3, 44, true);
    std::vector<uint32_t> before = Pixels(dest);
    dest.Blit(&src, 0, 0, Rect(0, 0, 16, 3), tint, DRAWMODE_NORMAL);
    auto blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, tint); };
    EXPECT_EQ(Pixels(dest), ModelCopy(before, 16, spx, 16, 0, 0, Rect(0, 0, 16, 3), blend)) << std::hex << changed;
  }
  // Colour under alpha 0 shows nothing and leaves the picture white.
  src.GetBits()[17] = 0x00123456u;
  src.OnPixelsChanged();
  EXPECT_NE(src.GetWhiteCoverage(), nullptr);
}

// The normal rows in eight-, four- and one-pixel groups, with the 256-bit
// form on where the processor has it and off: every row length up to past
// two wide groups, from several source columns, long partial runs as in a
// glow and short runs of every class; untinted and tinted, onto opaque
// destinations and onto ones where a few pixels let the destination's alpha
// count inside otherwise opaque groups.
TEST(BlitNormalTest, EveryRowLengthAndStartOnEveryVectorWidthMatchesTheModel) {
  const bool wide = Blend::gWideVectors;
  const Color tints[] = {Color::White, Color(255, 200, 100, 200), Color(30, 90, 250)};
  for (bool useWide : {false, wide}) {
    Blend::gWideVectors = useWide;
    for (int maxRun : {3, 40}) {
      std::vector<uint32_t> spx = Ref::RunNoise(40 * 3, 51 + maxRun, maxRun);
      MemoryImage src;
      src.SetBits(spx.data(), 40, 3);
      for (const Color& tint : tints)
        for (bool opaqueDest : {true, false})
          for (int w = 0; w <= 19; ++w)
            for (int x0 : {0, 1, 3}) {
              std::vector<uint32_t> dpx = Ref::Noise(24 * 5, 9 + w, true);
              if (!opaqueDest)
                for (size_t k = 3; k < dpx.size(); k += 7) dpx[k] = (dpx[k] & 0xFFFFFF) | (k % 3 ? 0x60u << 24 : 0);
              MemoryImage dest;
              dest.SetBits(dpx.data(), 24, 5);
              Rect sr(x0, 0, w, 3);
              dest.Blit(&src, 2, 1, sr, tint, DRAWMODE_NORMAL);
              std::function<uint32_t(uint32_t, uint32_t)> blend = NormalOpaqueDest;
              if (tint != Color::White)
                blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, tint); };
              else if (!opaqueDest)
                blend = NormalUntinted;
              ASSERT_EQ(Pixels(dest), ModelCopy(dpx, 24, spx, 40, 2, 1, sr, blend))
                  << "wide " << useWide << " run " << maxRun << " tint alpha " << tint.mAlpha << " opaque "
                  << opaqueDest << " width " << w << " from " << x0;
            }
    }
  }
  Blend::gWideVectors = wide;
}

// The tinted weight, tint alpha x source alpha / 255, for every pair of
// alphas on every vector width, onto an opaque destination.
TEST(BlitNormalTest, TintedWeightIsExactForEveryPairOfAlphas) {
  const bool wide = Blend::gWideVectors;
  std::vector<uint32_t> spx = Ref::Noise(256, 61, true);
  for (uint32_t a = 0; a < 256; ++a) spx[a] = (spx[a] & 0xFFFFFF) | a << 24;
  MemoryImage src;
  src.SetBits(spx.data(), 256, 1);  // one partial run between a transparent and an opaque pixel
  const std::vector<uint32_t> dpx = Ref::Noise(256, 62, true);
  for (bool useWide : {false, wide}) {
    Blend::gWideVectors = useWide;
    for (int tintAlpha = 0; tintAlpha < 256; ++tintAlpha) {
      const Color tint(200, 120, 255, tintAlpha);
      MemoryImage dest;
      dest.SetBits(dpx.data(), 256, 1);
      dest.Blit(&src, 0, 0, Rect(0, 0, 256, 1), tint, DRAWMODE_NORMAL);
      auto blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, tint); };
      ASSERT_EQ(Pixels(dest), ModelCopy(dpx, 256, spx, 256, 0, 0, Rect(0, 0, 256, 1), blend))
          << "wide " << useWide << " tint alpha " << tintAlpha;
    }
  }
  Blend::gWideVectors = wide;
}

// Over a destination whose alpha counts, the source's share is a quotient
// of alphas (the 256-bit form takes it in floating point): every source
// alpha over every destination alpha, untinted and tinted (a tint alpha of
// 255 leaves every weight there is), on every vector width.
TEST(BlitNormalTest, DestinationAlphaWeightIsExactForEveryPairOfAlphas) {
  const bool wide = Blend::gWideVectors;
  std::vector<uint32_t> spx = Ref::Noise(256 * 256, 71), dpx = Ref::Noise(256 * 256, 72);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) {
      spx[y * 256 + x] = (spx[y * 256 + x] & 0xFFFFFF) | x << 24;
      dpx[y * 256 + x] = (dpx[y * 256 + x] & 0xFFFFFF) | y << 24;
    }
  MemoryImage src;
  src.SetBits(spx.data(), 256, 256);
  const Color colors[] = {Color::White, Color(200, 120, 255, 255), Color(90, 180, 255, 200)};
  for (bool useWide : {false, wide}) {
    Blend::gWideVectors = useWide;
    for (const Color& color : colors) {
      MemoryImage dest;
      dest.SetBits(dpx.data(), 256, 256);
      dest.Blit(&src, 0, 0, Rect(0, 0, 256, 256), color, DRAWMODE_NORMAL);
      std::function<uint32_t(uint32_t, uint32_t)> blend = NormalUntinted;
      if (color != Color::White) blend = [&](uint32_t s, uint32_t d) { return Ref::TintedOver(s, d, color); };
      ASSERT_EQ(Pixels(dest), ModelCopy(dpx, 256, spx, 256, 0, 0, Rect(0, 0, 256, 256), blend))
          << "wide " << useWide << " tint " << color.mRed << "," << color.mGreen << "," << color.mBlue << ","
          << color.mAlpha;
    }
  }
  Blend::gWideVectors = wide;
}

TEST(BlitNormalTest, OpaqueDestinationStaysOpaque) {
  MemoryImage src, dest;
  Make(src, 8, 8, 1);
  Make(dest, 8, 8, 2, true);
  EXPECT_FALSE(dest.mHasTrans || dest.mHasAlpha);
  dest.Blit(&src, 0, 0, Rect(0, 0, 8, 8), Color::White, DRAWMODE_NORMAL);
  for (uint32_t p : Pixels(dest)) ASSERT_EQ(Ref::A(p), 255u);
  EXPECT_FALSE(dest.mBitsChanged);  // still known to be opaque, no rescan needed
}

TEST(BlitNormalTest, StaleOpaqueFlagsAreNotTrusted) {
  // An opaque picture that then gets a transparent hole: blending into the
  // hole must honour the destination's alpha.
  MemoryImage dest;
  Make(dest, 4, 1, 5, true);
  dest.ClearRect(Rect(1, 0, 2, 1));
  uint32_t half = 0x80FF0000;
  MemoryImage src;
  src.SetBits(&half, 1, 1);
  dest.Blit(&src, 1, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
  EXPECT_EQ(dest.GetBits()[1], 0x80FE0000u);  // alpha 128 kept, not forced to 255
  EXPECT_TRUE(dest.mHasTrans);
}

TEST(BlitTest, OtherDrawModesAndSourcesDrawNothing) {
  MemoryImage src, dest;
  Make(src, 4, 4, 1);
  Make(dest, 4, 4, 2);
  std::vector<uint32_t> before = Pixels(dest);
  dest.Blit(&src, 0, 0, Rect(0, 0, 4, 4), Color::White, 2);
  Image plain;
  dest.Blit(&plain, 0, 0, Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL);
  EXPECT_EQ(Pixels(dest), before);
}

TEST(BlitAdditiveTest, MatchesTheModel) {
  const Color tint(200, 100, 255, 180);
  for (int form = 0; form < 4; ++form) {
    bool srcAlpha = form & 1;
    for (bool tinted : {false, true}) {
      MemoryImage src;
      std::vector<uint32_t> spx = form < 2 ? Ref::Noise(24 * 6, 21) : Ref::RunNoise(24 * 6, 23, 30);
      if (!srcAlpha) {
        for (uint32_t& v : spx)
          if (Ref::A(v) != 0) v |= 0xFF000000;  // opaque and fully transparent pixels only
      }
      src.SetBits(spx.data(), 24, 6);
      ASSERT_EQ(src.mHasAlpha, srcAlpha);
      MemoryImage dest;
      Make(dest, 27, 9, 22);
      std::vector<uint32_t> before = Pixels(dest);
      Rect sr(0, 0, 24, 6);
      dest.Blit(&src, 1, 2, sr, tinted ? tint : Color::White, DRAWMODE_ADDITIVE);
      auto blend = [&](uint32_t s, uint32_t d) { return AddModel(s, d, srcAlpha, tint, tinted); };
      EXPECT_EQ(Pixels(dest), ModelCopy(before, 27, spx, 24, 1, 2, sr, blend))
          << "form " << form << " tinted " << tinted;
    }
  }
}

// The untinted rows in eight-, four- and one-pixel groups, with the 256-bit
// form on where the processor has it and off: every row length up to past
// two wide groups, from even and odd source columns, long partial runs as in
// a glow and short runs of every class.
TEST(BlitAdditiveTest, EveryRowLengthAndStartOnEveryVectorWidthMatchesTheModel) {
  const bool wide = Blend::gWideVectors;
  for (bool useWide : {false, wide}) {
    Blend::gWideVectors = useWide;
    for (int maxRun : {3, 40}) {
      for (bool srcAlpha : {true, false}) {
        std::vector<uint32_t> spx = Ref::RunNoise(40 * 3, 31 + maxRun, maxRun);
        if (!srcAlpha)
          for (uint32_t& v : spx)
            if (Ref::A(v) != 0) v |= 0xFF000000;
        MemoryImage src;
        src.SetBits(spx.data(), 40, 3);
        for (int w = 0; w <= 19; ++w)
          for (int x0 : {0, 1, 3}) {
            MemoryImage dest;
            Make(dest, 24, 5, 7 + w);
            std::vector<uint32_t> before = Pixels(dest);
            Rect sr(x0, 0, w, 3);
            dest.Blit(&src, 2, 1, sr, Color::White, DRAWMODE_ADDITIVE);
            auto blend = [&](uint32_t s, uint32_t d) { return AddModel(s, d, srcAlpha, Color::White, false); };
            ASSERT_EQ(Pixels(dest), ModelCopy(before, 24, spx, 40, 2, 1, sr, blend))
                << "wide " << useWide << " run " << maxRun << " alpha " << srcAlpha << " width " << w << " from " << x0;
          }
      }
    }
  }
  Blend::gWideVectors = wide;
}

TEST(BlitAdditiveTest, SaturatesKeepsAlphaAndSkipsTransparentPixels) {
  uint32_t srcPx[3] = {0xFFFFFFFF, 0x00FFFFFF, 0xFF102030};
  uint32_t dstPx[3] = {0xFFC8C8C8, 0x00C8C8C8, 0x00010203};
  MemoryImage src, dest;
  src.SetBits(srcPx, 3, 1);
  dest.SetBits(dstPx, 3, 1);
  dest.Blit(&src, 0, 0, Rect(0, 0, 3, 1), Color::White, DRAWMODE_ADDITIVE);
  EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{0xFFFFFFFF, 0x00C8C8C8, 0x00112233}));
}

TEST(BlitAdditiveTest, StaleSourceFlagsAreRefreshed) {
  uint32_t px[2] = {0xFF808080, 0xFF808080};
  MemoryImage src;
  src.SetBits(px, 2, 1);
  EXPECT_FALSE(src.mHasAlpha);
  src.GetBits()[0] = 0x40808080;  // now partly transparent
  src.OnPixelsChanged();
  uint32_t zero[2] = {0xFF000000, 0xFF000000};
  MemoryImage dest;
  dest.SetBits(zero, 2, 1);
  dest.Blit(&src, 0, 0, Rect(0, 0, 2, 1), Color::White, DRAWMODE_ADDITIVE);
  EXPECT_EQ(dest.GetBits()[0], 0xFF202020u);  // 128 x 64 >> 8
  EXPECT_EQ(dest.GetBits()[1], 0xFF7F7F7Fu);  // 128 x 255 >> 8
}

TEST(ClippingTest, DrawImageAtEveryEdgeMatchesTheModel) {
  MemoryImage src;
  Make(src, 6, 5, 31);
  std::vector<uint32_t> spx = Pixels(src);
  struct Case {
    int x, y;
  } cases[] = {{-3, 2}, {7, 2}, {2, -2}, {2, 8}, {-4, -3}, {8, 9}, {-6, 0}, {10, 0}, {2, 2}};
  for (const Case& c : cases) {
    MemoryImage dest;
    Make(dest, 10, 10, 32);
    std::vector<uint32_t> before = Pixels(dest);
    Graphics g(&dest);
    g.ClipRect(0, 0, 10, 10);
    g.DrawImage(&src, c.x, c.y);
    std::vector<uint32_t> want = before;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) {
        int dx = c.x + x, dy = c.y + y;
        if (dx < 0 || dy < 0 || dx >= 10 || dy >= 10) continue;
        want[dy * 10 + dx] = NormalUntinted(spx[y * 6 + x], want[dy * 10 + dx]);
      }
    EXPECT_EQ(Pixels(dest), want) << c.x << "," << c.y;
  }
}

TEST(LineTest, DiagonalAndStraightLines) {
  MemoryImage img;
  img.Create(4, 4);
  img.DrawLine(0, 0, 3, 3, Color(255, 255, 255, 255), DRAWMODE_NORMAL);
  std::vector<uint32_t> px = Pixels(img);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(px[i * 4 + i], 0xFFFEFEFEu);
  EXPECT_EQ(px[1], 0u);

  MemoryImage h;
  h.Create(5, 3);
  h.DrawLine(3.7, 1, 0.2, 1, Color(1, 2, 3), DRAWMODE_NORMAL);  // straight: a fill, written as is
  px = Pixels(h);
  EXPECT_EQ(px[5], 0xFF010203u);
  EXPECT_EQ(px[8], 0xFF010203u);
  EXPECT_EQ(px[9], 0u);

  // A shallow line steps the minor axis as its error term crosses 1.
  MemoryImage s;
  s.Create(5, 2);
  s.DrawLine(0, 0, 4, 1, Color(255, 0, 0, 128), DRAWMODE_NORMAL);
  px = Pixels(s);
  uint32_t red = 0xFF000000u | (((((128u * 255 + 128) >> 8) * 255 + 127) >> 8) << 16);
  // The error starts at 0 and reaches 1 after the fourth pixel.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(px[x], red) << x;
  EXPECT_EQ(px[4], 0u);
  EXPECT_EQ(px[5 + 3], 0u);
  EXPECT_EQ(px[5 + 4], red);

  MemoryImage add;
  uint32_t grey[4] = {0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080};
  add.SetBits(grey, 2, 2);
  add.DrawLine(0, 0, 1, 1, Color(255, 100, 0, 128), DRAWMODE_ADDITIVE);
  px = Pixels(add);
  EXPECT_EQ(px[0], 0xFFFFB280u);  // 128 + 128, 128 + 50, 128 + 0
  EXPECT_EQ(px[3], 0xFFFFB280u);
  EXPECT_EQ(px[1], 0xFF808080u);
}

namespace {

// The rotated draw, pixel by pixel, without the span arithmetic.
std::vector<uint32_t> ModelRotated(std::vector<uint32_t> dest, int dw, int dh, const std::vector<uint32_t>& src,
                                   int sw, const Rect& sr, float x, float y, const Rect& clip, double angle,
                                   float cx, float cy, int mode) {
  RectD box;
  if (!MemoryImage::GetRotatedBounds(x, y, sr, clip, angle, box, cx, cy)) return dest;
  double c = std::cos(angle), s = std::sin(angle);
  int64_t stepX = int64_t(c * 65536.0), stepY = int64_t(s * 65536.0);
  for (int i = 0; i < box.mHeight; ++i) {
    int row = int(box.mY) + i;
    double dy = row - cy - y;
    double dx0 = int(box.mX) - cx - x;
    int64_t sx = int64_t((cx + dx0 * c - dy * s) * 65536.0);
    int64_t sy = int64_t((cy + dx0 * s + dy * c) * 65536.0);
    for (int k = 0; k <= int(box.mWidth - 1); ++k, sx += stepX, sy += stepY) {
      int col = int(box.mX) + k;
      if (sx < 0 || sy < 0 || sx >= int64_t(sr.mWidth - 1) << 16 || sy >= int64_t(sr.mHeight - 1) << 16) continue;
      if (col < 0 || row < 0 || col >= dw || row >= dh) continue;
      int ix = sr.mX + int(sx >> 16), iy = sr.mY + int(sy >> 16);
      uint32_t p[4] = {src[iy * sw + ix], src[iy * sw + ix + 1], src[(iy + 1) * sw + ix],
                       src[(iy + 1) * sw + ix + 1]};
      uint64_t fx = (sx & 0xFFFF) | 1, fy = (sy & 0xFFFF) | 1;
      uint64_t wts[4] = {(65536 - fx) * (65536 - fy), fx * (65536 - fy), (65536 - fx) * fy, fx * fy};
      uint32_t cov[4], t = 0, sum[3] = {0, 0, 0};
      for (int n = 0; n < 4; ++n) {
        cov[n] = uint32_t(((wts[n] / 65536) * Ref::A(p[n])) >> 16);
        t += cov[n];
        sum[0] += Ref::R(p[n]) * cov[n];
        sum[1] += Ref::G(p[n]) * cov[n];
        sum[2] += Ref::B(p[n]) * cov[n];
      }
      if (t == 0) continue;
      uint32_t& d = dest[row * dw + col];
      uint32_t dc[3] = {Ref::R(d), Ref::G(d), Ref::B(d)};
      uint32_t o[3];
      uint32_t outAlpha;
      if (mode == DRAWMODE_ADDITIVE) {
        for (int n = 0; n < 3; ++n) o[n] = Ref::Sat(dc[n] + (sum[n] >> 8));
        outAlpha = Ref::A(d);
      } else if (t >= 251) {
        for (int n = 0; n < 3; ++n) o[n] = sum[n] >> 8;
        outAlpha = 255;
      } else {
        uint32_t da = Ref::A(d), inv = 256 - t, a = 256 - (256 - da) * inv / 256;
        for (int n = 0; n < 3; ++n) o[n] = std::min<uint32_t>(((sum[n] & ~255u) + (dc[n] * da >> 8) * inv) / a, 255);
        outAlpha = a - 1;
      }
      d = Ref::Pack(outAlpha, o[0], o[1], o[2]);
    }
  }
  return dest;
}

}  // namespace

TEST(RotatedTest, MatchesThePixelModel) {
  MemoryImage src;
  Make(src, 9, 7, 41);
  std::vector<uint32_t> spx = Pixels(src);
  struct Case {
    double angle;
    float x, y;
    Rect clip;
    int mode;
  } cases[] = {
      {0.5236, 6.3f, 4.1f, Rect(0, 0, 20, 16), DRAWMODE_NORMAL},
      {-1.2, 3.0f, 2.5f, Rect(2, 1, 9, 11), DRAWMODE_NORMAL},   // clipped on every side
      {2.8, 10.0f, 8.0f, Rect(0, 0, 20, 16), DRAWMODE_ADDITIVE},
      {0.3, -4.0f, -3.0f, Rect(0, 0, 20, 16), DRAWMODE_NORMAL},  // off the top-left edge
      {0.3, 15.0f, 12.0f, Rect(0, 0, 20, 16), DRAWMODE_NORMAL},  // off the bottom-right edge
  };
  Rect sr(1, 1, 7, 5);
  for (const Case& c : cases) {
    MemoryImage dest;
    Make(dest, 20, 16, 42);
    std::vector<uint32_t> want =
        ModelRotated(Pixels(dest), 20, 16, spx, 9, sr, c.x, c.y, c.clip, c.angle, 3.5f, 2.5f, c.mode);
    dest.BlitRotated(&src, c.x, c.y, sr, c.clip, Color::White, c.mode, c.angle, 3.5f, 2.5f);
    EXPECT_EQ(Pixels(dest), want) << c.angle;
  }
}

TEST(RotatedTest, FloatDrawAtAngleZeroLeavesLastColumnAndRow) {
  std::vector<uint32_t> px(4 * 3, 0xFF336699u);
  MemoryImage src;
  src.SetBits(px.data(), 4, 3);
  MemoryImage dest;
  dest.Create(6, 5);
  dest.BlitAtFloat(&src, 1.0f, 1.0f, Rect(0, 0, 4, 3), Rect(0, 0, 6, 5), Color::White, DRAWMODE_NORMAL);
  std::vector<uint32_t> out = Pixels(dest);
  // At a whole position the odd fractions give coverage 254: channel x 254 >> 8.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      bool covered = x >= 1 && x < 4 && y >= 1 && y < 3;
      ASSERT_EQ(out[y * 6 + x], covered ? 0xFF326597u : 0u) << x << "," << y;
    }
}

TEST(RotatedTest, TintMultipliesTheSource) {
  std::vector<uint32_t> px(3 * 3, 0xFFFFFFFFu);
  MemoryImage src;
  src.SetBits(px.data(), 3, 3);
  MemoryImage dest;
  std::vector<uint32_t> black(4, 0xFF000000u);
  dest.SetBits(black.data(), 2, 2);
  dest.BlitAtFloat(&src, 0, 0, Rect(0, 0, 3, 3), Rect(0, 0, 2, 2), Color(255, 0, 128), DRAWMODE_NORMAL);
  // Coverage 254: red 255 x 254 >> 8, blue (255 x 254) x 128 / 255 >> 8.
  EXPECT_EQ(dest.GetBits()[0], 0xFFFD007Fu);
}

TEST(StretchTest, FastStretch) {
  uint32_t one = 0xFF112233;
  MemoryImage src;
  src.SetBits(&one, 1, 1);
  MemoryImage dest;
  dest.Create(4, 4);
  dest.BlitStretched(&src, Rect(0, 0, 4, 4), Rect(0, 0, 1, 1), Rect(0, 0, 4, 4), Color::White, DRAWMODE_NORMAL,
                     true);
  for (uint32_t p : Pixels(dest)) EXPECT_EQ(p, Ref::OverDestAlpha(0xFF112233u, 0));
  const Color tint(100, 200, 50, 128);
  dest.BlitStretched(&src, Rect(0, 0, 4, 4), Rect(0, 0, 1, 1), Rect(0, 0, 2, 4), tint, DRAWMODE_NORMAL, true);
  std::vector<uint32_t> px = Pixels(dest);
  EXPECT_EQ(px[0], Ref::TintedOver(0xFF112233u, Ref::OverDestAlpha(0xFF112233u, 0), tint));
  EXPECT_EQ(px[3], Ref::OverDestAlpha(0xFF112233u, 0));  // outside the clip

  // 3 x 2 onto 7 x 5, clipped on the left and top: nearest samples, blended.
  MemoryImage s2;
  Make(s2, 3, 2, 51);
  std::vector<uint32_t> spx = Pixels(s2);
  MemoryImage d2;
  Make(d2, 8, 6, 52);
  std::vector<uint32_t> want = Pixels(d2);
  Rect clip(1, 1, 7, 5);
  d2.BlitStretched(&s2, Rect(0, 0, 7, 5), Rect(0, 0, 3, 2), clip, Color::White, DRAWMODE_NORMAL, true);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 6; ++j) {
      double stepX = 3.0 / 7, stepY = 2.0 / 5;
      double sx0 = 1 * stepX, sy0 = 1 * stepY;
      uint32_t s = spx[int(sy0 + i * ((2 - 1 * stepY) / 4)) * 3 + int(sx0 + j * ((3 - 1 * stepX) / 6))];
      uint32_t& d = want[(1 + i) * 8 + 1 + j];
      d = NormalUntinted(s, d);
    }
  EXPECT_EQ(Pixels(d2), want);
}

TEST(StretchTest, FilteredEnlargeTable) {
  uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};
  MemoryImage src;
  src.SetBits(px, 2, 1);
  MemoryImage dest;
  dest.Create(4, 1);
  dest.BlitStretched(&src, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Color::White, DRAWMODE_NORMAL,
                     false);
  // Weights 257/0, 171/86, 85/172, 257/0 over the two pixels; then over a
  // transparent destination at weight 255.
  EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{0xFF000000, 0xFF545454, 0xFFAAAAAA, 0xFFFEFEFE}));
}

TEST(StretchTest, FilteredShrinkTable) {
  uint32_t px[4] = {0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF};
  MemoryImage src;
  src.SetBits(px, 4, 1);
  MemoryImage dest;
  dest.Create(2, 1);
  dest.BlitStretched(&src, Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Color::White, DRAWMODE_NORMAL,
                     false);
  // Each pair of columns adds 2 x trunc(0.5 x 257) = 256.
  uint32_t alpha = 255u * 256 * 256 >> 16;  // 255
  uint32_t white = (255u * 256 * 256 >> 16) * 255 >> 8;
  EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{alpha << 24, alpha << 24 | white * 0x010101u}));
}

TEST(StretchTest, FilteredStaysInsideTheSource) {
  // A 1 x 1 destination left by the clip, from half a pixel of source: the
  // filter must sample the one pixel there is.
  uint32_t one = 0xFF406080;
  MemoryImage src;
  src.SetBits(&one, 1, 1);
  MemoryImage dest;
  dest.Create(2, 2);
  dest.BlitStretched(&src, Rect(0, 0, 2, 2), Rect(0, 0, 1, 1), Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL,
                     false);
  uint32_t out = dest.GetBits()[0];
  EXPECT_EQ(Ref::A(out), 255u);
  EXPECT_EQ(out, 0xFF3F5F7Fu);  // 257 x 256 weights, then over at weight 255
  EXPECT_EQ(dest.GetBits()[3], 0u);

  // Enlarging a clipped source whose right neighbour lies past the image.
  std::vector<uint32_t> col = {0xFFFF0000, 0xFF0000FF};
  MemoryImage tall;
  tall.SetBits(col.data(), 1, 2);
  MemoryImage d2;
  d2.Create(3, 5);
  d2.BlitStretched(&tall, Rect(0, 0, 3, 5), Rect(0, 0, 1, 2), Rect(0, 0, 3, 5), Color::White, DRAWMODE_NORMAL,
                   false);
  std::vector<uint32_t> out2 = Pixels(d2);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(Ref::R(out2[x]), 254u);
    EXPECT_EQ(Ref::B(out2[4 * 3 + x]), 254u);
  }
}

namespace {

// The filtered stretch written out with its full cell buffers, one channel
// at a time, for comparing with the blitter.
std::vector<uint32_t> ModelFiltered(std::vector<uint32_t> dest, int dw, int dh, const std::vector<uint32_t>& src,
                                    int sw, int sh, const Rect& dr, const RectD& sr, const Color& tint) {
  int left = int(std::floor(sr.mX)), top = int(std::floor(sr.mY));
  int width = int(std::ceil(sr.mX - left + sr.mWidth)), height = int(std::ceil(sr.mY - top + sr.mHeight));
  width = std::min(left + width, sw) - left;
  height = std::min(top + height, sh) - top;
  const int cells = dr.mWidth + 4, rows = dr.mHeight + 4;
  // One axis: adds line x weight into cells, as the blitter's filter does.
  auto axis = [](int count, double first, double exact, int destCount, int unit, auto add) {
    int lo = int(std::floor(first));
    if (destCount <= exact) {
      double r = destCount / exact;
      for (int i = 0; i < count; ++i) {
        double m = r * (lo - first) + 1 + r * i;
        int cell = int(std::floor(m));
        if (m + r <= cell + 1) {
          add(cell, i, int(r * unit));
        } else {
          add(cell, i, int((cell + 1 - m) * unit));
          add(cell + 1, i, int((m + r - cell - 1) * unit));
        }
      }
    } else {
      for (int k = 1; k <= destCount + 2; ++k) {
        double u = destCount > 1 ? (exact - 1) / (destCount - 1) * (k - 1) + first : first;
        int i0 = std::clamp(int(std::floor(u)) - lo, 0, count - 1);
        int i1 = std::min(i0 + 1, count - 1);
        int t = int((1.0 - (u - std::floor(u))) * unit);
        add(k, i0, t);
        add(k, i1, unit - t);
      }
    }
  };
  std::vector<int64_t> h(size_t(height) * cells * 4, 0), v(size_t(rows) * cells * 4, 0);
  for (int y = 0; y < height; ++y)
    axis(width, sr.mX, sr.mWidth, dr.mWidth, 257, [&](int cell, int i, int w) {
      uint32_t p = src[(top + y) * sw + left + i];
      for (int ch = 0; ch < 4; ++ch) h[(size_t(y) * cells + cell) * 4 + ch] += int64_t((p >> (8 * ch)) & 255) * w;
    });
  axis(height, sr.mY, sr.mHeight, dr.mHeight, 256, [&](int row, int line, int w) {
    for (int c = 0; c < cells * 4; ++c) v[size_t(row) * cells * 4 + c] += h[size_t(line) * cells * 4 + c] * w;
  });
  for (int i = 0; i < dr.mHeight; ++i)
    for (int j = 0; j < dr.mWidth; ++j) {
      int x = dr.mX + j, y = dr.mY + i;
      if (x < 0 || y < 0 || x >= dw || y >= dh) continue;
      const int64_t* acc = &v[(size_t(i + 1) * cells + j + 1) * 4];
      uint32_t p = uint32_t(acc[3] >> 16) << 24 | uint32_t(acc[2] >> 16) << 16 | uint32_t(acc[1] >> 16) << 8 |
                   uint32_t(acc[0] >> 16);
      if (Ref::A(p) == 0) continue;
      uint32_t& d = dest[y * dw + x];
      d = tint == Color::White ? Ref::OverDestAlpha(p, d) : Ref::TintedOver(p, d, tint);
    }
  return dest;
}

}  // namespace

TEST(StretchTest, FilteredMatchesTheModel) {
  const Color tint(250, 120, 30, 190);
  struct Case {
    int sw, sh;
    Rect dest, clip;
    Color color;
    bool opaqueDest = false;
  } cases[] = {
      {5, 4, Rect(1, 2, 13, 9), Rect(0, 0, 20, 16), Color::White},   // enlarge
      {13, 9, Rect(2, 1, 5, 4), Rect(0, 0, 20, 16), Color::White},   // shrink
      {7, 3, Rect(0, 0, 3, 11), Rect(0, 0, 20, 16), Color::White},   // shrink across, enlarge down
      {6, 6, Rect(-3, -2, 17, 15), Rect(2, 1, 11, 9), Color::White},  // clipped: fractional source area
      {9, 5, Rect(12, 10, 15, 11), Rect(0, 0, 40, 40), Color::White},  // partly off the image
      {5, 4, Rect(1, 2, 13, 9), Rect(0, 0, 20, 16), tint},             // a tint multiplies the result
      // At its own size: whole, clipped, partly off the image, tinted, onto an opaque image.
      {8, 6, Rect(3, 2, 8, 6), Rect(0, 0, 20, 16), Color::White},
      {8, 6, Rect(-2, -1, 8, 6), Rect(1, 1, 15, 12), Color::White},
      {8, 6, Rect(15, 12, 8, 6), Rect(0, 0, 40, 40), Color::White},
      {8, 6, Rect(3, 2, 8, 6), Rect(0, 0, 20, 16), tint},
      {8, 6, Rect(3, 2, 8, 6), Rect(4, 3, 16, 13), Color::White, true},
  };
  for (const Case& c : cases) {
    MemoryImage src;
    Make(src, c.sw, c.sh, 61);
    MemoryImage dest;
    Make(dest, 20, 16, 62, c.opaqueDest);
    RectD srcClipped;
    Rect destClipped;
    ASSERT_TRUE(MemoryImage::ClipStretched(Rect(0, 0, c.sw, c.sh), c.clip, c.dest, srcClipped, destClipped));
    std::vector<uint32_t> want =
        ModelFiltered(Pixels(dest), 20, 16, Pixels(src), c.sw, c.sh, destClipped, srcClipped, c.color);
    dest.BlitStretched(&src, c.dest, Rect(0, 0, c.sw, c.sh), c.clip, c.color, DRAWMODE_NORMAL, false);
    EXPECT_EQ(Pixels(dest), want) << "at (" << c.dest.mX << ", " << c.dest.mY << ") " << c.sw << "x" << c.sh << " to " << c.dest.mWidth << "x" << c.dest.mHeight;
  }
}
