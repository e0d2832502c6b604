// The memory image's software blitters: fills, clears, lines and copies of a
// source image at a position, at a float position, rotated and stretched.
// Every result is exact integer arithmetic on 8-bit channels; the SSE2 paths
// compute the same formulas four pixels at a time and give the same pixels
// as the scalar code they stand beside.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SaturationTable.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Zuvi {

namespace {

inline uint32_t A8(uint32_t p) { return p >> 24; }
inline uint32_t R8(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t G8(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B8(uint32_t p) { return p & 0xFF; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Source over an opaque destination: the result is opaque.
inline uint32_t OpaqueOver(uint32_t s, uint32_t d) {
  uint32_t a = A8(s);
  uint32_t ia = 256 - a;
  uint32_t r = (R8(s) * a + R8(d) * ia) >> 8;
  uint32_t g = (G8(s) * a + G8(d) * ia) >> 8;
  uint32_t b = ((B8(d) * ia) >> 8) + ((B8(s) * a) >> 8);
  return Pack(255, r, g, b);
}

// Source over a destination whose alpha counts; the source alpha is above 0.
inline uint32_t OverDestAlpha(uint32_t s, uint32_t d) {
  uint32_t a = A8(s);
  uint32_t da = A8(d);
  uint32_t outA = da + (255 - da) * a / 255;
  uint32_t w = a * 255 / outA;
  uint32_t iw = 256 - w;
  uint32_t r = (R8(s) * w + R8(d) * iw) >> 8;
  uint32_t g = (G8(s) * w + G8(d) * iw) >> 8;
  uint32_t b = ((B8(d) * iw) >> 8) + ((B8(s) * w) >> 8);
  return Pack(outA, r, g, b);
}

// The source multiplied by a tint colour, over the destination.  False when
// the effective alpha is 0 (nothing to draw).
inline bool TintedOver(uint32_t s, uint32_t d, const Color& t, uint32_t& out) {
  uint32_t e = static_cast<uint32_t>(t.mAlpha) * A8(s) / 255;
  if (e == 0) return false;
  uint32_t da = A8(d);
  uint32_t outA = da + (255 - da) * e / 255;
  uint32_t w = e * 255 / outA;
  uint32_t iw = 256 - w;
  uint32_t r = (R8(s) * w * static_cast<uint32_t>(t.mRed) + 256 * R8(d) * iw) >> 16;
  uint32_t g = (((G8(s) * w * static_cast<uint32_t>(t.mGreen)) >> 8) + G8(d) * iw) >> 8;
  uint32_t b = ((B8(s) * w * static_cast<uint32_t>(t.mBlue)) >> 16) + ((B8(d) * iw) >> 8);
  out = Pack(outA, r, g, b);
  return true;
}

#ifdef __SSE2__
// The alpha byte of each of four pixels.
inline __m128i AlphaMask4() { return _mm_set1_epi32(static_cast<int>(0xFF000000u)); }

// Per 16-bit lane of two unpacked pixels: all bits but the low byte of blue.
inline __m128i BlueLowCleared() {
  return _mm_set_epi16(-1, -1, -1, static_cast<short>(0xFF00), -1, -1, -1, static_cast<short>(0xFF00));
}

// Four pixels blended onto an opaque destination: `blend2` works on two
// source and two destination pixels unpacked to 16-bit lanes and returns the
// channels in the low bytes of its lanes; the alpha lanes are set to 255.
template <typename Blend2>
inline __m128i BlendOpaque4(__m128i s, __m128i d, Blend2 blend2) {
  const __m128i zero = _mm_setzero_si128();
  __m128i low = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  __m128i high = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  return _mm_or_si128(_mm_packus_epi16(low, high), AlphaMask4());
}

// Four pixels of OpaqueOver (also OverDestAlpha where every destination
// alpha is 255, which reduces to it).
inline __m128i OpaqueOver4(__m128i s, __m128i d) {
  // Red and green are (s a + d (256 - a)) >> 8; blue adds the two products
  // shifted separately, which is the same sum with the low bytes of each
  // product cleared first.
  const __m128i c256 = _mm_set1_epi16(256);
  const __m128i blueLowCleared = BlueLowCleared();
  return BlendOpaque4(s, d, [&](__m128i sx, __m128i dx) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sx, 0xFF), 0xFF);
    __m128i sa = _mm_and_si128(_mm_mullo_epi16(sx, a), blueLowCleared);
    __m128i dia = _mm_and_si128(_mm_mullo_epi16(dx, _mm_sub_epi16(c256, a)), blueLowCleared);
    return _mm_srli_epi16(_mm_add_epi16(sa, dia), 8);
  });
}

// Four pixels of TintedOver onto destination pixels whose alpha is 255.
// tintLanes holds (blue, green, red, 0) << 8 per pixel, alphaTint the tint
// alpha in every lane.  With m = s w t >> 8, red and green are
// (d (256 - w) + m) >> 8; blue, (s w t >> 16) + (d (256 - w) >> 8), is the
// same sum with the low bytes of both terms cleared (the result stays below
// 256, so the sum fits).
inline __m128i TintedOverOpaque4(__m128i s, __m128i d, __m128i tintLanes, __m128i alphaTint, bool sourceOpaque) {
  const __m128i one = _mm_set1_epi16(1);
  const __m128i c256 = _mm_set1_epi16(256);
  const __m128i blueLowCleared = BlueLowCleared();
  return BlendOpaque4(s, d, [&](__m128i sx, __m128i dx) {
    // w = tint alpha x a / 255, exact for products up to 65025; an opaque
    // source pixel gives the tint alpha itself.
    __m128i w = alphaTint;
    if (!sourceOpaque) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sx, 0xFF), 0xFF);
      __m128i x = _mm_mullo_epi16(a, alphaTint);
      w = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    }
    __m128i dw = _mm_and_si128(_mm_mullo_epi16(dx, _mm_sub_epi16(c256, w)), blueLowCleared);
    __m128i m = _mm_and_si128(_mm_mulhi_epu16(_mm_mullo_epi16(sx, w), tintLanes), blueLowCleared);
    return _mm_srli_epi16(_mm_add_epi16(dw, m), 8);
  });
}

// The tint's colour channels, << 8, in the lanes of two unpacked pixels, as
// TintedOverOpaque4 takes them.
inline __m128i TintLanes(const Color& t) {
  const short r = static_cast<short>(t.mRed << 8), g = static_cast<short>(t.mGreen << 8),
              b = static_cast<short>(t.mBlue << 8);
  return _mm_set_epi16(0, r, g, b, 0, r, g, b);
}

inline bool AllOpaque4(__m128i d) {
  const __m128i alphaMask = AlphaMask4();
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, alphaMask), alphaMask)) == 0xFFFF;
}

inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Bit mask of the four pixels whose alpha is 0 (bit i for pixel i).
inline int TransparentMask4(__m128i s) {
  const __m128i alphaMask = AlphaMask4();
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())));
}

// The untinted blit onto an opaque destination for four pixels: opaque
// source pixels are copied, transparent ones leave the destination, the
// others blend with OpaqueOver.
inline __m128i CopyOrOpaqueOver4(__m128i s, __m128i d) {
  const __m128i alphaMask = AlphaMask4();
  __m128i alpha = _mm_and_si128(s, alphaMask);
  __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
  __m128i transparent = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
  __m128i res = OpaqueOver4(s, d);
  res = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, res));
  return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, res));
}
#endif

// A constant colour (alpha 1..254) over a row of the destination.
void FillOverRow(uint32_t color, uint32_t* d, int n) {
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
  const __m128i sa = _mm_set_epi16(static_cast<short>(0xFF00), sr, sg, sb, static_cast<short>(0xFF00), sr, sg, sb);
  const __m128i inv4 = _mm_set_epi16(0, static_cast<short>(256 - a), static_cast<short>(256 - a),
                                     static_cast<short>(256 - a), 0, static_cast<short>(256 - a),
                                     static_cast<short>(256 - a), static_cast<short>(256 - a));
  const __m128i blueLowCleared = BlueLowCleared();
  auto blend4 = [&](__m128i dv) {
    __m128i lo = _mm_and_si128(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), inv4), blueLowCleared);
    __m128i hi = _mm_and_si128(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), inv4), blueLowCleared);
    return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sa, lo), 8), _mm_srli_epi16(_mm_add_epi16(sa, hi), 8));
  };
  const __m128i alphaMask = AlphaMask4();
  auto group4 = [&](int at) {
    __m128i dv = Load4(d + at);
    if (AllOpaque4(dv)) {
      Store4(d + at, blend4(dv));
    } else {
      for (int k = at; k < at + 4; ++k) d[k] = OverDestAlpha(color, d[k]);
    }
  };
  for (; i + 8 <= n; i += 8) {  // one opacity test for eight pixels
    __m128i d0 = Load4(d + i), d1 = Load4(d + i + 4);
    __m128i both = _mm_and_si128(_mm_and_si128(d0, d1), alphaMask);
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

// Untinted source over a destination with alpha: OverDestAlpha for every
// source pixel with alpha above 0.
void OverDestAlphaRow(const uint32_t* s, uint32_t* d, int n) {
  int i = 0;
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4) {
    __m128i sv = Load4(s + i);
    if (TransparentMask4(sv) == 0xF) continue;
    __m128i dv = Load4(d + i);
    if (AllOpaque4(dv)) {
      Store4(d + i, OpaqueOver4(sv, dv));
    } else {
      for (int k = i; k < i + 4; ++k)
        if (A8(s[k]) != 0) d[k] = OverDestAlpha(s[k], d[k]);
    }
  }
#endif
  for (; i < n; ++i)
    if (A8(s[i]) != 0) d[i] = OverDestAlpha(s[i], d[i]);
}

void TintedOverRow(const uint32_t* s, uint32_t* d, int n, const Color& t) {
  int i = 0;
#ifdef __SSE2__
  const __m128i tintLanes = TintLanes(t);
  const __m128i alphaTint = _mm_set1_epi16(static_cast<short>(t.mAlpha));
  for (; i + 4 <= n; i += 4) {
    __m128i sv = Load4(s + i);
    if (TransparentMask4(sv) == 0xF) continue;
    __m128i dv = Load4(d + i);
    if (AllOpaque4(dv)) {
      Store4(d + i, TintedOverOpaque4(sv, dv, tintLanes, alphaTint, AllOpaque4(sv)));
    } else {
      for (int k = i; k < i + 4; ++k) TintedOver(s[k], d[k], t, d[k]);
    }
  }
#endif
  for (; i < n; ++i) TintedOver(s[i], d[i], t, d[i]);
}

// The tinted blit along the source's alpha runs: transparent runs are
// skipped and opaque runs need no per-pixel weight.
void TintedOverRunRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, const Color& t) {
  int i = 0;
#ifdef __SSE2__
  const __m128i tintLanes = TintLanes(t);
  const __m128i alphaTint = _mm_set1_epi16(static_cast<short>(t.mAlpha));
#endif
  while (i < n) {
    int end = i + std::min<int>(runs[i], n - i);
    uint32_t a = A8(s[i]);
    if (a == 0) {
      i = end;
      continue;
    }
#ifdef __SSE2__
    // Partial runs may run on into the next run: the general kernel fits every class.
    const bool opaqueRun = a == 255;
    const int limit = opaqueRun ? end : n;
    if (opaqueRun) {  // eight at a time over an opaque destination
      const __m128i alphaMask = AlphaMask4();
      for (; i + 8 <= end; i += 8) {
        __m128i d0 = Load4(d + i), d1 = Load4(d + i + 4);
        __m128i both = _mm_and_si128(_mm_and_si128(d0, d1), alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(both, alphaMask)) != 0xFFFF) break;
        Store4(d + i, TintedOverOpaque4(Load4(s + i), d0, tintLanes, alphaTint, true));
        Store4(d + i + 4, TintedOverOpaque4(Load4(s + i + 4), d1, tintLanes, alphaTint, true));
      }
    }
    for (; i < end && i + 4 <= limit; i += 4) {
      __m128i dv = Load4(d + i);
      if (AllOpaque4(dv)) {
        Store4(d + i, TintedOverOpaque4(Load4(s + i), dv, tintLanes, alphaTint, opaqueRun));
      } else {
        for (int k = i; k < i + 4; ++k) TintedOver(s[k], d[k], t, d[k]);
      }
    }
#endif
    for (; i < end; ++i) TintedOver(s[i], d[i], t, d[i]);
  }
}

// Additive, untinted, one pixel.  Pixels of alpha 0 add nothing in either form.
inline uint32_t AddPixel(uint32_t sp, uint32_t dp, bool srcHasAlpha) {
  const SaturationTable& sat = gSaturation;
  uint32_t a = A8(sp);
  if (a == 0) return dp;
  if (srcHasAlpha)
    return Pack(A8(dp), sat[R8(dp) + ((R8(sp) * a) >> 8)], sat[G8(dp) + ((G8(sp) * a) >> 8)],
                sat[B8(dp) + ((B8(sp) * a) >> 8)]);
  return Pack(A8(dp), sat[R8(dp) + R8(sp)], sat[G8(dp) + G8(sp)], sat[B8(dp) + B8(sp)]);
}

#ifdef __SSE2__
// What four source pixels add: s x a >> 8 (or s) per colour channel, nothing
// to the alpha, nothing from pixels of alpha 0.
inline __m128i Addend4(__m128i sv, bool srcHasAlpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
  if (!srcHasAlpha) {
    const __m128i alphaMask = AlphaMask4();
    __m128i transparent = _mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), zero);
    return _mm_andnot_si128(transparent, _mm_and_si128(sv, colorMask));
  }
  __m128i lo = _mm_unpacklo_epi8(sv, zero);
  __m128i hi = _mm_unpackhi_epi8(sv, zero);
  __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
  __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
  lo = _mm_srli_epi16(_mm_mullo_epi16(lo, alo), 8);
  hi = _mm_srli_epi16(_mm_mullo_epi16(hi, ahi), 8);
  return _mm_and_si128(_mm_packus_epi16(lo, hi), colorMask);
}

// The addend of opaque source pixels: s x 255 >> 8 is s - 1 for every s
// above 0 (or s itself when the source has no partial alpha).
inline __m128i OpaqueAddend4(__m128i sv, bool srcHasAlpha) {
  const __m128i colorMask = _mm_set1_epi32(0x00FFFFFF);
  if (!srcHasAlpha) return _mm_and_si128(sv, colorMask);
  return _mm_and_si128(_mm_subs_epu8(sv, _mm_min_epu8(sv, _mm_set1_epi8(1))), colorMask);
}
#endif

// Additive, untinted, along the source's alpha runs: transparent runs are
// skipped, opaque runs add without per-pixel tests, the rest per pixel.
// A saturating byte add is the saturation table's min(sum, 255).
void AddRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, bool srcHasAlpha) {
  int i = 0;
  while (i < n) {
    int end = i + std::min<int>(runs[i], n - i);
    uint32_t a = A8(s[i]);
    if (a == 0) {
      i = end;
      continue;
    }
#ifdef __SSE2__
    if (a == 255) {
      for (; i + 8 <= end; i += 8) {
        __m128i a0 = OpaqueAddend4(Load4(s + i), srcHasAlpha);
        __m128i a1 = OpaqueAddend4(Load4(s + i + 4), srcHasAlpha);
        Store4(d + i, _mm_adds_epu8(Load4(d + i), a0));
        Store4(d + i + 4, _mm_adds_epu8(Load4(d + i + 4), a1));
      }
      for (; i + 4 <= end; i += 4) Store4(d + i, _mm_adds_epu8(Load4(d + i), OpaqueAddend4(Load4(s + i), srcHasAlpha)));
    } else {
      // Groups may run on into the next run: the general addend fits every class.
      for (; i < end && i + 4 <= n; i += 4) Store4(d + i, _mm_adds_epu8(Load4(d + i), Addend4(Load4(s + i), srcHasAlpha)));
    }
#endif
    for (; i < end; ++i) d[i] = AddPixel(s[i], d[i], srcHasAlpha);
  }
}

void AddTintedRow(const uint32_t* s, uint32_t* d, int n, bool srcHasAlpha, const Color& t) {
  const SaturationTable& sat = gSaturation;
  uint32_t kr = static_cast<uint32_t>(t.mRed * t.mAlpha / 255);
  uint32_t kg = static_cast<uint32_t>(t.mGreen * t.mAlpha / 255);
  uint32_t kb = static_cast<uint32_t>(t.mBlue * t.mAlpha / 255);
  for (int i = 0; i < n; ++i) {
    uint32_t sp = s[i];
    uint32_t a = A8(sp);
    if (a == 0) continue;
    uint32_t dp = d[i];
    uint32_t r, g, b;
    if (srcHasAlpha) {
      r = sat[R8(dp) + ((kr * R8(sp) * a) >> 16)];
      g = sat[G8(dp) + ((kg * G8(sp) * a) >> 16)];
      b = sat[B8(dp) + ((kb * B8(sp) * a) >> 16)];
    } else {
      r = sat[R8(dp) + ((kr * R8(sp)) >> 8)];
      g = sat[G8(dp) + ((kg * G8(sp)) >> 8)];
      b = sat[B8(dp) + ((kb * B8(sp)) >> 8)];
    }
    d[i] = Pack(A8(dp), r, g, b);
  }
}

// The pixels of a source image for reading: its bits, or its palette form
// expanded into a temporary copy.  A blit that reads only part of the image
// names that area, so a small piece of a large palette image (a glyph of a
// font strip) expands only that piece.  A picture lost with its display
// surface has no pixels: mPixels is null and the blit draws nothing.
class SourcePixels {
 public:
  explicit SourcePixels(MemoryImage* src) : SourcePixels(src, Rect(0, 0, src->mWidth, src->mHeight)) {}
  SourcePixels(MemoryImage* src, const Rect& area) : mPitch(src->mWidth) {
    if (src->InPaletteForm()) {
      mArea = area;
      mTempPitch = area.mWidth;
      mTemp.resize(static_cast<size_t>(area.mWidth) * static_cast<size_t>(area.mHeight));
      uint32_t* out = mTemp.data();
      for (int y = 0; y < area.mHeight; ++y) {
        const uint8_t* in = src->mColorIndices + static_cast<size_t>(area.mY + y) * mPitch + area.mX;
        for (int x = 0; x < area.mWidth; ++x) *out++ = src->mColorTable[in[x]];
      }
      mPixels = mTemp.data();
    } else {
      mPixels = src->GetBits();
    }
  }
  // The pixel (x, y) of the image and those to its right; (x, y) lies in the
  // area asked for.
  const uint32_t* At(int x, int y) const {
    if (mTempPitch) return mPixels + static_cast<size_t>(y - mArea.mY) * mTempPitch + (x - mArea.mX);
    return mPixels + static_cast<size_t>(y) * mPitch + x;
  }
  const uint32_t* Row(int y) const { return At(0, y); }
  // Row 0 of the image; only valid when the whole image was asked for.
  const uint32_t* mPixels;
  int mPitch;

 private:
  Rect mArea;
  int mTempPitch = 0;
  std::vector<uint32_t> mTemp;
};

// Cuts a copy of srcRect placed at (x, y) to both images; false when nothing
// is left.
bool ClipCopy(const MemoryImage* dest, const MemoryImage* src, int& x, int& y, Rect& sr) {
  Rect s = sr.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
  x += s.mX - sr.mX;
  y += s.mY - sr.mY;
  Rect d = Rect(x, y, s.mWidth, s.mHeight).Intersection(Rect(0, 0, dest->mWidth, dest->mHeight));
  if (d.mWidth <= 0 || d.mHeight <= 0) return false;
  sr = Rect(s.mX + d.mX - x, s.mY + d.mY - y, d.mWidth, d.mHeight);
  x = d.mX;
  y = d.mY;
  return true;
}

bool IsUntinted(const Color& c) { return c == Color::White; }

}  // namespace

// --- fills and lines ------------------------------------------------------------

void MemoryImage::FillRect(const Rect& rect, const Color& color, int) {
  if (color.mAlpha == 0) return;
  Rect r = rect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (r.mWidth <= 0 || r.mHeight <= 0) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  uint32_t packed = color.ToInt();
  if (color.mAlpha == 255) {
    for (int y = r.mY; y < r.mY + r.mHeight; ++y) {
      uint32_t* row = bits + static_cast<size_t>(y) * mWidth + r.mX;
      std::fill(row, row + r.mWidth, packed);
    }
  } else {
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
      FillOverRow(packed, bits + static_cast<size_t>(y) * mWidth + r.mX, r.mWidth);
  }
  PixelsChangedByDraw();
}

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
  bool xMajor = std::fabs(x2 - x1) > std::fabs(y2 - y1);
  double ma1 = xMajor ? x1 : y1, mi1 = xMajor ? y1 : x1;
  double ma2 = xMajor ? x2 : y2, mi2 = xMajor ? y2 : x2;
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
  double slope = std::fabs((mi2 - mi1) / (ma2 - ma1));
  // The error term is how far the walk has gone inside the current minor
  // pixel; going toward smaller coordinates that is 1 - the fraction.
  double frac = std::fabs(mi1 - static_cast<double>(minor));
  double err = (minorStep > 0 || frac == 0.0) ? frac : 1.0 - frac;
  for (int major = majorStart; major <= majorEnd; ++major) {
    int px = xMajor ? major : minor;
    int py = xMajor ? minor : major;
    if (px >= 0 && py >= 0 && px < width && py < height) plot(px, py);
    err += slope;
    if (err >= 1.0) {
      err -= 1.0;
      int next = minor + minorStep;
      if (next < minorLo || next > minorHi) break;
      minor = next;
    }
  }
}

}  // namespace

bool MemoryImage::FillStraightLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (y1 == y2) {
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
  uint32_t opaque = Pack(255, (c[0] * 255 + 127) >> 8, (c[1] * 255 + 127) >> 8, (c[2] * 255 + 127) >> 8);
  uint32_t pre[3];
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
  uint32_t kr = static_cast<uint32_t>(color.mAlpha * color.mRed / 255);
  uint32_t kg = static_cast<uint32_t>(color.mAlpha * color.mGreen / 255);
  uint32_t kb = static_cast<uint32_t>(color.mAlpha * color.mBlue / 255);
  WalkLine(x1, y1, x2, y2, mWidth, mHeight, [&](int x, int y) {
    uint32_t& p = bits[static_cast<size_t>(y) * mWidth + x];
    p = Pack(255, sat[R8(p) + kr], sat[G8(p) + kg], sat[B8(p) + kb]);
  });
  PixelsChangedByDraw();
}

// --- copies at a position ----------------------------------------------------------

void MemoryImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (source == nullptr) return;
  if (drawMode == DRAWMODE_NORMAL)
    BlitNormal(source, x, y, srcRect, color);
  else if (drawMode == DRAWMODE_ADDITIVE)
    BlitAdditive(source, x, y, srcRect, color);
}

void MemoryImage::BlitNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color) {
  Rect sr = srcRect;
  if (!ClipCopy(this, src, x, y, sr)) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;

  if (IsUntinted(color)) {
    // Flags that claim "opaque" are only trusted once they are fresh: a
    // change since they were computed may have let transparency in.
    if (!mHasTrans && !mHasAlpha) UpdateTransparencyFlags();
    if (!mHasTrans && !mHasAlpha) {
      const uint8_t* runs = src->GetAlphaRunTable();
      SourcePixels sp(src, sr);
      if (sp.mPixels == nullptr) return;
      for (int row = 0; row < sr.mHeight; ++row) {
        const uint32_t* s = sp.At(sr.mX, sr.mY + row);
        const uint8_t* rl = runs + static_cast<size_t>(sr.mY + row) * src->mWidth + sr.mX;
        uint32_t* d = bits + static_cast<size_t>(y + row) * mWidth + x;
        int i = 0;
        while (i < sr.mWidth) {
          int n = std::min<int>(rl[i], sr.mWidth - i);
          uint32_t a = A8(s[i]);
          if (a == 255) {
            // Runs are short (a sprite row at most), where a plain vector
            // copy beats the library's copy start-up.
            int k = 0;
#ifdef __SSE2__
            for (; k + 4 <= n; k += 4) Store4(d + i + k, Load4(s + i + k));
#endif
            for (; k < n; ++k) d[i + k] = s[i + k];
          } else if (a != 0) {
            int end = i + n;
#ifdef __SSE2__
            // Groups of four may run on into the next run: the copy-or-blend
            // kernel gives every class its own result.
            for (; i < end && i + 4 <= sr.mWidth; i += 4) Store4(d + i, CopyOrOpaqueOver4(Load4(s + i), Load4(d + i)));
#endif
            for (; i < end; ++i) d[i] = OpaqueOver(s[i], d[i]);
            continue;
          }
          i += n;
        }
      }
    } else {
      SourcePixels sp(src, sr);
      if (sp.mPixels == nullptr) return;
      for (int row = 0; row < sr.mHeight; ++row)
        OverDestAlphaRow(sp.At(sr.mX, sr.mY + row), bits + static_cast<size_t>(y + row) * mWidth + x,
                         sr.mWidth);
    }
  } else {
    const uint8_t* runs = src->GetAlphaRunTable();
    SourcePixels sp(src, sr);
    if (sp.mPixels == nullptr) return;
    for (int row = 0; row < sr.mHeight; ++row)
      TintedOverRunRow(sp.At(sr.mX, sr.mY + row), runs + static_cast<size_t>(sr.mY + row) * src->mWidth + sr.mX,
                       bits + static_cast<size_t>(y + row) * mWidth + x, sr.mWidth, color);
  }
  PixelsChangedByDraw();
}

void MemoryImage::BlitAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color) {
  Rect sr = srcRect;
  if (!ClipCopy(this, src, x, y, sr)) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  // The source's flags choose the formula, so they must be fresh.
  src->UpdateTransparencyFlags();
  bool hasAlpha = src->mHasAlpha;
  SourcePixels sp(src, sr);
  if (sp.mPixels == nullptr) return;
  bool untinted = IsUntinted(color);
  const uint8_t* runs = untinted ? src->GetAlphaRunTable() : nullptr;
  for (int row = 0; row < sr.mHeight; ++row) {
    const uint32_t* s = sp.At(sr.mX, sr.mY + row);
    uint32_t* d = bits + static_cast<size_t>(y + row) * mWidth + x;
    if (untinted)
      AddRow(s, runs + static_cast<size_t>(sr.mY + row) * src->mWidth + sr.mX, d, sr.mWidth, hasAlpha);
    else
      AddTintedRow(s, d, sr.mWidth, hasAlpha, color);
  }
  PixelsChangedByDraw();
}

// --- rotated and float-position draws -------------------------------------------

void MemoryImage::BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode) {
  BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

bool MemoryImage::GetRotatedBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                                   RectD& outBounds, float centerX, float centerY) {
  double c = std::cos(angle);
  double s = std::sin(angle);
  double cornersX[4] = {0.0, static_cast<double>(srcRect.mWidth), 0.0, static_cast<double>(srcRect.mWidth)};
  double cornersY[4] = {0.0, 0.0, static_cast<double>(srcRect.mHeight), static_cast<double>(srcRect.mHeight)};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    double dx = cornersX[i] - centerX;
    double dy = cornersY[i] - centerY;
    double px = std::clamp(centerX + dx * c + dy * s + x, -10000000.0, 10000000.0);
    double py = std::clamp(centerY - dx * s + dy * c + y, -10000000.0, 10000000.0);
    if (i == 0 || px < minX) minX = px;
    if (i == 0 || px > maxX) maxX = px;
    if (i == 0 || py < minY) minY = py;
    if (i == 0 || py > maxY) maxY = py;
  }
  RectD box(minX, minY, maxX - minX, maxY - minY);
  outBounds = box.Intersection(RectD(clip.mX, clip.mY, clip.mWidth, clip.mHeight));
  return outBounds.mWidth > 0 && outBounds.mHeight > 0;
}

void MemoryImage::BlitRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode, double angle, float centerX, float centerY) {
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (source == nullptr) return;
  BlitRotatedImpl(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [lo, hi] to the k with 0 <= p0 + k step < limit.
void NarrowSpan(int64_t p0, int64_t step, int64_t limit, int64_t& lo, int64_t& hi) {
  if (step == 0) {
    if (p0 < 0 || p0 >= limit) hi = lo - 1;
    return;
  }
  if (step > 0) {
    lo = std::max(lo, CeilDiv(-p0, step));
    hi = std::min(hi, CeilDiv(limit - p0, step) - 1);
  } else {
    int64_t s = -step;
    hi = std::min(hi, FloorDiv(p0, s));
    lo = std::max(lo, FloorDiv(p0 - limit, s) + 1);
  }
}

}  // namespace

void MemoryImage::BlitRotatedImpl(MemoryImage* src, float x, float y, const Rect& srcRectIn, const Rect& clip,
                                  const Color& color, int drawMode, double angle, float centerX, float centerY) {
  if (drawMode != DRAWMODE_NORMAL && drawMode != DRAWMODE_ADDITIVE) return;
  Rect srcRect = srcRectIn.Intersection(Rect(0, 0, src->mWidth, src->mHeight));
  if (srcRect != srcRectIn) return;  // a source area outside the image draws nothing
  RectD box;
  if (!GetRotatedBounds(x, y, srcRect, clip, angle, box, centerX, centerY)) return;
  // The box is in the clip; it is also held inside this image.
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  SourcePixels sp(src);
  if (sp.mPixels == nullptr) return;
  const uint32_t* base = sp.mPixels + static_cast<size_t>(srcRect.mY) * src->mWidth + srcRect.mX;
  const int pitch = src->mWidth;

  double c = std::cos(angle);
  double s = std::sin(angle);
  const int64_t step16x = static_cast<int64_t>(c * 65536.0);
  const int64_t step16y = static_cast<int64_t>(s * 65536.0);
  const int64_t limX = static_cast<int64_t>(srcRect.mWidth - 1) << 16;
  const int64_t limY = static_cast<int64_t>(srcRect.mHeight - 1) << 16;

  const bool untinted = IsUntinted(color);
  const SaturationTable& sat = gSaturation;
  const uint32_t tr = static_cast<uint32_t>(color.mRed), tg = static_cast<uint32_t>(color.mGreen),
                 tb = static_cast<uint32_t>(color.mBlue), ta = static_cast<uint32_t>(color.mAlpha);
  const uint32_t kr = tr * ta / 255, kg = tg * ta / 255, kb = tb * ta / 255;

  const int top = static_cast<int>(box.mY);
  const int left = static_cast<int>(box.mX);
  const int columns = static_cast<int>(box.mWidth - 1) + 1;
  for (int i = 0; i < box.mHeight; ++i) {
    int row = top + i;
    if (row < 0 || row >= mHeight) continue;
    double dy = row - centerY - y;
    double dx0 = left - centerX - x;
    int64_t sx0 = static_cast<int64_t>((centerX + dx0 * c - dy * s) * 65536.0);
    int64_t sy0 = static_cast<int64_t>((centerY + dx0 * s + dy * c) * 65536.0);
    int64_t lo = std::max(0, -left);
    int64_t hi = std::min(columns - 1, mWidth - 1 - left);
    NarrowSpan(sx0, step16x, limX, lo, hi);
    NarrowSpan(sy0, step16y, limY, lo, hi);
    if (lo > hi) continue;
    uint32_t* d = bits + static_cast<size_t>(row) * mWidth + left;
    int64_t sx = sx0 + lo * step16x;
    int64_t sy = sy0 + lo * step16y;
    for (int64_t k = lo; k <= hi; ++k, sx += step16x, sy += step16y) {
      const uint32_t* p = base + static_cast<size_t>(sy >> 16) * pitch + static_cast<size_t>(sx >> 16);
      uint32_t p0 = p[0], p1 = p[1], p2 = p[pitch], p3 = p[pitch + 1];
      uint32_t fx = static_cast<uint32_t>(sx & 0xFFFF) | 1;
      uint32_t fy = static_cast<uint32_t>(sy & 0xFFFF) | 1;
      uint32_t c0 = ((((65536 - fx) * (65536 - fy)) >> 16) * A8(p0)) >> 16;
      uint32_t c1 = (((fx * (65536 - fy)) >> 16) * A8(p1)) >> 16;
      uint32_t c2 = ((((65536 - fx) * fy) >> 16) * A8(p2)) >> 16;
      uint32_t c3 = (((fx * fy) >> 16) * A8(p3)) >> 16;
      if (!untinted && drawMode == DRAWMODE_NORMAL) {
        // A tint multiplies the source: alpha by the tint alpha, colour by the tint colour.
        c0 = c0 * ta / 255;
        c1 = c1 * ta / 255;
        c2 = c2 * ta / 255;
        c3 = c3 * ta / 255;
      }
      uint32_t total = c0 + c1 + c2 + c3;
      if (total == 0) continue;
      uint32_t sr = R8(p0) * c0 + R8(p1) * c1 + R8(p2) * c2 + R8(p3) * c3;
      uint32_t sg = G8(p0) * c0 + G8(p1) * c1 + G8(p2) * c2 + G8(p3) * c3;
      uint32_t sb = B8(p0) * c0 + B8(p1) * c1 + B8(p2) * c2 + B8(p3) * c3;
      uint32_t& dp = d[k];
      if (drawMode == DRAWMODE_ADDITIVE) {
        if (untinted)
          dp = Pack(A8(dp), sat[R8(dp) + (sr >> 8)], sat[G8(dp) + (sg >> 8)], sat[B8(dp) + (sb >> 8)]);
        else
          dp = Pack(A8(dp), sat[R8(dp) + ((kr * (sr >> 8)) >> 8)], sat[G8(dp) + ((kg * (sg >> 8)) >> 8)],
                    sat[B8(dp) + ((kb * (sb >> 8)) >> 8)]);
        continue;
      }
      if (!untinted) {
        sr = sr * tr / 255;
        sg = sg * tg / 255;
        sb = sb * tb / 255;
      }
      if (total >= 251) {
        dp = Pack(255, std::min<uint32_t>(sr >> 8, 255), std::min<uint32_t>(sg >> 8, 255),
                  std::min<uint32_t>(sb >> 8, 255));
      } else {
        uint32_t da = A8(dp);
        uint32_t inv = 256 - total;
        uint32_t outA = 256 - (256 - da) * inv / 256;
        uint32_t r = ((sr & ~0xFFu) + ((R8(dp) * da) >> 8) * inv) / outA;
        uint32_t g = ((sg & ~0xFFu) + ((G8(dp) * da) >> 8) * inv) / outA;
        uint32_t b = ((sb & ~0xFFu) + ((B8(dp) * da) >> 8) * inv) / outA;
        dp = Pack(outA - 1, std::min<uint32_t>(r, 255), std::min<uint32_t>(g, 255), std::min<uint32_t>(b, 255));
      }
    }
  }
  PixelsChangedByDraw();
}

// --- stretched draws ---------------------------------------------------------------

bool MemoryImage::ClipStretched(const Rect& srcRect, const Rect& clip, const Rect& destRect, RectD& outSrc,
                                Rect& outDest) {
  if (destRect.mWidth <= 0 || destRect.mHeight <= 0) return false;
  outDest = destRect.Intersection(clip);
  double scaleX = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
  double scaleY = static_cast<double>(srcRect.mHeight) / destRect.mHeight;
  outSrc.mX = (outDest.mX - destRect.mX) * scaleX + srcRect.mX;
  outSrc.mY = (outDest.mY - destRect.mY) * scaleY + srcRect.mY;
  outSrc.mWidth = srcRect.mWidth + (outDest.mWidth - destRect.mWidth) * scaleX;
  outSrc.mHeight = srcRect.mHeight + (outDest.mHeight - destRect.mHeight) * scaleY;
  return outSrc.mWidth > 0 && outSrc.mHeight > 0;
}

bool MemoryImage::ClipStretchedMirrored(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                                        RectD& outSrc, Rect& outDest) {
  if (!ClipStretched(srcRect, clip, destRect, outSrc, outDest)) return false;
  double scaleX = static_cast<double>(srcRect.mWidth) / destRect.mWidth;
  outSrc.mX = (destRect.mX + destRect.mWidth - outDest.mWidth - outDest.mX) * scaleX + srcRect.mX;
  return true;
}

void MemoryImage::BlitStretched(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool nearest) {
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (source == nullptr) return;
  RectD srcClipped;
  Rect destClipped;
  if (!ClipStretched(srcRect, clip, destRect, srcClipped, destClipped)) return;
  if (nearest)
    BlitStretchedFast(source, destClipped, srcClipped, color, drawMode);
  else
    BlitStretchedFiltered(source, destClipped, srcClipped, color, drawMode);
}

void MemoryImage::BlitStretchedFast(MemoryImage* src, const Rect& destRectIn, const RectD& srcRect,
                                    const Color& color, int) {
  if (destRectIn.mWidth <= 0 || destRectIn.mHeight <= 0 || src->mWidth <= 0 || src->mHeight <= 0) return;
  Rect destRect = destRectIn.Intersection(Rect(0, 0, mWidth, mHeight));
  if (destRect.mWidth <= 0 || destRect.mHeight <= 0) return;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  SourcePixels sp(src);
  if (sp.mPixels == nullptr) return;
  double stepX = srcRect.mWidth / destRectIn.mWidth;
  double stepY = srcRect.mHeight / destRectIn.mHeight;
  int skipX = destRect.mX - destRectIn.mX;
  int skipY = destRect.mY - destRectIn.mY;
  std::vector<int> columns(static_cast<size_t>(destRect.mWidth));
  for (int j = 0; j < destRect.mWidth; ++j)
    columns[j] = std::clamp(static_cast<int>(srcRect.mX + (j + skipX) * stepX), 0, src->mWidth - 1);
  bool untinted = IsUntinted(color);
  for (int i = 0; i < destRect.mHeight; ++i) {
    int sy = std::clamp(static_cast<int>(srcRect.mY + (i + skipY) * stepY), 0, src->mHeight - 1);
    const uint32_t* s = sp.Row(sy);
    uint32_t* d = bits + static_cast<size_t>(destRect.mY + i) * mWidth + destRect.mX;
    for (int j = 0; j < destRect.mWidth; ++j) {
      uint32_t p = s[columns[j]];
      if (untinted) {
        if (A8(p) != 0) d[j] = OverDestAlpha(p, d[j]);
      } else {
        TintedOver(p, d[j], color, d[j]);
      }
    }
  }
  PixelsChangedByDraw();
}

namespace {

// One pass of the filter along one axis.  `count` source lines (columns or
// rows) of the widened area, whose unwidened part starts at `first` and is
// `exact` long, map onto `destCount` destination cells starting at cell 1;
// `unit` is the full weight (257 for the horizontal pass, 256 for the
// vertical one).  emit(cell, line, weight) adds line x weight to the cell.
// Sample positions are held inside the widened lines, so the filter never
// reads past its source.
template <typename Emit>
void FilterAxis(int count, double first, double exact, int destCount, int unit, int maxCell, Emit emit) {
  int left = static_cast<int>(std::floor(first));
  if (destCount <= exact) {
    double r = destCount / exact;
    int w = static_cast<int>(r * unit);
    for (int i = 0; i < count; ++i) {
      double m = r * (left - first) + 1 + r * i;
      int cell = static_cast<int>(std::floor(m));
      double border = cell + 1;
      if (m + r <= border) {
        if (cell >= 0 && cell < maxCell) emit(cell, i, w);
      } else {
        if (cell >= 0 && cell < maxCell) emit(cell, i, static_cast<int>((border - m) * unit));
        if (cell + 1 >= 0 && cell + 1 < maxCell) emit(cell + 1, i, static_cast<int>((m + r - border) * unit));
      }
    }
  } else {
    double step = destCount > 1 ? (exact - 1) / (destCount - 1) : 0.0;
    for (int k = 1; k <= destCount + 2 && k < maxCell; ++k) {
      double u = step * (k - 1) + first;
      double fl = std::floor(u);
      int t = static_cast<int>((1.0 - (u - fl)) * unit);
      int i0 = std::clamp(static_cast<int>(fl) - left, 0, count - 1);
      int i1 = std::min(i0 + 1, count - 1);
      emit(k, i0, t);
      emit(k, i1, unit - t);
    }
  }
}

// The taps of each cell (line, weight), padded with zero weights to the
// same number so two cells are worked at once.  The filter emits the cells
// in order, so the taps arrive grouped by cell.
struct Taps {
  struct Emitted {
    int cell, line, weight;
  };
  int perCell = 1;
  std::vector<int> line;    // cell x perCell
  std::vector<int> weight;  // cell x perCell
  std::vector<Emitted> emitted;

  void Build(int cells) {
    perCell = 1;
    for (size_t i = 0, run = 0; i < emitted.size(); ++i) {
      run = (i > 0 && emitted[i].cell == emitted[i - 1].cell) ? run + 1 : 1;
      perCell = std::max(perCell, static_cast<int>(run));
    }
    line.assign(static_cast<size_t>(cells) * perCell, 0);
    weight.assign(static_cast<size_t>(cells) * perCell, 0);
    for (size_t i = 0, slot = 0; i < emitted.size(); ++i) {
      slot = (i > 0 && emitted[i].cell == emitted[i - 1].cell) ? slot + 1 : 0;
      size_t at = static_cast<size_t>(emitted[i].cell) * perCell + slot;
      line[at] = emitted[i].line;
      weight[at] = emitted[i].weight;
    }
  }
};

}  // namespace

void MemoryImage::BlitStretchedFiltered(MemoryImage* src, const Rect& destRect, const RectD& srcRect,
                                        const Color& color, int) {
  if (destRect.mWidth <= 0 || destRect.mHeight <= 0) return;
  // Widen the source area to whole pixels, inside the source image.
  int left = static_cast<int>(std::floor(srcRect.mX));
  int top = static_cast<int>(std::floor(srcRect.mY));
  int width = static_cast<int>(std::ceil(srcRect.mX - left + srcRect.mWidth));
  int height = static_cast<int>(std::ceil(srcRect.mY - top + srcRect.mHeight));
  int right = std::min(left + width, src->mWidth);
  int bottom = std::min(top + height, src->mHeight);
  left = std::max(left, 0);
  top = std::max(top, 0);
  width = right - left;
  height = bottom - top;
  if (width <= 0 || height <= 0) return;

  // Only the destination pixels inside this image are worked out: column j
  // reads cell j + 1 of the horizontal pass, row i reads row i + 1 of the
  // vertical one.
  Rect visible = destRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (visible.mWidth <= 0 || visible.mHeight <= 0) return;
  const int firstCol = visible.mX - destRect.mX;
  const int firstRow = visible.mY - destRect.mY;
  const int cols = visible.mWidth;
  const int pairs = (cols + 1) / 2;
  const int cells = pairs * 2;

  // Scratch space kept per thread between draws.
  thread_local Taps hTaps, vTaps;
  thread_local std::vector<uint16_t> horiz;
  thread_local std::vector<uint32_t> filtered;
  hTaps.emitted.clear();
  FilterAxis(width, srcRect.mX, srcRect.mWidth, destRect.mWidth, 257, destRect.mWidth + 4,
             [&](int cell, int column, int weight) {
               int c = cell - 1 - firstCol;
               if (c >= 0 && c < cols) hTaps.emitted.push_back({c, column, weight});
             });
  hTaps.Build(cells);
  vTaps.emitted.clear();
  FilterAxis(height, srcRect.mY, srcRect.mHeight, destRect.mHeight, 256, destRect.mHeight + 4,
             [&](int row, int line, int weight) {
               int r = row - 1 - firstRow;
               if (r >= 0 && r < visible.mHeight) vTaps.emitted.push_back({r, line, weight});
             });
  vTaps.Build(visible.mHeight);

  // Horizontal pass: each cell holds blue, green, red and alpha as 16-bit
  // sums (at most 255 x 257).
  SourcePixels sp(src);
  if (sp.mPixels == nullptr) return;
  horiz.resize(static_cast<size_t>(height) * cells * 4);
  const int perCell = hTaps.perCell;
#ifdef __SSE2__
  // The weights of two cells side by side, four lanes each.
  std::vector<int16_t> hWeights(static_cast<size_t>(pairs) * perCell * 8);
  for (int p = 0; p < pairs; ++p)
    for (int t = 0; t < perCell; ++t) {
      int16_t* w = &hWeights[(static_cast<size_t>(p) * perCell + t) * 8];
      for (int k = 0; k < 4; ++k) {
        w[k] = static_cast<int16_t>(hTaps.weight[(2 * p) * perCell + t]);
        w[4 + k] = static_cast<int16_t>(hTaps.weight[(2 * p + 1) * perCell + t]);
      }
    }
#endif
  uint16_t* const horizRows = horiz.data();
  const int* const hLines = hTaps.line.data();
  for (int y = 0; y < height; ++y) {
    const uint32_t* s = sp.Row(top + y) + left;
    uint16_t* out = horizRows + static_cast<size_t>(y) * cells * 4;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (int p = 0; p < pairs; ++p) {
      const int* l0 = hLines + (2 * p) * perCell;
      const int* l1 = l0 + perCell;
      const __m128i* w = reinterpret_cast<const __m128i*>(&hWeights[static_cast<size_t>(p) * perCell * 8]);
      __m128i acc = zero;
      for (int t = 0; t < perCell; ++t) {
        __m128i px = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(s[l0[t]])),
                                        _mm_cvtsi32_si128(static_cast<int>(s[l1[t]])));
        acc = _mm_add_epi16(acc, _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), _mm_loadu_si128(w + t)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + p * 8), acc);
    }
#else
    for (int c = 0; c < cells; ++c) {
      uint32_t acc[4] = {0, 0, 0, 0};
      for (int t = 0; t < perCell; ++t) {
        uint32_t px = s[hLines[c * perCell + t]];
        uint32_t w = static_cast<uint32_t>(hTaps.weight[c * perCell + t]);
        acc[0] += B8(px) * w;
        acc[1] += G8(px) * w;
        acc[2] += R8(px) * w;
        acc[3] += A8(px) * w;
      }
      for (int k = 0; k < 4; ++k) out[c * 4 + k] = static_cast<uint16_t>(acc[k]);
    }
#endif
  }

  // Vertical pass per destination row into 32-bit sums; the high 16 bits are
  // the filtered channels, blended onto the destination as one row.
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  bool untinted = IsUntinted(color);
  filtered.resize(static_cast<size_t>(cells));
  // Plain pointers: the per-thread vectors would be looked up on every use.
  uint32_t* const filteredRow = filtered.data();
  const uint16_t* const horizData = horiz.data();
  const int perRow = vTaps.perCell;
  for (int r = 0; r < visible.mHeight; ++r) {
    const int* lines = &vTaps.line[static_cast<size_t>(r) * perRow];
    const int* weights = &vTaps.weight[static_cast<size_t>(r) * perRow];
#ifdef __SSE2__
    // Two cells at a time: 16-bit sums times 16-bit weights, widened to 32 bits.
    auto mulAdd = [](__m128i h, __m128i w, __m128i& acc0, __m128i& acc1) {
      __m128i lo = _mm_mullo_epi16(h, w);
      __m128i hi = _mm_mulhi_epu16(h, w);
      acc0 = _mm_add_epi32(acc0, _mm_unpacklo_epi16(lo, hi));
      acc1 = _mm_add_epi32(acc1, _mm_unpackhi_epi16(lo, hi));
    };
    auto pack = [](__m128i acc0, __m128i acc1) {
      __m128i v = _mm_packs_epi32(_mm_srli_epi32(acc0, 16), _mm_srli_epi32(acc1, 16));
      return _mm_packus_epi16(v, v);
    };
    auto lineAt = [&](int line) {
      return reinterpret_cast<const __m128i*>(horizData + static_cast<size_t>(line) * cells * 4);
    };
    if (perRow == 2) {  // every enlarged row, and most shrunk ones
      const __m128i* h0 = lineAt(lines[0]);
      const __m128i* h1 = lineAt(lines[1]);
      const __m128i w0 = _mm_set1_epi16(static_cast<short>(weights[0]));
      const __m128i w1 = _mm_set1_epi16(static_cast<short>(weights[1]));
      // With h = 256 H + L the sum is 256 (H0 w0 + H1 w1) + (L0 w0 + L1 w1),
      // both parts within 16 bits when the weights add up to at most 256, and
      // (256 A + B) >> 16 = (A + (B >> 8)) >> 8.
      const bool narrow = weights[0] + weights[1] <= 256;
      const __m128i lowByte = _mm_set1_epi16(0xFF);
      auto narrowSum = [&](__m128i x0, __m128i x1) {
        __m128i a = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(x0, 8), w0), _mm_mullo_epi16(_mm_srli_epi16(x1, 8), w1));
        __m128i b = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x0, lowByte), w0),
                                  _mm_mullo_epi16(_mm_and_si128(x1, lowByte), w1));
        return _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_epi16(b, 8)), 8);
      };
      int p = 0;
      if (narrow) {
        for (; p + 2 <= pairs; p += 2) {  // four cells, one store
          __m128i va = narrowSum(_mm_loadu_si128(h0 + p), _mm_loadu_si128(h1 + p));
          __m128i vb = narrowSum(_mm_loadu_si128(h0 + p + 1), _mm_loadu_si128(h1 + p + 1));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(filteredRow + 2 * p), _mm_packus_epi16(va, vb));
        }
      }
      for (; p < pairs; ++p) {
        __m128i acc0 = _mm_setzero_si128(), acc1 = _mm_setzero_si128();
        mulAdd(_mm_loadu_si128(h0 + p), w0, acc0, acc1);
        mulAdd(_mm_loadu_si128(h1 + p), w1, acc0, acc1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(filteredRow + 2 * p), pack(acc0, acc1));
      }
    } else {
      for (int p = 0; p < pairs; ++p) {
        __m128i acc0 = _mm_setzero_si128(), acc1 = _mm_setzero_si128();
        for (int t = 0; t < perRow; ++t)
          mulAdd(_mm_loadu_si128(lineAt(lines[t]) + p), _mm_set1_epi16(static_cast<short>(weights[t])), acc0, acc1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(filteredRow + 2 * p), pack(acc0, acc1));
      }
    }
#else
    for (int c = 0; c < cells; ++c) {
      uint32_t acc[4] = {0, 0, 0, 0};
      for (int t = 0; t < perRow; ++t)
        for (int k = 0; k < 4; ++k)
          acc[k] += static_cast<uint32_t>(horizData[(static_cast<size_t>(lines[t]) * cells + c) * 4 + k]) *
                    static_cast<uint32_t>(weights[t]);
      filteredRow[c] = Pack(std::min<uint32_t>(acc[3] >> 16, 255), std::min<uint32_t>(acc[2] >> 16, 255),
                         std::min<uint32_t>(acc[1] >> 16, 255), std::min<uint32_t>(acc[0] >> 16, 255));
    }
#endif
    uint32_t* d = bits + static_cast<size_t>(visible.mY + r) * mWidth + visible.mX;
    if (untinted)
      OverDestAlphaRow(filteredRow, d, cols);
    else
      TintedOverRow(filteredRow, d, cols, color);
  }
  PixelsChangedByDraw();
}

}  // namespace Zuvi
