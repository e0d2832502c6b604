// The game's application object: the one ZuviAppBase of the program.
//
// It holds the game's containers (configuration and music), the per-machine
// data folder, the resource-group bookkeeping and the screens.  Start-up, the
// loading thread's body and its completion, the group switches, the dialog
// factory and the button hook are in GameApp.cpp; the hand-backs of the
// screens in GameAppFlow.cpp.
#pragma once

#include <string>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "game/level/CareerData.h"

namespace Zuvi {
class DataPack;
class Widget;
}  // namespace Zuvi

class LoadingScreen;

class GameApp : public Zuvi::ZuviAppBase {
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
  // Makes the per-machine data folder, records it as "AppFolder" and sets
  // firstRun; false (silently) when there is no folder to make it in.
  bool FirstRunSetup();
  // Loads and binds "MainMenu" once.
  void LoadMainMenuGroup();
  // Makes "Level1".."Level4" for level 0..3 the one loaded level-theme group.
  void SwitchLevelGroup(int level);

  // --- hand-backs ------------------------------------------------------------------
  // The loading screen's fade-out has ended.
  void TitleFinished();
  // The level board's closing fade has ended: a career sub-level is over.
  void OnLevelEnd();
  // The level board's closing fade has ended after "Back to Main Menu".
  void OnBoardQuit();
  // Gives the keyboard focus back to the current board.
  void FocusBoard();

  // --- data files --------------------------------------------------------------------
  // A game data file: the configuration container's entry when there is one,
  // else the plain file of that path ('\' or '/', any letter case); false
  // when neither exists.
  bool ReadDataFile(const std::string& path, std::string& text);
  // The same for readers that may run without the application (tests): with
  // none, only the plain file.
  static bool ReadDataFile(GameApp* app, const std::string& path, std::string& text);
  // Takes a malloc'ed song block read from the music container: it is kept
  // until the music is unloaded at the end of the run.
  void KeepMusicBlock(char* block) { musicBlocks_.push_back(block); }

  std::string programFolder;  // with a trailing separator
  std::string appFolder;
  // The current career board; typed as a widget until the level board
  // exists.
  Zuvi::Widget* board = nullptr;
  LoadingScreen* loadingScreen = nullptr;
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
