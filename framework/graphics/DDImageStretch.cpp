// The surface image's stretched, mirrored-stretched, rotated, transformed and
// triangle drawing: nearest-neighbour stretches and bilinear rotations
// straight into the locked surface in 16.16 fixed point, surface-to-surface
// stretches by the surfaces' own blit, and transformed and triangle draws
// through the software rasterizer into the surface's pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "framework/graphics/Blend.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageFormat.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/SurfaceBlend.h"
#include "framework/rasterizer/RasterTypes.h"

namespace Zuvi {

using Platform::SurfaceRect;

namespace {

// What a stretch does with each source pixel: the plain source-over, the
// tinted one, or the additive draw.
enum class StretchKind { Plain, Tinted, Additive };

// d faded by inv (out of 256) on a surface with the 8-8-8 masks: red and blue
// in one product and green in another, the same bits as
// SurfaceFormat::FadeChannels gives with those masks.
inline uint32_t Fade888(uint32_t d, uint32_t inv) {
  return ((((d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu) + ((((d & 0xFF00u) * inv) >> 8) & 0xFF00u);
}

// The surface layouts with a vector form of the plain stretch's over: the
// x8-8-8 and 5-6-5 masks with the display's own shifts and widths.
enum class PlainRows { None, X888, R565 };

PlainRows PlainRowsOf(const SurfaceFormat& f) {
#ifdef ZUVI_SURFACE_VECTORS
  auto is = [&](uint32_t r, uint32_t g, uint32_t b, int rs, int gs, int rb, int gb) {
    return f.m[0] == r && f.m[1] == g && f.m[2] == b && f.s[0] == rs && f.s[1] == gs && f.s[2] == 0 &&
           f.b[0] == rb && f.b[1] == gb && f.b[2] == rb;
  };
  if (f.bits == 32 && is(0xFF0000u, 0xFF00u, 0xFFu, 16, 8, 8, 8)) return PlainRows::X888;
  if (f.bits == 16 && is(0xF800u, 0x07E0u, 0x1Fu, 11, 5, 5, 6)) return PlainRows::R565;
#else
  (void)f;
#endif
  return PlainRows::None;
}

// The plain stretch's over of a gathered row n onto out: each pixel whose
// alpha is above 0 becomes n + d faded by 256 - alpha (16-bit surfaces: the
// straight n over d in 8-bit channels); the others are left.
// Spans without a clear pixel go through the vector rows.
template <typename T, bool Is888>
void OverGathered(const SurfaceFormat& f, PlainRows rows, T* out, const uint32_t* n, int width) {
  int i = 0;
  while (i < width) {
#ifdef ZUVI_SURFACE_VECTORS
    // Four clear pixels at a time are passed over.
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    while (i + 4 <= width &&
           _mm_movemask_epi8(_mm_cmpeq_epi32(
               _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(n + i)), alphaBits), zero)) == 0xFFFF)
      i += 4;
#endif
    if (i >= width) break;
    if ((n[i] >> 24) == 0) {
      ++i;
      continue;
    }
    int end = i + 1;
#ifdef ZUVI_SURFACE_VECTORS
    // And four pixels none of them clear at a time are taken into the span.
    while (end + 4 <= width &&
           _mm_movemask_epi8(_mm_cmpeq_epi32(
               _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(n + end)), alphaBits), zero)) == 0)
      end += 4;
#endif
    while (end < width && (n[end] >> 24) != 0) ++end;
#ifdef ZUVI_SURFACE_VECTORS
    if constexpr (sizeof(T) == 4) {
      if (rows == PlainRows::X888) i = SurfaceBlend::Sse2::Over<SurfaceBlend::Layout888>(out, n, i, end);
    } else {
      if (rows == PlainRows::R565) i = SurfaceBlend::Sse2::Over<SurfaceBlend::Layout565>(out, n, i, end);
    }
#else
    (void)rows;
#endif
    for (; i < end; ++i) {
      const uint32_t a = n[i] >> 24;
      if (f.bits == 16)
        out[i] = static_cast<T>(f.OverNative16(out[i], n[i]));
      else
        out[i] = static_cast<T>(n[i] + (Is888 ? Fade888(out[i], 256 - a) : f.FadeChannels(out[i], 256 - a)));
    }
  }
}

// One stretch with the choices that stay the same for all its pixels made
// before the loop: the draw's kind, a palette source, the 8-8-8 masks and
// the mirroring.  Each destination row's source pixels are gathered first
// (in destination order, so a mirrored row reads backwards), and a row that
// samples the same source row as the one before reuses what was gathered.
template <typename T, bool Mirrored, bool Paletted, StretchKind Kind, bool Is888>
void StretchRows(const SurfaceFormat& f, MemoryImage* src, const uint32_t* native, const Rect& D, const RectD& E,
                 const Color& color) {
  const uint8_t* indices = src->mColorIndices;
  const int32_t fx = static_cast<int32_t>(E.mWidth * 65536 / D.mWidth);
  const int32_t fy = static_cast<int32_t>(E.mHeight * 65536 / D.mHeight);
  int32_t v = static_cast<int32_t>(E.mY * 65536);
  const int32_t u0 = static_cast<int32_t>(E.mX * 65536);
  const bool untinted = Blend::IsUntinted(color);
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  const auto k = Blend::ScaledTint<uint64_t>(color);
  const uint32_t tint16[4] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                              static_cast<uint32_t>(color.mBlue), A};
  const PlainRows rows = PlainRowsOf(f);
  const int width = D.mWidth;
  thread_local std::vector<uint32_t> gathered, columns;
  if (gathered.size() < static_cast<size_t>(width)) {
    gathered.resize(static_cast<size_t>(width));
    columns.resize(static_cast<size_t>(width));
  }
  {
    int32_t u = u0;
    for (int i = 0; i < width; ++i, u += fx) columns[Mirrored ? width - 1 - i : i] = static_cast<uint32_t>(u >> 16);
  }
  uint32_t* n = gathered.data();
  const uint32_t* column = columns.data();
  int32_t lastRow = -1;
  for (int j = 0; j < D.mHeight; ++j, v += fy) {
    T* out = f.Row<T>(D.mY + j) + D.mX;
    const int32_t sy = v >> 16;
    if (sy != lastRow) {
      lastRow = sy;
      const size_t base = static_cast<size_t>(sy) * src->mWidth;
      if constexpr (Paletted) {
        const uint8_t* from = indices + base;
        for (int i = 0; i < width; ++i) n[i] = native[from[column[i]]];
      } else {
        const uint32_t* from = native + base;
        for (int i = 0; i < width; ++i) n[i] = from[column[i]];
      }
    }
    if constexpr (Kind == StretchKind::Plain) {
      OverGathered<T, Is888>(f, rows, out, n, width);
      continue;
    }
    for (int i = 0; i < width; ++i) {
      const uint32_t d = out[i];
      uint32_t result;
      if constexpr (Kind == StretchKind::Tinted) {
        const uint32_t e = f.bits == 16 ? SurfaceFormat::Div255Round((n[i] >> 24) * A) : Blend::TintedAlpha(n[i] >> 24, A);
        if (e == 0) continue;
        result = f.bits == 16 ? f.TintedOverNative16(d, n[i], tint16) : f.TintedOver(d, n[i], 256 - e, k);
      } else {
        if (n[i] == 0) continue;
        if (f.bits == 16) {
          uint32_t q[3];
          SurfaceFormat::AddedByNative16(n[i], k, untinted, q);
          result = f.Add16(d, q);
        } else {
          result = f.AddNative(d, n[i], k, untinted);
        }
      }
      out[i] = static_cast<T>(result);
    }
  }
  (void)untinted;
  (void)A;
}

template <typename T, bool Mirrored, bool Paletted>
void StretchByKind(const SurfaceFormat& f, MemoryImage* src, const uint32_t* native, const Rect& D, const RectD& E,
                   const Color& color, int drawMode) {
  if (drawMode != DRAWMODE_NORMAL)
    StretchRows<T, Mirrored, Paletted, StretchKind::Additive, false>(f, src, native, D, E, color);
  else if (!Blend::IsUntinted(color))
    StretchRows<T, Mirrored, Paletted, StretchKind::Tinted, false>(f, src, native, D, E, color);
  else if (f.is888)
    StretchRows<T, Mirrored, Paletted, StretchKind::Plain, true>(f, src, native, D, E, color);
  else
    StretchRows<T, Mirrored, Paletted, StretchKind::Plain, false>(f, src, native, D, E, color);
}

template <typename T, bool Mirrored>
void StretchInto(const SurfaceFormat& f, MemoryImage* src, const uint32_t* native, const Rect& D, const RectD& E,
                 const Color& color, int drawMode) {
  if (src->InPaletteForm())
    StretchByKind<T, Mirrored, true>(f, src, native, D, E, color, drawMode);
  else
    StretchByKind<T, Mirrored, false>(f, src, native, D, E, color, drawMode);
}

// The columns k with lo <= u + k * step <= hi, intersected into [first, last].
void NarrowSpan(int64_t u, int64_t step, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); };
  auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
  if (step == 0) {
    if (u < lo || u > hi) last = first - 1;
    return;
  }
  if (step > 0) {
    first = std::max(first, ceilDiv(lo - u, step));
    last = std::min(last, floorDiv(hi - u, step));
  } else {
    first = std::max(first, ceilDiv(hi - u, step));
    last = std::min(last, floorDiv(lo - u, step));
  }
}

#ifdef ZUVI_SURFACE_VECTORS
// x / 255 rounded to the nearest in 16-bit lanes, for x up to 65408 (as
// SurfaceFormat::Div255Round).
inline __m128i Div255Round16(__m128i x) {
  const __m128i y = _mm_add_epi16(x, _mm_set1_epi16(127));
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(y, _mm_set1_epi16(1)), _mm_srli_epi16(y, 8)), 8);
}

// 8-bit values packed to the nearest of a bits-wide channel's steps.
inline __m128i PackStep16(__m128i v, int bits) {
  return Div255Round16(_mm_mullo_epi16(v, _mm_set1_epi16(static_cast<short>((1 << bits) - 1))));
}
#endif

// A bilinear sample over a 16-bit pixel d in 8-bit channels: Sr, Sg, Sb the
// neighbours' channels times their weighted alphas (at most 255 x 255),
// sum the weighted alphas (at most 255).
template <int RB, int GB, int BB, int RS, int GS>
inline uint32_t OverSums16(uint32_t d, uint32_t Sr, uint32_t Sg, uint32_t Sb, uint32_t sum) {
  auto wide = [](uint32_t v, int bits) { return (v << (8 - bits) | v >> (2 * bits - 8)) & 0xFF; };
  auto step = [](uint32_t v, int bits) { return SurfaceFormat::Div255Round(v * ((1u << bits) - 1)); };
  const uint32_t inv = 255 - sum;
  const uint32_t r = SurfaceFormat::Div255Round(wide((d >> RS) & ((1u << RB) - 1), RB) * inv + Sr);
  const uint32_t g = SurfaceFormat::Div255Round(wide((d >> GS) & ((1u << GB) - 1), GB) * inv + Sg);
  const uint32_t b = SurfaceFormat::Div255Round(wide(d & ((1u << BB) - 1), BB) * inv + Sb);
  return step(r, RB) << RS | step(g, GB) << GS | step(b, BB);
}

// The rotation in the normal mode with the layout's masks, shifts and
// widths known when compiled (R, G, B the channel widths, RS and GS the red
// and green shifts, blue at 0), untinted or tinted: the same sums as
// RotateInto's, with each channel's sum of products kept in 16 bits (the
// red sum over 2^16 is the old red sum over 2^32, and so on), four
// neighbours at a time.  A tint scales each neighbour's weight by its alpha
// (t.a) and the sums by its channels plus one (t.r, t.g, t.b), as
// RotateInto does in 64 bits.
struct RotationTint {
  uint32_t a, r, g, b;
};

template <typename T, bool Paletted, bool Tinted, int RB, int GB, int BB, int RS, int GS>
void RotateNormal(T* out, const uint32_t* base, const uint32_t* palette, const uint8_t* ibase, int W, int32_t u,
                  int32_t v, int32_t C, int32_t S, int64_t count, RotationTint t) {
  constexpr uint32_t mr = ((1u << RB) - 1) << RS, mg = ((1u << GB) - 1) << GS, mb = (1u << BB) - 1;
  // The sample's sums over the destination pixel d.
  auto finish = [t](uint32_t d, uint32_t Sr, uint32_t Sg, uint32_t Sb, uint32_t sum) {
    // On 16 bits the sums are the colour times the alpha, out of 255 x 255:
    // over the widened destination in 8-bit channels, packed to the nearest
    // steps (untinted only).
    if constexpr (sizeof(T) == 2) {
      static_assert(!Tinted, "16-bit rotations take the compiled-in form untinted only");
      return OverSums16<RB, GB, BB, RS, GS>(d, Sr, Sg, Sb, sum);
    }
    const uint32_t inv = 256 - sum;
    uint32_t sr, sg, sb;
    if constexpr (Tinted) {
      // RotateInto's ((R >> 8) * r) >> (32 - RB) with R the red sum times
      // 2^16, and so on; blue drops its low byte before the product.
      sr = (Sr * t.r) >> (24 - RB);
      sg = (Sg * t.g) >> (24 - GB);
      sb = ((Sb >> 8) * t.b) >> (16 - BB);
    } else {
      sr = Sr >> (16 - RB);
      sg = Sg >> (16 - GB);
      sb = Sb >> (16 - BB);
    }
    return ((sr << RS) + ((((d & mr) * inv) >> 8) & mr)) | ((sg << GS) + ((((d & mg) * inv) >> 8) & mg)) |
           (sb + ((((d & mb) * inv) >> 8) & mb));
  };
  (void)t;
  int64_t col = 0;
#ifdef ZUVI_SURFACE_VECTORS
  const __m128i tintAlpha = _mm_set1_epi16(static_cast<short>(t.a));
  // Eight samples at a time, a 16-bit lane each: the same weights, weighed
  // alphas and sums as one sample at a time below, each neighbour's
  // channels gathered from the eight samples' pixels.  Four clear
  // neighbours sum to nothing, which leaves the pixel's channels.
  {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; col + 8 <= count; col += 8) {
      size_t p[8];
      uint16_t fx[8], fy[8];
      for (int i = 0; i < 8; ++i, u += C, v += S) {
        p[i] = static_cast<size_t>(v >> 16) * W + static_cast<size_t>(u >> 16);
        fx[i] = static_cast<uint16_t>((static_cast<uint32_t>(u) & 0xFFFE) + 1);
        fy[i] = static_cast<uint16_t>((static_cast<uint32_t>(v) & 0xFFFE) + 1);
      }
      // A turned picture is read across its rows, which the processor does
      // not foresee: the rows two groups on are asked for now (by address
      // alone: one past the picture is a hint, never a read).
      if constexpr (!Paletted) {
        auto ask = [&](int32_t su, int32_t sv) {
          const uintptr_t at = reinterpret_cast<uintptr_t>(base) +
                               4 * static_cast<uintptr_t>(static_cast<intptr_t>(sv >> 16) * W + (su >> 16));
          _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
          _mm_prefetch(reinterpret_cast<const char*>(at + 4 * static_cast<uintptr_t>(W)), _MM_HINT_T0);
        };
        for (int64_t ahead : {8, 15})
          ask(static_cast<int32_t>(u + ahead * C), static_cast<int32_t>(v + ahead * S));
      }
      auto px = [&](size_t at) -> int {
        if constexpr (Paletted)
          return static_cast<int>(palette[ibase[at]]);
        else
          return static_cast<int>(base[at]);
      };
      const __m128i fxs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fx));
      const __m128i fys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fy));
      // 65536 - f in 16 bits is 0 - f, f being 1 to 65535.
      const __m128i ifx = _mm_sub_epi16(zero, fxs), ify = _mm_sub_epi16(zero, fys);
      const __m128i wt[4] = {_mm_mulhi_epu16(ifx, ify), _mm_mulhi_epu16(fxs, ify), _mm_mulhi_epu16(ifx, fys),
                             _mm_mulhi_epu16(fxs, fys)};
      const size_t offsets[4] = {0, 1, static_cast<size_t>(W), static_cast<size_t>(W) + 1};
      __m128i sum = zero, Sr = zero, Sg = zero, Sb = zero;
      for (int k = 0; k < 4; ++k) {
        const size_t o = offsets[k];
        const __m128i A = _mm_setr_epi32(px(p[0] + o), px(p[1] + o), px(p[2] + o), px(p[3] + o));
        const __m128i B = _mm_setr_epi32(px(p[4] + o), px(p[5] + o), px(p[6] + o), px(p[7] + o));
        auto channel = [&](int shift) {
          return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(A, shift), low),
                                 _mm_and_si128(_mm_srli_epi32(B, shift), low));
        };
        __m128i a = _mm_mulhi_epu16(wt[k], _mm_packs_epi32(_mm_srli_epi32(A, 24), _mm_srli_epi32(B, 24)));
        if constexpr (Tinted) a = _mm_srli_epi16(_mm_mullo_epi16(a, tintAlpha), 8);
        sum = _mm_add_epi16(sum, a);
        Sr = _mm_add_epi16(Sr, _mm_mullo_epi16(channel(16), a));
        Sg = _mm_add_epi16(Sg, _mm_mullo_epi16(channel(8), a));
        Sb = _mm_add_epi16(Sb, _mm_mullo_epi16(channel(0), a));
      }
      if constexpr (sizeof(T) == 2) {
        // OverSums16 in 16-bit lanes: a widened channel times 255 - sum
        // plus its sum is at most 255 x 255, and the rounded divides by 255
        // stay below 65536.
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), sum);
        auto blend = [&](__m128i v, int bits, __m128i S) {
          const __m128i wide = _mm_or_si128(_mm_slli_epi16(v, 8 - bits), _mm_srli_epi16(v, 2 * bits - 8));
          return Div255Round16(_mm_add_epi16(_mm_mullo_epi16(wide, inv), S));
        };
        auto field = [&](int shift, int bits) {
          return _mm_and_si128(_mm_srli_epi16(d, shift), _mm_set1_epi16(static_cast<short>((1 << bits) - 1)));
        };
        const __m128i r = PackStep16(blend(field(RS, RB), RB, Sr), RB);
        const __m128i g = PackStep16(blend(field(GS, GB), GB, Sg), GB);
        const __m128i b = PackStep16(blend(field(0, BB), BB, Sb), BB);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, RS), _mm_slli_epi16(g, GS)), b));
      } else {
        alignas(16) uint16_t sums[4][8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums[0]), Sr);
        _mm_store_si128(reinterpret_cast<__m128i*>(sums[1]), Sg);
        _mm_store_si128(reinterpret_cast<__m128i*>(sums[2]), Sb);
        _mm_store_si128(reinterpret_cast<__m128i*>(sums[3]), sum);
        for (int i = 0; i < 8; ++i)
          out[i] = static_cast<T>(finish(out[i], sums[0][i], sums[1][i], sums[2][i], sums[3][i]));
      }
      out += 8;
    }
  }
#endif
  for (; col < count; ++col, u += C, v += S) {
    const size_t p = static_cast<size_t>(v >> 16) * W + static_cast<size_t>(u >> 16);
    uint32_t q[4];
    if constexpr (Paletted) {
      q[0] = palette[ibase[p]];
      q[1] = palette[ibase[p + 1]];
      q[2] = palette[ibase[p + W]];
      q[3] = palette[ibase[p + W + 1]];
    } else {
      q[0] = base[p];
      q[1] = base[p + 1];
      q[2] = base[p + W];
      q[3] = base[p + W + 1];
    }
    // Four clear neighbours weigh nothing: the pixel keeps its channels.
    if (((q[0] | q[1] | q[2] | q[3]) >> 24) == 0) {
      *out = static_cast<T>(*out & (mr | mg | mb));
      ++out;
      continue;
    }
    const uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFE) + 1, fy = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
    uint32_t Sb, Sg, Sr, sum;
#ifdef ZUVI_SURFACE_VECTORS
    {
      // All in 16-bit lanes: 65536 - fx and fx are below 65536, a weight
      // times an alpha over 65536 is the high half of their product, and a
      // channel's sum of products stays below 65536 since the four alphas
      // sum to at most 255.  An alpha lane set to 1 sums the alphas.  A
      // tint's alpha times a weighed alpha is below 65536 too.
      const __m128i zero = _mm_setzero_si128();
      const __m128i xy = _mm_setr_epi16(static_cast<short>(65536 - fx), static_cast<short>(fx),
                                        static_cast<short>(65536 - fx), static_cast<short>(fx),
                                        static_cast<short>(65536 - fy), static_cast<short>(65536 - fy),
                                        static_cast<short>(fy), static_cast<short>(fy));
      const __m128i wt = _mm_mulhi_epu16(xy, _mm_shuffle_epi32(xy, 0x4E));
      const __m128i P = _mm_setr_epi32(static_cast<int>(q[0]), static_cast<int>(q[1]), static_cast<int>(q[2]),
                                       static_cast<int>(q[3]));
      const __m128i alpha = _mm_srli_epi32(P, 24);
      __m128i a = _mm_mulhi_epu16(wt, _mm_packs_epi32(alpha, alpha));
      if constexpr (Tinted) a = _mm_srli_epi16(_mm_mullo_epi16(a, tintAlpha), 8);
      const __m128i a2 = _mm_unpacklo_epi16(a, a);
      const __m128i keep = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
      const __m128i one = _mm_setr_epi16(0, 0, 0, 1, 0, 0, 0, 1);
      const __m128i lo = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi8(P, zero), keep), one);
      const __m128i hi = _mm_or_si128(_mm_and_si128(_mm_unpackhi_epi8(P, zero), keep), one);
      __m128i prod = _mm_add_epi16(_mm_mullo_epi16(lo, _mm_unpacklo_epi32(a2, a2)),
                                   _mm_mullo_epi16(hi, _mm_unpackhi_epi32(a2, a2)));
      prod = _mm_add_epi16(prod, _mm_srli_si128(prod, 8));
      const uint64_t lanes = static_cast<uint64_t>(_mm_cvtsi128_si64(prod));
      Sb = static_cast<uint32_t>(lanes & 0xFFFF);
      Sg = static_cast<uint32_t>((lanes >> 16) & 0xFFFF);
      Sr = static_cast<uint32_t>((lanes >> 32) & 0xFFFF);
      sum = static_cast<uint32_t>(lanes >> 48);
    }
#else
    {
      const uint32_t wt[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16,
                              ((65536 - fx) * fy) >> 16, (fx * fy) >> 16};
      Sb = Sg = Sr = sum = 0;
      for (int k = 0; k < 4; ++k) {
        uint32_t a = (wt[k] * (q[k] >> 24)) >> 16;
        if constexpr (Tinted) a = (a * t.a) >> 8;
        sum += a;
        Sr += ((q[k] >> 16) & 0xFF) * a;
        Sg += ((q[k] >> 8) & 0xFF) * a;
        Sb += (q[k] & 0xFF) * a;
      }
    }
#endif
    *out = static_cast<T>(finish(*out, Sr, Sg, Sb, sum));
    ++out;
  }
}

// The compiled-in rotation for a source with or without a palette on the
// x8-8-8 layout (T of 4 bytes), tinted or not, or untinted on the 5-6-5
// layout.
template <typename T, bool Tinted>
void RotateNormalOn(T* out, const uint32_t* base, const uint32_t* palette, const uint8_t* ibase, int W, int32_t u,
                    int32_t v, int32_t C, int32_t S, int64_t count, RotationTint t) {
  if constexpr (sizeof(T) == 4) {
    if (palette)
      RotateNormal<T, true, Tinted, 8, 8, 8, 16, 8>(out, base, palette, ibase, W, u, v, C, S, count, t);
    else
      RotateNormal<T, false, Tinted, 8, 8, 8, 16, 8>(out, base, palette, ibase, W, u, v, C, S, count, t);
  } else if constexpr (!Tinted) {
    if (palette)
      RotateNormal<T, true, Tinted, 5, 6, 5, 11, 5>(out, base, palette, ibase, W, u, v, C, S, count, t);
    else
      RotateNormal<T, false, Tinted, 5, 6, 5, 11, 5>(out, base, palette, ibase, W, u, v, C, S, count, t);
  }
}

template <typename T>
void RotateInto(const SurfaceFormat& f, const uint32_t* pixels, const uint32_t* palette, const uint8_t* indices,
                int W, const Rect& srcRect, const RectD& B, float x, float y, double angle, float cx, float cy,
                const Color& color, int drawMode, const int32_t* spans) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  const int32_t C = static_cast<int32_t>(cs * 65536), S = static_cast<int32_t>(sn * 65536);
  const int w = srcRect.mWidth, h = srcRect.mHeight;
  const int X0 = static_cast<int>(B.mX), Y0 = static_cast<int>(B.mY);
  const int lastColumn = static_cast<int>(B.mWidth - 1.0);
  const bool untinted = Blend::IsUntinted(color);
  const bool tintedNormal = !untinted && drawMode == DRAWMODE_NORMAL;
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  const auto k = Blend::ScaledTint<uint64_t>(color);
  auto is = [&](uint32_t r, uint32_t g, uint32_t b, int rs, int gs, int rb, int gb) {
    return f.m[0] == r && f.m[1] == g && f.m[2] == b && f.s[0] == rs && f.s[1] == gs && f.s[2] == 0 &&
           f.b[0] == rb && f.b[1] == gb && f.b[2] == rb;
  };
  // The normal draw takes the compiled-in form on the x8-8-8 layout, tinted
  // or not, and untinted on the 5-6-5 layout.
  const bool on888 = sizeof(T) == 4 && is(0xFF0000u, 0xFF00u, 0xFFu, 16, 8, 8, 8);
  const bool on565 = sizeof(T) == 2 && is(0xF800u, 0x07E0u, 0x1Fu, 11, 5, 5, 6);
  const bool fast = drawMode == DRAWMODE_NORMAL && (on888 || (untinted && on565));
  const RotationTint tint{A, static_cast<uint32_t>(color.mRed) + 1, static_cast<uint32_t>(color.mGreen) + 1,
                          static_cast<uint32_t>(color.mBlue) + 1};
  // How far from the centre, in source pixels, a sample may reach a pixel
  // that is not clear: the farthest such pixel of the source rect from the
  // centre (from the rows' drawn spans), plus the reach of a sample's
  // neighbours (under the square root of 2) and a margin for rounding.
  // Farther samples weigh four clear neighbours, which leave the pixel's
  // channels as they are.  Negative: a clear source rect.
  double reach = std::numeric_limits<double>::infinity();
  if (fast && spans) {
    double farthest = -1.0;
    for (int r = 0; r < h; ++r) {
      const int lo = std::max(spans[2 * (srcRect.mY + r)] - srcRect.mX, 0);
      const int hi = std::min(spans[2 * (srcRect.mY + r) + 1] - srcRect.mX, w - 1);
      if (lo > hi) continue;
      const double dx = std::max(std::abs(lo - static_cast<double>(cx)), std::abs(hi - static_cast<double>(cx)));
      const double dy = r - static_cast<double>(cy);
      farthest = std::max(farthest, dx * dx + dy * dy);
    }
    reach = farthest < 0.0 ? -1.0 : std::sqrt(farthest) + 2.0;
  }
  const uint32_t channels = f.m[0] | f.m[1] | f.m[2];
  auto at = [&](int sx, int sy) -> uint32_t {
    size_t p = static_cast<size_t>(srcRect.mY + sy) * W + (srcRect.mX + sx);
    return palette ? palette[indices[p]] : pixels[p];
  };
  for (int i = 0; i < B.mHeight; ++i) {
    double dx = X0 - cx - x;
    double dy = (Y0 + i) - cy - y;
    int32_t u = static_cast<int32_t>((cs * dx - sn * dy + cx) * 65536);
    int32_t v = static_cast<int32_t>((sn * dx + cs * dy + cy) * 65536);
    // Every sample keeps all four neighbours inside the source rect.
    int64_t first = 0, last = lastColumn;
    NarrowSpan(u, C, 0, (static_cast<int64_t>(w - 1) << 16) - 1, first, last);
    NarrowSpan(v, S, 0, (static_cast<int64_t>(h - 1) << 16) - 1, first, last);
    if (first > last) continue;
    u += static_cast<int32_t>(first * C);
    v += static_cast<int32_t>(first * S);
    T* out = f.Row<T>(Y0 + i) + X0 + first;
    if (fast) {
      const uint32_t* base = pixels ? pixels + static_cast<size_t>(srcRect.mY) * W + srcRect.mX : nullptr;
      const uint8_t* ibase = palette ? indices + static_cast<size_t>(srcRect.mY) * W + srcRect.mX : nullptr;
      const int64_t count = last - first + 1;
      // The samples within reach of the centre: k in [kLo, kHi], from the
      // square of the distance along the row, (a0 + k a1)^2 + (b0 + k b1)^2,
      // with a sample more on each side.  The others keep their channels.
      int64_t kLo = 0, kHi = count - 1;
      if (std::isfinite(reach)) {
        const double a0 = u / 65536.0 - cx, b0 = v / 65536.0 - cy, a1 = C / 65536.0, b1 = S / 65536.0;
        const double qa = a1 * a1 + b1 * b1, qb = a0 * a1 + b0 * b1, qc = a0 * a0 + b0 * b0 - reach * reach;
        const double disc = qb * qb - qa * qc;
        if (reach < 0.0 || qa <= 0.0 || disc < 0.0) {
          kHi = -1;
        } else {
          const double root = std::sqrt(disc);
          kLo = std::max<int64_t>(kLo, static_cast<int64_t>(std::floor((-qb - root) / qa)) - 1);
          kHi = std::min<int64_t>(kHi, static_cast<int64_t>(std::ceil((-qb + root) / qa)) + 1);
        }
      }
      if (kLo > kHi) {
        kLo = count;
        kHi = count - 1;
      }
      if (channels != static_cast<T>(~T(0))) {
        for (int64_t k = 0; k < kLo; ++k) out[k] = static_cast<T>(out[k] & channels);
        for (int64_t k = kHi + 1; k < count; ++k) out[k] = static_cast<T>(out[k] & channels);
      }
      if (kLo > kHi) continue;
      const int32_t uk = static_cast<int32_t>(u + kLo * C), vk = static_cast<int32_t>(v + kLo * S);
      if (untinted)
        RotateNormalOn<T, false>(out + kLo, base, palette, ibase, W, uk, vk, C, S, kHi - kLo + 1, tint);
      else if constexpr (sizeof(T) == 4)
        RotateNormalOn<T, true>(out + kLo, base, palette, ibase, W, uk, vk, C, S, kHi - kLo + 1, tint);
      continue;
    }
    for (int64_t col = first; col <= last; ++col, ++out, u += C, v += S) {
      int sx = u >> 16, sy = v >> 16;
      uint32_t p[4] = {at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1)};
      uint32_t fx = (static_cast<uint32_t>(u) & 0xFFFE) + 1, fy = (static_cast<uint32_t>(v) & 0xFFFE) + 1;
      uint32_t wt[4] = {((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16, ((65536 - fx) * fy) >> 16,
                        (fx * fy) >> 16};
      uint64_t R = 0, G = 0, Bl = 0;
      uint32_t sum = 0;
      for (int q = 0; q < 4; ++q) {
        uint32_t a = (wt[q] * (p[q] >> 24)) >> 16;
        if (tintedNormal) a = (a * A) >> 8;
        sum += a;
        R += static_cast<uint64_t>(p[q] & 0xFF0000) * a;
        G += static_cast<uint64_t>(p[q] & 0xFF00) * a;
        Bl += static_cast<uint64_t>(p[q] & 0xFF) * a;
      }
      uint32_t d = *out;
      uint32_t result = 0;
      if constexpr (sizeof(T) == 2) {
        // 16-bit surfaces in 8-bit channels: the sums are the colour times
        // the alpha out of 255 x 255, a tint's channel scales them out of
        // 255 (in the additive mode its channel times its alpha).
        const uint64_t S3[3] = {R >> 16, G >> 8, Bl};
        if (drawMode == DRAWMODE_NORMAL) {
          const uint32_t tc[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                                  static_cast<uint32_t>(color.mBlue)};
          for (int c = 0; c < 3; ++c) {
            const uint64_t sc = untinted ? S3[c] : (S3[c] * tc[c] + 127) / 255;
            result |= f.Step(SurfaceFormat::Div255Round(f.Wide(d, c) * (255 - sum) + static_cast<uint32_t>(sc)), c);
          }
        } else {
          uint32_t q[3];
          for (int c = 0; c < 3; ++c) q[c] = static_cast<uint32_t>((S3[c] * k[c] + 32512) / 65025);
          result = f.Add16(d, q);
        }
        *out = static_cast<T>(result);
        continue;
      }
      if (drawMode == DRAWMODE_NORMAL) {
        uint32_t inv = 256 - sum;
        uint64_t sr, sg, sb;
        if (untinted) {
          sr = R >> (32 - f.b[0]);
          sg = G >> (24 - f.b[1]);
          sb = Bl >> (16 - f.b[2]);
        } else {
          sr = ((R >> 8) * static_cast<uint64_t>(color.mRed + 1)) >> (32 - f.b[0]);
          sg = ((G >> 8) * static_cast<uint64_t>(color.mGreen + 1)) >> (24 - f.b[1]);
          sb = ((Bl >> 8) * static_cast<uint64_t>(color.mBlue + 1)) >> (16 - f.b[2]);
        }
        uint64_t terms[3] = {sr, sg, sb};
        for (int c = 0; c < 3; ++c)
          result |= static_cast<uint32_t>((terms[c] << f.s[c]) + ((((d & f.m[c]) * inv) >> 8) & f.m[c]));
      } else {
        uint64_t index[3] = {((R >> (32 - f.b[0])) * k[0]) >> 8, (G * k[1]) >> (32 - f.b[1]),
                             (Bl * k[2]) >> (24 - f.b[2])};
        for (int c = 0; c < 3; ++c)
          result |= static_cast<uint32_t>(f.T[c][index[c] + ((d & f.m[c]) >> f.s[c])]) << f.s[c];
      }
      *out = static_cast<T>(result);
    }
  }
}

}  // namespace

void DDImage::StretchNearest(MemoryImage* src, const Rect& dest, const RectD& srcArea, const Color& color,
                             int drawMode, bool mirrored) {
  src->UpdateTransparencyFlags();
  if (!mDDInterface) return;
  // At the same size on whole pixels every destination pixel takes the
  // source pixel at the same offset: the run blitters draw exactly those
  // pixels by the same rules, many at a time.  (A tint keeps the per-pixel
  // rule: the stretch blends an opaque pixel under an opaque tint with the
  // destination where the blit leaves the destination out.)
  auto whole = [](double v) { return static_cast<int>(v); };
  if (!mirrored && !mHardwareOnly && dest.mWidth == srcArea.mWidth && dest.mHeight == srcArea.mHeight &&
      srcArea.mX == whole(srcArea.mX) && srcArea.mY == whole(srcArea.mY) && Blend::IsUntinted(color)) {
    const Rect from(whole(srcArea.mX), whole(srcArea.mY), dest.mWidth, dest.mHeight);
    if (drawMode == DRAWMODE_NORMAL)
      BlitRunsNormal<false>(src, dest.mX, dest.mY, from, color);
    else
      BlitRunsAdditive<false>(src, dest.mX, dest.mY, from, color);
    return;
  }
  const uint32_t* native = src->GetNativeData(mDDInterface);
  if (!native || !LockSurface()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  if (f.bits == 16) {
    if (mirrored)
      StretchInto<uint16_t, true>(f, src, native, dest, srcArea, color, drawMode);
    else
      StretchInto<uint16_t, false>(f, src, native, dest, srcArea, color, drawMode);
  } else if (f.bits == 32) {
    if (mirrored)
      StretchInto<uint32_t, true>(f, src, native, dest, srcArea, color, drawMode);
    else
      StretchInto<uint32_t, false>(f, src, native, dest, srcArea, color, drawMode);
  }
  UnlockSurface();
}

void DDImage::BlitStretched(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                            const Color& color, int drawMode, bool nearest) {
  UpdateTransparencyFlags();
  if (On3DScreen()) {
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
      Renderer()->BlitStretched(source, destRect, srcRect, clip, color, drawMode, nearest, false);
    return;
  }
  Rect D;
  RectD E;
  if (!ClipStretched(srcRect, clip, destRect, E, D)) return;
  DDImage* ddSrc = dynamic_cast<DDImage*>(image);
  if (nearest && ddSrc && Blend::IsUntinted(color) && drawMode == DRAWMODE_NORMAL && !ddSrc->mHasAlpha &&
      ddSrc->GetSurface() != nullptr) {
    if (!GetSurface()) return;
    SurfaceRect to{D.mX, D.mY, D.mX + D.mWidth, D.mY + D.mHeight};
    SurfaceRect from{static_cast<int>(E.mX), static_cast<int>(E.mY), static_cast<int>(E.mX + E.mWidth),
                     static_cast<int>(E.mY + E.mHeight)};
    if (!SurfaceBlt(to, ddSrc, from)) return;
    DropMemoryCopies();
    return;
  }
  MemoryImage* src = dynamic_cast<MemoryImage*>(image);
  if (nearest) {
    if (!src) return;
    StretchNearest(src, D, E, color, drawMode, false);
    DropMemoryCopies();
    return;
  }
  if (mHasAlpha || mHasTrans || DisplayIs3D()) {
    MemoryImage::BlitStretched(image, destRect, srcRect, clip, color, drawMode, nearest);
    return;
  }
  if (!src) return;
  MemoryImage temp(mApp);
  temp.Create(D.mWidth, D.mHeight);
  temp.BlitStretchedFiltered(src, Rect(0, 0, D.mWidth, D.mHeight), E, Color::White, DRAWMODE_NORMAL);
  Blit(&temp, D.mX, D.mY, Rect(0, 0, D.mWidth, D.mHeight), color, drawMode);
  DropMemoryCopies();
}

void DDImage::BlitStretchedMirrored(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                    const Color& color, int drawMode, bool nearest) {
  UpdateTransparencyFlags();
  if (On3DScreen()) {
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(image))
      Renderer()->BlitStretched(source, destRect, srcRect, clip, color, drawMode, nearest, true);
    return;
  }
  Rect D;
  RectD E;
  if (!ClipStretchedMirrored(srcRect, clip, destRect, E, D)) return;
  MemoryImage* src = dynamic_cast<MemoryImage*>(image);
  if (!src) return;
  StretchNearest(src, D, E, color, drawMode, true);
  DropMemoryCopies();
}

void DDImage::RotateOnSurface(MemoryImage* src, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode, double angle, float centerX, float centerY) {
  RectD B;
  if (!GetRotatedBounds(x, y, srcRect, clip, angle, B, centerX, centerY)) return;
  src->UpdateTransparencyFlags();
  const uint32_t* palette = src->InPaletteForm() ? src->mColorTable : nullptr;
  const uint32_t* pixels = palette ? nullptr : src->GetBits();
  if (!palette && !pixels) return;
  const int32_t* spans = src->GetDrawnSpans();
  if (!mDDInterface || !LockSurface()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  if (f.bits == 16)
    RotateInto<uint16_t>(f, pixels, palette, src->mColorIndices, src->mWidth, srcRect, B, x, y, angle, centerX,
                         centerY, color, drawMode, spans);
  else if (f.bits == 32)
    RotateInto<uint32_t>(f, pixels, palette, src->mColorIndices, src->mWidth, srcRect, B, x, y, angle, centerX,
                         centerY, color, drawMode, spans);
  UnlockSurface();
  DropMemoryCopies();
}

namespace {

// The rasterizer's name for the locked surface's layout, or 0 when it has
// none.
int RasterFormatOf(const Platform::LockedSurface& locked) {
  if (locked.bitsPerPixel == 32) return RASTER_FORMAT_888;
  if (locked.bitsPerPixel != 16) return 0;
  if (locked.redMask == 0xF800 && locked.greenMask == 0x07E0 && locked.blueMask == 0x001F) return RASTER_FORMAT_565;
  if (locked.redMask == 0x7C00 && locked.greenMask == 0x03E0 && locked.blueMask == 0x001F) return RASTER_FORMAT_555;
  return 0;
}

}  // namespace

void DDImage::BlitTransformed(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                              const Color& color, int drawMode, const Rect& srcRect, bool filtered) {
  if (On3DScreen()) {
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(src))
      Renderer()->BlitTransformed(source, &clip, color, drawMode, srcRect, matrix, filtered, x, y, true);
    return;
  }
  if (!mSurface && !EnsureSurface()) return;
  if (!LockSurface()) return;
  int format = RasterFormatOf(mLockedSurfaceDesc);
  // The clip is held inside the surface, so no draw reaches past its pixels.
  if (format)
    BlitTransformedTo(src, x, y, matrix, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode, srcRect,
                      mLockedSurfaceDesc.pixels, mLockedSurfaceDesc.pitch, format, filtered);
  UnlockSurface();
}

void DDImage::BlitTriangles(Image* src, const TriangleVertex (*triangles)[3], int count, const Rect& clip,
                            const Color& color, int drawMode, float tx, float ty, bool filtered) {
  if (On3DScreen()) {
    if (MemoryImage* source = dynamic_cast<MemoryImage*>(src))
      Renderer()->BlitTriangles(triangles, count, color, drawMode, source, tx, ty, filtered);
    return;
  }
  if (!mSurface && !EnsureSurface()) return;
  if (!LockSurface()) return;
  int format = RasterFormatOf(mLockedSurfaceDesc);
  if (format)
    BlitTrianglesTo(src, triangles, count, clip.Intersection(Rect(0, 0, mWidth, mHeight)), color, drawMode,
                    mLockedSurfaceDesc.pixels, mLockedSurfaceDesc.pitch, format, tx, ty, filtered);
  UnlockSurface();
}

}  // namespace Zuvi
