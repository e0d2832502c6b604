#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/graphics/Blend.h"

#ifdef ZUVI_WIDE_VECTORS
#include <immintrin.h>
#endif

namespace Zuvi {

namespace {

// One row of a run table from the row's classes: each pixel gets the
// distance to the end of its run of equal class, capped at 255.  cls holds
// one class more than the row, a class no pixel has, so that every row's
// last pixel ends a run.  Here pixels [0, end) one by one, carrying on from
// the count at end (or from the row's end).
void CountRunsPlain(const uint8_t* cls, uint8_t* row, int width, int end) {
  int count = end < width ? row[end] : 0;
  for (int x = end - 1; x >= 0; --x) {
    count = cls[x] == cls[x + 1] ? std::min(count + 1, 255) : 1;
    row[x] = static_cast<uint8_t>(count);
  }
}

#ifdef __SSE2__
// Sixteen pixels from x0, without a branch a run: a pixel's run ends at the
// first pixel k at or right of it whose class differs from its right
// neighbour's.  With far(k) = 16 - k at such pixels of the group and 0
// elsewhere, the maximum of far over the lanes from j rightwards, taken by
// four byte shifts, is 16 - k for the nearest such k, and the count is
// k + 1 - j.  Where no run ends in the rest of the group, the count goes on
// from carry, the count of the pixel to the group's right in every lane,
// saturated at 255.  Returns the counts it stored.
inline __m128i CountRuns16(const uint8_t* cls, uint8_t* row, int x0, __m128i carry) {
  const __m128i far = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cls + x0));
  __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cls + x0 + 1));
  __m128i m = _mm_andnot_si128(_mm_cmpeq_epi8(here, next), far);
  m = _mm_max_epu8(m, _mm_srli_si128(m, 1));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 2));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 4));
  m = _mm_max_epu8(m, _mm_srli_si128(m, 8));
  __m128i none = _mm_cmpeq_epi8(m, _mm_setzero_si128());
  __m128i within = _mm_sub_epi8(_mm_add_epi8(far, _mm_set1_epi8(1)), m);
  __m128i count = _mm_or_si128(_mm_and_si128(none, _mm_adds_epu8(far, carry)), _mm_andnot_si128(none, within));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x0), count);
  return count;
}

inline __m128i FirstByteEverywhere(__m128i v) {
  return _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_unpacklo_epi8(v, v), 0), 0);
}

void CountRuns(const uint8_t* cls, uint8_t* row, int width) {
  __m128i carry = _mm_setzero_si128();
  int x0 = width - 16;
  for (; x0 >= 0; x0 -= 16) carry = FirstByteEverywhere(CountRuns16(cls, row, x0, carry));
  CountRunsPlain(cls, row, width, x0 + 16);
}
#else
void CountRuns(const uint8_t* cls, uint8_t* row, int width) { CountRunsPlain(cls, row, width, width); }
#endif

#ifdef ZUVI_WIDE_VECTORS
// The run table's passes over a row, 32 pixels at a time, for processors
// with 256-bit integer vectors (Blend::gWideVectors); they store what the
// forms above store.

// CountRuns 32 pixels at a time: CountRuns16 in each half, the low half
// then taking the high half's nearest end where it has none of its own.
ZUVI_WIDE void CountRunsWide(const uint8_t* cls, uint8_t* row, int width) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i far = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                       13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i endPlusOne = _mm256_add_epi8(far, _mm256_set1_epi8(1));
  __m256i carry = zero;
  int x0 = width - 32;
  for (; x0 >= 0; x0 -= 32) {
    __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cls + x0));
    __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cls + x0 + 1));
    __m256i m = _mm256_andnot_si256(_mm256_cmpeq_epi8(here, next), far);
    m = _mm256_max_epu8(m, _mm256_srli_si256(m, 1));
    m = _mm256_max_epu8(m, _mm256_srli_si256(m, 2));
    m = _mm256_max_epu8(m, _mm256_srli_si256(m, 4));
    m = _mm256_max_epu8(m, _mm256_srli_si256(m, 8));
    // The high half's first lane into every lane of the low half.
    m = _mm256_max_epu8(m, _mm256_shuffle_epi8(_mm256_permute2x128_si256(m, m, 0x81), zero));
    __m256i none = _mm256_cmpeq_epi8(m, zero);
    __m256i count = _mm256_blendv_epi8(_mm256_sub_epi8(endPlusOne, m), _mm256_adds_epu8(far, carry), none);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x0), count);
    carry = _mm256_broadcastb_epi8(_mm256_castsi256_si128(count));
  }
  x0 += 32;
  if (x0 >= 16) {
    CountRuns16(cls, row, x0 - 16, _mm256_castsi256_si128(carry));
    x0 -= 16;
  }
  CountRunsPlain(cls, row, width, x0);
}
#endif

// Fills the table row by row: classRow(y, classes) writes the class of each
// pixel of row y, then the row's runs are counted from them.  The classes
// of a band of rows are written before any is counted: counting reads them
// in loads that straddle the stores that wrote them, which the processor
// serves quickly only once those stores have left its queue.
template <typename ClassRow>
void BuildRunTable(uint8_t* table, int width, int height, ClassRow classRow) {
  constexpr uint8_t kNoPixelsClass = 0xFF;
  constexpr size_t kBandBytes = 8192;
  const size_t stride = static_cast<size_t>(std::max(width, 0)) + 1;
  const int band = static_cast<int>(std::clamp<size_t>(kBandBytes / stride, 1, std::max(height, 1)));
  std::unique_ptr<uint8_t[]> classes(new uint8_t[stride * band]);
  for (int r = 0; r < band; ++r) classes[r * stride + stride - 1] = kNoPixelsClass;
  for (int y0 = 0; y0 < height; y0 += band) {
    const int rows = std::min(band, height - y0);
    for (int r = 0; r < rows; ++r) classRow(y0 + r, classes.get() + r * stride);
    for (int r = 0; r < rows; ++r) {
      const uint8_t* cls = classes.get() + r * stride;
      uint8_t* row = table + static_cast<size_t>(y0 + r) * width;
#ifdef ZUVI_WIDE_VECTORS
      if (Blend::gWideVectors) {
        CountRunsWide(cls, row, width);
        continue;
      }
#endif
      CountRuns(cls, row, width);
    }
  }
}

int AlphaClass(uint32_t alpha) { return alpha == 0 ? 0 : (alpha == 255 ? 2 : 1); }

// The alpha classes of count pixels: 0 transparent, 2 opaque, 1 between.
// Returns which were seen: kSawTransparent, kSawTranslucent.
constexpr unsigned kSawTransparent = 1, kSawTranslucent = 2;

unsigned AlphaClasses(const uint32_t* px, int count, uint8_t* out) {
  int i = 0;
  unsigned seen = 0;
#ifdef __SSE2__
  const __m128i one = _mm_set1_epi8(1), zero = _mm_setzero_si128(), full = _mm_set1_epi8(-1);
  __m128i transparent = zero, translucent = zero;
  for (; i + 16 <= count; i += 16) {
    __m128i a[4];
    for (int k = 0; k < 4; ++k)
      a[k] = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i + 4 * k)), 24);
    __m128i alpha = _mm_packus_epi16(_mm_packs_epi32(a[0], a[1]), _mm_packs_epi32(a[2], a[3]));
    // 1, less one where transparent, plus one where opaque.
    __m128i none = _mm_cmpeq_epi8(alpha, zero);
    __m128i c = _mm_sub_epi8(_mm_add_epi8(one, none), _mm_cmpeq_epi8(alpha, full));
    transparent = _mm_or_si128(transparent, none);
    translucent = _mm_or_si128(translucent, _mm_cmpeq_epi8(c, one));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), c);
  }
  if (_mm_movemask_epi8(transparent)) seen |= kSawTransparent;
  if (_mm_movemask_epi8(translucent)) seen |= kSawTranslucent;
#endif
  for (; i < count; ++i) {
    int c = AlphaClass(px[i] >> 24);
    out[i] = static_cast<uint8_t>(c);
    seen |= c == 0 ? kSawTransparent : c == 1 ? kSawTranslucent : 0;
  }
  return seen;
}

#ifdef ZUVI_WIDE_VECTORS
// AlphaClasses 32 pixels at a time: the same byte arithmetic, the alphas
// put back in order after packing, which works within 128-bit halves.
ZUVI_WIDE unsigned AlphaClassesWide(const uint32_t* px, int count, uint8_t* out) {
  const __m256i one = _mm256_set1_epi8(1), zero = _mm256_setzero_si256(), full = _mm256_set1_epi8(-1);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  __m256i transparent = zero, translucent = zero;
  int i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i a[4];
    for (int k = 0; k < 4; ++k)
      a[k] = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i + 8 * k)), 24);
    __m256i alpha = _mm256_permutevar8x32_epi32(
        _mm256_packus_epi16(_mm256_packs_epi32(a[0], a[1]), _mm256_packs_epi32(a[2], a[3])), order);
    __m256i none = _mm256_cmpeq_epi8(alpha, zero);
    __m256i c = _mm256_sub_epi8(_mm256_add_epi8(one, none), _mm256_cmpeq_epi8(alpha, full));
    transparent = _mm256_or_si256(transparent, none);
    translucent = _mm256_or_si256(translucent, _mm256_cmpeq_epi8(c, one));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), c);
  }
  unsigned seen = AlphaClasses(px + i, count - i, out + i);
  if (_mm256_movemask_epi8(transparent)) seen |= kSawTransparent;
  if (_mm256_movemask_epi8(translucent)) seen |= kSawTranslucent;
  return seen;
}
#endif

}  // namespace

uint32_t* MemoryImage::AllocBits(int width, int height) {
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  auto* bits = static_cast<uint32_t*>(std::malloc((count + 1) * sizeof(uint32_t)));
  if (!bits) throw std::bad_alloc();
  bits[count] = kGuardWord;
  return bits;
}

void MemoryImage::FreeBits(uint32_t* bits) { std::free(bits); }

MemoryImage::MemoryImage(ZuviAppBase* app) : mApp(app) { RegisterWithApp(); }

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other),
      mBitsChangedCount(other.mBitsChangedCount),
      mD3DFlags(other.mD3DFlags),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile),
      mPurgeBits(other.mPurgeBits),
      mWantPal(other.mWantPal),
      mBitsChanged(other.mBitsChanged),
      mApp(other.mApp),
      mNativeDisplay(other.mNativeDisplay) {
  MemoryImage& src = const_cast<MemoryImage&>(other);
  bool madeBits = false;
  if (src.mBits == nullptr && !src.InPaletteForm()) {
    src.GetBits();
    madeBits = true;
  }
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  if (src.mBits) {
    mBits = AllocBits(mWidth, mHeight);
    std::memcpy(mBits, src.mBits, (count + 1) * sizeof(uint32_t));
  }
  if (src.mColorTable) {
    mColorTable = new uint32_t[256];
    std::memcpy(mColorTable, src.mColorTable, 256 * sizeof(uint32_t));
  }
  if (src.mColorIndices) {
    mColorIndices = new uint8_t[count];
    std::memcpy(mColorIndices, src.mColorIndices, count);
  }
  if (src.mNativeAlphaData) {
    size_t n = src.mColorTable ? 256 : count;
    mNativeAlphaData = new uint32_t[n];
    std::memcpy(mNativeAlphaData, src.mNativeAlphaData, n * sizeof(uint32_t));
  }
  if (src.mRLAlphaData) {
    mRLAlphaData = new uint8_t[count];
    std::memcpy(mRLAlphaData, src.mRLAlphaData, count);
  }
  if (src.mRLAdditiveData) {
    mRLAdditiveData = new uint8_t[count];
    std::memcpy(mRLAdditiveData, src.mRLAdditiveData, count);
  }
  if (madeBits) {
    FreeBits(src.mBits);
    src.mBits = nullptr;
  }
  RegisterWithApp();
}

MemoryImage::~MemoryImage() {
  UnregisterFromApp();
  FreeBits(mBits);
  FreeNative();
  FreeRunTables();
  FreePalette();
}

void MemoryImage::FreePalette() {
  delete[] mColorTable;
  mColorTable = nullptr;
  delete[] mColorIndices;
  mColorIndices = nullptr;
}

void MemoryImage::FreeNative() {
  delete[] mNativeAlphaData;
  mNativeAlphaData = nullptr;
}

void MemoryImage::FreeRunTables() {
  delete[] mRLAlphaData;
  mRLAlphaData = nullptr;
  delete[] mRLAdditiveData;
  mRLAdditiveData = nullptr;
  delete[] mWhiteCoverage;
  mWhiteCoverage = nullptr;
  mWhiteCoverageChecked = false;
  delete[] mDrawnSpans;
  mDrawnSpans = nullptr;
}

const int32_t* MemoryImage::GetDrawnSpans() {
  if (mDrawnSpans) return mDrawnSpans;
  if (mWidth <= 0 || mHeight <= 0) return nullptr;
  const bool paletted = InPaletteForm();
  const uint32_t* bits = paletted ? nullptr : GetBits();
  if (!paletted && bits == nullptr) return nullptr;
  mDrawnSpans = new int32_t[static_cast<size_t>(mHeight) * 2];
  for (int y = 0; y < mHeight; ++y) {
    const size_t row = static_cast<size_t>(y) * mWidth;
    auto drawn = [&](int x) { return ((paletted ? mColorTable[mColorIndices[row + x]] : bits[row + x]) >> 24) != 0; };
    int first = 0, last = mWidth - 1;
    while (first < mWidth && !drawn(first)) ++first;
    while (last > first && !drawn(last)) --last;
    if (first == mWidth) last = mWidth - 1;
    mDrawnSpans[2 * y] = first;
    mDrawnSpans[2 * y + 1] = last;
  }
  return mDrawnSpans;
}

uint32_t* MemoryImage::GetBits() {
  if (mBits) return mBits;
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  mBits = AllocBits(mWidth, mHeight);

  if (InPaletteForm()) {
    for (size_t i = 0; i < count; ++i) mBits[i] = mColorTable[mColorIndices[i]];
    FreePalette();
    FreeNative();
  } else if (mNativeAlphaData && mNativeDisplay && mNativeDisplay->mRGBBits == 16) {
    // A 16-bit display's native values are the pixels themselves.
    std::copy(mNativeAlphaData, mNativeAlphaData + count, mBits);
  } else if (mNativeAlphaData && mNativeDisplay) {
    const NativeDisplay* d = mNativeDisplay;
    auto unpack = [](uint32_t native, uint32_t alpha, uint32_t mask, int shift, int bits) -> uint32_t {
      uint64_t v = (static_cast<uint64_t>(mask) & ((static_cast<uint64_t>(native & mask) * 256) / (alpha + 1))) * 256;
      return static_cast<uint32_t>(v >> (shift + bits)) & 0xFF;
    };
    for (size_t i = 0; i < count; ++i) {
      uint32_t n = mNativeAlphaData[i];
      uint32_t a = n >> 24;
      uint32_t r = unpack(n, a, d->mRedMask, d->mRedShift, d->mRedBits);
      uint32_t g = unpack(n, a, d->mGreenMask, d->mGreenShift, d->mGreenBits);
      uint32_t b = unpack(n, a, d->mBlueMask, d->mBlueShift, d->mBlueBits);
      mBits[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  } else {
    // Texture data is read back by the renderer when it has some; otherwise
    // the picture is transparent black.
    std::fill(mBits, mBits + count, 0u);
    if (mD3DData) ReadBackTextureData();
  }
  return mBits;
}

uint32_t* MemoryImage::GetNativeData(const NativeDisplay* display) {
  UpdateTransparencyFlags();
  if (mNativeAlphaData) return mNativeAlphaData;
  if (display == nullptr) return nullptr;

  // A 16-bit surface blends in 8-bit channels (SurfaceFormat): its native
  // values are the straight 8-8-8-8 pixels, packed to the surface's steps as
  // they are drawn.  Other displays take them premultiplied in their own
  // layout below the alpha byte.
  const bool straight = display->mRGBBits == 16;
  auto pack = [display, straight](uint32_t argb) -> uint32_t {
    if (straight) return argb;
    uint32_t a = argb >> 24;
    auto channel = [a](uint32_t c, uint32_t mask, int shift, int bits) -> uint32_t {
      uint32_t p = (c * (a + 1)) >> 8;
      p = bits >= 8 ? (p << (bits - 8)) : (p >> (8 - bits));
      return (p << shift) & mask;
    };
    return (a << 24) | channel((argb >> 16) & 0xFF, display->mRedMask, display->mRedShift, display->mRedBits) |
           channel((argb >> 8) & 0xFF, display->mGreenMask, display->mGreenShift, display->mGreenBits) |
           channel(argb & 0xFF, display->mBlueMask, display->mBlueShift, display->mBlueBits);
  };

  if (InPaletteForm()) {
    mNativeAlphaData = new uint32_t[256];
    for (int i = 0; i < 256; ++i) mNativeAlphaData[i] = pack(mColorTable[i]);
  } else {
    uint32_t* bits = GetBits();
    if (bits == nullptr) return nullptr;
    size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    mNativeAlphaData = new uint32_t[std::max<size_t>(count, 1)];
    for (size_t i = 0; i < count; ++i) mNativeAlphaData[i] = pack(bits[i]);
  }
  mNativeDisplay = display;
  return mNativeAlphaData;
}

uint8_t* MemoryImage::GetAlphaRunTable() {
  // A table built from the bits sees every pixel's alpha: stale flags are
  // taken from the same pass rather than from a pass of their own.
  bool flagsFromTable = mRLAlphaData == nullptr && mBits != nullptr && mNativeAlphaData == nullptr &&
                        !InPaletteForm() && mBitsChanged && !mForcedMode && TransparencyFollowsBits();
  if (!flagsFromTable) UpdateTransparencyFlags();
  if (mRLAlphaData) return mRLAlphaData;
  const uint32_t* px = nullptr;
  if (!InPaletteForm()) {
    px = mNativeAlphaData ? mNativeAlphaData : GetBits();
    if (px == nullptr) return nullptr;
  }
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  mRLAlphaData = new uint8_t[std::max<size_t>(count, 1)];
  if (InPaletteForm()) {
    const uint32_t* pal = mColorTable;
    const uint8_t* idx = mColorIndices;
    int w = mWidth;
    BuildRunTable(mRLAlphaData, mWidth, mHeight, [=](int y, uint8_t* cls) {
      const uint8_t* rowIdx = idx + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) cls[x] = static_cast<uint8_t>(AlphaClass(pal[rowIdx[x]] >> 24));
    });
  } else {
    int w = mWidth;
    unsigned seen = 0;
    BuildRunTable(mRLAlphaData, mWidth, mHeight,
                  [&](int y, uint8_t* cls) {
#ifdef ZUVI_WIDE_VECTORS
                    if (Blend::gWideVectors) {
                      seen |= AlphaClassesWide(px + static_cast<size_t>(y) * w, w, cls);
                      return;
                    }
#endif
                    seen |= AlphaClasses(px + static_cast<size_t>(y) * w, w, cls);
                  });
    if (flagsFromTable) {
      mHasTrans = (seen & kSawTransparent) != 0;
      mHasAlpha = (seen & kSawTranslucent) != 0;
      mBitsChanged = false;
    }
  }
  return mRLAlphaData;
}

const uint8_t* MemoryImage::GetWhiteCoverage() {
  if (mWhiteCoverageChecked) return mWhiteCoverage;
  mWhiteCoverageChecked = true;
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  if (count == 0) return nullptr;
  const bool palette = InPaletteForm();
  const uint32_t* px = palette ? nullptr : GetBits();
  if (!palette && px == nullptr) return nullptr;
  // A colour shows unless its alpha is 0; every colour that shows is white.
  auto white = [](uint32_t p) { return p < 0x01000000u || (p & 0xFFFFFFu) == 0xFFFFFFu; };
  // Eight spare zero bytes past the last row: a blit reads a row's last
  // group of coverage whole.
  auto* coverage = new uint8_t[count + 8];
  std::fill(coverage + count, coverage + count + 8, uint8_t{0});
  bool allWhite = true;
  if (palette) {
    bool whiteEntry[256];
    for (int i = 0; i < 256; ++i) whiteEntry[i] = white(mColorTable[i]);
    for (size_t i = 0; i < count && allWhite; ++i) {
      uint8_t index = mColorIndices[i];
      allWhite = whiteEntry[index];
      coverage[i] = static_cast<uint8_t>(mColorTable[index] >> 24);
    }
  } else {
    for (size_t i = 0; i < count && allWhite; ++i) {
      allWhite = white(px[i]);
      coverage[i] = static_cast<uint8_t>(px[i] >> 24);
    }
  }
  if (!allWhite) {
    delete[] coverage;
    return nullptr;
  }
  mWhiteCoverage = coverage;
  return mWhiteCoverage;
}

uint8_t* MemoryImage::GetAdditiveRunTable(const NativeDisplay* display) {
  if (mRLAdditiveData) return mRLAdditiveData;
  const uint32_t* native = GetNativeData(display);
  if (native == nullptr) return nullptr;
  // A pixel adds nothing without colour; a 16-bit display's straight native
  // values add nothing without alpha either.
  const bool straight = mNativeDisplay->mRGBBits == 16;
  const uint32_t colorMask = straight ? 0x00FFFFFFu
                                      : mNativeDisplay->mRedMask | mNativeDisplay->mGreenMask | mNativeDisplay->mBlueMask;
  auto adds = [colorMask, straight](uint32_t n) -> uint8_t {
    return (n & colorMask) != 0 && (!straight || (n >> 24) != 0) ? 1 : 0;
  };
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  mRLAdditiveData = new uint8_t[std::max<size_t>(count, 1)];
  if (InPaletteForm()) {
    const uint8_t* idx = mColorIndices;
    int w = mWidth;
    BuildRunTable(mRLAdditiveData, mWidth, mHeight, [=](int y, uint8_t* cls) {
      const uint8_t* rowIdx = idx + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) cls[x] = adds(native[rowIdx[x]]);
    });
  } else {
    int w = mWidth;
    BuildRunTable(mRLAdditiveData, mWidth, mHeight, [=](int y, uint8_t* cls) {
      const uint32_t* row = native + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) cls[x] = adds(row[x]);
    });
  }
  return mRLAdditiveData;
}

void MemoryImage::DropBits() {
  mPurgeBits = true;
  if (IsAppDisplay3D()) {
    if (mD3DData == nullptr) return;
  } else {
    if (mBits == nullptr && mColorIndices == nullptr) return;
    // The native data takes over the picture; without a display to make it
    // the bits stay, so the picture is never lost.
    if (GetNativeData(GetAppDisplay()) == nullptr) return;
  }
  FreeBits(mBits);
  mBits = nullptr;
  if (mD3DData) FreePalette();
}

void MemoryImage::FreeSoftwareCaches() {
  if (mBits == nullptr && mColorIndices == nullptr) GetBits();
  FreeNative();
  FreeRunTables();
}

void MemoryImage::FreeDerivedData() {
  FreeSoftwareCaches();
  FreeTextureData();
}

void MemoryImage::ApplyStorageOptions() {
  if (mWantPal) ConvertToPalette();
  if (mPurgeBits) DropBits();
}

void MemoryImage::OnPixelsChanged() {
  ++mBitsChangedCount;
  mBitsChanged = true;
  FreeNative();
  FreeRunTables();
}

void MemoryImage::PixelsChangedByDraw() {
  bool knownOpaque = !mBitsChanged && !mHasTrans && !mHasAlpha;
  OnPixelsChanged();
  if (knownOpaque) mBitsChanged = false;
}

void MemoryImage::UpdateTransparencyFlags() {
  if (!mBitsChanged || mForcedMode) return;
  mHasTrans = false;
  mHasAlpha = false;
  // Without branches, so that the compiler runs it over whole vectors.
  auto scan = [this](const uint32_t* px, size_t n) {
    uint32_t trans = 0, alpha = 0;
    for (size_t i = 0; i < n; ++i) {
      uint32_t a = px[i] >> 24;
      trans |= a == 0;
      alpha |= a - 1u < 254u;
    }
    mHasTrans = trans != 0;
    mHasAlpha = alpha != 0;
  };
  if (mBits) {
    scan(mBits, static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight));
  } else if (InPaletteForm()) {
    scan(mColorTable, 256);
  } else {
    mHasTrans = true;
    mHasAlpha = false;
  }
  mBitsChanged = false;
}

void MemoryImage::FreeNativeCaches() {
  if (mBits == nullptr && mColorIndices == nullptr) GetBits();
  FreeNative();
  delete[] mRLAdditiveData;
  mRLAdditiveData = nullptr;
}

void MemoryImage::ClearBits() {
  uint32_t* bits = GetBits();
  if (bits == nullptr) return;
  std::fill(bits, bits + static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), 0u);
  OnPixelsChanged();
}

void MemoryImage::SetBits(const uint32_t* pixels, int width, int height) {
  FreePalette();
  FreeBits(mBits);
  mBits = nullptr;
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  mBits = AllocBits(mWidth, mHeight);
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  if (pixels)
    std::memcpy(mBits, pixels, count * sizeof(uint32_t));
  else
    std::fill(mBits, mBits + count, 0u);
  OnPixelsChanged();
  UpdateTransparencyFlags();
}

void MemoryImage::AdoptBits(uint32_t* pixels, int width, int height) {
  FreePalette();
  FreeBits(mBits);
  mBits = nullptr;
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  // Room for the guard word; the block mostly grows where it is.
  auto* bits = static_cast<uint32_t*>(std::realloc(pixels, (count + 1) * sizeof(uint32_t)));
  if (!bits) {
    std::free(pixels);
    throw std::bad_alloc();
  }
  bits[count] = kGuardWord;
  mBits = bits;
  OnPixelsChanged();
  UpdateTransparencyFlags();
}

void MemoryImage::Create(int width, int height) {
  FreeBits(mBits);
  mBits = nullptr;
  FreePalette();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  mHasTrans = true;
  mHasAlpha = true;
  OnPixelsChanged();
}

void MemoryImage::SetTransparencyFlags(bool hasTrans, bool hasAlpha) {
  mHasTrans = hasTrans;
  mHasAlpha = hasAlpha;
  mForcedMode = true;
}

void MemoryImage::MarkVolatile(bool isVolatile) { mIsVolatile = isVolatile; }

bool MemoryImage::ConvertToPalette() {
  UpdateTransparencyFlags();
  if (InPaletteForm()) return true;
  uint32_t* bits = GetBits();
  if (bits == nullptr) return false;

  size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  // Colours found so far, in an open-addressed table twice the palette's
  // size, each with its palette index (the order of first appearance).
  constexpr size_t kSlots = 512;
  uint32_t slotColor[kSlots];
  int16_t slotIndex[kSlots];
  std::fill(std::begin(slotIndex), std::end(slotIndex), int16_t(-1));
  auto slotOf = [&](uint32_t c) {
    size_t slot = (c * 0x9E3779B1u) >> 23;
    while (slotIndex[slot] >= 0 && slotColor[slot] != c) slot = (slot + 1) & (kSlots - 1);
    return slot;
  };
  // The colours are gathered first, so that a picture of too many colours
  // (most of them) allocates nothing.
  uint32_t colors[256];
  size_t found = 0;
  for (size_t i = 0; i < count; ++i) {
    size_t slot = slotOf(bits[i]);
    if (slotIndex[slot] >= 0) continue;
    if (found == 256) {
      FreePalette();
      mWantPal = false;
      return false;
    }
    slotColor[slot] = bits[i];
    slotIndex[slot] = int16_t(found);
    colors[found++] = bits[i];
  }
  FreePalette();
  mColorTable = new uint32_t[256];
  mColorIndices = new uint8_t[std::max<size_t>(count, 1)];
  std::copy(colors, colors + found, mColorTable);
  for (size_t i = 0; i < count; ++i) mColorIndices[i] = uint8_t(slotIndex[slotOf(bits[i])]);
  // Unused entries repeat the first colour so the flags and the native data
  // computed over all 256 entries stay exact.
  uint32_t filler = found == 0 ? 0u : mColorTable[0];
  for (size_t i = found; i < 256; ++i) mColorTable[i] = filler;
  FreeBits(mBits);
  mBits = nullptr;
  FreeNative();
  mWantPal = true;
  return true;
}

}  // namespace Zuvi
