// The surface blitters' vector rows: the opaque copy and the alpha
// (premultiplied over), tinted and additive formulas of the x8-8-8, 5-6-5 and
// 5-5-5 surfaces, many pixels at a time.  The 16-bit forms blend in 8-bit
// channels as SurfaceFormat's one-pixel forms do: the destination widened,
// the straight source blended by a rounded divide by 255, the result packed
// to the nearest step.  Each row form draws the whole
// groups of pixels [k, end) of a run and returns where the caller's
// one-pixel loop goes on; every pixel it writes is the one the one-pixel
// formula gives.
//
// The forms are written once, in SurfaceBlendRows.inc, over a small set of
// vector operations, and compiled twice: with 128-bit SSE2 vectors (four
// 32-bit or eight 16-bit pixels a step) and, for processors that have it,
// with 256-bit AVX2 vectors (eight or sixteen).  Callers choose the wide form
// by Blend::gWideVectors.  Without SSE2 there are no vector rows
// (kSurfaceVectors is false) and the one-pixel loops draw everything.
//
// The exactness rests on two facts.  A channel of at most 8 bits is bits 8
// and up of a 16-bit lane's sum of products, so the products may wrap in 16
// bits without changing it.  And the display's additive tables are
// min(index, channel maximum), which is a saturating add.  The 16-bit
// forms' sums of products stay below 65408, so they never wrap.
#pragma once

#include <cstdint>

#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define ZUVI_SURFACE_VECTORS 1
#include <immintrin.h>
#endif

namespace Zuvi::SurfaceBlend {

// The surface layouts that have vector rows.  A 16-bit layout has red at
// RS, green at GS (GB bits) and blue at 0, red and blue 5 bits wide.
struct Layout888 {
  using Pixel = uint32_t;
  static constexpr bool kIs888 = true;
};
template <int R, int G, int GBits>
struct Layout16 {
  using Pixel = uint16_t;
  static constexpr bool kIs888 = false;
  static constexpr int RS = R, RB = 5, GS = G, GB = GBits, BB = 5;
};
using Layout565 = Layout16<11, 5, 6>;
using Layout555 = Layout16<10, 5, 5>;

#ifdef ZUVI_SURFACE_VECTORS
constexpr bool kSurfaceVectors = true;

#define ZUVI_V128 static inline __attribute__((always_inline))
#define ZUVI_V256 static inline __attribute__((always_inline, target("avx2")))

// 128-bit operations: four 32-bit or eight 16-bit lanes.
struct V128 {
  using T = __m128i;
  static constexpr int kPixels32 = 4;
  ZUVI_V128 T Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  ZUVI_V128 void Store(void* p, T v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  ZUVI_V128 T Zero() { return _mm_setzero_si128(); }
  ZUVI_V128 T Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  ZUVI_V128 T Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  // The four 16-bit lanes of each unpacked pixel: blue, green, red, alpha.
  ZUVI_V128 T SetPixelLanes(int b, int g, int r, int a) {
    return _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b),
                         static_cast<short>(a), static_cast<short>(r), static_cast<short>(g), static_cast<short>(b));
  }
  ZUVI_V128 T And(T a, T b) { return _mm_and_si128(a, b); }
  ZUVI_V128 T Or(T a, T b) { return _mm_or_si128(a, b); }
  ZUVI_V128 T Add16(T a, T b) { return _mm_add_epi16(a, b); }
  ZUVI_V128 T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
  ZUVI_V128 T Mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
  ZUVI_V128 T MulhiU16(T a, T b) { return _mm_mulhi_epu16(a, b); }
  ZUVI_V128 T Min16(T a, T b) { return _mm_min_epi16(a, b); }
  ZUVI_V128 T AddsU8(T a, T b) { return _mm_adds_epu8(a, b); }
  ZUVI_V128 T AddsU16(T a, T b) { return _mm_adds_epu16(a, b); }
  ZUVI_V128 T Add32(T a, T b) { return _mm_add_epi32(a, b); }
  template <int N>
  ZUVI_V128 T Srli16(T a) {
    return _mm_srli_epi16(a, N);
  }
  template <int N>
  ZUVI_V128 T Slli16(T a) {
    return _mm_slli_epi16(a, N);
  }
  template <int N>
  ZUVI_V128 T Srli32(T a) {
    return _mm_srli_epi32(a, N);
  }
  template <int N>
  ZUVI_V128 T Slli32(T a) {
    return _mm_slli_epi32(a, N);
  }
  ZUVI_V128 T UnpackLo8(T a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  ZUVI_V128 T UnpackHi8(T a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  ZUVI_V128 T UnpackLo32(T a, T b) { return _mm_unpacklo_epi32(a, b); }
  ZUVI_V128 T UnpackHi32(T a, T b) { return _mm_unpackhi_epi32(a, b); }
  ZUVI_V128 T PackUs16(T a, T b) { return _mm_packus_epi16(a, b); }
  // The 32-bit lanes of a, then of b, each below 32768, as 16-bit lanes.
  ZUVI_V128 T Narrow32(T a, T b) { return _mm_packs_epi32(a, b); }
  // Each unpacked pixel's alpha lane in all four of its lanes.
  ZUVI_V128 T SpreadAlpha(T a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
};

// 256-bit operations: eight 32-bit or sixteen 16-bit lanes.  Unpacking and
// packing work within each 128-bit half, so unpack-then-pack keeps the
// pixels' order; the narrowing of two vectors to one puts the halves back
// in order.
struct V256 {
  using T = __m256i;
  static constexpr int kPixels32 = 8;
  ZUVI_V256 T Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  ZUVI_V256 void Store(void* p, T v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  ZUVI_V256 T Zero() { return _mm256_setzero_si256(); }
  ZUVI_V256 T Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  ZUVI_V256 T Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  ZUVI_V256 T SetPixelLanes(int b, int g, int r, int a) {
    return _mm256_set1_epi64x(static_cast<long long>(static_cast<uint64_t>(static_cast<uint16_t>(a)) << 48 |
                                                     static_cast<uint64_t>(static_cast<uint16_t>(r)) << 32 |
                                                     static_cast<uint64_t>(static_cast<uint16_t>(g)) << 16 |
                                                     static_cast<uint64_t>(static_cast<uint16_t>(b))));
  }
  ZUVI_V256 T And(T a, T b) { return _mm256_and_si256(a, b); }
  ZUVI_V256 T Or(T a, T b) { return _mm256_or_si256(a, b); }
  ZUVI_V256 T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
  ZUVI_V256 T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
  ZUVI_V256 T Mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
  ZUVI_V256 T MulhiU16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
  ZUVI_V256 T Min16(T a, T b) { return _mm256_min_epi16(a, b); }
  ZUVI_V256 T AddsU8(T a, T b) { return _mm256_adds_epu8(a, b); }
  ZUVI_V256 T AddsU16(T a, T b) { return _mm256_adds_epu16(a, b); }
  ZUVI_V256 T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
  template <int N>
  ZUVI_V256 T Srli16(T a) {
    return _mm256_srli_epi16(a, N);
  }
  template <int N>
  ZUVI_V256 T Slli16(T a) {
    return _mm256_slli_epi16(a, N);
  }
  template <int N>
  ZUVI_V256 T Srli32(T a) {
    return _mm256_srli_epi32(a, N);
  }
  template <int N>
  ZUVI_V256 T Slli32(T a) {
    return _mm256_slli_epi32(a, N);
  }
  ZUVI_V256 T UnpackLo8(T a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  ZUVI_V256 T UnpackHi8(T a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  ZUVI_V256 T UnpackLo32(T a, T b) { return _mm256_unpacklo_epi32(a, b); }
  ZUVI_V256 T UnpackHi32(T a, T b) { return _mm256_unpackhi_epi32(a, b); }
  ZUVI_V256 T PackUs16(T a, T b) { return _mm256_packus_epi16(a, b); }
  ZUVI_V256 T Narrow32(T a, T b) { return _mm256_permute4x64_epi64(_mm256_packs_epi32(a, b), 0xD8); }
  ZUVI_V256 T SpreadAlpha(T a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
};

#undef ZUVI_V128
#undef ZUVI_V256

namespace Sse2 {
using V = V128;
#define ZUVI_ROW_TARGET
#include "framework/graphics/SurfaceBlendRows.inc"
#undef ZUVI_ROW_TARGET
}  // namespace Sse2

namespace Avx2 {
using V = V256;
#define ZUVI_ROW_TARGET __attribute__((target("avx2")))
#include "framework/graphics/SurfaceBlendRows.inc"
#undef ZUVI_ROW_TARGET
}  // namespace Avx2

#else
constexpr bool kSurfaceVectors = false;
#endif

}  // namespace Zuvi::SurfaceBlend
