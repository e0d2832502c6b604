// One layer of an image font: an image and, for each of the 256 mapped
// characters, where its picture lies in that image, how it is placed and
// how far it advances; plus the layer's colouring, placement, point-size
// range and tag conditions.  A plain record: the font data builds its layers
// with the descriptor commands and copies them whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Zuvi {

class FontData;
class Image;

struct FontCharData {
  Rect mImageRect;        // in the layer image
  int mOffsetX = 0;
  int mOffsetY = 0;
  int8_t mKerningOffsets[256] = {};  // indexed by the mapped character that follows
  int mWidth = 0;         // the advance
  int mOrder = 0;
};

class FontLayer {
 public:
  explicit FontLayer(FontData* owner) : mFontData(owner) {}

  FontData* mFontData;
  std::vector<std::string> mRequiredTags;  // upper-cased
  std::vector<std::string> mExcludedTags;  // upper-cased
  FontCharData mCharData[256];
  Color mColorMult = Color::White;
  Color mColorAdd = Color(0, 0, 0, 0);
  Image* mImage = nullptr;  // owned by the font data (or the strip font's caller)
  int mDrawMode = -1;       // -1: the Graphics' current mode
  int mOffsetX = 0;
  int mOffsetY = 0;
  int mSpacing = 0;
  int mMinPointSize = -1;
  int mMaxPointSize = -1;  // -1: no upper limit
  int mPointSize = 0;      // base point size; 0: never scaled by point size
  int mAscent = 0;
  int mAscentPadding = 0;
  int mHeight = 0;         // 0: the default height is used
  int mDefaultHeight = 0;
  int mLineSpacingOffset = 0;
  int mBaseOrder = 0;
};

}  // namespace Zuvi
