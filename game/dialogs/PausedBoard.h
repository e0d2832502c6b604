// What the options dialog does to the board it pauses.  The level board
// implements it; the dialog finds it as the application's current board.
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
};
