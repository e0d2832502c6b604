// A colour of four 8-bit components (red, green, blue, alpha) kept as ints.
// Nothing here clamps: callers keep each component in 0..255.  The packed
// form of every pixel buffer is 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace Zuvi {

class Color {
 public:
  int mRed;
  int mGreen;
  int mBlue;
  int mAlpha;

  // The untinted marker: image operations compare the colour they get with it.
  static const Color White;
  static const Color Black;

  Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
  Color(int r, int g, int b) : mRed(r), mGreen(g), mBlue(b), mAlpha(255) {}
  Color(int r, int g, int b, int a) : mRed(r), mGreen(g), mBlue(b), mAlpha(a) {}
  // A packed 0xAARRGGBB value; a zero top byte reads as opaque, so a fully
  // transparent colour can only be made from components.
  explicit Color(int packed)
      : mRed((packed >> 16) & 0xFF),
        mGreen((packed >> 8) & 0xFF),
        mBlue(packed & 0xFF),
        mAlpha(static_cast<uint32_t>(packed) < 0x1000000u ? 255 : (static_cast<uint32_t>(packed) >> 24)) {}
  explicit Color(uint32_t packed) : Color(static_cast<int>(packed)) {}

  // The opaque copy of another colour.
  static Color Opaque(const Color& other) { return Color(other.mRed, other.mGreen, other.mBlue, 255); }

  int GetRed() const { return mRed; }
  int GetGreen() const { return mGreen; }
  int GetBlue() const { return mBlue; }
  int GetAlpha() const { return mAlpha; }

  // 0xAARRGGBB (each component taken modulo 256).
  uint32_t ToInt() const {
    return (static_cast<uint32_t>(mAlpha & 0xFF) << 24) | (static_cast<uint32_t>(mRed & 0xFF) << 16) |
           (static_cast<uint32_t>(mGreen & 0xFF) << 8) | static_cast<uint32_t>(mBlue & 0xFF);
  }

  bool operator==(const Color& o) const {
    return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
};

}  // namespace Zuvi
