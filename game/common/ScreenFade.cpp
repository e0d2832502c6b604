/*
 * Keeps the state of a screen's fade and paints it. The derived fades call Start, Step and
 * DrawOverlay in that order on each draw: Start acts once, Step adds the timer's step to progress,
 * and DrawOverlay turns progress into the alpha of the overlay and the buttons.
 */
#include "game/common/ScreenFade.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/common/GameHost.h"

bool ScreenFade::Start() {
  if (started) return false;
  timer.Restart();
  started = true;
  if (Zuvi::gZuviApp) Zuvi::gZuviApp->mouseBlocked = true;
  return true;
}

bool ScreenFade::Step() {
  float step = timer.Step();
  // Only one such step is dropped, and progress stays where it was; later long steps count in
  // full.
  if (skipLongStep && step > 0.1f) {
    // The first long step is the pause in which the screen was built.
    timer.elapsed = 0.0f;
    skipLongStep = false;
  } else {
    progress += step;
  }
  // Once done, this stays true: the paused timer returns steps of 0, so progress no longer
  // changes, and each later call answers true again.
  if (!IsDone()) return false;
  timer.paused = true;
  timer.startTick = 0;
  if (Zuvi::gZuviApp) Zuvi::gZuviApp->mouseBlocked = false;
  return true;
}

void ScreenFade::DrawOverlay(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons, Curve curve) {
  int alpha = endAlpha;
  int colorAlpha;
  if (curve == Curve::In) {
    if (progress < duration)
      alpha = static_cast<int>(static_cast<float>(startAlpha) -
                               static_cast<float>(startAlpha - endAlpha) / duration * progress);
    // The buttons run opposite to the overlay: from 254 to 0, an overlay alpha of 100 gives them
    // 154.
    colorAlpha = startAlpha - alpha - endAlpha;
  } else {
    if (progress <= 0.8f * duration)
      alpha = static_cast<int>(static_cast<float>(endAlpha - startAlpha) * progress / (0.8f * duration) +
                               static_cast<float>(startAlpha));
    colorAlpha = endAlpha - alpha;
  }

  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(0, 0, 0, alpha));
  g->FillRect(0, 0, 800, 600);
  // Tint and colour are reset so that the black does not carry over into later drawing.
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);
  if (!buttons) return;
  for (Zuvi::ButtonWidget* button : *buttons) {
    for (int i = 0; i < 3; ++i) {
      Zuvi::Color c = button->GetColor(i);
      button->SetColor(i, Zuvi::Color(c.mRed, c.mGreen, c.mBlue, colorAlpha));
    }
    button->mImageDimming = alpha;
  }
}

Zuvi::MusicInterface* ScreenFade::Music() const { return owner ? owner->musicInterface : nullptr; }
