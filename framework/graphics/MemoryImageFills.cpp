// The memory image's fills, clears and lines.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Blend.h"
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

using namespace Blend;

namespace {

// A constant colour (alpha 1..254) over a row of the destination.
void FillOverRow(uint32_t color, uint32_t* d, int n) {
  // The index runs on through all the loops: with SSE2, a row of 15 goes as one group of eight,
  // one of four and three single pixels; without it the last loop does the whole row.
  int i = 0;
#ifdef __SSE2__
  // Over an opaque destination pixel the weight is the colour's alpha:
  // c = (s a + d (256 - a)) >> 8 for red and green, (d (256 - a) >> 8) + (s a >> 8) for blue.
  const uint32_t a = A8(color);
  const __m128i zero = _mm_setzero_si128();
  // Blue adds its two products shifted separately: the same sum with the
  // low bytes of both cleared.  The alpha lanes give (255 << 8) >> 8.
  const short sr = static_cast<short>(R8(color) * a), sg = static_cast<short>(G8(color) * a),
              sb = static_cast<short>((B8(color) * a) & 0xFF00);
  // Products reach 255 x 254 = 64770, past a signed short, but the 16-bit additions wrap, so the
  // bit patterns stay right as long as the later shift is the unsigned one.
  const __m128i sa = _mm_set_epi16(static_cast<short>(0xFF00), sr, sg, sb, static_cast<short>(0xFF00), sr, sg, sb);
  // The alpha lanes weigh the destination by 0, so only the constant 0xFF00 is left there and the
  // result stays opaque. With a = 128, red 200 over 100 gives (25600 + 12800) >> 8 = 150.
  const __m128i inv4 = _mm_set_epi16(0, static_cast<short>(256 - a), static_cast<short>(256 - a),
                                     static_cast<short>(256 - a), 0, static_cast<short>(256 - a),
                                     static_cast<short>(256 - a), static_cast<short>(256 - a));
  const __m128i blueLowCleared = BlueLowCleared();
  auto blend4 = [&](__m128i dv) {
    // The mask changes results: with a = 129 and blue 1 over 1, the products 129 and 127 would add
    // up to 256 and give 1, but cleared separately they give 0.
    __m128i lo = _mm_and_si128(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv4), blueLowCleared);
    __m128i hi = _mm_and_si128(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv4), blueLowCleared);
    return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sa, lo), 8), _mm_srli_epi16(_mm_add_epi16(sa, hi), 8));
  };
  const __m128i alphaMask = AlphaMask4();
  auto group4 = [&](int at) {
    __m128i dv = Load4(d + at);
    // blend4 ignores the destination alpha and writes 255, so one pixel that is not opaque sends
    // its whole group of four through OverDestAlpha.
    if (AllOpaque4(dv)) {
      Store4(d + at, blend4(dv));
    } else {
      for (int k = at; k < at + 4; ++k) d[k] = OverDestAlpha(color, d[k]);
    }
  };
  for (; i + 8 <= n; i += 8) {  // one opacity test for eight pixels
    __m128i d0 = Load4(d + i), d1 = Load4(d + i + 4);
    __m128i both = _mm_and_si128(_mm_and_si128(d0, d1), alphaMask);
    // The AND keeps all the mask's bits only if all eight pixels have them set.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(both, alphaMask)) == 0xFFFF) {
      Store4(d + i, blend4(d0));
      Store4(d + i + 4, blend4(d1));
    } else {
      group4(i);
      group4(i + 4);
    }
  }
  for (; i + 4 <= n; i += 4) group4(i);
#endif
  for (; i < n; ++i) d[i] = OverDestAlpha(color, d[i]);
}

}  // namespace

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
  // Together with the 255 branch below, this keeps FillOverRow to its alpha range of 1 to 254.
  if (color.mAlpha == 0) return;
  Rect r = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (r.mWidth <= 0 || r.mHeight <= 0) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  uint32_t packed = color.ToInt();
  if (color.mAlpha == 255) {
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
      // Rows lie mWidth pixels apart. Widening y before the multiplication keeps the offset from
      // overflowing an int.
      uint32_t* row = bits + static_cast<size_t>(y) * mWidth + r.mX;
      std::fill(row, row + r.mWidth, packed);
    }
  } else {
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
      FillOverRow(packed, bits + static_cast<size_t>(y) * mWidth + r.mX, r.mWidth);
  }
  PixelsChangedByDraw();
}

// Writes zero to all four channels without blending, so it can make pixels transparent again,
// which FillRect cannot. It reports through OnPixelsChanged, not PixelsChangedByDraw as the fills
// and lines do.
void MemoryImage::ClearRect(const Rect& rect) {
  Rect r = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (r.mWidth <= 0 || r.mHeight <= 0) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
    uint32_t* row = bits + static_cast<size_t>(y) * mWidth + r.mX;
    std::fill(row, row + r.mWidth, 0u);
  }
  OnPixelsChanged();
}

namespace {

// Walks a line that is neither horizontal nor vertical, end points included,
// and calls plot(x, y) for each pixel inside the image.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, int width, int height, Plot plot) {
  // Stepping along the longer axis leaves no gaps, since the other coordinate then moves by at
  // most one pixel a step. Equal lengths step along y.
  bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
  double ma1 = xMajor ? x1 : y1, mi1 = xMajor ? y1 : x1;
  double ma2 = xMajor ? x2 : y2, mi2 = xMajor ? y2 : x2;
  // Both coordinates swap together so the loop can count upward while each end point stays paired.
  if (ma2 < ma1) {
    std::swap(ma1, ma2);
    std::swap(mi1, mi2);
  }
  int majorStart = static_cast<int>(ma1);
  int majorEnd = static_cast<int>(ma2);
  int minor = static_cast<int>(mi1);
  int minorLo = static_cast<int>(std::min(mi1, mi2));
  int minorHi = static_cast<int>(std::max(mi1, mi2));
  int minorStep = mi2 >= mi1 ? 1 : -1;
  // The caller must have dealt with horizontal and vertical lines: that makes the longer extent
  // non-zero here. The slope is at most 1, so one subtraction per step is enough to bring err back
  // below 1.
  double slope = std::fabs((mi2 - mi1) / (ma2 - ma1));
  // The error term is how far the walk has gone inside the current minor
  // pixel; going toward smaller coordinates that is 1 - the fraction.
  double frac = std::fabs(mi1 - static_cast<double>(minor));
  // Going down from 5.25, the walk has already covered 0.75 of pixel 5. A whole coordinate must
  // start at 0, as 1 - 0 would force a step right after the first pixel.
  double err = (minorStep > 0 || frac == 0.0) ? frac : 1.0 - frac;
  for (int major = majorStart; major <= majorEnd; ++major) {
    int px = xMajor ? major : minor;
    int py = xMajor ? minor : major;
    // Pixels are clipped one by one and the walk is not shortened, so a line that starts outside
    // enters the image at the right place.
    if (px >= 0 && py >= 0 && px < width && py < height) plot(px, py);
    err += slope;
    if (err >= 1.0) {
      err -= 1.0;
      int next = minor + minorStep;
      // From (0,0) to (4,2) the slope is 0.5 and y steps after x = 1 and x = 3. From (0,0) to
      // (2,2) a further step to 3 is due after the last pixel, and this check stops it.
      if (next < minorLo || next > minorHi) break;
      minor = next;
    }
  }
}

}  // namespace

// Returns true when it has handled the line, which leaves WalkLine only slanted ones. A single
// point counts as horizontal and becomes a 1 x 1 fill.
bool MemoryImage::FillStraightLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (y1 == y2) {
    // Both ends are included, hence the + 1 below: 2.7 to 5.2 truncates to 2 and 5 and fills four
    // pixels.
    int a = static_cast<int>(std::min(x1, x2));
    int b = static_cast<int>(std::max(x1, x2));
    FillRect(Rect(a, static_cast<int>(y1), b - a + 1, 1), color, drawMode);
    return true;
  }
  if (x1 == x2) {
    int a = static_cast<int>(std::min(y1, y2));
    int b = static_cast<int>(std::max(y1, y2));
    FillRect(Rect(static_cast<int>(x1), a, 1, b - a + 1), color, drawMode);
    return true;
  }
  return false;
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (FillStraightLine(x1, y1, x2, y2, color, drawMode)) return;
  if (drawMode == DRAWMODE_NORMAL)
    DrawLineNormal(x1, y1, x2, y2, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    DrawLineAdditive(x1, y1, x2, y2, color);
}

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color) {
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  uint32_t a = static_cast<uint32_t>(color.mAlpha);
  uint32_t c[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                   static_cast<uint32_t>(color.mBlue)};
  // The rounding takes a full channel of 255 to 65152 >> 8 = 254.
  uint32_t opaque = Pack(255, (c[0] * 255 + 127) >> 8, (c[1] * 255 + 127) >> 8, (c[2] * 255 + 127) >> 8);
  uint32_t pre[3];
  // The colour's share is the same for each pixel, so it is worked out once. With a = 128, 200
  // gives 100, and a destination of 100 adds 50. The two shares never pass 255 together, so Pack
  // needs no clamp.
  for (int i = 0; i < 3; ++i) pre[i] = ((((a * c[i] + 128) >> 8) * 255) + 127) >> 8;
  WalkLine(x1, y1, x2, y2, mWidth, mHeight, [&](int x, int y) {
    uint32_t& p = bits[static_cast<size_t>(y) * mWidth + x];
    if (a == 255) {
      p = opaque;
    } else {
      uint32_t ia = 256 - a;
      p = Pack(255, pre[0] + ((R8(p) * ia + 127) >> 8), pre[1] + ((G8(p) * ia + 127) >> 8),
               pre[2] + ((B8(p) * ia + 127) >> 8));
    }
  });
  PixelsChangedByDraw();
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  const SaturationTable& sat = gSaturation;
  const auto [tr, tg, tb] = ScaledTint<int>(color);
  // Plain copies: a lambda cannot capture structured bindings on every compiler.
  const int kr = tr, kg = tg, kb = tb;
  WalkLine(x1, y1, x2, y2, mWidth, mHeight, [&](int x, int y) {
    uint32_t& p = bits[static_cast<size_t>(y) * mWidth + x];
    // The table lookup limits each sum, so gSaturation must reach as far as 255 plus the largest
    // scaled tint. Alpha becomes 255 whatever it was.
    p = Pack(255, sat[R8(p) + kr], sat[G8(p) + kg], sat[B8(p) + kb]);
  });
  PixelsChangedByDraw();
}

}  // namespace Zuvi
