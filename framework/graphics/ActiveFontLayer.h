// A font layer an ImageFont uses at its current point size, scale and tags:
// the layer, the image its characters are drawn from (the layer's own, or a
// scaled copy the active layer owns) and each mapped character's rectangle
// in that image.
#pragma once

#include "framework/graphics/Rect.h"

namespace Zuvi {

class FontLayer;
class Image;

class ActiveFontLayer {
 public:
  ActiveFontLayer() = default;
  // A copy of an owning active layer owns a copy of the image.
  ActiveFontLayer(const ActiveFontLayer& other);
  ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
  virtual ~ActiveFontLayer();

  FontLayer* mBaseFontLayer = nullptr;
  Image* mScaledImage = nullptr;
  bool mOwnsImage = false;
  Rect mScaledCharImageRects[256];
};

}  // namespace Zuvi
