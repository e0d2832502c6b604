// A cake in play: a stack of layers, bottom first, standing with the bottom
// centre of its bottom layer on (x, y).  It is drawn at a depth scale that
// follows y: 0.6 at the bottom of the screen, 0.4 at the top.
//
// A one-tier cake is base, frosting, decoration; a two-tier cake is base,
// frosting, base, frosting, decoration.  Whoever holds a cake owns it, and
// the cake owns its layers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Rect.h"
#include "game/cakes/CakeLayer.h"

class CakeCatalogue;

namespace Zuvi {
class Graphics;
}

class Cake {
 public:
  Cake() = default;
  Cake(const Cake&) = delete;
  Cake& operator=(const Cake&) = delete;
  Cake(Cake&&) = default;
  Cake& operator=(Cake&&) = default;

  // Stacks the layer on top unless the stacking rules refuse it: nothing
  // goes on a decoration, a base not on a base, a fill not on a fill, a
  // frosting only on a base.  When it is accepted the cake takes the layer
  // (layer is left empty) and width and height grow; when refused the caller
  // keeps it.
  bool AddLayer(std::unique_ptr<CakeLayer>& layer);
  // The sum of the layers' prices.
  int32_t Price() const;
  // Rebuilds this cake's layers on top of target from the offered catalogue
  // parts (the target must be empty or end in a frosting).  True when the
  // last base, frosting or decoration was found and added.
  bool CopyFrom(Cake& target, const CakeCatalogue& catalogue) const;

  // The cake's rectangle on screen at its depth scale.
  Zuvi::Rect ScaledBounds() const;
  // The depth scale at y, rounded to hundredths.
  float DepthScale() const;

  // All layers but the top skipTop ones.
  void DrawLower(Zuvi::Graphics* g, int skipTop) const;
  // All layers (the heroine's carried cake).
  void DrawCarried(Zuvi::Graphics* g) const;
  // All layers at the depth scale times factor, the top one at topAlpha
  // (0..255).
  void Draw(Zuvi::Graphics* g, float factor, float topAlpha) const;

  float x = 0.0f;
  float y = 0.0f;
  float nearScale = 0.6f;  // at y = 600
  float farScale = 0.4f;   // at y = 0
  bool reserved = false;
  int32_t cookie = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::unique_ptr<CakeLayer>> layers;

 private:
  // Draws the bottom count layers at scale s; with a topAlpha of 0 or more
  // the last of them is drawn white-tinted at that alpha.
  void DrawStack(Zuvi::Graphics* g, float s, size_t count, int topAlpha = -1) const;
};
