// The closing fade of a screen: darkens the whole 800x600 screen to black,
// fades the screen's buttons with it, blocks mouse presses while it runs and,
// with an owner, fades the music out and unloads it at the end.  It advances
// only while it is drawn: a screen draws it last and tests IsDone in its
// update.  A fade is used once.
#pragma once

#include <vector>

#include "game/common/GameTimer.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
}  // namespace Zuvi

class GameApp;

class ScreenFadeOut {
 public:
  ScreenFadeOut() = default;

  // Advances the fade by one step and draws it over the screen; the buttons
  // fade with the overlay.
  void Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons);
  bool IsDone() const { return progress > duration; }

  GameApp* owner = nullptr;
  GameTimer timer;
  float duration = 1.0f;
  float progress = 0.0f;
  bool started = false;
  int startAlpha = 0;
  int endAlpha = 254;
  bool fadesMusic = true;
  bool skipLongStep = true;
};
