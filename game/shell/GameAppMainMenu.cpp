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
  if (result != MainMenuScreen::kPlayOn && result != MainMenuScreen::kNewCareer) return;
  // A career at its very start opens with the comics; play on after a
  // loaded slot (always past the first sub-level) goes to the map.
  const int started = career.subLevel - (result == MainMenuScreen::kNewCareer ? 1 : 0);
  if (career.level == 0 && started == 0)
    ShowComics(0);
  else
    ShowMap();
}
