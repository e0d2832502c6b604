#include "game/common/ScreenFadeIn.h"

#include "framework/audio/MusicInterface.h"
#include "framework/resources/DataPack.h"
#include "game/common/FadeSteps.h"
#include "game/shell/GameApp.h"

void ScreenFadeIn::StartMusic() {
  Zuvi::MusicInterface* music = owner->musicInterface;
  if (!music) return;
  if (owner->musicPack) {
    static char kMissing[] = "error";
    char* data = kMissing;
    int size = 0;
    owner->musicPack->ReadEntry(data, size, musicName);
    if (data != kMissing) {
      // The block stays valid while the song may still play.
      owner->KeepMusicBlock(data);
      music->LoadMusicFromMemory(1, data, size);
    }
  } else {
    music->LoadMusic(1, musicName);
  }
  music->FadeIn(1, 0, 0.007, false);
}

void ScreenFadeIn::Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  if (!started) {
    FadeSteps::Begin(timer, started);
    if (owner && !musicName.empty()) StartMusic();
  }
  FadeSteps::Advance(timer, skipLongStep, progress);
  int alpha = endAlpha;
  if (progress > duration) {
    FadeSteps::End(timer);
  } else if (progress < duration) {
    alpha = static_cast<int>(static_cast<float>(startAlpha) -
                             static_cast<float>(startAlpha - endAlpha) / duration * progress);
  }
  FadeSteps::DrawOverlay(g, alpha, startAlpha - alpha - endAlpha, buttons);
}
