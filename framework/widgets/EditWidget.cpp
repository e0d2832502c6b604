/*
 * Edits one line of text from keys and mouse. KeyDown and KeyChar both end in ProcessKey, which
 * changes mString, applies the length limits and then lets the listener accept or undo the result.
 * mCursorPos and mHilitePos are the two ends of the selection, with -1 in mHilitePos for no
 * anchor. Drawing and hit testing share TextOffsetX and mLeftPos, so a change to one must be
 * matched in the other.
 */
#include "framework/widgets/EditWidget.h"

#include <algorithm>
#include <memory>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/WindowMessages.h"

namespace Zuvi {

namespace {

using namespace Platform;

enum { CHAR_COPY = 3, CHAR_PASTE = 22, CHAR_CUT = 24, CHAR_UNDO = 26 };

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener) {
  static const int kColors[5][3] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
  SetColorsRgb(kColors, 5);
}

// The fonts deleted here are the widget's own, since SetFont, AddWidthCheckFont and EnsureFont
// store copies or new objects.
EditWidget::~EditWidget() {
  delete mFont;
  for (auto& entry : mWidthCheckList) delete entry.first;
}

void EditWidget::EnsureFont() {
  if (!mFont) mFont = new SysFont(gZuviApp, "SansSerif", 10, 0);
}

// A null font leaves mFont null until EnsureFont makes the default. The width-check list is
// emptied even when no widthCheckFont comes, so fonts with their own limits must be added after
// this call.
void EditWidget::SetFont(Font* font, Font* widthCheckFont) {
  delete mFont;
  mFont = font ? font->Duplicate() : nullptr;
  for (auto& entry : mWidthCheckList) delete entry.first;
  mWidthCheckList.clear();
  if (widthCheckFont) AddWidthCheckFont(widthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* font, int maxPixels) {
  mWidthCheckList.emplace_back(font->Duplicate(), maxPixels);
}

// The anchor at 0 and the cursor at the end select everything, so the next typed character
// replaces the text. Neither the limits nor the listener are consulted here.
void EditWidget::SetText(const std::string& text, bool resetLeftPosition) {
  mString = text;
  mCursorPos = static_cast<int>(mString.size());
  mHilitePos = 0;
  if (resetLeftPosition)
    mLeftPos = 0;
  else
    ScrollToCursor(true);
  Invalidate();
}

bool EditWidget::IsPartOfWord(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

const std::string& EditWidget::GetDisplayString() {
  if (mPasswordChar == 0) return mString;
  // The mask has one character for each in mString, so cursor and anchor positions fit both
  // strings.
  if (mPasswordDisplayString.size() != mString.size()) mPasswordDisplayString.assign(mString.size(), mPasswordChar);
  return mPasswordDisplayString;
}

int EditWidget::TextOffsetX() {
  EnsureFont();
  return (mWidth - mFont->StringWidth(GetDisplayString())) / 2;
}

// Goes negative for a position left of mLeftPos. Needs mFont to be set; the clamps cover positions
// left past the end when mString is changed directly.
int EditWidget::ScrolledWidth(int end) {
  const std::string& shown = GetDisplayString();
  int length = static_cast<int>(shown.size());
  end = std::clamp(end, 0, length);
  int left = std::clamp(mLeftPos, 0, length);
  return mFont->StringWidth(shown.substr(0, static_cast<size_t>(end))) -
         mFont->StringWidth(shown.substr(0, static_cast<size_t>(left)));
}

// The hit test measures from the same centred left edge the text is drawn at.
int EditWidget::GetCharAt(int x, int) {
  EnsureFont();
  const std::string& shown = GetDisplayString();
  int local = x - TextOffsetX();
  int result = 0;
  int length = static_cast<int>(shown.size());
  size_t left = static_cast<size_t>(std::clamp(mLeftPos, 0, length));
  for (int i = static_cast<int>(left); i < length; ++i) {
    int a = mFont->StringWidth(shown.substr(left, static_cast<size_t>(i) - left));
    int b = mFont->StringWidth(shown.substr(left, static_cast<size_t>(i) - left + 1));
    // A hit counts as past a character from its middle on: with prefix widths 20 and 30 the border
    // is 25, so 24 stays before it and 25 lands after.
    if (local >= (a + b) / 2) result = i + 1;
  }
  return result;
}

// mCursorPos must not be negative: mLeftPos stops at 0, so the first loop would not end.
void EditWidget::ScrollToCursor(bool bigSteps) {
  int step = bigSteps ? 10 : 1;
  while (mCursorPos < mLeftPos) {
    mLeftPos = std::max(0, mLeftPos - step);
    Invalidate();
  }
  if (!mFont) return;
  int limit = static_cast<int>(mString.size()) - 1;
  // Scrolls until the cursor lies inside the width less 8. With 10-pixel characters, width 208 and
  // the cursor after the last of 30, big steps take mLeftPos to 10, where 200 is still too wide,
  // then to 20, where 100 fits. The break covers an mLeftPos that cannot advance.
  while (mWidth - 8 > 0 && ScrolledWidth(mCursorPos) >= mWidth - 8) {
    int next = std::min(mLeftPos + step, limit);
    if (next <= mLeftPos) break;
    mLeftPos = next;
    Invalidate();
  }
}

void EditWidget::TrimToWidth() {
  if (mMaxPixels <= 0 && mWidthCheckList.empty()) return;
  if (!mWidthCheckList.empty()) {
    for (auto& [font, own] : mWidthCheckList) {
      // An entry's own limit wins over mMaxPixels; with neither positive the entry sets no limit.
      // Characters go from the end until the text fits each font that has a limit.
      int limit = own > 0 ? own : mMaxPixels;
      if (limit <= 0) continue;
      while (!mString.empty() && font->StringWidth(mString) > limit) mString.pop_back();
    }
  } else {
    while (!mString.empty() && mFont->StringWidth(mString) > mMaxPixels) mString.pop_back();
  }
}

bool EditWidget::CharAllowed(char c) {
  // The zero that KeyDown passes for c fails here, which sends keys without a branch to the last
  // else of ProcessKey.
  if (c < 32 || c > 126) return false;
  if (mFont->StringWidth(std::string(1, c)) < 1) return false;
  return !mEditListener || mEditListener->AcceptChar(mId, c);
}

void EditWidget::ProcessKey(int k, char c) {
  EnsureFont();
  bool shift = mWidgetManager && mWidgetManager->IsKeyDown(VK_SHIFT);
  bool ctrl = mWidgetManager && mWidgetManager->IsKeyDown(VK_CONTROL);
  // Returning early keeps the selection: otherwise pressing Ctrl on the way to Ctrl+C would clear
  // the anchor below.
  if (k == VK_SHIFT || k == VK_CONTROL) return;

  bool clearAnchor = !shift;
  bool changed = false;
  if (shift && mHilitePos == -1) mHilitePos = mCursorPos;

  std::string oldString = mString;
  int oldCursor = mCursorPos;
  int oldHilite = mHilitePos;
  int length = static_cast<int>(mString.size());
  // The game may set the text directly, leaving the cursor past its end.
  mCursorPos = std::clamp(mCursorPos, 0, length);
  bool selection = mHilitePos != -1 && mHilitePos != mCursorPos;
  // Without an anchor, lo is just -1 clamped to 0, so lo and hi describe a selection only when
  // mHilitePos is set.
  int lo = std::clamp(std::min(mCursorPos, mHilitePos), 0, length);
  int hi = std::clamp(std::max(mCursorPos, mHilitePos), 0, length);
  auto deleteSelection = [&] {
    mString = mString.substr(0, static_cast<size_t>(lo)) + mString.substr(static_cast<size_t>(hi));
    mHilitePos = -1;
    mCursorPos = lo;
    changed = true;
  };
  auto wordAt = [&](int i) { return i >= 0 && i < static_cast<int>(mString.size()) && IsPartOfWord(mString[i]); };

  if (c == CHAR_COPY || c == CHAR_CUT) {
    if (selection) {
      if (gZuviApp)
        gZuviApp->CopyToClipboard(GetDisplayString().substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo)));
      if (c == CHAR_COPY)
        clearAnchor = false;
      else
        deleteSelection();
    }
  } else if (c == CHAR_PASTE) {
    std::string clip = gZuviApp ? gZuviApp->ReadClipboard() : std::string();
    if (!clip.empty()) {
      // Pasted text goes through the same filter as typed characters.
      std::string insert;
      for (char ch : clip) {
        if (ch == '\r' || ch == '\n') break;
        if (CharAllowed(ch)) insert += ch;
      }
      if (mHilitePos == -1) {
        mString.insert(static_cast<size_t>(mCursorPos), insert);
      } else {
        mString = mString.substr(0, static_cast<size_t>(lo)) + insert + mString.substr(static_cast<size_t>(hi));
        mCursorPos = lo;
        mHilitePos = -1;
      }
      mCursorPos += static_cast<int>(insert.size());
      changed = true;
    }
  } else if (c == CHAR_UNDO) {
    // Swapping instead of copying makes a second undo a redo. The changed flag stays false, so the
    // record swapped in is not overwritten below.
    mLastModifyIdx = -1;
    std::swap(mString, mUndoString);
    std::swap(mCursorPos, mUndoCursor);
    std::swap(mHilitePos, mUndoHilitePos);
    clearAnchor = false;
  } else if (k == VK_BACK) {
    if (!mString.empty()) {
      if (selection) {
        deleteSelection();
      } else if (mCursorPos > 0) {
        mString.erase(static_cast<size_t>(mCursorPos - 1), 1);
        --mCursorPos;
        mHilitePos = -1;
        // A run of backspaces shares one undo record: from 5 the cursor goes to 4 and the index is
        // set to 3, so the next one, landing on 3, does not set changed.
        if (mCursorPos != mLastModifyIdx) changed = true;
        mLastModifyIdx = mCursorPos - 1;
      }
    }
  } else if (k == VK_RETURN) {
    // The listener must not delete the widget in this call, as ProcessKey goes on using its
    // members.
    if (mEditListener) mEditListener->EditTextEntered(mId, mString);
  } else if (k == VK_END) {
    mCursorPos = length;
  } else if (k == VK_HOME) {
    mCursorPos = 0;
  } else if (k == VK_LEFT) {
    if (ctrl) {
      while (mCursorPos > 0 && !wordAt(mCursorPos - 1)) --mCursorPos;
      while (mCursorPos > 0 && wordAt(mCursorPos - 1)) --mCursorPos;
    } else if (shift || mHilitePos == -1) {
      --mCursorPos;
    } else {
      mCursorPos = lo;
    }
  } else if (k == VK_RIGHT) {
    // The loops stop one short and the step below finishes: in "one two" without a selection they
    // go from 0 to 3, and the step reaches 4, the start of "two".
    if (ctrl) {
      while (mCursorPos < length - 1 && wordAt(mCursorPos + 1)) ++mCursorPos;
      while (mCursorPos < length - 1 && !wordAt(mCursorPos + 1)) ++mCursorPos;
    }
    if (shift || mHilitePos == -1)
      ++mCursorPos;
    else
      mCursorPos = hi;
  } else if (k == VK_DELETE) {
    if (!mString.empty()) {
      if (selection) {
        deleteSelection();
      } else if (mCursorPos < length) {
        mString.erase(static_cast<size_t>(mCursorPos), 1);
        if (mCursorPos != mLastModifyIdx) changed = true;
        mLastModifyIdx = mCursorPos;
      }
    }
  } else if (CharAllowed(c)) {
    // A shifted letter finds its anchor just set to the cursor, which counts as no selection.
    if (mHilitePos == -1 || mHilitePos == mCursorPos) {
      mString.insert(static_cast<size_t>(mCursorPos), 1, c);
      if (mCursorPos != mLastModifyIdx + 1) changed = true;
      mLastModifyIdx = mCursorPos;
    } else {
      mString = mString.substr(0, static_cast<size_t>(lo)) + c + mString.substr(static_cast<size_t>(hi));
      mCursorPos = lo;
      changed = true;
    }
    ++mCursorPos;
    mHilitePos = -1;
    ScrollToCursor(false);
  } else {
    clearAnchor = false;
  }

  // Cutting at the end means an insertion pushes out the tail: with a limit of 5, X typed after
  // the a of "abcde" gives "aXbcd". The limits come before AcceptText, so the listener judges the
  // final text.
  if (mMaxChars != -1 && static_cast<int>(mString.size()) > mMaxChars) mString.resize(static_cast<size_t>(mMaxChars));
  TrimToWidth();

  length = static_cast<int>(mString.size());
  mCursorPos = std::clamp(mCursorPos, 0, length);
  if (mHilitePos > length) mHilitePos = length;
  if (mCursorPos != oldCursor) {
    mBlinkAcc = 0;
    mShowingCursor = true;
  }
  ScrollToCursor(true);
  if (clearAnchor) mHilitePos = -1;

  // Asked after each key that gets here, whether or not the text changed. A refusal puts back
  // text, cursor and anchor; a new undo record is stored only once the text is accepted.
  if (mEditListener && !mEditListener->AcceptText(mId, mString)) {
    mString = oldString;
    mCursorPos = oldCursor;
    mHilitePos = oldHilite;
  } else if (changed) {
    mUndoString = oldString;
    mUndoCursor = oldCursor;
    mUndoHilitePos = oldHilite;
  }
  Invalidate();
}

void EditWidget::KeyDown(int virtualKey) {
  // Letters arrive as characters.
  if (virtualKey < 'A' || virtualKey > 'Y') {
    if (!mEditListener || mEditListener->AcceptKey(mId, virtualKey)) ProcessKey(virtualKey, 0);
  }
  if (virtualKey == VK_TAB && mWidgetManager) {
    Widget* next = mWidgetManager->IsKeyDown(VK_SHIFT) ? mTabPrev : mTabNext;
    if (next) mWidgetManager->SetFocus(next);
  }
}

void EditWidget::KeyChar(char c) { ProcessKey(0, c); }

void EditWidget::GotFocus() {
  mHasFocus = true;
  mString.clear();
  mHadDoubleClick = true;
  mShowingCursor = true;
  mBlinkAcc = 0;
  Invalidate();
}

void EditWidget::LostFocus() {
  mHasFocus = false;
  // The dots go into mString itself, so code reading it gets them as the text.
  if (mString.empty()) mString = "...";
  mHadDoubleClick = false;
  mOverRightQuarter = false;
  mShowingCursor = false;
  Invalidate();
}

void EditWidget::Update() {
  Widget::Update();
  if (!mHasFocus) return;
  // With a delay of 40 the cursor flips on each 41st update.
  if (++mBlinkAcc > mBlinkDelay) {
    Invalidate();
    mShowingCursor = !mShowingCursor;
    mBlinkAcc = 0;
  }
}

void EditWidget::Invalidate() {
  // An opaque background hides what lies beneath, so redrawing this widget is enough; a
  // translucent one needs what is below redrawn too.
  if (!mParent) {
    mDirty = true;
  } else if (GetColor(0).mAlpha == 255) {
    mParent->InvalidateChild(this);
  } else {
    mParent->InvalidateChildWithBelow(this);
  }
}

void EditWidget::Resize(int x, int y, int width, int height) {
  Widget::Resize(x, y, width, height);
  ScrollToCursor(false);
}

bool EditWidget::InRightQuarter(int x, int y) const {
  int left = 3 * mWidth / 4;
  return x >= left && x < left + mWidth / 4 && y >= 0 && y < mHeight;
}

void EditWidget::MouseEnter() {
  Widget::MouseEnter();
  if (gZuviApp) gZuviApp->SetCursor(CURSOR_TEXT);
}

void EditWidget::MouseLeave() {
  Widget::MouseLeave();
  mOverRightQuarter = false;
  if (gZuviApp) gZuviApp->SetCursor(CURSOR_ARROW);
}

void EditWidget::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  mOverRightQuarter = mHadDoubleClick && InRightQuarter(x, y);
}

void EditWidget::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  if (mHadDoubleClick && InRightQuarter(x, y)) mPressedInRightQuarter = true;
  mHilitePos = -1;
  mCursorPos = GetCharAt(x, y);
  const std::string& shown = GetDisplayString();
  int length = static_cast<int>(shown.size());
  auto wordAt = [&](int i) { return i >= 0 && i < length && IsPartOfWord(shown[static_cast<size_t>(i)]); };
  if (clickCode > 1 && mCursorPos < length) {
    // A double click takes the whole word: in "one two" a hit at 5 moves the anchor back to 4 and
    // the cursor on to 7.
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && wordAt(mHilitePos - 1)) --mHilitePos;
    while (mCursorPos < length - 1 && wordAt(mCursorPos + 1)) ++mCursorPos;
    if (mCursorPos < length) ++mCursorPos;
  }
  Invalidate();
  ScrollToCursor(false);
}

void EditWidget::MouseDrag(int x, int y) {
  Widget::MouseDrag(x, y);
  if (mHilitePos == -1) mHilitePos = mCursorPos;
  mCursorPos = GetCharAt(x, y);
  Invalidate();
  ScrollToCursor(false);
}

void EditWidget::MouseUp(int x, int y, int clickCode) {
  Widget::MouseUp(x, y, clickCode);
  if (mHilitePos == mCursorPos) mHilitePos = -1;
}

void EditWidget::Draw(Graphics* g) {
  EnsureFont();
  const std::string& shown = GetDisplayString();
  g->SetColor(GetColor(0));
  g->FillRect(0, 0, mWidth, mHeight);

  int cx = TextOffsetX();
  int fontHeight = mFont->GetHeight();
  int top = (mHeight - fontHeight) / 2;
  int baseline = top + mFont->GetAscent();
  std::string visible = shown.substr(static_cast<size_t>(std::clamp(mLeftPos, 0, static_cast<int>(shown.size()))));

  std::unique_ptr<Graphics> text(g->Create());
  text->SetFont(mFont);
  text->ClipRect(cx, 0, mWidth - 8, mHeight);
  text->SetColor(GetColor(2));
  text->DrawString(visible, cx, baseline);

  int c = ScrolledWidth(mCursorPos);
  // Without a selection the highlight is a two-pixel strip that serves as the cursor: c at 50 puts
  // a at 52. When blinked off, c also becomes 52 and the strip has no width.
  int a = (mHilitePos != -1 && mHilitePos != mCursorPos) ? ScrolledWidth(mHilitePos) : c + 2;
  if (!mShowingCursor) c += 2;
  int limit = std::max(0, mWidth - 8);
  c = std::clamp(c, 0, limit);
  a = std::clamp(a, 0, limit);
  std::unique_ptr<Graphics> sel(g->Create());
  sel->SetFont(mFont);
  // The same text is drawn again, clipped to the selection, so the string needs no splitting and
  // the glyphs line up.
  sel->ClipRect(cx + std::min(a, c), top, std::abs(a - c), fontHeight);
  if (mHasFocus || mDrawSelOverride) {
    sel->SetColor(GetColor(3));
    sel->FillRect(0, 0, mWidth, mHeight);
    sel->SetColor(GetColor(4));
  } else {
    sel->SetColor(GetColor(2));
  }
  sel->DrawString(visible, cx, baseline);

  g->SetColor(GetColor(1));
  g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
}

}  // namespace Zuvi
