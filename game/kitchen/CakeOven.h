// The cake oven: bakes the base of a cake.  The heroine picks a base with
// the oven's buttons while it is idle; the board starts the oven, whose work
// sound loops until, near the end of the bake, the door opens on a new empty
// cake that the kitchen's next update gives its base.  Restarted while the
// previous cake is still inside, the oven burns that cake and charges it.
//
// Phases of a bake of time T, as elapsed seconds: m1 the tray comes out
// (also the last moment the heroine may take the cake inside), m2 it goes
// in, m3 the flames, m4 the old cake burns, m5 the new cake is made.
#pragma once

#include "game/kitchen/KitchenElement.h"

namespace Zuvi {
class SoundInstance;
}

class CakeOven : public KitchenElement {
 public:
  CakeOven();
  // Stops and gives back the work sound; the held cake belongs to the board.
  ~CakeOven() override;

  // A new oven read from the start tag of a `CakeOven` element.
  static CakeOven* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present (the time left becomes 0),
  // then the phase marks.
  void Read(const Zuvi::XMLItem& item);
  // The phase marks from the time; also sets the tray's and the flame's
  // cell grids.
  void SetPhaseMarks();

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  // Puts a base of cake type partId on the held cake (false without one, or
  // when the cake refuses it).
  bool ApplyPart(int partId, CakeCatalogue& catalogue) override;
  // As HitButtons; an idle oven also takes the button's id as its part.
  bool HitTest(float x, float y) override;

  Zuvi::SoundInstance* workSound = nullptr;
  Zuvi::Image* trashImage = nullptr;
  Zuvi::Image* doorImage = nullptr;
  float m1 = 0.0f, m2 = 0.0f, m3 = 0.0f, m4 = 0.0f, m5 = 0.0f;
  bool burning = false;

 private:
  void StopWorkSound();
};
