// The decoration station: tops a frosted cake with a decoration.  Like the
// froster it adds the layer at once and fades it in while the work runs; the
// chosen button's animation drops the decoration with two sounds.
#pragma once

#include "game/kitchen/KitchenElement.h"

class Decoration : public KitchenElement {
 public:
  Decoration() : KitchenElement(KitchenElementKind::Decoration) { active = true; }

  static Decoration* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present; the time left becomes 0.
  void Read(const Zuvi::XMLItem& item);

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  // Decorates the held cake when its top is a frosting; otherwise the work
  // ends at once.
  bool ApplyPart(int partId, CakeCatalogue& catalogue) override;
  bool HitTest(float x, float y) override { return HitButtons(x, y); }

  // The decorator sounds were played for the current frame 2 and frame 20.
  bool playedBig = false;
  bool playedSmall = false;
};
