// One layer of a cake: a base, a fill, a frosting, a decoration or a cookie,
// with the image it is drawn with and how it stacks.
#pragma once

#include <cstdint>

namespace Zuvi {
class Image;
}

enum CakeLayerKind : int32_t {
  kLayerBase = 0,
  kLayerFill = 1,
  kLayerFrost = 2,
  kLayerDecoration = 3,
  kLayerCookie = 4,
};

class CakeLayer {
 public:
  // Everything but the kind starts at zero; a cookie is made as a base and
  // then given kLayerCookie.
  explicit CakeLayer(CakeLayerKind layerKind) : kind(layerKind) {}
  virtual ~CakeLayer() = default;

  virtual void SetImage(Zuvi::Image* newImage) { image = newImage; }
  // width and height become the current image's size (0 without one).
  void UpdateSizeFromImage();

  Zuvi::Image* image = nullptr;  // not owned
  float width = 0.0f;
  float height = 0.0f;
  int32_t step = 0;     // how far above this layer the next one sits
  int32_t offsetY = 0;  // drawing offset; a negative one also lowers the layers above
  float xDec = 0.0f;
  int32_t price = 0;
  int32_t cakeTypeId = 0;
  CakeLayerKind kind;
};
