// The memory image's stretched draws: nearest-neighbour, and filtered in two
// passes (along the rows, then down the columns) with fixed-point weights.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/Blend.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SourcePixels.h"

namespace Zuvi {

using namespace Blend;

namespace {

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

}  // namespace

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
  // At its own size the filter takes each source pixel whole, so an untinted
  // draw blends the source rows straight on: the same pixels for a fraction
  // of the work.
  if (!nearest && srcRect.mWidth == destRect.mWidth && srcRect.mHeight == destRect.mHeight && IsUntinted(color) &&
      BlitSameSizeOver(source, destClipped, static_cast<int>(srcClipped.mX), static_cast<int>(srcClipped.mY)))
    return;
  if (nearest)
    BlitStretchedFast(source, destClipped, srcClipped, color, drawMode);
  else
    BlitStretchedFiltered(source, destClipped, srcClipped, color, drawMode);
}

bool MemoryImage::BlitSameSizeOver(MemoryImage* src, const Rect& destRect, int srcX, int srcY) {
  Rect visible = destRect.Intersection(Rect(0, 0, mWidth, mHeight));
  if (visible.mWidth <= 0 || visible.mHeight <= 0) return true;
  srcX += visible.mX - destRect.mX;
  srcY += visible.mY - destRect.mY;
  if (srcX < 0 || srcY < 0 || srcX + visible.mWidth > src->mWidth || srcY + visible.mHeight > src->mHeight)
    return false;
  SourcePixels sp(src);
  uint32_t* bits = GetBits();
  if (sp.mPixels == nullptr || bits == nullptr) return true;
  for (int r = 0; r < visible.mHeight; ++r)
    OverDestAlphaRow(sp.Row(srcY + r) + srcX, bits + static_cast<size_t>(visible.mY + r) * mWidth + visible.mX,
                     visible.mWidth);
  PixelsChangedByDraw();
  return true;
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
