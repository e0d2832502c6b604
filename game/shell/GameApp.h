// The game's application object: the one ZuviAppBase of the program.
//
// It holds the game's containers (configuration and music), the per-machine
// data folder, the resource-group bookkeeping and the screens.  Start-up, the
// loading thread's body and its completion, the group switches, the dialog
// factory and the button hook are in GameApp.cpp; the hand-backs of the
// screens in GameAppFlow.cpp; starting, focusing and ending the level board
// in GameAppBoards.cpp.
#pragma once

#include <string>
#include <vector>

#include "game/career/CareerData.h"
#include "game/common/GameHost.h"

namespace Zuvi {
class DataPack;
class Widget;
}  // namespace Zuvi

class ComicsScreen;
class GameOverScreen;
class ShopTutorialScreen;
class HighScoreScreen;
class ShopScreen;
class LevelBoard;
class MainMenuScreen;
class LoadingScreen;
class MapScreen;
class TutorialBoard;

class GameApp : public GameHost {
 public:
  GameApp();
  ~GameApp() override;

  // --- framework hooks -------------------------------------------------------------
  void ButtonPressed(int id) override;
  void LoaderFinished() override;
  void LoaderBody() override;
  Zuvi::Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                           const std::string& footer, int buttonMode) override;
  void Init() override;

  // --- start-up --------------------------------------------------------------------
  // Makes the per-machine data folder, records it as "AppFolder", registers
  // the online services library beside the program and sets firstRun; false
  // (silently) when there is no folder to make it in.
  bool FirstRunSetup();
  // Registers the online services library that lies in the program's folder;
  // silent (a line in the debug log) when it is not there or fails.
  void RegisterServicesLibrary();
  // Loads and binds "MainMenu" once.
  void LoadMainMenuGroup();
  // Makes "Level1".."Level4" for level 0..3 the one loaded level-theme group.
  void SwitchLevelGroup(int level);
  // Frees every loaded level-theme group.
  void FreeLevelGroups();

  // --- hand-backs ------------------------------------------------------------------
  // The loading screen's fade-out has ended.
  void TitleFinished() override;
  // The level board's closing fade has ended on a career sub-level: the
  // money total against the goal marks the results, takes a life or moves
  // the career on, and the board goes to deferred deletion.
  void OnLevelEnd() override;
  // The level board's closing fade has ended after "Back to Main Menu": the
  // board leaves the widget tree and stays in board until the next one; the
  // main menu opens.
  void OnBoardQuit() override;
  // The main menu's command: the menu's player becomes the career's current
  // player; 3 opens the high scores (nothing reported); 4 starts a new
  // career at level 0, sub-level 1 with no tutorial seen.
  void OnMainMenuCommand(int result) override;
  // After a game over: the level themes are freed, the current player's
  // points (when not 0) are reported and cleared, and the high scores open
  // on the page of that score.
  void ShowHighScoresAfterGame() override;
  // The high-score screen's closing fade has ended: the main menu.
  void ReturnToMainMenu() override;

  // --- boards ------------------------------------------------------------------------
  // A new level board for the current sub-level, fed from the career
  // tables and the current player, sized, added and focused.
  void StartCareerLevel() override;
  // A developer start from a plain file of Level elements (sublevel 0-based,
  // level, tutorial), read only when no configuration container is open;
  // false when it starts nothing.
  bool StartDebugLevel(const std::string& fileName);
  // Gives the keyboard focus to the board (to none when it has left the tree).
  void FocusBoard() override;
  PausedBoard* BoardInPlay() override;

  // --- the tutorial board (GameAppTutorial.cpp) ---------------------------------------
  // The map's hand-back: the current sub-level's tutorial when the tutorial
  // list has one the player has not seen, else what comes before the board.
  // A tutorial that cannot be started is skipped (logged, not marked seen).
  void PlayCurrentSubLevel(bool backToMenu) override;
  // A new tutorial board for the index (level x 12 + sub-level - 1) on the
  // tutorial kitchen, sized, added and focused; the previous one is deleted.
  // False, with no board made, when its script cannot be loaded.
  bool StartTutorial(int index);
  // The tutorial board has faded out: it leaves the widget tree, the index
  // is marked seen (and sub-level 1 open), and the sub-level follows.
  void OnTutorialDone() override;
  // The debug file's tutorial start: the first tutorial on "Level1" for a
  // "New Player"; false, with nothing changed, when the tutorial list names
  // none (false too when its script cannot be loaded).
  bool StartDebugTutorial();
  // The current sub-level's tutorial index.
  int CurrentTutorialIndex() const;
  TutorialBoard* tutorialBoard = nullptr;

  // --- screens -----------------------------------------------------------------------
  // A new high-score screen with its layout, sized to the screen; the
  // previous one is deleted.  Not yet added to the widget tree.
  HighScoreScreen* MakeHighScoreScreen();
  // Adds a screen to the widget tree and gives it the keyboard focus.
  void ShowScreen(Zuvi::Widget* screen);
  // Deletes the screen or board a field holds (out of the widget tree
  // first) and puts next in its place.
  template <typename Screen>
  void ReplaceScreen(Screen*& field, Screen* next) {
    if (field) {
      LeaveTree(field);
      delete field;
    }
    field = next;
  }
  // Takes a widget out of the widget tree (nothing when it is not there).
  void LeaveTree(Zuvi::Widget* widget);

  // --- the map screen ----------------------------------------------------------------
  // Opens the map on the current level: its theme group switched in, the
  // first open sub-level of the level made current, its goals and start
  // panel shown, the heroine on her way to its candle.  The previous map
  // screen is deleted.
  void ShowMap();
  void FreeMainMenuGroup() override;
  MapScreen* mapScreen = nullptr;

  // --- the main menu --------------------------------------------------------------------
  // Frees the level themes, loads "MainMenu" and opens a new main menu.
  void ShowMainMenu();
  // A new main menu with the career's players, sized, added and focused;
  // the resource groups are left as they are.
  void OpenMainMenu();

  // --- the shop (GameAppShop.cpp) ----------------------------------------------------
  // Opens the shop for the current sub-level (the shop tutorial's hand-back).
  void ShowShop() override;
  // The board of level 1's first sub-level at once, the shop before every
  // other sub-level.
  void ShowShopOrStartLevel();
  // A new shop for the current sub-level: its layout, the first open
  // sub-level of the level made current, the player's kitchen with its
  // bought upgrades and the offers; sized, added and focused.
  void OpenShop();

  // --- the comics, the game-over screen and the shop tutorial (GameAppComics.cpp) ----
  // A new comics screen with page set pageSet (0..4) and its music, sized,
  // added and focused; the previous one is deleted.
  void ShowComics(int pageSet);
  // The comics have ended: the career goes on on the map.
  void ComicsFinished() override;
  // A new shop tutorial with its slides, sized, added and focused; the
  // previous one is deleted.
  void ShowShopTutorial();
  // The career has ended (won 0: no life left, 1: the last sub-level passed):
  // "MainMenu" is loaded and a new game-over screen shows the page of won;
  // the previous one is deleted.
  void ShowGameOver(int won);

  // --- the screen trace for end-to-end tests (GameAppTrace.cpp) -----------------------
  // With BAKEWHIRL_SCREEN_TRACE naming a file, each update after which the
  // front-most screen, board or dialog is of another class appends "update N: ClassName" to it; the
  // game behaves the same without it.
  bool DoOneUpdate() override;
  void TraceFrontWidget();
  std::string screenTraceFile;
  std::string screenTraceText;
  std::string tracedName;
  bool screenTraceChecked = false;

  // --- what the rooms ask of the application ------------------------------------------
  bool ReadDataFile(const std::string& path, std::string& text) override;
  Zuvi::DataPack* MusicPack() override { return musicPack; }
  void KeepMusicBlock(char* block) override { musicBlocks_.push_back(block); }
  void ReleaseMusicBlocks() override;
  size_t KeptMusicBlocks() const { return musicBlocks_.size(); }
  std::string SaveFolder() const override { return appFolder; }
  bool UsesContainers() const override { return useDataPacks; }
  CareerData& Career() override { return career; }
  std::string CurrentWalkGraphFile() override { return career.CurrentSubLevel().pathsFile; }
  bool CurrentUpgradesFile(std::string& fileName) override;

  std::string programFolder;  // with a trailing separator
  std::string appFolder;
  // The current career board.
  LevelBoard* board = nullptr;
  LoadingScreen* loadingScreen = nullptr;
  HighScoreScreen* highScoreScreen = nullptr;
  // The main menu on the screen; it schedules its own deletion when it
  // hands its command over or quits.
  MainMenuScreen* mainMenu = nullptr;
  ShopScreen* shopScreen = nullptr;
  ComicsScreen* comicsScreen = nullptr;
  GameOverScreen* gameOverScreen = nullptr;
  ShopTutorialScreen* shopTutorialScreen = nullptr;
  Zuvi::DataPack* configPack = nullptr;
  Zuvi::DataPack* musicPack = nullptr;
  bool useDataPacks = true;
  bool firstRun = false;
  bool levelGroupLoaded[4] = {};
  bool mainMenuGroupLoaded = false;
  // Players, catalogues, career levels and the current position.
  CareerData career;

 protected:
  // Shows "Cannot find data files" and asks for an orderly stop.
  void StopForMissingData();
  // Requests the stop and reports the resource manager's error, ending the
  // program.
  void FailResources();

 private:
  std::vector<char*> musicBlocks_;
};

// Creates every folder along the path ('\' or '/' separated); false for a
// path of 260 characters or more, else whether the whole path exists after.
bool MakeDirectories(const std::string& path);
