// The cookie oven: once the board activates it, it bakes by itself, opens its
// door for a second, fills every slot with a cookie at once, and starts again
// only when the heroine has taken every cookie.  Its slots (FormShelf) own
// the cookies standing on them.
#pragma once

#include "game/kitchen/KitchenElement.h"

class CookieOven : public KitchenElement {
 public:
  CookieOven() : KitchenElement(KitchenElementKind::CookieOven) {}

  static CookieOven* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present; the time left becomes 0.
  void Read(const Zuvi::XMLItem& item);

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  // Gives every cookie on a slot its cookie layer; the part id is not used.
  bool ApplyPart(int partId, CakeCatalogue& catalogue) override;
  bool HitTest(float x, float y) override { return HitButtons(x, y); }

  // True when any slot holds a cookie.
  bool CookiesPresent() const;

  // The door timer: while it runs the door stands open.
  float readyDelay = 0.0f;
};
