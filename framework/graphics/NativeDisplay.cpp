/*
 * Turns a pixel format's channel masks into the shifts and widths stored beside them.
 */
#include "framework/graphics/NativeDisplay.h"

namespace Zuvi {

NativeDisplay::~NativeDisplay() = default;

int NativeDisplay::MaskShift(uint32_t mask) {
  // An empty mask has no set bit to stop the loop below.
  if (mask == 0) return 0;
  int shift = 0;
  while (!(mask & (1u << shift))) ++shift;
  return shift;
}

int NativeDisplay::MaskBits(uint32_t mask) {
  int shift = MaskShift(mask);
  int bits = 0;
  // The highest set bit decides, so gaps count as width: 0x7E0 has shift 5 and gives 6.
  for (int k = 1; shift + k - 1 < 32; ++k)
    if (mask & (1u << (shift + k - 1))) bits = k;
  return bits;
}

void NativeDisplay::SetPixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  mRGBBits = bitsPerPixel;
  mRedMask = redMask;
  mGreenMask = greenMask;
  mBlueMask = blueMask;
  mRedShift = MaskShift(redMask);
  mGreenShift = MaskShift(greenMask);
  mBlueShift = MaskShift(blueMask);
  mRedBits = MaskBits(redMask);
  mGreenBits = MaskBits(greenMask);
  mBlueBits = MaskBits(blueMask);
}

}  // namespace Zuvi
