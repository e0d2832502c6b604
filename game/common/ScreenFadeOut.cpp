#include "game/common/ScreenFadeOut.h"

#include "framework/audio/MusicInterface.h"
#include "game/common/GameHost.h"

void ScreenFadeOut::Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  Zuvi::MusicInterface* music = fadesMusic ? Music() : nullptr;
  if (Start() && music && music->IsPlaying(1)) music->FadeOut(1, true, 0.02);
  if (Step() && music) {
    music->UnloadMusic(1);
    // Only the screen song reads from a kept block: with it gone, every
    // block read for it (or for a screen whose song found it still loaded)
    // can go, else each screen opened keeps another song in memory.
    if (owner) owner->ReleaseMusicBlocks();
  }
  DrawOverlay(g, buttons, Curve::Out);
}
