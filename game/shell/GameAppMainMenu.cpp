// GameApp's main menu: opening it, and acting on the command it hands back.
#include "framework/widgets/WidgetManager.h"
#include "game/screens/HighScoreScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/shell/GameApp.h"

void GameApp::OpenMainMenu() {
  // The previous menu is not deleted here: it scheduled its own deletion.
  mainMenu = new MainMenuScreen(this);
  mainMenu->Resize(0, 0, width, height);
  mainMenu->Init(career.PlayerNames());
  mainMenu->currentPlayer = career.currentPlayerName;
  mainMenu->Invalidate();
  ShowScreen(mainMenu);
}

void GameApp::ShowMainMenu() {
  FreeLevelGroups();
  LoadMainMenuGroup();
  OpenMainMenu();
}

void GameApp::OnMainMenuCommand(int result) {
  if (mainMenu) career.currentPlayerName = mainMenu->currentPlayer;
  mainMenu = nullptr;
  if (result == MainMenuScreen::kHighScores) {
    ShowScreen(MakeHighScoreScreen());
    return;
  }
  if (result == MainMenuScreen::kNewCareer) {
    career.CurrentPlayer().tutorialsSeen.clear();
    career.subLevel = 1;
    career.level = 0;
  }
  // Play on (a loaded slot) and a new career go on to the comics (a career
  // at its very start) or the map: those screens open here once they come.
}
