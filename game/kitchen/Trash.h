// The trash: the board throws a cake in and starts the lid; the next update
// disposes of the cake through the board's list, and the lid runs its strip
// for the trash's time, then rests on its last cell.
#pragma once

#include "game/kitchen/KitchenElement.h"

class Trash : public KitchenElement {
 public:
  Trash() : KitchenElement(KitchenElementKind::Trash) { active = true; }

  // Reads a `Trash` element; absent numbers read as 0.  wc and hc are the
  // main image's columns and rows (a value below 1 leaves the image's own
  // grid).
  static Trash* Create(const Zuvi::XMLItem& item);

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  bool HitTest(float, float) override { return false; }
};
