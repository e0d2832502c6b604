// The end-of-level panel: a darkened screen with the texts and pictures of the
// sub-level's success or failure screen, the money figures put into the
// texts, the continue button and, after a success, the save button.  The
// board owns it from FinishLevel until BeginExit.
#pragma once

#include <string>
#include <vector>

#include "game/board/LevelResults.h"
#include "game/common/ScreenFadeOut.h"

class GameHost;
class LevelBoard;

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
}  // namespace Zuvi

struct EndScreenImage {
  int x = 0, y = 0, w = 0, h = 0;
  Zuvi::Image* image = nullptr;  // a resource, not owned
};

struct EndScreenText {
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;  // the rectangle it is wrapped into
  int spacing = 0;                 // the font's line-spacing offset while it is drawn
};

class ResultsPanel {
 public:
  // Everything empty, the backdrop darkening to 125 in 1 second, both
  // buttons' places at (470 - w/2, 530), w the width of the menu button image.
  ResultsPanel();
  ~ResultsPanel();
  ResultsPanel(const ResultsPanel&) = delete;
  ResultsPanel& operator=(const ResultsPanel&) = delete;

  // Reads the success and failure screens of (level, subLevel) from the
  // end-screen file the list names; false, with nothing read, when that file
  // cannot be opened.
  bool LoadEndScreens(const std::string& listFileName);
  // The end-screen file the list names for this panel's level.
  std::string FindLevelFile(const std::string& listFileName) const;
  void Draw(Zuvi::Graphics* g, LevelBoard* board);
  // Creates or places the board's continue and save buttons (hidden).
  void ShowButtons();
  // The save-slot dialog in its store mode, as dialog 0.
  void OpenSaveDialog();
  // The texts of the screen shown (success or failure) with the figures of
  // the results in place of their placeholders, in file order.
  std::vector<std::string> ShownTexts() const;

  std::string continueLabels[2];
  std::string saveLabel;
  Zuvi::ButtonWidget* continueButton = nullptr;  // the board's
  Zuvi::ButtonWidget* saveButton = nullptr;      // the board's
  LevelResults* results = nullptr;               // the board's
  LevelBoard* board = nullptr;                   // the board that shows the panel
  ScreenFadeOut backdrop;
  GameHost* app = nullptr;
  int state = 0;  // 0 while the backdrop darkens, 1 while shown
  float saveX = 0.0f, saveY = 0.0f;
  float continueX = 0.0f, continueY = 0.0f;
  int level = 0;     // the career level index 0..3
  int subLevel = 0;  // the sub-level index 0..11
  std::vector<EndScreenImage> images[2];  // success, failure
  std::vector<EndScreenText> texts[2];
  int failed = 0;

 private:
  std::string Shown(const EndScreenText& text) const;
};

// The first occurrence of the placeholder replaced by the decimal value; a
// text without it comes back unchanged.
std::string ReplacePlaceholder(const std::string& text, const std::string& placeholder, int value);
