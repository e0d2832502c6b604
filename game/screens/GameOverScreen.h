// The game-over screen ends a career: the lost page when no life is left,
// the won page after the last sub-level of the last level.  Both are laid out
// by "GameOverScreen/gameover_screen.xml" (the lost page first); the lost page
// adds a thunderstorm: every five seconds a flash lights the dark picture and
// a rotating glow behind Posy, with a clap of thunder, while the storm's
// animations drift.  A click or the button leaves once the opening fade is
// over; after the closing fade the screen hands back through
// GameHost::ShowHighScoresAfterGame.
//
//   <Screens button_text_back="" music="music\gameover.ogg">
//     <Screen>  <Image img=".." x y w h/> <Text text=".." x y w h/>
//               <ImageAnimation img=".." type="curved" count="4" .../> </Screen>
//     <Screen> ... the won page ... </Screen>
//   </Screens>
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/GameTimer.h"
#include "game/kitchen/ImageAnimation.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenLayout.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class WidgetManager;
}  // namespace Zuvi

using GameOverPage = ScreenLayout::Page;

class GameOverScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  explicit GameOverScreen(GameHost* app);
  ~GameOverScreen() override;

  // Reads the layout and makes the button for the page of won.  Always
  // true: a missing layout leaves no pages.
  bool Load(const std::string& fileName);

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  void ButtonClicked(int id) override;

  // Moves the storm on by dt seconds: the glow's turn, the animations and
  // the flash (its alpha, and a new flash with thunder once a period is
  // over).
  void Advance(float dt);

  bool leaving() const { return IsClosing(); }
  // The page shown (that of won), or none when the layout has no such page.
  const GameOverPage* ShownPage() const;

  std::vector<GameOverPage> pages;  // the lost page, then the won page
  std::vector<std::unique_ptr<ImageAnimation>> animations;
  std::vector<Zuvi::ButtonWidget*> buttons;  // the one button, owned
  int won = 0;
  GameTimer timer;
  float flashAngle = 0.0f;
  int flashAlpha = 0;
  float flashRemaining = 0.0f;
  float flashPeriod = 5.0f;
  float flashElapsed = 0.0f;
  float flashDuration = 0.3f;

 protected:
  void HandBack() override;

 private:
  void DiscardButtons();
};
