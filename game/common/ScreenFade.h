// What the opening and the closing fade of a screen share (ScreenFadeIn and
// ScreenFadeOut): a black overlay over the whole 800x600 screen whose alpha
// runs from startAlpha to endAlpha, the screen's buttons faded with it, mouse
// presses blocked while it runs, and a time base that advances only while the
// fade is drawn.  The first step longer than 0.1 s (normally the pause in
// which the new screen was built) is dropped once.  A fade is used once.
#pragma once

#include <vector>

#include "game/common/GameTimer.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class MusicInterface;
}  // namespace Zuvi

class GameHost;

class ScreenFade {
 public:
  // True once progress has passed the duration (strictly).
  bool IsDone() const { return progress > duration; }

  // The application whose music the fade controls; none: the music is left
  // alone.
  GameHost* owner = nullptr;
  GameTimer timer;
  float duration;
  float progress = 0.0f;
  bool started = false;
  int startAlpha;
  int endAlpha;
  bool skipLongStep = true;

 protected:
  enum class Curve {
    In,   // linear over the whole duration
    Out,  // reaches endAlpha at 80 % of the duration and holds it
  };

  ScreenFade(float fadeDuration, int fromAlpha, int toAlpha) : duration(fadeDuration), startAlpha(fromAlpha), endAlpha(toAlpha) {}

  // On the first draw: restarts the timer, blocks mouse presses and answers
  // true; false on every later draw.
  bool Start();
  // Advances the fade by one step; once it is done (on this draw or before)
  // the timer is stopped, the mouse unblocked and the answer is true.
  bool Step();
  // Draws the overlay at the alpha the curve gives for the progress, and
  // fades the buttons with it.
  void DrawOverlay(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons, Curve curve);
  // The owner's music interface, or none.
  Zuvi::MusicInterface* Music() const;
};
