// The opening fade of a screen: lightens the screen from black, fades the
// screen's buttons in with it and blocks mouse presses while it runs.  With
// an owner and a music name, its first frame starts the screen's music (song
// 1) from the music container, or from a plain file when the game runs
// without containers.  It advances only while it is drawn.
#pragma once

#include <string>
#include <vector>

#include "game/common/GameTimer.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
}  // namespace Zuvi

class GameApp;

class ScreenFadeIn {
 public:
  ScreenFadeIn() = default;

  void SetMusic(GameApp* app, const std::string& name) {
    owner = app;
    musicName = name;
  }
  void Draw(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons);
  bool IsDone() const { return progress > duration; }

  GameApp* owner = nullptr;
  GameTimer timer;
  float duration = 0.7f;
  float progress = 0.0f;
  bool started = false;
  std::string musicName;
  int startAlpha = 254;
  int endAlpha = 0;
  bool skipLongStep = true;

 private:
  void StartMusic();
};
