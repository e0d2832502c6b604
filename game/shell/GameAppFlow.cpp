// GameApp's hand-backs: what happens when a screen's closing fade has ended.
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/shell/GameApp.h"

void GameApp::TitleFinished() {
  // The loading screen has scheduled its own deletion.
  loadingScreen = nullptr;
  resourceManager->FreeGroup("TitleScreen");
  career.LoadCakes("MainConfig/cakes.xml");
  career.LoadCustomers("MainConfig/customers.xml");
  career.LoadLevels("MainConfig/levels_career.xml");
  career.LoadDefaultPlayers();
  if (board) {
    widgetManager->RemoveWidget(board);
    delete board;
    board = nullptr;
  }
  StartDebugLevel("MainConfig/debug_level.xml");
  if (firstRun) ChangeDisplayMode(false, true, false);
}
