// A box of several lines of text for the crash windows: the report (read
// only, with a border and a vertical scroll bar), the windows' headers (read
// only, no border) and the user's description (editable, text added and
// removed at its end).  Long lines wrap at the box's width.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/widgets/Widget.h"

namespace Zuvi {

class Font;

class CrashTextBox : public Widget {
 public:
  static constexpr size_t kMaxEditChars = 8191;
  static constexpr int kScrollBarWidth = 16;

  // Keeps a private copy of the font.
  CrashTextBox(Font* font, bool bordered, bool editable);
  ~CrashTextBox() override;

  void SetText(const std::string& text);
  const std::string& GetText() const { return mText; }
  // The wrapped lines and the first one shown.
  const std::vector<std::string>& Lines() const { return mLines; }
  int TopLine() const { return mTop; }
  int VisibleLines() const;
  void ScrollTo(int line);

  void Draw(Graphics* g) override;
  void Resize(int x, int y, int width, int height) override;
  bool AcceptsFocus() override { return mEditable || mBordered; }
  void KeyChar(char c) override;
  void KeyDown(int virtualKey) override;
  void MouseWheel(int delta) override;
  // A click on the scroll bar's track pages up or down.
  void MouseDown(int x, int y, int clickCode) override;

 private:
  void Rewrap();
  int TextWidth() const;
  int LineHeight() const;

  Font* mFont;
  bool mBordered, mEditable;
  std::string mText;
  std::vector<std::string> mLines;
  int mTop = 0;
};

}  // namespace Zuvi
