// The memory image's copies of a source image at a position: normal (over
// the destination, tinted or not) and additive.
#include <algorithm>
#include <cstring>

#include "framework/graphics/Blend.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SourcePixels.h"

#ifdef ZUVI_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace Zuvi {

namespace Blend {
#ifdef ZUVI_WIDE_VECTORS
bool gWideVectors = __builtin_cpu_supports("avx2");
#else
bool gWideVectors = false;
#endif
}  // namespace Blend

using namespace Blend;

namespace {

// Walks a row along the source's alpha runs, skipping the transparent ones:
// body(i, end, a) draws from pixel i of the run that ends at `end`, whose
// first pixel has alpha a, and returns where the walk goes on (at `end` or,
// when it worked in groups running on into the next run, beyond).
template <typename Body>
inline void ForEachVisibleRun(const uint32_t* s, const uint8_t* runs, int n, Body body) {
  int i = 0;
  while (i < n) {
    int end = i + std::min<int>(runs[i], n - i);
    uint32_t a = A8(s[i]);
    i = a == 0 ? end : body(i, end, a);
  }
}

#ifdef ZUVI_WIDE_VECTORS
// The rows below have 256-bit forms, eight pixels at a time, for processors
// with 256-bit integer vectors (Blend::gWideVectors).  Each keeps the byte
// arithmetic of its four-pixel form in both 128-bit halves, so the pixels
// come out the same.

ZUVI_WIDE inline __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
ZUVI_WIDE inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
ZUVI_WIDE inline __m256i AlphaMask8() { return _mm256_set1_epi32(static_cast<int>(0xFF000000u)); }

// Per 16-bit lane of unpacked pixels: all bits but the low byte of blue.
ZUVI_WIDE inline __m256i BlueLowCleared8() {
  const short keep = -1, blue = static_cast<short>(0xFF00);
  return _mm256_setr_epi16(blue, keep, keep, keep, blue, keep, keep, keep, blue, keep, keep, keep, blue, keep, keep,
                           keep);
}

// Byte `Byte` of each pixel in the four 16-bit lanes the pixel unpacks to:
// the pixels the low unpack takes (High false) or the high one's.
template <bool High, int Byte = 3>
ZUVI_WIDE inline __m256i ByteLanes8(__m256i v) {
  const char f = (High ? 8 : 0) + Byte, g = f + 4, z = -1;
  return _mm256_shuffle_epi8(v, _mm256_setr_epi8(f, z, f, z, f, z, f, z, g, z, g, z, g, z, g, z, f, z, f, z, f, z, f,
                                                 z, g, z, g, z, g, z, g, z));
}

// True when all eight pixels are opaque.
ZUVI_WIDE inline bool AllOpaque8(__m256i d) {
  const __m256i alphaMask = AlphaMask8();
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, alphaMask), alphaMask)) == -1;
}

// OpaqueOver for four unpacked pixels of each half, a their alpha lanes.
// Red and green are (s a + d (256 - a)) >> 8; blue adds the two products
// shifted separately, which is the same sum with the low byte of one of
// them cleared first.
ZUVI_WIDE inline __m256i OpaqueOverUnpacked8(__m256i sx, __m256i dx, __m256i a) {
  __m256i sa = _mm256_and_si256(_mm256_mullo_epi16(sx, a), BlueLowCleared8());
  __m256i dia = _mm256_mullo_epi16(dx, _mm256_sub_epi16(_mm256_set1_epi16(256), a));
  return _mm256_srli_epi16(_mm256_add_epi16(sa, dia), 8);
}

// Eight pixels of OpaqueOver.
ZUVI_WIDE inline __m256i OpaqueOver8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i low =
      OpaqueOverUnpacked8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), ByteLanes8<false>(s));
  __m256i high =
      OpaqueOverUnpacked8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), ByteLanes8<true>(s));
  return _mm256_or_si256(_mm256_packus_epi16(low, high), AlphaMask8());
}

// CopyOrOpaqueOver4 for eight pixels: opaque source pixels copied,
// transparent ones leaving the destination, the others blended.
ZUVI_WIDE inline __m256i CopyOrOpaqueOver8(__m256i s, __m256i d) {
  const __m256i alphaMask = AlphaMask8();
  __m256i alpha = _mm256_and_si256(s, alphaMask);
  __m256i res = _mm256_blendv_epi8(OpaqueOver8(s, d), s, _mm256_cmpeq_epi32(alpha, alphaMask));
  return _mm256_blendv_epi8(res, d, _mm256_cmpeq_epi32(alpha, _mm256_setzero_si256()));
}

// TintedOver's blend of four unpacked pixels of each half under their
// weights w: (d (256 - w) + m) >> 8 with m = s w t >> 8, blue's m with its
// low byte cleared.
ZUVI_WIDE inline __m256i TintedOverWeighted8(__m256i sx, __m256i dx, __m256i w, __m256i tintLanes) {
  __m256i dw = _mm256_mullo_epi16(dx, _mm256_sub_epi16(_mm256_set1_epi16(256), w));
  __m256i m = _mm256_and_si256(_mm256_mulhi_epu16(_mm256_mullo_epi16(sx, w), tintLanes), BlueLowCleared8());
  return _mm256_srli_epi16(_mm256_add_epi16(dw, m), 8);
}

// TintedOverOpaque4 for four unpacked pixels of each half: the weight is
// tint alpha x a / 255 (x / 255 is x 0x8081 >> 23 for every 16-bit x), or
// the tint alpha itself for opaque source pixels.
template <bool High>
ZUVI_WIDE inline __m256i TintedOverUnpacked8(__m256i s, __m256i dx, __m256i tintLanes, __m256i alphaTint,
                                             bool sourceOpaque) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i sx = High ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
  __m256i w = alphaTint;
  if (!sourceOpaque) {
    __m256i x = _mm256_mullo_epi16(ByteLanes8<High>(s), alphaTint);
    w = _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
  }
  return TintedOverWeighted8(sx, dx, w, tintLanes);
}

// Eight pixels of TintedOver onto destination pixels whose alpha is 255.
ZUVI_WIDE inline __m256i TintedOverOpaque8(__m256i s, __m256i d, __m256i tintLanes, __m256i alphaTint,
                                           bool sourceOpaque) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i low = TintedOverUnpacked8<false>(s, _mm256_unpacklo_epi8(d, zero), tintLanes, alphaTint, sourceOpaque);
  __m256i high = TintedOverUnpacked8<true>(s, _mm256_unpackhi_epi8(d, zero), tintLanes, alphaTint, sourceOpaque);
  return _mm256_or_si256(_mm256_packus_epi16(low, high), AlphaMask8());
}

// x / 255 in each 32-bit lane, for x below 65536.
ZUVI_WIDE inline __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi32(_mm256_mulhi_epu16(x, _mm256_set1_epi32(0x8081)), 7);
}

// Per 32-bit lane, for weights a over destination alphas da: the
// alpha the two make, outA = da + (255 - da) a / 255, and the source's
// share of it, w = a 255 / outA.  The quotient in single precision
// truncates to the integer one: both operands are exact, a quotient n / m
// that is an integer stays one, and one short of an integer is short by at
// least 1 / m = 1 / 255, far more than rounding moves it (under 255 x 2^-24).
// outA is 0 only where a and da both are: there it divides as 1, for w = 0.
ZUVI_WIDE inline void WeightOverDestAlpha8(__m256i a, __m256i da, __m256i& w, __m256i& outA) {
  outA = _mm256_add_epi32(da, Div255x8(_mm256_mullo_epi16(_mm256_sub_epi32(_mm256_set1_epi32(255), da), a)));
  __m256 num = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_slli_epi32(a, 8), a));
  __m256 den = _mm256_cvtepi32_ps(_mm256_max_epi32(outA, _mm256_set1_epi32(1)));
  w = _mm256_cvttps_epi32(_mm256_div_ps(num, den));
}

// The colour channels blended by blend2 over unpacked pixels under the
// weights w (one a 32-bit lane), with outA as the alpha.  A weight of 0
// leaves the destination as it was: outA is its alpha, and the blend keeps
// its channels.
template <typename Blend2>
ZUVI_WIDE inline __m256i BlendUnderWeights8(__m256i s, __m256i d, __m256i w, __m256i outA, Blend2 blend2) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i low = blend2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), ByteLanes8<false, 0>(w));
  __m256i high = blend2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), ByteLanes8<true, 0>(w));
  return _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00FFFFFF)),
                         _mm256_slli_epi32(outA, 24));
}

// Eight pixels of OverDestAlpha; pixels of alpha 0 keep the destination.
ZUVI_WIDE inline __m256i OverDestAlpha8(__m256i s, __m256i d) {
  __m256i w, outA;
  WeightOverDestAlpha8(_mm256_srli_epi32(s, 24), _mm256_srli_epi32(d, 24), w, outA);
  return BlendUnderWeights8(s, d, w, outA, OpaqueOverUnpacked8);
}

// Eight pixels of TintedOver; where the effective alpha is 0 the
// destination stays.  alphaTint holds the tint's alpha in each 32-bit lane.
ZUVI_WIDE inline __m256i TintedOverDestAlpha8(__m256i s, __m256i d, __m256i tintLanes, __m256i alphaTint) {
  __m256i e = Div255x8(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), alphaTint)), w, outA;
  WeightOverDestAlpha8(e, _mm256_srli_epi32(d, 24), w, outA);
  return BlendUnderWeights8(s, d, w, outA, [tintLanes](__m256i sx, __m256i dx, __m256i wx) ZUVI_WIDE {
    return TintedOverWeighted8(sx, dx, wx, tintLanes);
  });
}

// CopyOrOverRunRow eight pixels at a time.
ZUVI_WIDE void CopyOrOverRunRowWide(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n) {
  int i = 0;
  while (i < n) {
    const int end = i + std::min<int>(runs[i], n - i);
    const uint32_t a = A8(s[i]);
    if (a == 0) {
      i = end;
      continue;
    }
    if (a == 255) {
      for (; i + 8 <= end; i += 8) Store8(d + i, Load8(s + i));
      CopyRun(d, s, i, end);
      i = end;
      continue;
    }
    // As in the four-pixel form: blend the run's own groups without
    // choosing, and let the copy-or-blend kernel take a group that runs on.
    for (; i + 8 <= end; i += 8) Store8(d + i, OpaqueOver8(Load8(s + i), Load8(d + i)));
    for (; i < end && i + 8 <= n; i += 8) Store8(d + i, CopyOrOpaqueOver8(Load8(s + i), Load8(d + i)));
    for (; i < end && i + 4 <= n; i += 4) Store4(d + i, CopyOrOpaqueOver4(Load4(s + i), Load4(d + i)));
    for (; i < end; ++i) d[i] = OpaqueOver(s[i], d[i]);
  }
}

// A tint as the eight-pixel kernels take it.
struct WideTint {
  __m256i lanes, alpha, alpha32;
};

// The groups of eight of a run from pixel i, as long as they end by
// `limit`, where some destination pixels are not opaque: each group by the
// kernel its destination needs.  Kept out of line, so that the loop over
// opaque destinations below keeps its constants in registers.
template <bool SourceOpaque>
ZUVI_WIDE __attribute__((noinline)) int TintedGroupsOverDestAlpha8(const uint32_t* s, uint32_t* d, int i, int end,
                                                                   int limit, const WideTint& t) {
  for (; i < end && i + 8 <= limit; i += 8) {
    __m256i dv = Load8(d + i);
    if (AllOpaque8(dv))
      Store8(d + i, TintedOverOpaque8(Load8(s + i), dv, t.lanes, t.alpha, SourceOpaque));
    else
      Store8(d + i, TintedOverDestAlpha8(Load8(s + i), dv, t.lanes, t.alpha32));
  }
  return i;
}

// The groups of eight of a run from pixel i, as long as they end by
// `limit`; returns where it stopped.
template <bool SourceOpaque>
ZUVI_WIDE inline int TintedGroups8(const uint32_t* s, uint32_t* d, int i, int end, int limit, const WideTint& t) {
  for (; i < end && i + 8 <= limit; i += 8) {
    __m256i dv = Load8(d + i);
    if (!AllOpaque8(dv)) return TintedGroupsOverDestAlpha8<SourceOpaque>(s, d, i, end, limit, t);
    Store8(d + i, TintedOverOpaque8(Load8(s + i), dv, t.lanes, t.alpha, SourceOpaque));
  }
  return i;
}

// TintedOverRunRow eight pixels at a time.
ZUVI_WIDE void TintedOverRunRowWide(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, const Color& t) {
  const short tr = static_cast<short>(t.mRed << 8), tg = static_cast<short>(t.mGreen << 8),
              tb = static_cast<short>(t.mBlue << 8);
  const WideTint tint = {_mm256_setr_epi16(tb, tg, tr, 0, tb, tg, tr, 0, tb, tg, tr, 0, tb, tg, tr, 0),
                         _mm256_set1_epi16(static_cast<short>(t.mAlpha)), _mm256_set1_epi32(t.mAlpha)};
  const __m128i tintLanes4 = TintLanes(t);
  const __m128i alphaTint4 = _mm_set1_epi16(static_cast<short>(t.mAlpha));
  int i = 0;
  while (i < n) {
    const int end = i + std::min<int>(runs[i], n - i);
    const uint32_t a = A8(s[i]);
    if (a == 0) {
      i = end;
      continue;
    }
    // Partial runs may run on into the next run: the general kernel fits every class.
    const bool opaqueRun = a == 255;
    const int limit = opaqueRun ? end : n;
    i = opaqueRun ? TintedGroups8<true>(s, d, i, end, limit, tint) : TintedGroups8<false>(s, d, i, end, limit, tint);
    for (; i < end && i + 4 <= limit; i += 4) {
      __m128i dv = Load4(d + i);
      if (AllOpaque4(dv)) {
        Store4(d + i, TintedOverOpaque4(Load4(s + i), dv, tintLanes4, alphaTint4, opaqueRun));
      } else {
        for (int k = i; k < i + 4; ++k) TintedOver(s[k], d[k], t, d[k]);
      }
    }
    for (; i < end; ++i) TintedOver(s[i], d[i], t, d[i]);
  }
}
#endif

// The untinted blit onto an opaque destination along the source's alpha
// runs: opaque runs are copied, the others blended.
void CopyOrOverRunRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n) {
#ifdef ZUVI_WIDE_VECTORS
  if (gWideVectors) {
    CopyOrOverRunRowWide(s, runs, d, n);
    return;
  }
#endif
  ForEachVisibleRun(s, runs, n, [&](int i, int end, uint32_t a) {
    if (a == 255) {
      CopyRun(d, s, i, end);
      return end;
    }
#ifdef __SSE2__
    // Inside the run every pixel is partly transparent: blend without
    // choosing.  The last group may run on into the next run: there the
    // copy-or-blend kernel gives every class its own result.
    for (; i + 4 <= end; i += 4) Store4(d + i, OpaqueOver4(Load4(s + i), Load4(d + i)));
    for (; i < end && i + 4 <= n; i += 4) Store4(d + i, CopyOrOpaqueOver4(Load4(s + i), Load4(d + i)));
#endif
    for (; i < end; ++i) d[i] = OpaqueOver(s[i], d[i]);
    return i;
  });
}

// The tinted blit along the source's alpha runs: transparent runs are
// skipped and opaque runs need no per-pixel weight.
void TintedOverRunRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, const Color& t) {
#ifdef ZUVI_WIDE_VECTORS
  if (gWideVectors) {
    TintedOverRunRowWide(s, runs, d, n, t);
    return;
  }
#endif
#ifdef __SSE2__
  const __m128i tintLanes = TintLanes(t);
  const __m128i alphaTint = _mm_set1_epi16(static_cast<short>(t.mAlpha));
#endif
  ForEachVisibleRun(s, runs, n, [&](int i, int end, uint32_t a) {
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
    return i;
  });
}

#ifdef __SSE2__
// What a white source pixel of each coverage gives under one tint over an
// opaque destination pixel, where TintedOver's weight is the effective
// alpha w itself: per coverage, in an unpacked pixel's 16-bit lanes (blue,
// green, red, alpha), the source's term (s w t >> 8 for red and green,
// with blue's low byte cleared as TintedOverOpaque4 has it) and then the
// destination's weight 256 - w.
struct CoverageWeights {
  Color tint;
  bool made = false;
  alignas(16) uint16_t lanes[256][8];
};

// The weights of a tint, from a few kept per thread: a line of text uses
// one tint a layer.
const CoverageWeights& WeightsFor(const Color& t) {
  thread_local CoverageWeights kept[4];
  thread_local int next = 0;
  for (const CoverageWeights& k : kept)
    if (k.made && k.tint == t) return k;
  CoverageWeights& k = kept[next];
  next = (next + 1) % 4;
  k.tint = t;
  k.made = true;
  const uint32_t tr = static_cast<uint32_t>(t.mRed), tg = static_cast<uint32_t>(t.mGreen),
                 tb = static_cast<uint32_t>(t.mBlue);
  for (uint32_t a = 0; a < 256; ++a) {
    const uint32_t w = TintedAlpha(a, static_cast<uint32_t>(t.mAlpha));
    uint16_t* lane = k.lanes[a];
    lane[0] = static_cast<uint16_t>(((255 * w * tb) >> 16) << 8);
    lane[1] = static_cast<uint16_t>((255 * w * tg) >> 8);
    lane[2] = static_cast<uint16_t>((255 * w * tr) >> 8);
    lane[3] = 0;
    for (int c = 4; c < 8; ++c) lane[c] = static_cast<uint16_t>(256 - w);
  }
  return k;
}
#endif

#ifdef ZUVI_WIDE_VECTORS
// TintedCoverageRect eight pixels at a time.  Over an opaque destination
// the weight is the effective alpha w itself, and with the source white
// each channel is (d (256 - w) + (255 w t >> 8)) >> 8, blue's two terms with
// their low bytes cleared (see TintedOverOpaque4).  In 16-bit lanes that
// hold d << 8 and w << 8: d w is mulhi(d << 8, w << 8), and 255 w t >> 8 is
// mulhi(w << 8, 255 t).  The coverage buffer keeps eight spare bytes past
// its last row, so a row's last group reads its coverage whole and masks off
// what lies beyond the row; the destination is read under a lane mask and
// written back only as far as the row goes.
// The first n (1 to 7) pixels of v stored at d: in pieces of four, two and
// one, which costs far less than a masked store on some processors.
ZUVI_WIDE inline void StoreFirst(uint32_t* d, __m256i v, int n) {
  __m128i part = _mm256_castsi256_si128(v);
  if (n & 4) {
    Store4(d, part);
    part = _mm256_extracti128_si256(v, 1);
    d += 4;
  }
  if (n & 2) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), part);
    part = _mm_srli_si128(part, 8);
    d += 2;
  }
  if (n & 1) *d = static_cast<uint32_t>(_mm_cvtsi128_si32(part));
}

template <bool OpaqueDest>
ZUVI_WIDE void TintedCoverageRectWide(const uint8_t* m, int mPitch, uint32_t* d, int dPitch, int w, int h,
                                      const Color& t) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaMask = AlphaMask8();
  const __m256i blueLowCleared = BlueLowCleared8();
  const short tr = static_cast<short>(255 * t.mRed), tg = static_cast<short>(255 * t.mGreen),
              tb = static_cast<short>(255 * t.mBlue);
  const __m256i tint255 = _mm256_setr_epi16(tb, tg, tr, 0, tb, tg, tr, 0, tb, tg, tr, 0, tb, tg, tr, 0);
  const uint32_t tintAlpha = static_cast<uint32_t>(t.mAlpha);
  const __m128i alphaTint = _mm_set1_epi16(static_cast<short>(tintAlpha));
  // Coverage byte k of each 128-bit half's pixels into the high byte of the
  // four lanes its unpacked pixel takes: the low unpack's pixels, the high's.
  const char z = -1;
  const __m256i spreadLow = _mm256_setr_epi8(z, 0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z, 4, z, 4, z, 4, z, 4,
                                             z, 5, z, 5, z, 5, z, 5);
  const __m256i spreadHigh = _mm256_setr_epi8(z, 2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z, 6, z, 6, z, 6, z,
                                              6, z, 7, z, 7, z, 7, z, 7);
  // Eight coverage bytes (the first in the low byte) over eight opaque
  // pixels.
  auto eight = [&](uint64_t coverage, __m256i dv) ZUVI_WIDE {
    __m128i c = _mm_cvtsi64_si128(static_cast<long long>(coverage));
    if (tintAlpha != 255) {  // w = coverage x tint alpha / 255, exact as x 0x8081 >> 23
      __m128i x = _mm_mullo_epi16(_mm_cvtepu8_epi16(c), alphaTint);
      c = _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
      c = _mm_packus_epi16(c, c);
    }
    const __m256i wb = _mm256_broadcastq_epi64(c);
    auto half = [&](__m256i dx, __m256i wx) ZUVI_WIDE {
      __m256i kept = _mm256_and_si256(_mm256_sub_epi16(dx, _mm256_mulhi_epu16(dx, wx)), blueLowCleared);
      __m256i term = _mm256_and_si256(_mm256_mulhi_epu16(wx, tint255), blueLowCleared);
      return _mm256_srli_epi16(_mm256_add_epi16(kept, term), 8);
    };
    __m256i low = half(_mm256_unpacklo_epi8(zero, dv), _mm256_shuffle_epi8(wb, spreadLow));
    __m256i high = half(_mm256_unpackhi_epi8(zero, dv), _mm256_shuffle_epi8(wb, spreadHigh));
    return _mm256_or_si256(_mm256_packus_epi16(low, high), alphaMask);
  };
  // Pixels of a group the destination's alpha counts for go one by one.
  auto oneByOne = [&](const uint8_t* mr, uint32_t* dr, int from, int to) {
    for (int k = from; k < to; ++k)
      if (mr[k] != 0) TintedOver(uint32_t(mr[k]) << 24 | 0xFFFFFFu, dr[k], t, dr[k]);
  };
  const int full = w & ~7, left = w - full;
  const __m256i tailLanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const uint64_t tailBytes = left == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * left);
  // Lanes past the row count as opaque in the destination test.
  const __m256i pastRowAlpha = _mm256_andnot_si256(tailLanes, alphaMask);
  for (int row = 0; row < h; ++row, m += mPitch, d += dPitch) {
    for (int i = 0; i < full; i += 8) {
      uint64_t coverage;
      std::memcpy(&coverage, m + i, 8);
      if (coverage == 0) continue;
      __m256i dv = Load8(d + i);
      if (OpaqueDest || AllOpaque8(dv))
        Store8(d + i, eight(coverage, dv));
      else
        oneByOne(m, d, i, i + 8);
    }
    if (left > 0) {
      uint64_t coverage;
      std::memcpy(&coverage, m + full, 8);
      coverage &= tailBytes;
      if (coverage == 0) continue;
      int* dt = reinterpret_cast<int*>(d + full);
      __m256i dv = _mm256_maskload_epi32(dt, tailLanes);
      if (OpaqueDest || AllOpaque8(_mm256_or_si256(dv, pastRowAlpha)))
        StoreFirst(d + full, eight(coverage, dv), left);
      else
        oneByOne(m, d, full, w);
    }
  }
}
#endif

// The tinted blit of a white source given by its coverage bytes (its
// alpha), h rows of w pixels: pixel for pixel what TintedOver gives for the
// source (coverage << 24 | 0xFFFFFF).  Four at a time over an opaque
// destination, skipping where nothing shows; a row's last one to three
// pixels are gathered into one group of four.  OpaqueDest: the destination
// is known to be opaque, so its pixels need no test.
template <bool OpaqueDest>
void TintedCoverageRect(const uint8_t* m, int mPitch, uint32_t* d, int dPitch, int w, int h, const Color& t) {
#ifdef ZUVI_WIDE_VECTORS
  if (gWideVectors) {
    TintedCoverageRectWide<OpaqueDest>(m, mPitch, d, dPitch, w, h, t);
    return;
  }
#endif
#ifdef __SSE2__
  const __m128i* weights = reinterpret_cast<const __m128i*>(WeightsFor(t).lanes);
  const __m128i zero = _mm_setzero_si128();
  const __m128i blueLowCleared = BlueLowCleared();
  // Two pixels unpacked to 16-bit lanes, with the weights of their coverages.
  auto two = [&](__m128i dx, uint32_t c0, uint32_t c1) {
    __m128i e0 = _mm_load_si128(weights + c0), e1 = _mm_load_si128(weights + c1);
    __m128i kept = _mm_and_si128(_mm_mullo_epi16(dx, _mm_unpackhi_epi64(e0, e1)), blueLowCleared);
    return _mm_srli_epi16(_mm_add_epi16(kept, _mm_unpacklo_epi64(e0, e1)), 8);
  };
  // Four coverage bytes (the first in the low byte) over four opaque pixels.
  auto four = [&](uint32_t coverage, __m128i dv) {
    __m128i low = two(_mm_unpacklo_epi8(dv, zero), coverage & 255, (coverage >> 8) & 255);
    __m128i high = two(_mm_unpackhi_epi8(dv, zero), (coverage >> 16) & 255, coverage >> 24);
    return _mm_or_si128(_mm_packus_epi16(low, high), AlphaMask4());
  };
#endif
  for (int row = 0; row < h; ++row, m += mPitch, d += dPitch) {
    int i = 0;
#ifdef __SSE2__
    for (; i + 8 <= w; i += 8) {
      uint64_t coverage;
      std::memcpy(&coverage, m + i, 8);
      if (coverage == 0) continue;
      __m128i d0 = Load4(d + i), d1 = Load4(d + i + 4);
      if (OpaqueDest || AllOpaque4(_mm_and_si128(d0, d1))) {
        Store4(d + i, four(static_cast<uint32_t>(coverage), d0));
        Store4(d + i + 4, four(static_cast<uint32_t>(coverage >> 32), d1));
      } else {
        for (int k = i; k < i + 8; ++k) TintedOver(uint32_t(m[k]) << 24 | 0xFFFFFFu, d[k], t, d[k]);
      }
    }
    for (; i + 4 <= w; i += 4) {
      uint32_t coverage;
      std::memcpy(&coverage, m + i, 4);
      if (coverage == 0) continue;
      __m128i dv = Load4(d + i);
      if (OpaqueDest || AllOpaque4(dv)) {
        Store4(d + i, four(coverage, dv));
      } else {
        for (int k = i; k < i + 4; ++k) TintedOver(uint32_t(m[k]) << 24 | 0xFFFFFFu, d[k], t, d[k]);
      }
    }
    const int left = w - i;
    if (left > 0) {
      // The missing pixels stand in as opaque black under coverage 0.
      uint32_t coverage =
          m[i] | (left > 1 ? uint32_t(m[i + 1]) << 8 : 0u) | (left > 2 ? uint32_t(m[i + 2]) << 16 : 0u);
      const int black = static_cast<int>(0xFF000000u);
      __m128i dv = _mm_set_epi32(black, left > 2 ? static_cast<int>(d[i + 2]) : black,
                                 left > 1 ? static_cast<int>(d[i + 1]) : black, static_cast<int>(d[i]));
      if (coverage != 0 && (OpaqueDest || AllOpaque4(dv))) {
        __m128i out = four(coverage, dv);
        d[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        if (left > 1) d[i + 1] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
        if (left > 2) d[i + 2] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
        i = w;
      }
    }
#endif
    for (; i < w; ++i)
      if (m[i] != 0) TintedOver(uint32_t(m[i]) << 24 | 0xFFFFFFu, d[i], t, d[i]);
  }
}

// Additive, untinted, along the source's alpha runs: transparent runs are
// skipped, opaque runs add without per-pixel tests, the rest per pixel.
// A saturating byte add is the saturation table's min(sum, 255).
#ifdef ZUVI_WIDE_VECTORS
// AddRow eight pixels at a time, for processors with 256-bit integer
// vectors: the same byte arithmetic as Addend4 and OpaqueAddend4 in each
// 128-bit half, so the pixels come out the same.
ZUVI_WIDE void AddRowAvx2(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, bool srcHasAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colorMask = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i one = _mm256_set1_epi8(1);
  int i = 0;
  while (i < n) {
    const int end = i + std::min<int>(runs[i], n - i);
    const uint32_t a = A8(s[i]);
    if (a == 0) {
      i = end;
      continue;
    }
    if (a == 255) {
      for (; i + 8 <= end; i += 8) {
        __m256i sv = Load8(s + i);
        __m256i add = srcHasAlpha ? _mm256_subs_epu8(sv, _mm256_min_epu8(sv, one)) : sv;
        Store8(d + i, _mm256_adds_epu8(Load8(d + i), _mm256_and_si256(add, colorMask)));
      }
      for (; i + 4 <= end; i += 4)
        Store4(d + i, _mm_adds_epu8(Load4(d + i), OpaqueAddend4(Load4(s + i), srcHasAlpha)));
    } else {
      // Groups may run on into the next run: the general addend fits every class.
      for (; i < end && i + 8 <= n; i += 8) {
        __m256i sv = Load8(s + i);
        __m256i add;
        if (srcHasAlpha) {
          __m256i lo = _mm256_unpacklo_epi8(sv, zero);
          __m256i hi = _mm256_unpackhi_epi8(sv, zero);
          __m256i alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lo, 0xFF), 0xFF);
          __m256i ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(hi, 0xFF), 0xFF);
          lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, alo), 8);
          hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, ahi), 8);
          add = _mm256_and_si256(_mm256_packus_epi16(lo, hi), colorMask);
        } else {
          __m256i transparent = _mm256_cmpeq_epi32(_mm256_and_si256(sv, alphaMask), zero);
          add = _mm256_andnot_si256(transparent, _mm256_and_si256(sv, colorMask));
        }
        Store8(d + i, _mm256_adds_epu8(Load8(d + i), add));
      }
      for (; i < end && i + 4 <= n; i += 4)
        Store4(d + i, _mm_adds_epu8(Load4(d + i), Addend4(Load4(s + i), srcHasAlpha)));
    }
    for (; i < end; ++i) d[i] = AddPixel(s[i], d[i], srcHasAlpha);
  }
}
#endif

void AddRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, bool srcHasAlpha) {
#ifdef ZUVI_WIDE_VECTORS
  if (gWideVectors) {
    AddRowAvx2(s, runs, d, n, srcHasAlpha);
    return;
  }
#endif
  ForEachVisibleRun(s, runs, n, [&](int i, int end, uint32_t a) {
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
    return i;
  });
}

void AddTintedRow(const uint32_t* s, uint32_t* d, int n, bool srcHasAlpha, const Color& t) {
  const SaturationTable& sat = gSaturation;
  const auto [kr, kg, kb] = ScaledTint<int>(t);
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

}  // namespace

#ifdef ZUVI_WIDE_VECTORS
namespace Blend {

ZUVI_WIDE void OverDestAlphaRowWide(const uint32_t* s, uint32_t* d, int n) {
  const __m256i alphaMask = AlphaMask8();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i sv = Load8(s + i);
    if (_mm256_testz_si256(sv, alphaMask)) continue;
    __m256i dv = Load8(d + i);
    Store8(d + i, AllOpaque8(dv) ? OpaqueOver8(sv, dv) : OverDestAlpha8(sv, dv));
  }
  OverDestAlphaRow4(s + i, d + i, n - i);
}

}  // namespace Blend
#endif

void MemoryImage::Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  MemoryImage* source = src ? src->AsMemoryImage() : nullptr;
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
      for (int row = 0; row < sr.mHeight; ++row)
        CopyOrOverRunRow(sp.At(sr.mX, sr.mY + row), runs + static_cast<size_t>(sr.mY + row) * src->mWidth + sr.mX,
                         bits + static_cast<size_t>(y + row) * mWidth + x, sr.mWidth);
    } else {
      SourcePixels sp(src, sr);
      if (sp.mPixels == nullptr) return;
      for (int row = 0; row < sr.mHeight; ++row)
        OverDestAlphaRow(sp.At(sr.mX, sr.mY + row), bits + static_cast<size_t>(y + row) * mWidth + x,
                         sr.mWidth);
    }
  } else if (const uint8_t* coverage = src->GetWhiteCoverage()) {
    // A glyph strip: one byte a pixel to read, no run table, no palette.
    if (!mHasTrans && !mHasAlpha) UpdateTransparencyFlags();
    auto rect = mHasTrans || mHasAlpha ? TintedCoverageRect<false> : TintedCoverageRect<true>;
    rect(coverage + static_cast<size_t>(sr.mY) * src->mWidth + sr.mX, src->mWidth,
         bits + static_cast<size_t>(y) * mWidth + x, mWidth, sr.mWidth, sr.mHeight, color);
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

}  // namespace Zuvi
