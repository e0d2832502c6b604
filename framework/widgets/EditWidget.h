// The single-line text entry: cursor, selection, word moves, clipboard,
// one-step undo, limits in characters and in pixels, password display,
// horizontal scrolling and a blinking cursor.  Every key goes through the
// EditListener, which may refuse keys, characters and whole texts.
//
// Made for the player-name entry: it empties itself when it gets the focus,
// shows "..." when it loses the focus empty, and centres its text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/EditListener.h"
#include "framework/widgets/Widget.h"

namespace Zuvi {

class Font;

class EditWidget : public Widget {
 public:
  EditWidget(int id, EditListener* listener);
  ~EditWidget() override;

  void Invalidate() override;
  void Update() override;
  void Draw(Graphics* g) override;
  void Resize(int x, int y, int width, int height) override;
  bool AcceptsFocus() override { return true; }
  void GotFocus() override;
  void LostFocus() override;
  void KeyChar(char c) override;
  void KeyDown(int virtualKey) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  void MouseDrag(int x, int y) override;

  virtual void ProcessKey(int virtualKey, char c);
  // Keeps a private copy of the font; the width-check fonts are replaced by
  // a copy of widthCheckFont (limited by the widget's max pixels) when given.
  virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
  // Selects the whole new text.
  virtual void SetText(const std::string& text, bool resetLeftPosition = true);
  virtual bool IsPartOfWord(char c);
  virtual int GetCharAt(int x, int y);
  virtual void ScrollToCursor(bool bigSteps);

  // Appends a copy of the font with its own pixel limit (<= 0: max pixels).
  void AddWidthCheckFont(Font* font, int maxPixels = -1);
  // The text as shown: the password mask when a password character is set.
  const std::string& GetDisplayString();
  // The left edge the text is drawn and hit-tested from.
  int TextOffsetX();

  int mId;
  std::string mString;
  std::string mPasswordDisplayString;
  Font* mFont = nullptr;
  std::vector<std::pair<Font*, int>> mWidthCheckList;
  EditListener* mEditListener;
  bool mShowingCursor = false;
  bool mDrawSelOverride = false;
  bool mHadDoubleClick = false;  // editing: set on focus, cleared when it goes
  int mCursorPos = 0;
  int mHilitePos = -1;
  int mBlinkAcc = 0;
  int mBlinkDelay = 40;
  int mLeftPos = 0;
  int mMaxChars = -1;
  int mMaxPixels = -1;
  char mPasswordChar = 0;
  std::string mUndoString;
  int mUndoCursor = 0;
  int mUndoHilitePos = 0;
  int mLastModifyIdx = 0;
  bool mPressedInRightQuarter = false;
  bool mOverRightQuarter = false;

 private:
  void EnsureFont();
  void TrimToWidth();
  bool InRightQuarter(int x, int y) const;
  // Width of display characters [0, end) minus that of [0, left position).
  int ScrolledWidth(int end);
  // A character typing would take: printable ASCII, with a width in the font,
  // accepted by the listener.
  bool CharAllowed(char c);
};

}  // namespace Zuvi
