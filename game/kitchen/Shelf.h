// A shelf: holds one cake that the heroine put down until she takes it back.
#pragma once

#include "game/kitchen/KitchenElement.h"

class Shelf : public KitchenElement {
 public:
  Shelf() : KitchenElement(KitchenElementKind::Shelf) { active = true; }

  // Reads a `Shelf` element; absent numbers read as 0, an absent cake_pt as
  // (-1, 0).
  static Shelf* Create(const Zuvi::XMLItem& item);

  void Update(CakeList&, float) override {}
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  bool HitTest(float, float) override { return false; }
};
