// The memory image's rotated and float-position draws: each destination
// pixel inside the turned source's bounds samples the source bilinearly in
// 16.16 fixed point.
#include <algorithm>
#include <cmath>

#include "framework/graphics/Blend.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SourcePixels.h"

namespace Zuvi {

using namespace Blend;

// With angle 0 the centre cancels out and the steps are one whole source column and no row, so
// only the fractions of x and y are left to weigh neighbouring pixels.
void MemoryImage::BlitAtFloat(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                              const Color& color, int drawMode) {
  BlitRotated(src, x, y, srcRect, clip, color, drawMode, 0.0, 0.0f, 0.0f);
}

// Turns the four corners about the centre, shifts them by x and y, and clips their bounding box. A
// 10 x 4 source turned by 90 degrees about (5, 2) covers x 3 to 7 and y -3 to 7. BlitRotatedImpl
// uses the inverse of this turn, so the signs of s must change in both.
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
    // The limit keeps far-off positions within what the later casts to int can hold.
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
  // A null image or one of another class gives null here and draws nothing.
  MemoryImage* source = dynamic_cast<MemoryImage*>(src);
  if (source == nullptr) return;
  BlitRotatedImpl(source, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
}

namespace {

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  // Integer division truncates toward zero: -7 / 2 is -3, and the correction makes it -4.
  if ((a % b) != 0 && a < 0) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [lo, hi] to the k with 0 <= p0 + k step < limit.
void NarrowSpan(int64_t p0, int64_t step, int64_t limit, int64_t& lo, int64_t& hi) {
  if (step == 0) {
    // An empty span is shown by hi below lo. With a zero step the position never changes, so the
    // whole span is in or out.
    if (p0 < 0 || p0 >= limit) hi = lo - 1;
    return;
  }
  if (step > 0) {
    // With p0 = -100, step 30 and limit 200, k runs from 4 (position 20) to 9 (position 170); k =
    // 10 would land on the limit itself, which is excluded.
    lo = std::max(lo, CeilDiv(-p0, step));
    hi = std::min(hi, CeilDiv(limit - p0, step) - 1);
  } else {
    int64_t s = -step;
    // With p0 = 100, step -30 and limit 80, k runs from 1 (position 70) to 3 (position 10).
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
  // Each sample also reads the pixel to the right and the row below, so positions must stay short
  // of the last column and row. A source one pixel wide or high therefore draws nothing.
  const int64_t limX = static_cast<int64_t>(srcRect.mWidth - 1) << 16;
  const int64_t limY = static_cast<int64_t>(srcRect.mHeight - 1) << 16;

  const bool untinted = IsUntinted(color);
  const SaturationTable& sat = gSaturation;
  const uint32_t tr = static_cast<uint32_t>(color.mRed), tg = static_cast<uint32_t>(color.mGreen),
                 tb = static_cast<uint32_t>(color.mBlue), ta = static_cast<uint32_t>(color.mAlpha);
  const auto [kr, kg, kb] = ScaledTint(color);

  const int top = static_cast<int>(box.mY);
  const int left = static_cast<int>(box.mX);
  // A width of 5.5 gives 5 columns and one of 0.5 still gives 1, while the row loop rounds a
  // height of 5.5 up to 6.
  const int columns = static_cast<int>(box.mWidth - 1) + 1;
  for (int i = 0; i < box.mHeight; ++i) {
    int row = top + i;
    if (row < 0 || row >= mHeight) continue;
    double dy = row - centerY - y;
    double dx0 = left - centerX - x;
    // The inverse turn finds the source position of the row's first column; further columns only
    // add the steps.
    int64_t sx0 = static_cast<int64_t>((centerX + dx0 * c - dy * s) * 65536.0);
    int64_t sy0 = static_cast<int64_t>((centerY + dx0 * s + dy * c) * 65536.0);
    int64_t lo = std::max(0, -left);
    int64_t hi = std::min(columns - 1, mWidth - 1 - left);
    // The spans use the same integers as the pixel loop, so the bounds hold exactly and the loop
    // needs no check per pixel. Changing how sx or sy advances means changing this too.
    NarrowSpan(sx0, step16x, limX, lo, hi);
    NarrowSpan(sy0, step16y, limY, lo, hi);
    if (lo > hi) continue;
    uint32_t* d = bits + static_cast<size_t>(row) * mWidth + left;
    int64_t sx = sx0 + lo * step16x;
    int64_t sy = sy0 + lo * step16y;
    for (int64_t k = lo; k <= hi; ++k, sx += step16x, sy += step16y) {
      const uint32_t* p = base + static_cast<size_t>(sy >> 16) * pitch + static_cast<size_t>(sx >> 16);
      uint32_t p0 = p[0], p1 = p[1], p2 = p[pitch], p3 = p[pitch + 1];
      // The lowest bit is forced on so that 65536 - fx is at most 65535. With both fractions 0 the
      // product would be 2^32 and wrap to 0, losing the pixel.
      uint32_t fx = static_cast<uint32_t>(sx & 0xFFFF) | 1;
      uint32_t fy = static_cast<uint32_t>(sy & 0xFFFF) | 1;
      uint32_t c0 = ((((65536 - fx) * (65536 - fy)) >> 16) * A8(p0)) >> 16;
      uint32_t c1 = (((fx * (65536 - fy)) >> 16) * A8(p1)) >> 16;
      uint32_t c2 = ((((65536 - fx) * fy) >> 16) * A8(p2)) >> 16;
      uint32_t c3 = (((fx * fy) >> 16) * A8(p3)) >> 16;
      // Additive draws skip this because their tint comes in later through kr, kg and kb.
      if (!untinted && drawMode == DRAWMODE_NORMAL) {
        // A tint multiplies the source: alpha by the tint alpha, colour by the tint colour.
        c0 = TintedAlpha(c0, ta);
        c1 = TintedAlpha(c1, ta);
        c2 = TintedAlpha(c2, ta);
        c3 = TintedAlpha(c3, ta);
      }
      uint32_t total = c0 + c1 + c2 + c3;
      // Besides saving work, this keeps outA from being 0 below when the destination is fully
      // transparent.
      if (total == 0) continue;
      // The sums are colour times coverage with eight fraction bits, at most 255 x total.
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
      // Truncation can bring four opaque source pixels down to a total of 251, as low as they go
      // untinted, so anything from there up counts as opaque.
      if (total >= 251) {
        dp = Pack(255, std::min<uint32_t>(sr >> 8, 255), std::min<uint32_t>(sg >> 8, 255),
                  std::min<uint32_t>(sb >> 8, 255));
      } else {
        uint32_t da = A8(dp);
        uint32_t inv = 256 - total;
        // Here 256 means opaque, hence the - 1 when stored. Dividing by outA takes the coverage
        // back out of the colour: red 200 at total 128 over a clear pixel gives 25600 / 128 = 200
        // with alpha 127. Over an opaque pixel outA is 256 and alpha stays 255.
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

}  // namespace Zuvi
