/*
 * Runs the timing, mouse blocking and drawing of a screen fade. Begin blocks the mouse
 * application-wide, so each fade must reach End to release it; in between, Advance adds the
 * timer's steps to the caller's progress.
 */
#include "game/common/FadeSteps.h"

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ButtonWidget.h"

namespace FadeSteps {

void Begin(GameTimer& timer, bool& started) {
  timer.Restart();
  started = true;
  if (Zuvi::gZuviApp) Zuvi::gZuviApp->mouseBlocked = true;
}

void Advance(GameTimer& timer, bool& skipLongStep, float& progress) {
  float step = timer.Step();
  // The flag stays set through short steps: a first step of 0.8 is dropped, a second one counts in
  // full.
  if (skipLongStep && step > 0.1f) {
    // The first long step is the pause in which the screen was built.
    timer.elapsed = 0.0f;
    skipLongStep = false;
  } else {
    progress += step;
  }
}

void End(GameTimer& timer) {
  timer.paused = true;
  timer.startTick = 0;
  if (Zuvi::gZuviApp) Zuvi::gZuviApp->mouseBlocked = false;
}

void DrawOverlay(Zuvi::Graphics* g, int alpha, int colorAlpha, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(0, 0, 0, alpha));
  g->FillRect(0, 0, 800, 600);
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);
  if (!buttons) return;
  for (Zuvi::ButtonWidget* button : *buttons) {
    for (int i = 0; i < 3; ++i) {
      // Only the alpha changes, so each button keeps its own colours while fading.
      Zuvi::Color c = button->GetColor(i);
      button->SetColor(i, Zuvi::Color(c.mRed, c.mGreen, c.mBlue, colorAlpha));
    }
    button->mImageDimming = alpha;
  }
}

}  // namespace FadeSteps
