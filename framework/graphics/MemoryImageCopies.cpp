// The memory image's copies of a source image at a position: normal (over
// the destination, tinted or not) and additive.
#include <algorithm>

#include "framework/graphics/Blend.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SourcePixels.h"

namespace Zuvi {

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

// The untinted blit onto an opaque destination along the source's alpha
// runs: opaque runs are copied, the others blended.
void CopyOrOverRunRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n) {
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

// Additive, untinted, along the source's alpha runs: transparent runs are
// skipped, opaque runs add without per-pixel tests, the rest per pixel.
// A saturating byte add is the saturation table's min(sum, 255).
void AddRow(const uint32_t* s, const uint8_t* runs, uint32_t* d, int n, bool srcHasAlpha) {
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
