// The drawing state of a Graphics: destination, translation, clip, colour,
// font, draw mode and flags.  A plain copyable record.
#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"

namespace Zuvi {

class Image;
class Font;

class GraphicsState {
 public:
  Image* mDestImage = nullptr;  // not owned
  float mTransX = 0.0f;
  float mTransY = 0.0f;
  Rect mClipRect;  // destination pixels, translation applied
  Color mColor = Color(0, 0, 0, 255);
  Font* mFont = nullptr;  // not owned
  int mDrawMode = DRAWMODE_NORMAL;
  bool mColorizeImages = false;  // image draws pass the colour as a tint
  bool mFastStretch = false;     // stretched draws sample the nearest pixel
  bool mWriteColoredString = true;  // text reads caret colour codes
};

}  // namespace Zuvi
