// The TV set: a click on its button switches it on at its first channel; for
// a second it shows a grey preview with the channel number, and further
// clicks in that second move on to the next channel and restart the second.
// Then the channel runs for the set's time: its picture and logo show, its
// sound plays and its guid is handed to the kitchen, which lets the
// customers who want that channel gain their hearts.  After that the set is
// off and shows noise.
//
// The channels are the set's option buttons (Form): id is the number shown
// in the preview, image the logo, image_hl the button's hover picture,
// image_anim the channel's picture (a frame a row), guid the extra the
// customers want, sfx the sound played when the channel starts.  The first
// channel's rectangle is the set's button.
#pragma once

#include <string>

#include "game/kitchen/KitchenElement.h"

class TVSet : public KitchenElement {
 public:
  TVSet() : KitchenElement(KitchenElementKind::TVSet) {}

  static TVSet* Create(const Zuvi::XMLItem& item);
  // Sets the fields whose attributes are present; the time left becomes 0.
  // noise_img is the second image, noise_anim_count its rows.
  void Read(const Zuvi::XMLItem& item);

  void Update(CakeList& cakes, float seconds) override;
  void Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) override;
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  // A click on the button: switches the set on, or, while it switches, on
  // to the next channel; a running channel is left alone (still a hit).
  bool HitTest(float x, float y) override;

  // The current channel, or none (also when its index no longer names a
  // button).
  Form* Channel() const;

  // The guid of the channel that has just started, until the kitchen
  // hands it on.
  std::string pendingGuid;
  // The frame of the noise and of the channel pictures, advanced per draw.
  float frame = 0.0f;
  // The current channel's place among the option buttons; -1 for none.
  int channel = -1;

 private:
  void StartSwitching();
  void DrawGreyPreview(Zuvi::Graphics& g, const Form& current, const Zuvi::Rect& screen);
};
