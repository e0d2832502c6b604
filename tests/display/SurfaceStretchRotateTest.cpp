// Nearest stretches (plain and mirrored) and bilinear rotations onto the
// surface in every layout, against a plain one-pixel-at-a-time reference of
// the same arithmetic kept here: 16.16 stepping, the bilinear weights and
// sums, the fade, tint and additive rules (on 16-bit surfaces the rule of
// support/SurfaceRule16.h: 8-bit channels, rounded, nearest steps).  Every
// surface pixel must match,
// for sources with and without a palette, tints and modes, and draws
// clipped at each edge.  Opaque fills against fills of single pixels.
#include <cmath>
#include <memory>
#include <vector>

#include "framework/graphics/Blend.h"
#include "framework/graphics/DDImageFormat.h"
#include "framework/graphics/Graphics.h"
#include "graphics/BlitReference.h"
#include "support/DisplayTestKit.h"
#include "support/SurfaceRule16.h"

namespace Zuvi::Test {
namespace {

// The nearest stretch of src's natives (16-bit surfaces: its own pixels)
// into the destination rect D from the source area E, one destination pixel
// at a time.
void ReferenceStretch(DDImage& dest, MemoryImage& src, const Rect& D, const RectD& E, const Color& color,
                      int drawMode, bool mirrored) {
  const uint32_t* native = src.GetNativeData(dest.mDDInterface);
  ASSERT_NE(native, nullptr);
  std::vector<uint32_t> own;
  if (src.InPaletteForm())
    own.assign(src.mColorTable, src.mColorTable + 256);
  else
    own.assign(src.GetBits(), src.GetBits() + static_cast<size_t>(src.mWidth) * src.mHeight);
  ASSERT_TRUE(dest.LockSurface());
  SurfaceFormat f(*dest.mDDInterface, dest.mLockedSurfaceDesc);
  const SurfaceRule16 rule(*dest.mDDInterface);
  const bool paletted = src.InPaletteForm();
  const int32_t fx = static_cast<int32_t>(E.mWidth * 65536 / D.mWidth);
  const int32_t fy = static_cast<int32_t>(E.mHeight * 65536 / D.mHeight);
  const int32_t u0 = static_cast<int32_t>(E.mX * 65536);
  int32_t v = static_cast<int32_t>(E.mY * 65536);
  const bool untinted = Blend::IsUntinted(color);
  const auto k = Blend::ScaledTint<uint64_t>(color);
  for (int j = 0; j < D.mHeight; ++j, v += fy) {
    int32_t u = u0;
    for (int i = 0; i < D.mWidth; ++i, u += fx) {
      const size_t p = static_cast<size_t>(v >> 16) * src.mWidth + static_cast<size_t>(u >> 16);
      const uint32_t n = paletted ? native[src.mColorIndices[p]] : native[p];
      const uint32_t argb = paletted ? own[src.mColorIndices[p]] : own[p];
      const int x = mirrored ? D.mX + D.mWidth - 1 - i : D.mX + i;
      uint32_t d = f.bits == 16 ? f.Row<uint16_t>(D.mY + j)[x] : f.Row<uint32_t>(D.mY + j)[x];
      if (f.bits == 16) {
        d = drawMode != DRAWMODE_NORMAL ? rule.AddPixel(d, argb, color) : rule.OverPixel(d, argb, color);
      } else if (drawMode != DRAWMODE_NORMAL) {
        if (n == 0) continue;
        d = f.AddNative(d, n, k, untinted);
      } else if (!untinted) {
        const uint32_t e = Blend::TintedAlpha(n >> 24, static_cast<uint32_t>(color.mAlpha));
        if (e == 0) continue;
        d = f.TintedOver(d, n, 256 - e, k);
      } else {
        const uint32_t a = n >> 24;
        if (a == 0) continue;
        d = n + f.FadeChannels(d, 256 - a);
      }
      if (f.bits == 16)
        f.Row<uint16_t>(D.mY + j)[x] = static_cast<uint16_t>(d);
      else
        f.Row<uint32_t>(D.mY + j)[x] = d;
    }
  }
  dest.UnlockSurface();
}

// The bilinear rotation of src's ARGB pixels: each destination pixel of the
// clipped bounds whose four neighbours lie in the source rect.
void ReferenceRotate(DDImage& dest, MemoryImage& src, float x, float y, const Rect& srcRect, const Rect& clip,
                     const Color& color, int drawMode, double angle, float cx, float cy) {
  RectD B;
  if (!MemoryImage::GetRotatedBounds(x, y, srcRect, clip, angle, B, cx, cy)) return;
  const bool paletted = src.InPaletteForm();
  const uint32_t* pixels = paletted ? nullptr : src.GetBits();
  ASSERT_TRUE(paletted || pixels);
  ASSERT_TRUE(dest.LockSurface());
  SurfaceFormat f(*dest.mDDInterface, dest.mLockedSurfaceDesc);
  const SurfaceRule16 rule(*dest.mDDInterface);
  const double cs = std::cos(angle), sn = std::sin(angle);
  const int32_t C = static_cast<int32_t>(cs * 65536), S = static_cast<int32_t>(sn * 65536);
  const int X0 = static_cast<int>(B.mX), Y0 = static_cast<int>(B.mY);
  const int columns = static_cast<int>(B.mWidth - 1.0) + 1;
  const bool untinted = Blend::IsUntinted(color);
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  const auto k = Blend::ScaledTint<uint64_t>(color);
  auto at = [&](int sx, int sy) -> uint32_t {
    const size_t p = static_cast<size_t>(srcRect.mY + sy) * src.mWidth + (srcRect.mX + sx);
    return paletted ? src.mColorTable[src.mColorIndices[p]] : pixels[p];
  };
  for (int i = 0; i < B.mHeight; ++i) {
    const double dx = X0 - cx - x, dy = (Y0 + i) - cy - y;
    int32_t u = static_cast<int32_t>((cs * dx - sn * dy + cx) * 65536);
    int32_t v = static_cast<int32_t>((sn * dx + cs * dy + cy) * 65536);
    for (int col = 0; col < columns; ++col, u += C, v += S) {
      const int64_t lu = u, lv = v;
      if (lu < 0 || lu > (static_cast<int64_t>(srcRect.mWidth - 1) << 16) - 1 || lv < 0 ||
          lv > (static_cast<int64_t>(srcRect.mHeight - 1) << 16) - 1)
        continue;
      const int sx = u >> 16, sy = v >> 16;
      const uint32_t p[4] = {at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1)};
      const uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFE) + 1, fy = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
      const uint32_t wt[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16,
                              ((65536 - fx) * fy) >> 16, (fx * fy) >> 16};
      uint64_t R = 0, G = 0, Bl = 0;
      uint32_t sum = 0;
      for (int q = 0; q < 4; ++q) {
        uint32_t a = (wt[q] * (p[q] >> 24)) >> 16;
        if (!untinted && drawMode == DRAWMODE_NORMAL) a = (a * A) >> 8;
        sum += a;
        R += static_cast<uint64_t>(p[q] & 0xFF0000) * a;
        G += static_cast<uint64_t>(p[q] & 0xFF00) * a;
        Bl += static_cast<uint64_t>(p[q] & 0xFF) * a;
      }
      const int px = X0 + col, py = Y0 + i;
      const uint32_t d = f.bits == 16 ? f.Row<uint16_t>(py)[px] : f.Row<uint32_t>(py)[px];
      uint32_t result = 0;
      if (f.bits == 16) {
        // The sums are each channel times the weighted alphas, out of
        // 255 x 255, sum the weighted alphas out of 255.
        const double S[3] = {double(R >> 16), double(G >> 8), double(Bl)};
        const int tc[3] = {color.mRed, color.mGreen, color.mBlue};
        int col[3];
        if (drawMode == DRAWMODE_NORMAL) {
          for (int c = 0; c < 3; ++c)
            col[c] = SurfaceRule16::Round255(double(rule.Wide(d, c)) * (255 - sum) +
                                             (untinted ? S[c] : SurfaceRule16::Round255(S[c] * tc[c])));
          result = rule.Near(col[0], 0) | rule.Near(col[1], 1) | rule.Near(col[2], 2);
        } else {
          for (int c = 0; c < 3; ++c) col[c] = SurfaceRule16::Round255(S[c] * double(k[c]) / 255.0);
          result = rule.Add(d, col);
        }
      } else if (drawMode == DRAWMODE_NORMAL) {
        const uint64_t t[3] = {untinted ? R >> 8 : ((R >> 8) * (color.mRed + 1u)) >> 8,
                               untinted ? G >> 8 : ((G >> 8) * (color.mGreen + 1u)) >> 8,
                               untinted ? Bl >> 8 : ((Bl >> 8) * (color.mBlue + 1u)) >> 8};
        const int shift[3] = {24, 16, 8};
        for (int c = 0; c < 3; ++c)
          result |= static_cast<uint32_t>(((t[c] >> (shift[c] - f.b[c])) << f.s[c]) +
                                          ((((d & f.m[c]) * (256 - sum)) >> 8) & f.m[c]));
      } else {
        const uint64_t index[3] = {((R >> (32 - f.b[0])) * k[0]) >> 8, (G * k[1]) >> (32 - f.b[1]),
                                   (Bl * k[2]) >> (24 - f.b[2])};
        for (int c = 0; c < 3; ++c)
          result |= static_cast<uint32_t>(f.T[c][index[c] + ((d & f.m[c]) >> f.s[c])]) << f.s[c];
      }
      if (f.bits == 16)
        f.Row<uint16_t>(py)[px] = static_cast<uint16_t>(result);
      else
        f.Row<uint32_t>(py)[px] = result;
    }
  }
  dest.UnlockSurface();
}

constexpr int kDestW = 64, kDestH = 48;

struct Draw {
  const char* what;
  int mode;
  Color tint;
};
// (White spelt out: a table made before main cannot count on Color::White.)
const Draw kDraws[] = {
    {"alpha", DRAWMODE_NORMAL, Color(255, 255, 255, 255)},
    {"tinted, translucent tint", DRAWMODE_NORMAL, Color(255, 200, 100, 200)},
    {"tinted, opaque tint", DRAWMODE_NORMAL, Color(90, 255, 170)},
    {"additive", DRAWMODE_ADDITIVE, Color(255, 255, 255, 255)},
    {"additive, tinted", DRAWMODE_ADDITIVE, Color(255, 128, 40, 230)},
};

// Sources: sprite-like runs of clear, opaque and translucent pixels, bright
// enough in places to clip when added; and the same in palette form.
std::vector<uint32_t> SourcePixels(int w, int h, uint32_t seed) {
  std::vector<uint32_t> src = Ref::RunNoise(w * h, seed, 9);
  for (size_t i = 0; i < src.size(); i += 3) src[i] |= 0xE0F0E0;
  return src;
}

std::vector<uint32_t> FewColours(int w, int h) {
  std::vector<uint32_t> src = SourcePixels(w, h, 71);
  for (uint32_t& p : src) p = (p >> 24) == 0 ? 0 : (p & 0xFFC0C0C0u) | 0x00102030u;
  return src;
}

std::vector<uint32_t> Screen() {
  std::vector<uint32_t> screen = Ref::Noise(kDestW * kDestH, 5, true);
  for (size_t i = 0; i < screen.size(); i += 2) screen[i] |= 0xC0C0C0;
  return screen;
}

// The two surfaces alike, and the draw having changed some pixel of the
// screen it was made on.
void ExpectSameSurface(DDImage& got, DDImage& want, DDImage& before, const std::string& what, bool drawn = true) {
  bool changed = false;
  for (int y = 0; y < kDestH; ++y) {
    const std::vector<uint32_t> row = SurfaceRow(got, y);
    ASSERT_EQ(row, SurfaceRow(want, y)) << what << " row " << y;
    changed = changed || row != SurfaceRow(before, y);
  }
  if (drawn) {
    EXPECT_TRUE(changed) << what << ": nothing drawn";
  }
}

TEST(SurfaceStretchRotate, NearestStretchesMatchTheOnePixelReference) {
  struct Stretch {
    const char* what;
    Rect dest, src;
  };
  // Source 23 x 13.  Enlarged, shrunk, odd factors, and clipped at every
  // edge of the clip rect (which leaves fractional source areas).
  const Stretch stretches[] = {
      {"enlarged 2.5x", Rect(4, 3, 57, 32), Rect(0, 0, 23, 13)},
      {"shrunk", Rect(9, 5, 11, 7), Rect(1, 2, 21, 11)},
      {"wider, shorter", Rect(2, 20, 61, 5), Rect(3, 1, 17, 12)},
      {"one column stretched", Rect(30, 1, 7, 40), Rect(5, 0, 1, 13)},
      {"clipped left and top", Rect(-17, -9, 50, 30), Rect(0, 0, 23, 13)},
      {"clipped right and bottom", Rect(40, 30, 45, 37), Rect(0, 0, 23, 13)},
      {"same size", Rect(7, 7, 23, 13), Rect(0, 0, 23, 13)},
  };
  const Rect clips[] = {Rect(0, 0, kDestW, kDestH), Rect(5, 4, 50, 37)};
  const std::vector<uint32_t> screen = Screen();
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout, kDestW, kDestH);
    for (bool paletted : {false, true}) {
      auto source = std::make_unique<MemoryImage>(&fx.app);
      const std::vector<uint32_t> pixels = paletted ? FewColours(23, 13) : SourcePixels(23, 13, 41);
      source->SetBits(pixels.data(), 23, 13);
      if (paletted) {
        ASSERT_TRUE(source->ConvertToPalette());
      }
      for (const Draw& draw : kDraws)
        for (const Stretch& s : stretches)
          for (const Rect& clip : clips)
            for (bool mirrored : {false, true}) {
              auto got = fx.MakeImage(kDestW, kDestH, screen);
              auto before = fx.MakeImage(kDestW, kDestH, screen);
              auto want = fx.MakeImage(kDestW, kDestH, screen);
              Rect D;
              RectD E;
              if (mirrored) {
                got->BlitStretchedMirrored(source.get(), s.dest, s.src, clip, draw.tint, draw.mode, true);
                ASSERT_TRUE(MemoryImage::ClipStretchedMirrored(s.src, clip, s.dest, E, D));
              } else {
                got->BlitStretched(source.get(), s.dest, s.src, clip, draw.tint, draw.mode, true);
                ASSERT_TRUE(MemoryImage::ClipStretched(s.src, clip, s.dest, E, D));
              }
              ReferenceStretch(*want, *source, D, E, draw.tint, draw.mode, mirrored);
              ExpectSameSurface(*got, *want, *before,
                                std::string(layout.name) + (paletted ? " paletted " : " ") + draw.what + ", " +
                                    s.what + (mirrored ? ", mirrored" : "") + ", clip x " + std::to_string(clip.mX));
            }
    }
  }
}

TEST(SurfaceStretchRotate, RotationsMatchTheOnePixelReference) {
  struct Turn {
    const char* what;
    double angle;
    float x, y;
  };
  const double pi = std::acos(-1.0);
  // Source rect 19 x 11 (of a 23 x 13 picture), turned about (9.5, 5.5).
  const Turn turns[] = {
      {"not turned", 0.0, 20.0f, 15.0f},
      {"a quarter turn", pi / 2, 21.0f, 14.0f},
      {"a hundredth of a radian", 0.01, 20.5f, 15.25f},
      {"back by 0.3", -0.3, 19.0f, 16.0f},
      {"2.5 radians", 2.5, 22.0f, 13.0f},
      {"a half turn", pi, 20.0f, 15.0f},
      {"off the left edge", 0.7, -8.0f, 15.0f},
      {"off the top edge", -1.1, 20.0f, -6.0f},
      {"off the right edge", 0.2, 52.0f, 20.0f},
      {"off the bottom edge", 1.9, 25.0f, 41.0f},
  };
  const Rect srcRect(2, 1, 19, 11);
  const Rect clips[] = {Rect(0, 0, kDestW, kDestH), Rect(13, 9, 17, 13)};
  const std::vector<uint32_t> screen = Screen();
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout, kDestW, kDestH);
    for (bool paletted : {false, true}) {
      // A picture in memory, as the game's turned pictures are.
      auto source = std::make_unique<MemoryImage>(&fx.app);
      const std::vector<uint32_t> pixels = paletted ? FewColours(23, 13) : SourcePixels(23, 13, 43);
      source->SetBits(pixels.data(), 23, 13);
      if (paletted) {
        ASSERT_TRUE(source->ConvertToPalette());
      }
      for (const Draw& draw : kDraws)
        for (const Turn& t : turns)
          for (const Rect& clip : clips) {
            auto got = fx.MakeImage(kDestW, kDestH, screen);
            auto before = fx.MakeImage(kDestW, kDestH, screen);
            auto want = fx.MakeImage(kDestW, kDestH, screen);
            got->BlitRotated(source.get(), t.x, t.y, srcRect, clip, draw.tint, draw.mode, t.angle, 9.5f, 5.5f);
            ReferenceRotate(*want, *source, t.x, t.y, srcRect, clip, draw.tint, draw.mode, t.angle, 9.5f, 5.5f);
            ExpectSameSurface(*got, *want, *before,
                              std::string(layout.name) + (paletted ? " paletted " : " ") + draw.what + ", " +
                                  t.what + ", clip x " + std::to_string(clip.mX),
                              clip.mX == 0);
          }
    }
  }
}

// Rotations over a table of picture sizes, angles and tints, the tints'
// edges included (none, a clear tint, an alpha of one, white just short of
// opaque, black, one channel off), and pictures clear outside a disc (the
// samples out of its reach are skipped), in every layout: the compiled-in
// forms of the 5-6-5 and x8-8-8 layouts against the one-pixel reference,
// every pixel.
TEST(SurfaceStretchRotate, RotationsMatchTheOnePixelReferenceOverSizesAnglesAndTints) {
  struct Picture {
    int w, h;
    uint32_t seed;
    double disc;  // > 0: clear outside a disc of this radius about (disc, disc), as a turned sun
  };
  const Picture pictures[] = {{2, 2, 3, 0},    {3, 9, 5, 0},      {17, 6, 7, 0},    {40, 31, 11, 0},
                              {71, 57, 13, 0}, {36, 36, 17, 14.5}, {45, 30, 19, 9}, {30, 30, 23, 0.1}};
  const Color tints[] = {Color(255, 255, 255, 255), Color(255, 200, 100, 200), Color(0, 0, 0, 255),
                         Color(255, 255, 255, 254), Color(255, 255, 254, 255), Color(12, 250, 99, 1),
                         Color(200, 10, 77, 0),     Color(255, 255, 255, 128), Color(1, 128, 254, 255)};
  const double angles[] = {0.0, 0.004, -0.02, 0.5, 1.0, -1.3, 1.5707963, 2.2, 3.14159265, -2.9, 4.4, 6.2};
  const std::vector<uint32_t> screen = Screen();
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout, kDestW, kDestH);
    for (const Picture& pic : pictures)
      for (bool paletted : {false, true}) {
        auto source = std::make_unique<MemoryImage>(&fx.app);
        std::vector<uint32_t> pixels = SourcePixels(pic.w, pic.h, pic.seed);
        if (pic.disc > 0)
          for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x)
              if (std::hypot(x + 0.5 - pic.disc, y + 0.5 - pic.disc) > pic.disc) pixels[y * pic.w + x] = 0x00FFFFFFu;
        // In palette form: two alphas of 64 colours, and clear.
        if (paletted)
          for (uint32_t& p : pixels) p = (p >> 24) == 0 ? 0 : (p & 0x80C0C0C0u) | 0x7F102030u;
        source->SetBits(pixels.data(), pic.w, pic.h);
        if (paletted) {
          ASSERT_TRUE(source->ConvertToPalette());
        }
        const Rect srcRect(0, 0, pic.w, pic.h);
        const float cx = pic.w / 2.0f, cy = pic.h / 2.0f;
        for (const Color& tint : tints)
          for (double angle : angles) {
            // Centred on the destination, a little off whole pixels.
            const float x = kDestW / 2.0f - cx + 0.3f, y = kDestH / 2.0f - cy - 0.2f;
            auto got = fx.MakeImage(kDestW, kDestH, screen);
            auto before = fx.MakeImage(kDestW, kDestH, screen);
            auto want = fx.MakeImage(kDestW, kDestH, screen);
            const Rect clip(0, 0, kDestW, kDestH);
            got->BlitRotated(source.get(), x, y, srcRect, clip, tint, DRAWMODE_NORMAL, angle, cx, cy);
            ReferenceRotate(*want, *source, x, y, srcRect, clip, tint, DRAWMODE_NORMAL, angle, cx, cy);
            ExpectSameSurface(*got, *want, *before,
                              std::string(layout.name) + (paletted ? " paletted " : " ") + std::to_string(pic.w) +
                                  "x" + std::to_string(pic.h) + " tint " + std::to_string(tint.mRed) + "," +
                                  std::to_string(tint.mGreen) + "," + std::to_string(tint.mBlue) + "," +
                                  std::to_string(tint.mAlpha) + " angle " + std::to_string(angle),
                              false);
          }
      }
  }
}

// Drawing with the tint on and the colour opaque white is drawing untinted:
// random pictures turned by random angles (and drawn unturned) through
// Graphics, tint on against tint off, in every layout, every pixel alike.
TEST(SurfaceStretchRotate, AnOpaqueWhiteTintDrawsAsNoTint) {
  const std::vector<uint32_t> screen = Screen();
  uint32_t seed = 1;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout, kDestW, kDestH);
    for (int round = 0; round < 24; ++round) {
      const int w = 2 + static_cast<int>(next() % 40), h = 2 + static_cast<int>(next() % 30);
      auto source = std::make_unique<MemoryImage>(&fx.app);
      const std::vector<uint32_t> pixels = SourcePixels(w, h, next());
      source->SetBits(pixels.data(), w, h);
      const double angle = (static_cast<double>(next() % 20000) / 10000.0 - 1.0) * 3.5;
      const int x = static_cast<int>(next() % kDestW) - w / 2, y = static_cast<int>(next() % kDestH) - h / 2;
      auto tinted = fx.MakeImage(kDestW, kDestH, screen);
      auto plain = fx.MakeImage(kDestW, kDestH, screen);
      {
        Graphics g(tinted.get());
        g.SetTintImages(true);
        g.SetColor(Color(255, 255, 255, 255));
        g.DrawImageRotated(source.get(), x, y, angle, w / 2, h / 2);
        g.DrawImage(source.get(), x + 3, y - 2);
      }
      {
        Graphics g(plain.get());
        g.SetColor(Color(10, 20, 30, 40));
        g.DrawImageRotated(source.get(), x, y, angle, w / 2, h / 2);
        g.DrawImage(source.get(), x + 3, y - 2);
      }
      for (int row = 0; row < kDestH; ++row)
        ASSERT_EQ(SurfaceRow(*tinted, row), SurfaceRow(*plain, row))
            << layout.name << " " << w << "x" << h << " angle " << angle << " row " << row;
    }
  }
}

// Opaque fills of rows of every length up to past two vector stores, from
// an odd column: each surface pixel as a fill of that pixel alone makes it.
TEST(SurfaceStretchRotate, OpaqueFillRowsMatchOnePixelFills) {
  const Color colours[] = {Color(17, 99, 201), Color(255, 255, 255), Color(0, 0, 0)};
  const std::vector<uint32_t> screen = Screen();
  for (const PixelLayout& layout : kLayouts) {
    DisplayFixture fx(layout, kDestW, kDestH);
    for (const Color& colour : colours)
      for (int width = 0; width <= 40; ++width) {
        auto got = fx.MakeImage(kDestW, kDestH, screen);
        auto before = fx.MakeImage(kDestW, kDestH, screen);
        auto want = fx.MakeImage(kDestW, kDestH, screen);
        got->FillRect(Rect(3, 2, width, 3), colour, DRAWMODE_NORMAL);
        for (int y = 2; y < 5; ++y)
          for (int x = 3; x < 3 + width; ++x) want->FillRect(Rect(x, y, 1, 1), colour, DRAWMODE_NORMAL);
        ExpectSameSurface(*got, *want, *before, std::string(layout.name) + " width " + std::to_string(width),
                          width > 0);
      }
  }
}

}  // namespace
}  // namespace Zuvi::Test
