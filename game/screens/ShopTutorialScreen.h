// The shop tutorial: a short slide show before the shop first opens (before
// the second sub-level of the first level).  Each slide is a set of pictures
// and texts over the goal banner's place; one button at the bottom right
// leads to the next slide and, on the last, finishes; a click anywhere (any
// mouse button) does the same.  Once finished it fades out and hands back
// through GameHost::ShowShop.
//
// "ShopTutorialScreen/screens.xml":
//   <Screens>
//     <Screen> <Image img=".." x y w h/> <Text text=".." x y w h/> </Screen>
//     ... one Screen a slide, in order ...
//   </Screens>
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/GameTimer.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenLayout.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class WidgetManager;
}  // namespace Zuvi

using TutorialSlide = ScreenLayout::Page;

class ShopTutorialScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  enum ButtonId { kUnused = 0, kNext = 1, kFinish = 2, kButtonCount = 3 };

  explicit ShopTutorialScreen(GameHost* app);
  ~ShopTutorialScreen() override;

  // Makes the buttons and reads the slides.  Always true: a missing or
  // damaged file leaves no slides and the finish button.
  bool LoadSlides(const std::string& fileName);

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseDown(int x, int y, int clickCode) override;
  void ButtonClicked(int id) override;

  // The next slide; on reaching the last the next button gives way to the
  // finish button.
  void ShowNextSlide();

  bool finished() const { return IsClosing(); }

  Zuvi::ButtonWidget* shownButton = nullptr;
  int slideIndex = 0;
  std::vector<Zuvi::ButtonWidget*> buttons;  // by id, owned
  std::vector<TutorialSlide> slides;
  GameTimer timer;

 protected:
  void HandBack() override;

 private:
  void DiscardButtons();
};
