// The screen's pixel format as the image classes read it.  The display fills
// it from its primary surface; tests set a format of their own.
#pragma once

#include <cstdint>

namespace Zuvi {

class NativeDisplay {
 public:
  int mRGBBits = 0;  // bits per pixel: 16 or 32 once set
  uint32_t mRedMask = 0;
  uint32_t mGreenMask = 0;
  uint32_t mBlueMask = 0;
  int mRedBits = 0;
  int mGreenBits = 0;
  int mBlueBits = 0;
  int mRedShift = 0;
  int mGreenShift = 0;
  int mBlueShift = 0;

  NativeDisplay() = default;
  virtual ~NativeDisplay();

  // Stores the depth and the masks and derives each channel's shift (lowest
  // set bit) and bit count (largest k with bit shift + k - 1 set).
  void SetPixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

  static int MaskShift(uint32_t mask);
  static int MaskBits(uint32_t mask);
};

}  // namespace Zuvi
