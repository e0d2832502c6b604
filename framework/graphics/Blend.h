// The blend maths of the software blitters, shared by the memory image's
// and the surface image's drawing: 8-bit channels of 0xAARRGGBB pixels, the
// source-over and additive formulas, the tint's weights and, where SSE2 is
// there, the same formulas four pixels at a time.  Every result is exact
// integer arithmetic; a four-pixel form gives the same pixels as the scalar
// one it stands beside.
#pragma once

#include <array>
#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/SaturationTable.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Where the compiler builds 256-bit code beside the baseline, the blitters
// and the run tables carry such a form, chosen at run time: ZUVI_WIDE marks
// its functions.
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define ZUVI_WIDE_VECTORS 1
#define ZUVI_WIDE __attribute__((target("avx2")))
#endif

namespace Zuvi::Blend {

// Whether the blitters and run tables that have a 256-bit form use it: set
// at start-up from what the processor offers; tests clear it to reach the
// four-pixel forms.
extern bool gWideVectors;

inline uint32_t A8(uint32_t p) { return p >> 24; }
inline uint32_t R8(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t G8(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B8(uint32_t p) { return p & 0xFF; }
inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

inline bool IsUntinted(const Color& c) { return c == Color::White; }

// A source alpha times the tint's alpha: the weight a tinted draw gives it.
inline uint32_t TintedAlpha(uint32_t a, uint32_t tintAlpha) { return a * tintAlpha / 255; }

// The tint's red, green and blue times its alpha, out of 255: what a tinted
// draw multiplies the source's channels by, out of 256.
template <typename T = uint32_t>
inline std::array<T, 3> ScaledTint(const Color& t) {
  const T a = static_cast<T>(t.mAlpha);
  return {static_cast<T>(t.mRed) * a / 255, static_cast<T>(t.mGreen) * a / 255, static_cast<T>(t.mBlue) * a / 255};
}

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
  uint32_t e = TintedAlpha(A8(s), static_cast<uint32_t>(t.mAlpha));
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

// A destination pixel faded by inv = 256 - alpha when its channels sit at
// 0xFF0000, 0xFF00 and 0xFF: red and blue in one product, green in another.
inline uint32_t Fade888(uint32_t d, uint32_t inv) {
  return ((((d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu) | ((((d & 0xFF00u) * inv) >> 8) & 0xFF00u);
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

// Four premultiplied pixels over four destination pixels whose channels sit
// at 0xFF0000, 0xFF00 and 0xFF: s + Fade888(d, 256 - alpha of s) each.
inline __m128i PremultipliedOver888x4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k256 = _mm_set1_epi16(256);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  // 256 - alpha in every 16-bit lane of its pixel.
  __m128i a = _mm_srli_epi32(s, 24);
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i inv = _mm_sub_epi16(k256, a);
  __m128i invLo = _mm_unpacklo_epi32(inv, inv);
  __m128i invHi = _mm_unpackhi_epi32(inv, inv);
  __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), invLo), 8);
  __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), invHi), 8);
  __m128i faded = _mm_and_si128(_mm_packus_epi16(lo, hi), colour);
  return _mm_add_epi32(s, faded);
}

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

// Pixels [from, to) of s copied to d: runs are short (a sprite row at
// most), where a plain vector copy beats the library's copy start-up.
inline void CopyRun(uint32_t* d, const uint32_t* s, int from, int to) {
  int k = from;
#ifdef __SSE2__
  for (; k + 4 <= to; k += 4) Store4(d + k, Load4(s + k));
#endif
  for (; k < to; ++k) d[k] = s[k];
}

// OverDestAlphaRow in groups of four pixels (where SSE2 is there) and one.
inline void OverDestAlphaRow4(const uint32_t* s, uint32_t* d, int n) {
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

#ifdef ZUVI_WIDE_VECTORS
// OverDestAlphaRow eight pixels at a time, the row's last ones as
// OverDestAlphaRow4 takes them.
void OverDestAlphaRowWide(const uint32_t* s, uint32_t* d, int n);
#endif

// Untinted source over a destination with alpha: OverDestAlpha for every
// source pixel with alpha above 0.
inline void OverDestAlphaRow(const uint32_t* s, uint32_t* d, int n) {
#ifdef ZUVI_WIDE_VECTORS
  if (gWideVectors) {
    OverDestAlphaRowWide(s, d, n);
    return;
  }
#endif
  OverDestAlphaRow4(s, d, n);
}

}  // namespace Zuvi::Blend
