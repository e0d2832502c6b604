// The opening fade of a screen: lightens the screen from black (alpha 254 to
// 0 over 0.7 s, linearly).  With an owner and a music name, its first frame
// starts the screen's music (song 1) from the music container, or from a
// plain file when the game runs without containers.
#pragma once

#include <string>
#include <vector>

#include "game/common/ScreenFade.h"

class ScreenFadeIn : public ScreenFade {
 public:
  ScreenFadeIn() : ScreenFade(0.7f, 254, 0) {}

  void SetMusic(GameHost* app, const std::string& name) {
    owner = app;
    musicName = name;
  }
  // Advances the fade by one step and draws it over the screen; the buttons
  // fade with the overlay.
  void Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons);

  std::string musicName;

 private:
  void StartMusic();
};
