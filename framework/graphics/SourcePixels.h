// The pixels of a source image for reading: its bits, or its palette form
// expanded into a temporary copy.  A blit that reads only part of the image
// names that area, so a small piece of a large palette image (a glyph of a
// font strip) expands only that piece.  A picture lost with its display
// surface has no pixels: mPixels is null and the blit draws nothing.
// The expanded copy is made in a buffer kept per thread between blits, so a
// palette picture drawn every frame is not allocated and cleared each time;
// a blit that reads two sources at once takes a buffer for each.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

class SourcePixels {
 public:
  explicit SourcePixels(MemoryImage* src) : SourcePixels(src, Rect(0, 0, src->mWidth, src->mHeight)) {}
  SourcePixels(MemoryImage* src, const Rect& area) : mPitch(src->mWidth) {
    if (src->InPaletteForm()) {
      mArea = area;
      mTempPitch = area.mWidth;
      std::vector<std::vector<uint32_t>>& spare = Spare();
      if (!spare.empty()) {
        mTemp = std::move(spare.back());
        spare.pop_back();
      }
      const size_t need = static_cast<size_t>(area.mWidth) * static_cast<size_t>(area.mHeight);
      if (mTemp.size() < need) mTemp.resize(need);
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
  ~SourcePixels() {
    if (mTempPitch) Spare().push_back(std::move(mTemp));
  }
  SourcePixels(const SourcePixels&) = delete;
  SourcePixels& operator=(const SourcePixels&) = delete;
  // Row 0 of the image; only valid when the whole image was asked for.
  const uint32_t* mPixels;
  int mPitch;

 private:
  Rect mArea;
  int mTempPitch = 0;
  std::vector<uint32_t> mTemp;

  static std::vector<std::vector<uint32_t>>& Spare() {
    thread_local std::vector<std::vector<uint32_t>> spare;
    return spare;
  }
};

}  // namespace Zuvi
