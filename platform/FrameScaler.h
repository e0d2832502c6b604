// Scales a frame of 32-bit xRGB pixels to another size with bilinear
// filtering: each output pixel's centre is mapped into the frame, and the
// four frame pixels around it are blended (the frame's edge pixels repeat
// beyond it), as a texture stretched over a rectangle is sampled.
//
// The mapping depends on the two sizes alone, so rescaling only the part of
// the output that a changed area of the frame reaches (Reach) gives the very
// pixels rescaling the whole frame would: a present may redo just that.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Platform {

struct ScaleRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class FrameScaler {
 public:
  // A frame of frameWidth x frameHeight shown at outWidth x outHeight; all
  // four at least 1.  Nothing is redone when the sizes are the ones set.
  void SetSizes(int frameWidth, int frameHeight, int outWidth, int outHeight);
  int OutWidth() const { return outWidth_; }
  int OutHeight() const { return outHeight_; }

  // The output pixels whose value depends on the frame area (clipped to the
  // output; empty for an empty or outside area).
  ScaleRect Reach(const ScaleRect& frameArea) const;

  // The frame's row y as xRGB pixels (the top byte is ignored).
  using RowSource = std::function<const uint32_t*(int y)>;
  // Writes the output area `area` as xRGB, top byte zero; `out` points at
  // the area's first pixel and its rows are outPitch bytes apart.  An area
  // not wholly inside the output writes nothing.
  void Scale(const RowSource& rows, const ScaleRect& area, uint32_t* out, int outPitch);

 private:
  struct Tap {
    int first = 0, second = 0;  // the two frame pixels blended
    uint32_t weight = 0;        // of the second, 0..256
  };
  static void MakeTaps(int frameSize, int outSize, std::vector<Tap>& taps);
  // Output columns [x0, x1) of one frame row.
  void ScaleRow(const uint32_t* line, int x0, int x1, uint32_t* out) const;

  int frameWidth_ = 0, frameHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  std::vector<Tap> columns_, rows_;
  std::vector<uint32_t> across_[2];  // two frame rows scaled across
};

}  // namespace Platform
