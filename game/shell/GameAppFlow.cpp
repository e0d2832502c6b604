// GameApp's hand-backs: what happens when a screen's closing fade has ended.
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/screens/HighScoreScreen.h"
#include "game/shell/GameApp.h"

// LoadingScreen::HandBack leads here. The career tables and players are loaded before
// StartDebugLevel, which checks its file against career.levels, and before OpenMainMenu, which
// lists the player names.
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
  // "MainMenu" is loaded already.
  if (!StartDebugLevel("MainConfig/debug_level.xml")) OpenMainMenu();
  if (firstRun) ChangeDisplayMode(false, true, false);
}

namespace {

const char kHighScoreLayout[] = "HighScoresScreen/hscores_screen.xml";

}  // namespace

// The screen is returned sized but not yet in the widget tree; the caller passes it to ShowScreen
// once its contents are ready.
HighScoreScreen* GameApp::MakeHighScoreScreen() {
  // The new screen fetches its first view.
  ReplaceScreen(highScoreScreen, new HighScoreScreen(this));
  highScoreScreen->LoadLayout(kHighScoreLayout);
  highScoreScreen->Resize(0, 0, width, height);
  return highScoreScreen;
}

// Only detaches the widget; deleting it is left to others.
void GameApp::LeaveTree(Zuvi::Widget* widget) { widgetManager->RemoveWidget(widget); }

void GameApp::ShowScreen(Zuvi::Widget* screen) {
  widgetManager->AddWidget(screen);
  widgetManager->SetFocus(screen);
}

// The points are reported before the fetch and then set to 0, so a second visit does not report
// the same score again. A player with 0 points is not reported at all.
void GameApp::ShowHighScoresAfterGame() {
  FreeLevelGroups();
  HighScoreScreen* screen = MakeHighScoreScreen();
  PlayerProfile& player = career.CurrentPlayer();
  if (player.points != 0) {
    screen->table.Report(player.name, player.points);
    player.points = 0;
  }
  screen->table.Fetch(screen->view);
  // The page count and the page to open on are read only after the fetch for the screen's view.
  screen->pageCount = screen->table.PageCount();
  screen->page = screen->table.PageOfLastReported();
  ShowScreen(screen);
}

void GameApp::ReturnToMainMenu() { ShowMainMenu(); }
