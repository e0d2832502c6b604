/*
 * Starts the screen's song on the first draw, then advances and paints the fade on every draw. The
 * song comes from the owner's music pack if it has one, otherwise from a file.
 */
#include "game/common/ScreenFadeIn.h"

#include "framework/audio/MusicInterface.h"
#include "framework/resources/DataPack.h"
#include "game/common/GameHost.h"

void ScreenFadeIn::StartMusic() {
  Zuvi::MusicInterface* music = Music();
  if (!music) return;
  if (Zuvi::DataPack* pack = owner->MusicPack()) {
    static char kMissing[] = "error";
    char* data = kMissing;
    int size = 0;
    pack->ReadEntry(data, size, musicName);
    // data still pointing at kMissing means that no entry was read, so the pointers are compared,
    // not the text.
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
  // Start stands first in the condition so that it runs even without an owner or music.
  if (Start() && owner && !musicName.empty()) StartMusic();
  Step();
  DrawOverlay(g, buttons, Curve::In);
}
