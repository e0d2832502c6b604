// The first screen: the title artwork with the shop door, the logo and a
// progress bar while the loading thread loads the "Game" resources; the door
// fades away as the bar fills.  Once GameApp marks it finished it fades to
// black, then takes itself out of the widget tree, schedules its own
// deletion and hands over to GameApp::TitleFinished.  It opens without a
// fade, and its closing fade leaves the music alone.
#pragma once

#include "game/screens/GameScreen.h"

class GameHost;

class LoadingScreen : public GameScreen {
 public:
  explicit LoadingScreen(GameHost* app);
  ~LoadingScreen() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  bool IsClosing() const override { return finished; }

  bool finished = false;

 protected:
  void HandBack() override;
};
