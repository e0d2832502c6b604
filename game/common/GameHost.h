// What the game's rooms ask of the application that runs them.  The kitchen,
// the customers, the cakes, the career, the board, the dialogs and the
// screens hold a GameHost, never the game's application class itself:
// GameApp (game/shell) implements it, and the rooms below the shell stay free
// of it.
//
// A GameHost is the framework's application object (dialogs, sound effects,
// cursor, display mode, volumes and music come from there) plus the game's
// own answers: its data files, the career, the board in play and the
// hand-backs through which a screen or board returns control when its closing
// fade is done.
#pragma once

#include <string>

#include "framework/app/ZuviAppBase.h"

namespace Zuvi {
class DataPack;
}  // namespace Zuvi

class CareerData;
class PausedBoard;

class GameHost : public Zuvi::ZuviAppBase {
 public:
  // --- data files ------------------------------------------------------------------
  // A game data file: the configuration container's entry when there is one,
  // else the plain file of that path ('\' or '/', any letter case); false
  // when neither exists.
  virtual bool ReadDataFile(const std::string& path, std::string& text) = 0;
  // The music container, or none when the game runs from plain files.
  virtual Zuvi::DataPack* MusicPack() = 0;
  // Takes a malloc'ed song block read from the music container: it is kept
  // until ReleaseMusicBlocks or the end of the run.
  virtual void KeepMusicBlock(char* block) = 0;
  // Frees the kept song blocks; called once the screen song is unloaded, so
  // that no song still reads from them.
  virtual void ReleaseMusicBlocks() = 0;
  // The per-machine data folder, with a trailing separator (empty before the
  // first run has made it).
  virtual std::string SaveFolder() const = 0;
  // Whether saves go into encrypted containers (else plain files).
  virtual bool UsesContainers() const = 0;

  // --- the career -------------------------------------------------------------------
  virtual CareerData& Career() = 0;
  // The current sub-level's walk-graph file (its level's paths file).
  virtual std::string CurrentWalkGraphFile() = 0;
  // The current career level's upgrades file; false when no level is current.
  virtual bool CurrentUpgradesFile(std::string& fileName) = 0;

  // --- the board in play ------------------------------------------------------------
  // Gives the keyboard focus to the board (to none when it has left the tree).
  virtual void FocusBoard() = 0;
  // The board as the game's dialogs pause and leave it; none between boards.
  virtual PausedBoard* BoardInPlay() = 0;

  // --- hand-backs -------------------------------------------------------------------
  // The loading screen's fade-out has ended.
  virtual void TitleFinished() = 0;
  // The level board's closing fade has ended on a career sub-level.
  virtual void OnLevelEnd() = 0;
  // The level board's closing fade has ended after "Back to Main Menu".
  virtual void OnBoardQuit() = 0;
  // The high-score screen's closing fade has ended.
  virtual void ReturnToMainMenu() = 0;

  // --- the map screen ---------------------------------------------------------------
  // The map's play button was pressed and its closing fade has ended: the
  // current sub-level's tutorial, shop or board follows.  backToMenu is
  // always false from the map.
  virtual void PlayCurrentSubLevel(bool backToMenu) = 0;
  // Frees the main menu's resource group when it is loaded (the map opens
  // without it).
  virtual void FreeMainMenuGroup() = 0;

  // --- the main menu ----------------------------------------------------------------
  // The main menu's fade-out has ended with this command (0 play on after a
  // loaded slot, 3 the high scores, 4 a new career).
  virtual void OnMainMenuCommand(int result) = 0;

  // --- the shop ---------------------------------------------------------------------
  // Opens the shop for the current sub-level (the shop tutorial's hand-back:
  // its closing fade has ended).
  virtual void ShowShop() = 0;
  // Starts the current sub-level's board (the shop's hand-back).
  virtual void StartCareerLevel() = 0;

  // --- hand-backs of the comics, the game-over screen and the shop tutorial ------
  // The comics' closing fade has ended: the career goes on on the map.
  virtual void ComicsFinished() = 0;
  // The game-over screen's closing fade has ended: the high scores open.
  virtual void ShowHighScoresAfterGame() = 0;
  // --- the tutorial board -------------------------------------------------------
  // The tutorial board's closing fade has ended (its first payment).
  virtual void OnTutorialDone() = 0;
};

// A game data file read through the host, or, with none (readers used
// without the application, as in tests), only the plain file.
bool ReadGameDataFile(GameHost* host, const std::string& path, std::string& text);
