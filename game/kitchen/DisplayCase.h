// The display case: finished cakes stand on its slots (FormShelf, each owning
// the cake on it) until the heroine takes one for a customer.  Its front
// picture is drawn over the cakes.
#pragma once

#include "game/kitchen/KitchenElement.h"

class DisplayCase : public KitchenElement {
 public:
  DisplayCase() : KitchenElement(KitchenElementKind::DisplayCase) { active = true; }

  static DisplayCase* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present; the time left becomes 0.
  void Read(const Zuvi::XMLItem& item);

  void Update(CakeList&, float) override {}
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  bool HitTest(float x, float y) override { return HitButtons(x, y); }
};
