#include "game/common/ScreenFadeOut.h"

#include "framework/audio/MusicInterface.h"
#include "game/common/FadeSteps.h"
#include "game/shell/GameApp.h"

void ScreenFadeOut::Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  Zuvi::MusicInterface* music = owner ? owner->musicInterface : nullptr;
  if (!started) {
    FadeSteps::Begin(timer, started);
    if (music && fadesMusic && music->IsPlaying(1)) music->FadeOut(1, true, 0.02);
  }
  FadeSteps::Advance(timer, skipLongStep, progress);
  int alpha = endAlpha;
  if (progress > duration) {
    FadeSteps::End(timer);
    if (music && fadesMusic) music->UnloadMusic(1);
  } else if (progress <= 0.8f * duration) {
    alpha = static_cast<int>(static_cast<float>(endAlpha - startAlpha) * progress / (0.8f * duration) +
                             static_cast<float>(startAlpha));
  }
  FadeSteps::DrawOverlay(g, alpha, endAlpha - alpha, buttons);
}
