// The base of the game's full-screen screens (the loading screen, and the
// menu, comics, map, shop, shop slides, game-over and high-score screens).
//
// A screen covers the whole 800x600 screen, opens with its opening fade and
// ends with its closing fade.  What the base does for every screen:
// - it draws the fades over the screen (DrawFades, the last thing a screen's
//   Draw does): the opening fade until it is done, the closing fade once the
//   screen has begun to close (Close);
// - once the closing fade is done it hands control back, once: it takes
//   itself out of the widget tree, schedules its own deletion where the screen
//   deletes itself (the loading screen and the main menu; every other screen
//   stays alive in its GameApp field until GameApp deletes it) and calls the
//   screen's HandBack;
// - it marks itself dirty on every update, so that it is redrawn every frame;
// - clicks are not taken while a fade runs or once the screen closes
//   (TakesClicks; the framework also ignores mouse presses while a fade
//   runs).
#pragma once

#include <vector>

#include "framework/widgets/Widget.h"
#include "game/common/ScreenFadeIn.h"
#include "game/common/ScreenFadeOut.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
}  // namespace Zuvi

class GameHost;

class GameScreen : public Zuvi::Widget {
 public:
  enum class Deletion {
    ByOwner,   // stays in its GameApp field until GameApp deletes it
    ItSelf,    // schedules its own deferred deletion when it hands back
  };

  GameScreen(GameHost* host, Deletion deletion);

  void Update() override;

  // Starts the closing fade: it runs from the next draw, and the screen hands
  // back once it is done.
  void Close() { closing_ = true; }
  // Whether the screen has begun to close; a screen with a closing flag of
  // its own answers with it.
  virtual bool IsClosing() const { return closing_; }
  bool HasHandedBack() const { return handedBack_; }
  // False while the opening fade runs, once the screen closes, and after it
  // has handed back.
  bool TakesClicks() const;

  GameHost* app;
  ScreenFadeIn fadeIn;
  ScreenFadeOut fadeOut;
  // Off for a screen that opens without a fade (the loading screen).
  bool opensWithFade = true;

 protected:
  // The screen's hand-back to GameApp, called once, after the screen has left
  // the widget tree.
  virtual void HandBack() = 0;
  // Draws the fades over what the screen has drawn; the buttons fade with
  // them.
  void DrawFades(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons = nullptr);

 private:
  Deletion deletion_;
  bool closing_ = false;
  bool handedBack_ = false;
};
