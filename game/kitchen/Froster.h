// The froster: spreads a frosting on the top base of a cake.  The layer is
// added at once when the board applies the pressed button and fades in while
// the work time runs down; the chosen button plays its work animation with
// its begin, spray and end sounds.
#pragma once

#include "game/kitchen/KitchenElement.h"

namespace Zuvi {
class SoundInstance;
}

class Froster : public KitchenElement {
 public:
  Froster() : KitchenElement(KitchenElementKind::Froster) { active = true; }
  // Stops and gives back its sounds.
  ~Froster() override;

  static Froster* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present; the time left becomes 0.
  void Read(const Zuvi::XMLItem& item);

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  // Frosts the held cake when its top is a base (the frosting partId of the
  // offered frosts); otherwise the work ends at once.
  bool ApplyPart(int partId, CakeCatalogue& catalogue) override;
  bool HitTest(float x, float y) override { return HitButtons(x, y); }

  void DrawButton(Zuvi::Graphics& g, Form& button, int offsetX, int offsetY, float scaleX, float scaleY);

  Zuvi::SoundInstance* beginSound = nullptr;
  Zuvi::SoundInstance* spraySound = nullptr;
  Zuvi::SoundInstance* endSound = nullptr;
};
