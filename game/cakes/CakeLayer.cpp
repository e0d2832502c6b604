/*
 * Measures a layer's picture; SetImage leaves the size alone, so this must follow it.
 */
#include "game/cakes/CakeLayer.h"

#include "framework/graphics/Image.h"

void CakeLayer::UpdateSizeFromImage() {
  width = image ? static_cast<float>(image->GetWidth()) : 0.0f;
  height = image ? static_cast<float>(image->GetHeight()) : 0.0f;
}
