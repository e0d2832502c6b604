// The screen on which one sub-level of the career is played: it owns the
// heroine, the kitchen, the customers, the money, the level clock, the fades
// and the results of the sub-level, runs them on its updates, turns clicks
// into errands, pauses under the options dialog, detects the level's end and
// hands back to the game shell when its closing fade has ended.
//
// State, update and drawing are in LevelBoard.cpp, clicks and errands in
// LevelBoardClicks.cpp, the level end in LevelBoardEnd.cpp, the HUD in
// LevelBoardHud.cpp.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/board/GoalBanner.h"
#include "game/board/LevelResults.h"
#include "game/board/PlayBoard.h"
#include "game/dialogs/PausedBoard.h"

class Avatar;
class CakeCatalogue;
class Customer;
class GameHost;
class KitchenElement;
class ResultsPanel;

namespace Zuvi {
class ButtonWidget;
class Graphics;
class WidgetManager;
}  // namespace Zuvi

class LevelBoard : public PlayBoard, public PausedBoard {
 public:
  // Builds the board empty and paused until play starts: the needle stands
  // still, the money counter starts at 0, the goal banner lasts 2 seconds;
  // the board becomes LevelBoard::current.
  explicit LevelBoard(GameHost* app);
  // Clears LevelBoard::current (and the current board) when it names this
  // board.
  ~LevelBoard() override;
  LevelBoard(const LevelBoard&) = delete;
  LevelBoard& operator=(const LevelBoard&) = delete;

  // --- widget and listener operations -------------------------------------------------
  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void KeyDown(int virtualKey) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  void ButtonClicked(int id) override;

  // --- state, update and drawing (LevelBoard.cpp) --------------------------------------
  // Starts the sub-level after the opening fade: clock, needle, arrivals, gnomes.
  void StartPlay();
  // Starts leaving: the panel goes, a missed goal's money is taken back from
  // the player, the closing fade starts from the alpha.
  void BeginExit(int startAlpha) override;
  // The kitchen's layer callback: the heroine in layer 1 below y 420, else in 0.
  static void DrawAvatarLayer(int layer, Zuvi::Graphics* g);
  // The options dialog as dialog 9; the clock paused, the sound muted.
  void OpenPause();

  // --- clicks and errands (LevelBoardClicks.cpp) ---------------------------------------
  // Turns a click into an errand and sends the heroine off: a kitchen
  // element, then a customer, then a gnome's machine under the point.
  void HandleClick(int x, int y) override;
  // The heroine's arrival callback: carries out her errand on LevelBoard::current.
  static void OnAvatarArrived(AvatarErrand errand);

  // --- level end (LevelBoardEnd.cpp) ---------------------------------------------------
  void FinishLevel();

  // --- HUD (LevelBoardHud.cpp) ---------------------------------------------------------
  // The HUD bar along the bottom: the sub-level's name, the money, the goal
  // or its completion and the current player's lives as a fan of stars.  It
  // arms the goal banner once the money has reached the goal and draws the
  // banner while it is armed.
  void DrawHud(Zuvi::Graphics* g);

  // --- CurrentBoard ------------------------------------------------------------------
  void AddCakesLost(int amount) override;

  // --- PausedBoard -------------------------------------------------------------------
  void EndPause() override;
  void QuitFromPause() override;

  // The latest board constructed; cleared by its destructor.
  static LevelBoard* current;

  std::unique_ptr<ResultsPanel> resultsPanel;
  std::unique_ptr<GoalBanner> goalBanner;
  bool quitRequested = false;
  float endTime = 0.0f;
  LevelResults results;
  int startLives = 0;
  bool playPending = true;
  std::unique_ptr<Zuvi::ButtonWidget> continueButton;
  std::unique_ptr<Zuvi::ButtonWidget> saveButton;
  std::unique_ptr<Zuvi::ButtonWidget> optionsButton;
  std::string levelName;
  bool goalBannerArmed = false;

 private:
  // The current player's lives; none without an application.
  int CurrentLives() const;
  // The closing time has passed (the level time is strictly greater).
  bool PastClosing() const { return levelClock.elapsed > endTime; }
  // The errand carried out on this board.
  void CarryOut(const AvatarErrand& errand);
  // The board has been drawn once behind the pause dialog now open.
  bool drawnBehindPause = false;
};
