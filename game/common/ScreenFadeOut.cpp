#include "game/common/ScreenFadeOut.h"

#include "framework/audio/MusicInterface.h"

void ScreenFadeOut::Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  Zuvi::MusicInterface* music = fadesMusic ? Music() : nullptr;
  if (Start() && music && music->IsPlaying(1)) music->FadeOut(1, true, 0.02);
  if (Step() && music) music->UnloadMusic(1);
  DrawOverlay(g, buttons, Curve::Out);
}
