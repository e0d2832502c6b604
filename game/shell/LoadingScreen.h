// The first screen: the title artwork with the shop door, the logo and a
// progress bar while the loading thread loads the "Game" resources; the door
// fades away as the bar fills.  Once GameApp marks it finished it fades to
// black, then takes itself out of the widget tree, schedules its own
// deletion and hands over to GameApp::TitleFinished.
#pragma once

#include "framework/widgets/Widget.h"
#include "game/common/ScreenFadeOut.h"

class GameApp;

class LoadingScreen : public Zuvi::Widget {
 public:
  explicit LoadingScreen(GameApp* app);
  ~LoadingScreen() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;

  GameApp* app;
  ScreenFadeOut fadeOut;  // no owner: the music is not touched
  bool finished = false;

 private:
  bool handedOver_ = false;
};
