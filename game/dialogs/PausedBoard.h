// What the game's dialogs do to the board in play: the options dialog pauses
// it and resumes or leaves it, the save-slot dialog leaves it after storing
// from the results panel.  The level board implements it; the dialogs find it
// through the application (GameHost::BoardInPlay).
#pragma once

class PausedBoard {
 public:
  virtual ~PausedBoard() = default;

  // "Resume": the level clock runs again with its start tick set to now (the
  // paused time is not counted), pausing is allowed again and the options
  // button is enabled and shown.
  virtual void EndPause() = 0;
  // "Back to Main Menu": the level clock runs again from now, pausing is
  // allowed again, the quit is requested and the board leaves through its
  // closing fade from alpha 150.
  virtual void QuitFromPause() = 0;
  // Leaves the board through its closing fade, started at this alpha.
  virtual void BeginExit(int startAlpha) = 0;
};
