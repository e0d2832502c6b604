// GameApp's comics, game-over screen and shop tutorial: opening each, and
// the comics' hand-back.
#include "framework/widgets/WidgetManager.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/ShopTutorialScreen.h"
#include "game/shell/GameApp.h"

namespace {

const char kComicsLayout[] = "ComicsScreen/comics_screen.xml";
const char kGameOverLayout[] = "GameOverScreen/gameover_screen.xml";
const char kShopTutorialSlides[] = "ShopTutorialScreen/screens.xml";

}  // namespace

// Load comes before SetMusic, which is given the music name held by the loaded screen. The
// fade-out gets GameApp as its owner here, before the screen is shown.
void GameApp::ShowComics(int pageSet) {
  ReplaceScreen(comicsScreen, new ComicsScreen(this));
  comicsScreen->Load(kComicsLayout, pageSet);
  comicsScreen->fadeIn.SetMusic(this, comicsScreen->music);
  comicsScreen->fadeOut.owner = this;
  comicsScreen->Resize(0, 0, width, height);
  ShowScreen(comicsScreen);
}

void GameApp::ComicsFinished() { ShowMap(); }

// ShowShopOrStartLevel comes here instead of opening the shop; ShowShop later takes the slides out
// of the widget tree and opens it.
void GameApp::ShowShopTutorial() {
  ReplaceScreen(shopTutorialScreen, new ShopTutorialScreen(this));
  shopTutorialScreen->LoadSlides(kShopTutorialSlides);
  shopTutorialScreen->Resize(0, 0, width, height);
  ShowScreen(shopTutorialScreen);
}

// OnLevelEnd passes 0 when the lives have run out and 1 when the last sub-level is passed. The
// value is stored before Load, so it is already in place while the layout is read.
void GameApp::ShowGameOver(int won) {
  LoadMainMenuGroup();
  ReplaceScreen(gameOverScreen, new GameOverScreen(this));
  gameOverScreen->won = won;
  gameOverScreen->Load(kGameOverLayout);
  gameOverScreen->Resize(0, 0, width, height);
  ShowScreen(gameOverScreen);
}
