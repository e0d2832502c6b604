/*
 * Wraps a text into display lines and shows a scrolling part of them, with an optional border and
 * scroll bar. SetText and Resize both rebuild the lines through Rewrap and then call ScrollTo, in
 * that order, because ScrollTo limits the top line by the new line count. Typing and deleting go
 * through SetText too, so each edit rewraps the whole text.
 */
#include "framework/app/CrashTextBox.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "platform/WindowMessages.h"

namespace Zuvi {

using namespace Platform;

namespace {

constexpr int kInset = 3;
const Color kFace(212, 208, 200);
const Color kWhite(255, 255, 255);
const Color kBlack(0, 0, 0);
const Color kShadow(128, 128, 128);

}  // namespace

// The duplicate belongs to the box and is freed in the destructor, so a caller may pass a font
// that lives only on its stack.
CrashTextBox::CrashTextBox(Font* font, bool bordered, bool editable)
    : mFont(font ? font->Duplicate() : nullptr), mBordered(bordered), mEditable(editable) {}

CrashTextBox::~CrashTextBox() { delete mFont; }

// Never below 1, since VisibleLines divides by it.
int CrashTextBox::LineHeight() const { return mFont ? std::max(1, mFont->GetHeight()) : 12; }

// A bordered box 384 wide leaves 384 - 6 - 16 = 362 for text; without the border, 378.
int CrashTextBox::TextWidth() const {
  return std::max(1, mWidth - 2 * kInset - (mBordered ? kScrollBarWidth : 0));
}

int CrashTextBox::VisibleLines() const { return std::max(1, (mHeight - 2 * kInset) / LineHeight()); }

void CrashTextBox::SetText(const std::string& text) {
  mText = mEditable ? text.substr(0, kMaxEditChars) : text;
  Rewrap();
  // An edited text keeps its end in view.
  ScrollTo(mEditable ? static_cast<int>(mLines.size()) : mTop);
}

void CrashTextBox::Resize(int x, int y, int width, int height) {
  Widget::Resize(x, y, width, height);
  Rewrap();
  ScrollTo(mTop);
}

// Paragraphs end at line feeds (a carriage return before one is dropped);
// a paragraph wider than the box breaks after its last space that fits, or
// inside a word that is wider than the box on its own.
void CrashTextBox::Rewrap() {
  mLines.clear();
  const int width = TextWidth();
  auto fits = [&](const std::string& s) { return !mFont || mFont->StringWidth(s) <= width; };
  size_t start = 0;
  // The test admits start equal to the size, so an empty text, or one ending in a line feed, still
  // yields a last empty line for the caret.
  while (start <= mText.size()) {
    size_t end = mText.find('\n', start);
    std::string paragraph = mText.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    do {
      // At least one character is taken on each pass, so the loop ends even when a single
      // character is wider than the box.
      size_t n = paragraph.size();
      while (n > 1 && !fits(paragraph.substr(0, n))) --n;
      if (n < paragraph.size()) {
        // The search includes index n, the first character left out: if just 5 characters of
        // "hello world" fit, the space at 5 is found, the line becomes "hello " and "world" starts
        // the next.
        size_t space = paragraph.rfind(' ', n);
        if (space != std::string::npos && space > 0) n = space + 1;
      }
      mLines.push_back(paragraph.substr(0, n));
      paragraph.erase(0, n);
    } while (!paragraph.empty());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  Invalidate();
}

void CrashTextBox::ScrollTo(int line) {
  // 20 lines with 13 visible give a last top line of 7; a text that fits entirely stays at 0.
  int last = std::max(0, static_cast<int>(mLines.size()) - VisibleLines());
  int top = std::clamp(line, 0, last);
  if (top != mTop) {
    mTop = top;
    Invalidate();
  }
}

void CrashTextBox::Draw(Graphics* g) {
  g->SetColor(mBordered ? kWhite : kFace);
  g->FillRect(0, 0, mWidth, mHeight);
  if (mBordered) {
    g->SetColor(kShadow);
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
  }
  if (mFont) {
    // The font and the clip go to a second Graphics, because g still has to paint the scroll bar
    // outside the text's rectangle.
    std::unique_ptr<Graphics> text(g->Create());
    text->SetFont(mFont);
    text->ClipRect(kInset, kInset, TextWidth(), mHeight - 2 * kInset);
    text->SetColor(kBlack);
    const int lineHeight = LineHeight();
    int y = kInset + mFont->GetAscent();
    // One line more than VisibleLines, so that a partly visible row at the bottom is drawn and
    // clipped.
    const int shown = std::min(static_cast<int>(mLines.size()), mTop + VisibleLines() + 1);
    for (int i = mTop; i < shown; ++i, y += lineHeight) text->DrawString(mLines[size_t(i)], kInset, y);
    // The caret sits after the end of an edited text.
    if (mEditable && mHasFocus && !mLines.empty()) {
      int last = static_cast<int>(mLines.size()) - 1;
      if (last >= mTop && last < mTop + VisibleLines()) {
        int x = kInset + mFont->StringWidth(mLines.back());
        int top = kInset + (last - mTop) * lineHeight;
        text->FillRect(x, top, 1, lineHeight);
      }
    }
  }
  if (mBordered) {
    const int barX = mWidth - 1 - kScrollBarWidth;
    const int trackHeight = mHeight - 2;
    g->SetColor(kFace);
    g->FillRect(barX, 1, kScrollBarWidth, trackHeight);
    const int total = std::max(1, static_cast<int>(mLines.size()));
    const int visible = std::min(total, VisibleLines());
    const int thumbHeight = std::max(12, trackHeight * visible / total);
    const int range = std::max(1, total - visible);
    // With a track of 166, 26 lines and 13 visible, the thumb is 83 high and moves from 1 at the
    // top to 84 at mTop 13, where it ends exactly at the track's end.
    const int thumbY = 1 + (trackHeight - thumbHeight) * std::min(mTop, range) / range;
    g->SetColor(kShadow);
    g->FillRect(barX + 2, thumbY + 1, kScrollBarWidth - 4, thumbHeight - 2);
  }
}

void CrashTextBox::KeyChar(char c) {
  // The cast keeps bytes above 127, which may be negative as char, from counting as control
  // characters. Enter and Backspace are handled in KeyDown.
  if (!mEditable || static_cast<unsigned char>(c) < 32 || c == 127) return;
  if (mText.size() >= kMaxEditChars) return;
  SetText(mText + c);
}

void CrashTextBox::KeyDown(int virtualKey) {
  if (mEditable && virtualKey == VK_BACK && !mText.empty()) {
    // A line break is stored as two characters and goes with one key press.
    size_t cut = mText.size() >= 2 && mText.compare(mText.size() - 2, 2, "\r\n") == 0 ? 2 : 1;
    SetText(mText.substr(0, mText.size() - cut));
  } else if (mEditable && virtualKey == VK_RETURN && mText.size() + 2 <= kMaxEditChars) {
    SetText(mText + "\r\n");
  } else if (virtualKey == VK_UP) {
    ScrollTo(mTop - 1);
  } else if (virtualKey == VK_DOWN) {
    ScrollTo(mTop + 1);
  } else if (virtualKey == VK_PRIOR) {
    ScrollTo(mTop - VisibleLines());
  } else if (virtualKey == VK_NEXT) {
    ScrollTo(mTop + VisibleLines());
  }
}

void CrashTextBox::MouseWheel(int delta) {
  if (delta != 0) ScrollTo(mTop + (delta > 0 ? -3 : 3));
}

void CrashTextBox::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  if (!mBordered || x < mWidth - 1 - kScrollBarWidth) return;
  // The halves of the box decide the direction, not the thumb's position.
  ScrollTo(y < mHeight / 2 ? mTop - VisibleLines() : mTop + VisibleLines());
}

}  // namespace Zuvi
