// The closing fade of a screen: darkens the whole screen to black (alpha 0 to
// 254 by 80 % of its second, then held) and, with an owner, fades the music
// out and unloads it at the end.  A screen draws it last and tests IsDone in
// its update.
#pragma once

#include <vector>

#include "game/common/ScreenFade.h"

class ScreenFadeOut : public ScreenFade {
 public:
  ScreenFadeOut() : ScreenFade(1.0f, 0, 254) {}

  // Advances the fade by one step and draws it over the screen; the buttons
  // fade with the overlay.
  void Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons);

  bool fadesMusic = true;
};
