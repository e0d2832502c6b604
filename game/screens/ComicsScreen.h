// The comics: a picture story shown one full-screen page at a time when a
// new career begins.  A click anywhere, or the one button at the bottom
// right, turns to the next page with a half-second cross-fade; on the last
// page the button becomes the back button, and it or a click leaves.  The
// screen fades in from black with its page set's music and fades out before
// it hands back through GameHost::ComicsFinished (on to the map).
//
// Its layout file, "ComicsScreen/comics_screen.xml":
//   <Screens button_text_prev="" button_text_next="" button_text_back="">
//     <Screen idlevel="0" img="IMAGE_COMICS_TUTORIAL_1"/>   (pages, in order)
//     <Music idlevel="0" music="music\comics.ogg"/>          (the last one wins)
//   </Screens>
// Only the elements of the screen's page set (idlevel) count.
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/GameTimer.h"
#include "game/screens/GameScreen.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
class WidgetManager;
}  // namespace Zuvi

class ComicsScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  enum ButtonId { kPrevious = 0, kNext = 1, kBack = 2, kButtonCount = 3 };

  explicit ComicsScreen(GameHost* app);
  ~ComicsScreen() override;

  // Takes page set newLevel when it is 0..4 (any other keeps the screen's),
  // reads the layout and makes the buttons.  Always true: a missing layout
  // leaves no pages.
  bool Load(const std::string& fileName, int newLevel);

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  void ButtonClicked(int id) override;

  // Turns to the next page (none past the last) and swaps the next button
  // for the back button on reaching it.
  void NextPage();
  // Turns to the previous page (none before the first).
  void PreviousPage();

  bool leaving() const { return IsClosing(); }
  // The page drawn on top, at the cross-fade's alpha (255 once it is over).
  int PageAlpha() const;

  std::string music;
  std::vector<Zuvi::Image*> pages;  // not owned
  float pageFade = 0.0f;            // 1 right after a page change, down to 0
  std::vector<Zuvi::ButtonWidget*> buttons;  // by id, owned
  Zuvi::ButtonWidget* shown = nullptr;       // the one in the widget tree
  int page = 0;
  int previousPage = 0;
  int level = 0;
  GameTimer timer;
  int mouseX = 0, mouseY = 0;

 protected:
  void HandBack() override;

 private:
  void DiscardButtons();
  void ShowButton(Zuvi::ButtonWidget* button);
};
