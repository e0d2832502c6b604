// The surface blitters: fills, lines, plain and mirrored blits written
// straight into the locked surface in its own pixel format.  A source is
// drawn from its native data (premultiplied, in the display's format) and
// its run tables, so a picture converted once is copied with integer
// arithmetic; plain copies between surfaces are left to the surfaces' own
// blit.  Callers clip; nothing here does.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "framework/graphics/Blend.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDImageFormat.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/SurfaceBlend.h"

namespace Zuvi {

using Platform::SurfaceRect;

bool DDImage::BeginSurfaceDraw() {
  if (mHardwareOnly || !mDDInterface) return false;
  if (!mSurface && !EnsureSurface()) return false;
  if (!LockSurface()) return false;
  if (mLockedSurfaceDesc.bitsPerPixel != 16 && mLockedSurfaceDesc.bitsPerPixel != 32) {
    UnlockSurface();
    return false;
  }
  return true;
}

bool DDImage::SurfaceBlt(const SurfaceRect& dest, DDImage* src, const SurfaceRect& srcRect) {
  uint32_t flags = Platform::kBltWait | (src->mHasTrans ? Platform::kBltKeySrc : 0);
  if (mLockCount > 0) mSurface->Unlock();
  mSurface->Blt(&dest, src->mSurface, &srcRect, flags);
  if (mLockCount > 0 && mSurface->Lock(mLockedSurfaceDesc) < 0) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Fills
// ---------------------------------------------------------------------------

namespace {

// The fill's constant colour in the surface's layout: the opaque value
// (on a 16-bit surface each channel's nearest step), or for a translucent
// fill on a 32-bit surface the colour scaled by its alpha, to which each
// destination pixel faded by 256 - alpha is added.
uint32_t FillValue(const SurfaceFormat& f, const Color& color) {
  const int c[3] = {color.mRed, color.mGreen, color.mBlue};
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  uint32_t p = 0;
  if (f.bits == 16) {  // opaque only: 16-bit surfaces blend in 8-bit channels
    for (int i = 0; i < 3; ++i) p |= f.Step(static_cast<uint32_t>(c[i]), i);
    return p;
  }
  if (A == 255) {
    for (int i = 0; i < 3; ++i) {
      p += static_cast<uint32_t>((static_cast<uint64_t>(c[i]) * f.m[i]) >> 8) & f.m[i];
    }
    return p;
  }
  for (int i = 0; i < 3; ++i) {
    uint64_t scaled = ((static_cast<uint32_t>(c[i]) * A + 127) >> 8) + 1;
    p += static_cast<uint32_t>((scaled * f.m[i]) >> 8) & f.m[i];
  }
  return p;
}

// The additive rule for a constant colour: each channel index is the
// destination's channel plus q.
template <typename T>
inline T AddConstant(const SurfaceFormat& f, uint32_t d, const int q[3]) {
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) out |= static_cast<uint32_t>(f.T[i][((d & f.m[i]) >> f.s[i]) + q[i]]) << f.s[i];
  return static_cast<T>(out);
}

// The additive rule for a constant colour on a 16-bit surface: each 8-bit
// channel of the destination plus the colour's times its alpha.
inline void AddedByColor16(const Color& color, uint32_t q[3]) {
  const auto k = Blend::ScaledTint<uint32_t>(color);
  for (int i = 0; i < 3; ++i) q[i] = k[i];
}

template <typename T>
void FillAdditive(const SurfaceFormat& f, const Rect& rect, const Color& color) {
  int q[3];
  f.AdditiveSteps(color, q);
  uint32_t q16[3];
  AddedByColor16(color, q16);
  for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y) {
    T* row = f.Row<T>(y) + rect.mX;
    for (int x = 0; x < rect.mWidth; ++x)
      row[x] = f.bits == 16 ? static_cast<T>(f.Add16(row[x], q16)) : AddConstant<T>(f, row[x], q);
  }
}

}  // namespace

void DDImage::FillRectOnSurfaceAdditive(const Rect& rect, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  if (f.bits == 16)
    FillAdditive<uint16_t>(f, rect, color);
  else
    FillAdditive<uint32_t>(f, rect, color);
  UnlockSurface();
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

namespace {

// Walks the line and hands each pixel to plot.  fractional: the error
// starts with the fractional part of the start's minor coordinate.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, bool fractional, Plot plot) {
  double dx = x2 - x1, dy = y2 - y1;
  double adx = std::fabs(dx), ady = std::fabs(dy);
  bool alongX = adx > ady;
  // Major axis a, minor axis b.
  double a1 = alongX ? x1 : y1, b1 = alongX ? y1 : x1;
  double a2 = alongX ? x2 : y2, b2 = alongX ? y2 : x2;
  double da = alongX ? adx : ady, db = alongX ? ady : adx;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  int bMin = static_cast<int>(std::min(b1, b2)), bMax = static_cast<int>(std::max(b1, b2));
  int aMin = static_cast<int>(a1), aMax = static_cast<int>(a2);
  int b = static_cast<int>(b1);
  int bStep = b2 > b1 ? 1 : -1;
  double minorFrac = b1 - std::trunc(b1);
  double grow = std::trunc(2 * db);
  double err = std::trunc(2 * db - da) + (fractional ? minorFrac * grow : 0.0);
  double diagonal = std::trunc(2 * (db - da));
  auto put = [&](int major, int minor) { alongX ? plot(major, minor) : plot(minor, major); };
  put(aMin, b);
  for (int a = aMin + 1; a <= a2; ++a) {
    if (err < 1) {
      err += grow;
    } else {
      b += bStep;
      if (b < bMin || b > bMax || a > aMax) return;
      err += diagonal;
    }
    put(a, b);
  }
}

// Walks the line over the locked surface, replacing each pixel d with
// blend(d).
template <typename Blend>
void BlendLine(const SurfaceFormat& f, double x1, double y1, double x2, double y2, bool fractional, Blend blend) {
  if (f.bits == 16)
    WalkLine(x1, y1, x2, y2, fractional, [&](int x, int y) {
      uint16_t* p = f.Row<uint16_t>(y) + x;
      *p = static_cast<uint16_t>(blend(*p));
    });
  else
    WalkLine(x1, y1, x2, y2, fractional, [&](int x, int y) {
      uint32_t* p = f.Row<uint32_t>(y) + x;
      *p = blend(*p);
    });
}

}  // namespace

void DDImage::DrawLineOnSurface(double x1, double y1, double x2, double y2, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  const uint32_t c[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                         static_cast<uint32_t>(color.mBlue)};
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  if (f.bits == 16) {
    const uint32_t opaque = f.PackNearest(c[0] << 16 | c[1] << 8 | c[2]);
    BlendLine(f, x1, y1, x2, y2, true, [&](uint32_t d) { return A == 255 ? opaque : f.Over16(d, c, A); });
    UnlockSurface();
    return;
  }
  uint32_t s = 0;
  for (int i = 0; i < 3; ++i) {
    uint64_t v = A == 255 ? c[i] : ((c[i] * A + 128) >> 8);
    s += static_cast<uint32_t>(((f.m[i] >> 1) + f.m[i] * v) >> 8) & f.m[i];
  }
  auto blend = [&](uint32_t d) -> uint32_t {
    if (A == 255) return s;
    uint32_t out = s;
    for (int i = 0; i < 3; ++i)
      out += static_cast<uint32_t>(((f.m[i] >> 1) + static_cast<uint64_t>(d & f.m[i]) * (256 - A)) >> 8) & f.m[i];
    return out;
  };
  BlendLine(f, x1, y1, x2, y2, true, blend);
  UnlockSurface();
}

void DDImage::DrawLineOnSurfaceAdditive(double x1, double y1, double x2, double y2, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  int q[3];
  f.AdditiveSteps(color, q);
  uint32_t q16[3];
  AddedByColor16(color, q16);
  BlendLine(f, x1, y1, x2, y2, f.bits == 16, [&](uint32_t d) {
    return f.bits == 16 ? f.Add16(d, q16) : AddConstant<uint32_t>(f, d, q);
  });
  UnlockSurface();
}

// ---------------------------------------------------------------------------
// Blits
// ---------------------------------------------------------------------------

namespace {

// Straight from the ARGB pixels of a volatile source.
template <typename T>
void BlendArgb(const SurfaceFormat& f, const uint32_t* pixels, const uint32_t* palette, const uint8_t* indices,
               int srcWidth, int x, int y, const Rect& srcRect) {
  for (int j = 0; j < srcRect.mHeight; ++j) {
    T* row = f.Row<T>(y + j) + x;
    size_t base = static_cast<size_t>(srcRect.mY + j) * srcWidth + srcRect.mX;
    for (int i = 0; i < srcRect.mWidth; ++i) {
      uint32_t sp = palette ? palette[indices[base + i]] : pixels[base + i];
      uint32_t a = Blend::A8(sp);
      uint32_t v[3] = {Blend::R8(sp), Blend::G8(sp), Blend::B8(sp)};
      uint32_t d = row[i];
      if (f.bits == 16) {
        row[i] = static_cast<T>(f.Over16(d, v, a));
        continue;
      }
      uint32_t out = 0;
      for (int c = 0; c < 3; ++c) {
        uint64_t t = static_cast<uint64_t>(f.m[c]) * ((v[c] * a) >> 8);
        uint64_t sum = static_cast<uint64_t>(d & f.m[c]) * (256 - a) + t + (f.m[c] >> 1);
        out += static_cast<uint32_t>(sum >> 8) & f.m[c];
      }
      row[i] = static_cast<T>(out);
    }
  }
}

// The native n over d: premultiplied, d faded by 256 - alpha, on 32-bit
// surfaces; straight in 8-bit channels on 16-bit ones.
inline uint32_t OverNative(const SurfaceFormat& f, uint32_t d, uint32_t n) {
  if (f.bits == 16) return f.OverNative16(d, n);
  const uint32_t inv = 256 - (n >> 24);
  return n + (f.is888 ? Blend::Fade888(d, inv) : f.FadeChannels(d, inv));
}

// The native n tinted over d (nothing of d left when both n and the tint
// are opaque): k the tint's channels times its alpha (32-bit surfaces), t
// the tint's red, green, blue and alpha (16-bit surfaces).
inline uint32_t TintedNative(const SurfaceFormat& f, uint32_t d, uint32_t n, uint32_t A,
                             const std::array<uint64_t, 3>& k, const uint32_t t[4]) {
  if (f.bits == 16) {
    if ((n >> 24) == 255 && A == 255) {
      const uint32_t c[3] = {SurfaceFormat::Div255Round(((n >> 16) & 0xFF) * t[0]),
                             SurfaceFormat::Div255Round(((n >> 8) & 0xFF) * t[1]),
                             SurfaceFormat::Div255Round((n & 0xFF) * t[2])};
      return f.Step(c[0], 0) | f.Step(c[1], 1) | f.Step(c[2], 2);
    }
    return f.TintedOverNative16(d, n, t);
  }
  if ((n >> 24) == 255 && A == 255) {
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) result += static_cast<uint32_t>(((n & f.m[c]) * k[c]) >> 8) & f.m[c];
    return result;
  }
  return f.TintedOver(d, n, 256 - Blend::TintedAlpha(n >> 24, A), k);
}

// The native n added to d.
template <typename K>
inline uint32_t AddedNative(const SurfaceFormat& f, uint32_t d, uint32_t n, const std::array<K, 3>& k,
                            bool untinted) {
  if (f.bits == 16) {
    uint32_t q[3];
    SurfaceFormat::AddedByNative16(n, k, untinted, q);
    return f.Add16(d, q);
  }
  return f.AddNative(d, n, k, untinted);
}

// The tint's red, green, blue and alpha, as the 16-bit forms take it.
inline void TintChannels(const Color& color, uint32_t t[4]) {
  t[0] = static_cast<uint32_t>(color.mRed);
  t[1] = static_cast<uint32_t>(color.mGreen);
  t[2] = static_cast<uint32_t>(color.mBlue);
  t[3] = static_cast<uint32_t>(color.mAlpha);
}

// Walks each source row in runs of the run table: a run's first pixel
// decides how the whole run is drawn.  Column i of the source rect lands at
// x + i, or at x + width - 1 - i mirrored.
template <typename T, bool Mirrored, typename Run>
void WalkRuns(const SurfaceFormat& f, const uint32_t* native, const uint8_t* indices, const uint8_t* runs,
              int srcWidth, int x, int y, const Rect& srcRect, Run run) {
  for (int j = 0; j < srcRect.mHeight; ++j) {
    T* row = f.Row<T>(y + j);
    size_t base = static_cast<size_t>(srcRect.mY + j) * srcWidth + srcRect.mX;
    int i = 0;
    while (i < srcRect.mWidth) {
      int length = std::min<int>(runs[base + i], srcRect.mWidth - i);
      if (length <= 0) length = 1;
      uint32_t first = indices ? native[indices[base + i]] : native[base + i];
      run(row, first, base + i, i, length, Mirrored ? x + srcRect.mWidth - 1 - i : x + i);
      i += length;
    }
  }
  (void)native;
  (void)indices;
}

// The layouts of a locked surface the vector rows know, as the tag types of
// SurfaceBlend; any other draws through the one-pixel loops alone.
template <typename T, bool Is888>
struct PlainLayout {
  using Pixel = T;
  static constexpr bool kIs888 = Is888;
};

template <class L>
constexpr bool kHasRows = !std::is_same_v<L, PlainLayout<typename L::Pixel, L::kIs888>>;

// Calls draw with the tag of the surface's layout: a vector layout when the
// masks, the display's shifts and its channel widths are those of x8-8-8,
// 5-6-5 or 5-5-5, otherwise PlainLayout<T, f.is888>.
template <typename T, typename Draw>
void WithLayout(const SurfaceFormat& f, Draw draw) {
  auto is = [&](uint32_t r, uint32_t g, uint32_t b, int gs, int gb, int rb) {
    const int rs = gs + gb;
    return f.m[0] == r && f.m[1] == g && f.m[2] == b && f.s[0] == rs && f.s[1] == gs && f.s[2] == 0 &&
           f.b[0] == rb && f.b[1] == gb && f.b[2] == rb;
  };
  if constexpr (SurfaceBlend::kSurfaceVectors) {
    if constexpr (sizeof(T) == 4) {
      if (f.bits == 32 && is(0xFF0000u, 0xFF00u, 0xFFu, 8, 8, 8)) return draw(SurfaceBlend::Layout888{});
    } else {
      if (is(0xF800u, 0x07E0u, 0x1Fu, 5, 6, 5)) return draw(SurfaceBlend::Layout565{});
      if (is(0x7C00u, 0x03E0u, 0x1Fu, 5, 5, 5)) return draw(SurfaceBlend::Layout555{});
    }
  }
  if (f.is888)
    draw(PlainLayout<T, true>{});
  else
    draw(PlainLayout<T, false>{});
}

// The vector rows' share of pixels [k, end) of a run: the wide form where
// the processor has it and the run holds a wide group, then the 128-bit
// form.  Returns where the one-pixel loop goes on.
#ifdef ZUVI_SURFACE_VECTORS
template <class L, typename Rows>
int VectorGroups(int k, int end, Rows rows) {
  if constexpr (kHasRows<L>) {
    constexpr int wideStep = L::kIs888 ? SurfaceBlend::V256::kPixels32 : 2 * SurfaceBlend::V256::kPixels32;
    if (Blend::gWideVectors && end - k >= wideStep) k = rows(k, std::true_type{});
    k = rows(k, std::false_type{});
  }
  return k;
}
// The two widths of one row form, for VectorGroups: `from` names the first
// pixel in the call.
#define ZUVI_ROWS(...)                                                           \
  [&](int from, auto wide) {                                                     \
    if constexpr (decltype(wide)::value) return SurfaceBlend::Avx2::__VA_ARGS__; \
    else return SurfaceBlend::Sse2::__VA_ARGS__;                                 \
  }
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Rows of at least this many bytes are filled by the string store.
constexpr int kStringStoreBytes = 1024;

// count copies of v from out on, by the string store of v's width.
inline void StoreString(uint32_t* out, size_t count, uint32_t v) {
  asm volatile("rep stosl" : "+D"(out), "+c"(count) : "a"(v) : "memory");
}
inline void StoreString(uint16_t* out, size_t count, uint16_t v) {
  asm volatile("rep stosw" : "+D"(out), "+c"(count) : "a"(v) : "memory");
}
#endif

// A fill in the normal mode: opaque, every pixel the colour; translucent,
// each pixel the scaled colour over the destination faded by 256 - alpha
// (16-bit surfaces: the colour over the destination in 8-bit channels), the
// vector rows taking the whole groups of each row.
template <class L>
void FillNormal(const SurfaceFormat& f, const Rect& rect, const Color& color) {
  using T = typename L::Pixel;
  const uint32_t p = FillValue(f, color);
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  if (A == 255) {
    const int width = rect.mWidth;
    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y) {
      T* row = f.Row<T>(y) + rect.mX;
      int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
      // A long row by the processor's string store, which writes whole cache
      // lines without reading them first.
      if (width * static_cast<int>(sizeof(T)) >= kStringStoreBytes) {
        StoreString(row, static_cast<size_t>(width), static_cast<T>(p));
        continue;
      }
#endif
#ifdef ZUVI_SURFACE_VECTORS
      // Sixteen bytes a store: the value repeated in every lane.
      const __m128i v = sizeof(T) == 4 ? _mm_set1_epi32(static_cast<int>(p))
                                       : _mm_set1_epi16(static_cast<short>(static_cast<uint16_t>(p)));
      constexpr int kPerStore = 16 / static_cast<int>(sizeof(T));
      for (; x + kPerStore <= width; x += kPerStore) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
#endif
      std::fill_n(row + x, width - x, T(p));
    }
    return;
  }
  if (f.bits == 16) {
    const uint32_t c[3] = {static_cast<uint32_t>(color.mRed), static_cast<uint32_t>(color.mGreen),
                           static_cast<uint32_t>(color.mBlue)};
    [[maybe_unused]] const int cA[3] = {static_cast<int>(c[0] * A), static_cast<int>(c[1] * A),
                                        static_cast<int>(c[2] * A)};
    for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y) {
      T* row = f.Row<T>(y) + rect.mX;
      int x = 0;
#ifdef ZUVI_SURFACE_VECTORS
      if constexpr (!L::kIs888)
        x = VectorGroups<L>(x, rect.mWidth, ZUVI_ROWS(FillOver16<L>(row, from, rect.mWidth, cA, 255 - int(A))));
#endif
      for (; x < rect.mWidth; ++x) row[x] = static_cast<T>(f.Over16(row[x], c, A));
    }
    return;
  }
  const uint32_t inv = 256 - A;
  for (int y = rect.mY; y < rect.mY + rect.mHeight; ++y) {
    T* row = f.Row<T>(y) + rect.mX;
    int x = 0;
#ifdef ZUVI_SURFACE_VECTORS
    if constexpr (L::kIs888)
      x = VectorGroups<L>(x, rect.mWidth, ZUVI_ROWS(FillOver<L>(row, from, rect.mWidth, p, static_cast<int>(inv))));
#endif
    for (; x < rect.mWidth; ++x) {
      uint32_t d = row[x];
      uint32_t out = p;
      for (int i = 0; i < 3; ++i) {
        uint64_t term = (d & f.m[i]) * uint64_t(inv);
        out += static_cast<uint32_t>(term >> 8) & f.m[i];
      }
      row[x] = static_cast<T>(out);
    }
  }
}

// The forward run walk of a source with one native value a pixel: visit gets
// the destination row and the source row, both from the rectangle's left
// edge, and the run [i, end) in them.
template <class L, typename Visit>
void RunsForward(const SurfaceFormat& f, const uint32_t* native, const uint8_t* runs, int srcWidth, int x, int y,
                 const Rect& srcRect, Visit visit) {
  using T = typename L::Pixel;
  WalkRuns<T, false>(f, native, nullptr, runs, srcWidth, x, y, srcRect,
                     [&](T* row, uint32_t, size_t p, int i, int length, int) {
                       visit(row + x, native + (p - static_cast<size_t>(i)), i, i + length);
                     });
}

// A straight copy of native values (packed to the nearest steps on 16-bit
// surfaces); with skipTransparent only those with alpha above 0.
template <typename T>
void CopyNative(const SurfaceFormat& f, const uint32_t* native, const uint8_t* indices, int srcWidth, int x, int y,
                const Rect& srcRect, bool skipTransparent) {
  WithLayout<T>(f, [&](auto layout) {
    using L = decltype(layout);
    for (int j = 0; j < srcRect.mHeight; ++j) {
      T* row = f.Row<T>(y + j) + x;
      size_t base = static_cast<size_t>(srcRect.mY + j) * srcWidth + srcRect.mX;
      if (!skipTransparent && !indices) {
        // Whole rows at a time.
        const uint32_t* n = native + base;
        if constexpr (sizeof(T) == 4) {
          std::memcpy(row, n, static_cast<size_t>(srcRect.mWidth) * 4);
        } else {
          int k = 0;
#ifdef ZUVI_SURFACE_VECTORS
          if constexpr (kHasRows<L>)
            k = VectorGroups<L>(k, srcRect.mWidth, ZUVI_ROWS(Copy<L>(row, n, from, srcRect.mWidth)));
#endif
          for (; k < srcRect.mWidth; ++k) row[k] = static_cast<T>(f.PackNearest(n[k]));
        }
        continue;
      }
      for (int i = 0; i < srcRect.mWidth; ++i) {
        uint32_t n = indices ? native[indices[base + i]] : native[base + i];
        if (!skipTransparent || n > 0x00FFFFFFu) row[i] = static_cast<T>(f.bits == 16 ? f.PackNearest(n) : n);
      }
    }
  });
}

// The untinted run walk, left to right: opaque runs are copied whole,
// transparent ones skipped.
template <class L>
void BlendRunsForward(const SurfaceFormat& f, const uint32_t* native, const uint8_t* runs, int srcWidth, int x,
                      int y, const Rect& srcRect) {
  using T = typename L::Pixel;
  RunsForward<L>(f, native, runs, srcWidth, x, y, srcRect, [&](T* out, const uint32_t* n, int i, int end) {
    const uint32_t a0 = n[i] >> 24;
    if (a0 == 0) return;
    int k = i;
    if (a0 == 255) {
#ifdef ZUVI_SURFACE_VECTORS
      k = VectorGroups<L>(k, end, ZUVI_ROWS(Copy<L>(out, n, from, end)));
#endif
      for (; k < end; ++k) out[k] = static_cast<T>(L::kIs888 ? n[k] : f.PackNearest(n[k]));
      return;
    }
#ifdef ZUVI_SURFACE_VECTORS
    k = VectorGroups<L>(k, end, ZUVI_ROWS(Over<L>(out, n, from, end)));
#endif
    for (; k < end; ++k) {
      uint32_t v = n[k];
      if constexpr (L::kIs888)
        out[k] = static_cast<T>(v + Blend::Fade888(out[k], 256 - (v >> 24)));
      else
        out[k] = static_cast<T>(OverNative(f, out[k], v));
    }
  });
}

// The tinted run walk, left to right.  An opaque run under an opaque tint
// keeps nothing of the destination.
template <class L>
void TintRunsForward(const SurfaceFormat& f, const uint32_t* native, const uint8_t* runs, int srcWidth, int x,
                     int y, const Rect& srcRect, const Color& color) {
  using T = typename L::Pixel;
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  const auto tint = Blend::ScaledTint<uint64_t>(color);
  uint32_t tint16[4];
  TintChannels(color, tint16);
  // The rows take the tint's channels times its alpha on x8-8-8, its own
  // channels on 16-bit surfaces.
  [[maybe_unused]] const int t[3] = {
      static_cast<int>(L::kIs888 ? tint[0] : tint16[0]), static_cast<int>(L::kIs888 ? tint[1] : tint16[1]),
      static_cast<int>(L::kIs888 ? tint[2] : tint16[2])};
  RunsForward<L>(f, native, runs, srcWidth, x, y, srcRect, [&](T* out, const uint32_t* n, int i, int end) {
    const uint32_t a0 = n[i] >> 24;
    if (a0 == 0) return;
    const bool opaque = a0 == 255 && A == 255;
    int k = i;
#ifdef ZUVI_SURFACE_VECTORS
    if (opaque)
      k = VectorGroups<L>(k, end, ZUVI_ROWS(Tint<L, true>(out, n, from, end, t, static_cast<int>(A))));
    else
      k = VectorGroups<L>(k, end, ZUVI_ROWS(Tint<L, false>(out, n, from, end, t, static_cast<int>(A))));
#endif
    for (; k < end; ++k) {
      uint32_t result = 0;
      if constexpr (!L::kIs888) {
        result = TintedNative(f, out[k], opaque ? (n[k] | 0xFF000000u) : n[k], A, tint, tint16);
      } else if (opaque) {
        for (int c = 0; c < 3; ++c) result += static_cast<uint32_t>(((n[k] & f.m[c]) * tint[c]) >> 8) & f.m[c];
      } else {
        result = f.TintedOver(out[k], n[k], 256 - Blend::TintedAlpha(n[k] >> 24, A), tint);
      }
      out[k] = static_cast<T>(result);
    }
  });
}

// The additive run walk, left to right; runs without colour are skipped.
template <class L>
void AddRunsForward(const SurfaceFormat& f, const uint32_t* native, const uint8_t* runs, int srcWidth, int x, int y,
                    const Rect& srcRect, const Color& color) {
  using T = typename L::Pixel;
  const bool untinted = Blend::IsUntinted(color);
  const auto tint = Blend::ScaledTint(color);
  [[maybe_unused]] const int t[3] = {static_cast<int>(tint[0]), static_cast<int>(tint[1]), static_cast<int>(tint[2])};
  RunsForward<L>(f, native, runs, srcWidth, x, y, srcRect, [&](T* out, const uint32_t* n, int i, int end) {
    if ((n[i] & 0x00FFFFFFu) == 0 || (!L::kIs888 && (n[i] >> 24) == 0)) return;
    int k = i;
#ifdef ZUVI_SURFACE_VECTORS
    if (untinted)
      k = VectorGroups<L>(k, end, ZUVI_ROWS(Add<L, false>(out, n, from, end, t)));
    else
      k = VectorGroups<L>(k, end, ZUVI_ROWS(Add<L, true>(out, n, from, end, t)));
#endif
    for (; k < end; ++k) out[k] = static_cast<T>(AddedNative(f, out[k], n[k], tint, untinted));
  });
}

#ifdef ZUVI_SURFACE_VECTORS
#undef ZUVI_ROWS
#endif

}  // namespace

void DDImage::FillRectOnSurface(const Rect& rect, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  if (f.bits == 16)
    WithLayout<uint16_t>(f, [&](auto layout) { FillNormal<decltype(layout)>(f, rect, color); });
  else
    WithLayout<uint32_t>(f, [&](auto layout) { FillNormal<decltype(layout)>(f, rect, color); });
  UnlockSurface();
}

namespace {

template <typename T, bool Mirrored>
void BlitNativeRuns(const SurfaceFormat& f, MemoryImage* src, const uint32_t* native, const uint8_t* runs, int x,
                    int y, const Rect& srcRect, const Color& color) {
  const uint8_t* indices = src->InPaletteForm() ? src->mColorIndices : nullptr;
  auto at = [&](size_t p) { return indices ? native[indices[p]] : native[p]; };
  constexpr int step = Mirrored ? -1 : 1;
  bool untinted = Blend::IsUntinted(color);
  if (!Mirrored && !indices) {
    WithLayout<T>(f, [&](auto layout) {
      using L = decltype(layout);
      if (untinted)
        BlendRunsForward<L>(f, native, runs, src->mWidth, x, y, srcRect);
      else
        TintRunsForward<L>(f, native, runs, src->mWidth, x, y, srcRect, color);
    });
    return;
  }
  if (untinted) {
    WalkRuns<T, Mirrored>(f, native, indices, runs, src->mWidth, x, y, srcRect,
                          [&](T* row, uint32_t first, size_t p, int, int length, int dx) {
                            uint32_t a0 = first >> 24;
                            if (a0 == 0) return;
                            T* out = row + dx;
                            if (a0 == 255) {
                              for (int k = 0; k < length; ++k, out += step) {
                                const uint32_t n = at(p + k);
                                *out = static_cast<T>(f.bits == 16 ? f.PackNearest(n) : n);
                              }
                              return;
                            }
                            for (int k = 0; k < length; ++k, out += step)
                              *out = static_cast<T>(OverNative(f, *out, at(p + k)));
                          });
    return;
  }
  const uint32_t A = static_cast<uint32_t>(color.mAlpha);
  const auto k = Blend::ScaledTint<uint64_t>(color);
  uint32_t t[4];
  TintChannels(color, t);
  WalkRuns<T, Mirrored>(f, native, indices, runs, src->mWidth, x, y, srcRect,
                        [&](T* row, uint32_t first, size_t p, int, int length, int dx) {
                          uint32_t a0 = first >> 24;
                          if (a0 == 0) return;
                          T* out = row + dx;
                          // An opaque run under an opaque tint leaves nothing of d.
                          const uint32_t opaque = a0 == 255 ? 0xFF000000u : 0;
                          for (int q = 0; q < length; ++q, out += step)
                            *out = static_cast<T>(TintedNative(f, *out, at(p + q) | opaque, A, k, t));
                        });
}

template <typename T, bool Mirrored>
void BlitAdditiveRuns(const SurfaceFormat& f, MemoryImage* src, const uint32_t* native, const uint8_t* runs, int x,
                      int y, const Rect& srcRect, const Color& color) {
  const uint8_t* indices = src->InPaletteForm() ? src->mColorIndices : nullptr;
  if (!Mirrored && !indices) {
    WithLayout<T>(f, [&](auto layout) {
      AddRunsForward<decltype(layout)>(f, native, runs, src->mWidth, x, y, srcRect, color);
    });
    return;
  }
  auto at = [&](size_t p) { return indices ? native[indices[p]] : native[p]; };
  constexpr int step = Mirrored ? -1 : 1;
  const bool untinted = Blend::IsUntinted(color);
  const auto k = Blend::ScaledTint(color);
  WalkRuns<T, Mirrored>(f, native, indices, runs, src->mWidth, x, y, srcRect,
                        [&](T* row, uint32_t first, size_t p, int, int length, int dx) {
                          if ((first & 0x00FFFFFFu) == 0 || (f.bits == 16 && (first >> 24) == 0)) return;
                          T* out = row + dx;
                          for (int q = 0; q < length; ++q, out += step)
                            *out = static_cast<T>(AddedNative(f, *out, at(p + q), k, untinted));
                        });
}

}  // namespace

template <bool Mirrored>
void DDImage::BlitRunsNormal(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  const uint32_t* native = src->GetNativeData(mDDInterface);
  const uint8_t* runs = src->GetAlphaRunTable();
  if (native && runs) {
    if (f.bits == 16)
      BlitNativeRuns<uint16_t, Mirrored>(f, src, native, runs, x, y, srcRect, color);
    else
      BlitNativeRuns<uint32_t, Mirrored>(f, src, native, runs, x, y, srcRect, color);
  }
  UnlockSurface();
}

template <bool Mirrored>
void DDImage::BlitRunsAdditive(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color) {
  if (!BeginSurfaceDraw()) return;
  SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
  const uint32_t* native = src->GetNativeData(mDDInterface);
  src->UpdateTransparencyFlags();
  const uint8_t* runs = src->GetAdditiveRunTable(mDDInterface);
  if (native && runs) {
    if (f.bits == 16)
      BlitAdditiveRuns<uint16_t, Mirrored>(f, src, native, runs, x, y, srcRect, color);
    else
      BlitAdditiveRuns<uint32_t, Mirrored>(f, src, native, runs, x, y, srcRect, color);
  }
  UnlockSurface();
}

void DDImage::BlitOnSurface(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
  MemoryImage* src = image ? image->AsMemoryImage() : nullptr;
  if (!src) return;
  src->UpdateTransparencyFlags();
  DDImage* ddSrc = dynamic_cast<DDImage*>(src);
  bool untinted = Blend::IsUntinted(color);

  if (src->mIsVolatile && !(ddSrc && ddSrc->mSurface) && !mHardwareOnly && untinted) {
    if (!BeginSurfaceDraw()) return;
    SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
    const uint32_t* pixels = src->InPaletteForm() ? nullptr : src->GetBits();
    const uint32_t* palette = src->InPaletteForm() ? src->mColorTable : nullptr;
    if (pixels || palette) {
      if (f.bits == 16)
        BlendArgb<uint16_t>(f, pixels, palette, src->mColorIndices, src->mWidth, x, y, srcRect);
      else
        BlendArgb<uint32_t>(f, pixels, palette, src->mColorIndices, src->mWidth, x, y, srcRect);
    }
    UnlockSurface();
    return;
  }

  if (!src->mHasAlpha && untinted) {
    if (ddSrc && ddSrc->mSurface && (mVideoMemory || !ddSrc->mVideoMemory)) {
      if (!mDDInterface || (!mSurface && !EnsureSurface())) return;
      SurfaceBlt(SurfaceRect{x, y, x + srcRect.mWidth, y + srcRect.mHeight}, ddSrc,
                 SurfaceRect{srcRect.mX, srcRect.mY, srcRect.mX + srcRect.mWidth, srcRect.mY + srcRect.mHeight});
      return;
    }
    if (!BeginSurfaceDraw()) return;
    SurfaceFormat f(*mDDInterface, mLockedSurfaceDesc);
    const uint32_t* native = src->GetNativeData(mDDInterface);
    if (native) {
      const uint8_t* indices = src->InPaletteForm() ? src->mColorIndices : nullptr;
      if (f.bits == 16)
        CopyNative<uint16_t>(f, native, indices, src->mWidth, x, y, srcRect, src->mHasTrans);
      else
        CopyNative<uint32_t>(f, native, indices, src->mWidth, x, y, srcRect, src->mHasTrans);
    }
    UnlockSurface();
    return;
  }
  BlitRunsNormal<false>(src, x, y, srcRect, color);
}

void DDImage::BlitOnSurfaceAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
  if (mHardwareOnly) return;
  MemoryImage* src = image ? image->AsMemoryImage() : nullptr;
  if (!src) return;
  BlitRunsAdditive<false>(src, x, y, srcRect, color);
}

void DDImage::BlitMirroredOnSurface(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
  MemoryImage* src = image ? image->AsMemoryImage() : nullptr;
  if (!src) return;
  src->UpdateTransparencyFlags();
  BlitRunsNormal<true>(src, x, y, srcRect, color);
}

void DDImage::BlitMirroredOnSurfaceAdditive(Image* image, int x, int y, const Rect& srcRect, const Color& color) {
  if (mHardwareOnly) return;
  MemoryImage* src = image ? image->AsMemoryImage() : nullptr;
  if (!src) return;
  src->UpdateTransparencyFlags();
  BlitRunsAdditive<true>(src, x, y, srcRect, color);
}

// The same-size nearest stretch draws through the forward run walks.
template void DDImage::BlitRunsNormal<false>(MemoryImage*, int, int, const Rect&, const Color&);
template void DDImage::BlitRunsAdditive<false>(MemoryImage*, int, int, const Rect&, const Color&);

}  // namespace Zuvi
