// The edit widget fed keys and clicks through the widget manager: typing,
// selection, word moves, clipboard, undo, limits, focus and its hit test.
// The clipboard is SDL's (its headless driver keeps the text in memory).
#include <gtest/gtest.h>

#include "support/StandardWidgetKit.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSystem.h"

namespace Zuvi::Test {
namespace {

using namespace Platform;

// Feeds an edit widget keys, characters and clicks through the widget manager, then checks its
// text, cursor and selection fields, the listener log, the clipboard and the recorded drawing. The
// fixture adds the widget and gives it focus, so that key input reaches it from the first line of
// a test. The selection runs between mHilitePos and mCursorPos, in either order, and mHilitePos is
// -1 when nothing is selected. Some tests write these fields directly to set up a state without
// replaying the keys for it.
class EditWidgetTest : public ::testing::Test {
 protected:
  WidgetApp app;
  WidgetManager& wm = *app.widgetManager;
  EventLog log;
  FixedFont font;
  EditWidget edit{3, &log};

  EditWidgetTest() {
    // The clipboard tests need the window system running. The check is a non-fatal EXPECT because
    // a fatal gtest assertion cannot be used in a constructor.
    EXPECT_TRUE(InitWindowSystem()) << WindowSystemError();
    wm.SetScreenSize(400, 300);
    edit.SetFont(&font);
    edit.Resize(0, 0, 200, 20);
    wm.AddWidget(&edit);
    wm.SetFocus(&edit);
  }
  // Members are destroyed in reverse order, so the edit goes before the app that owns the manager;
  // it has to be taken out first or the manager would keep a pointer to a dead widget.
  ~EditWidgetTest() override { wm.RemoveWidget(&edit); }

  void Type(const std::string& text) {
    for (char c : text) wm.KeyChar(c);
  }
  void Key(int vk) {
    wm.KeyDown(vk);
    wm.KeyUp(vk);
  }
  // The modifier stays down around the whole key press, and is released afterwards so that it does
  // not affect later keys.
  void WithKey(int modifier, int vk) {
    wm.KeyDown(modifier);
    Key(vk);
    wm.KeyUp(modifier);
  }
  // Sends the control character a keyboard produces for Ctrl plus a letter, which is the letter's
  // place in the alphabet: 3 for C, 22 for V, 24 for X, 26 for Z.
  void Ctrl(char code) {
    wm.KeyDown(VK_CONTROL);
    wm.KeyChar(code);
    wm.KeyUp(VK_CONTROL);
  }
};

TEST_F(EditWidgetTest, TypingIsOneUndoStepAndUndoSwapsBack) {
  Type("abc");
  EXPECT_EQ(edit.mString, "abc");
  Ctrl(26);
  EXPECT_EQ(edit.mString, "");
  // A second undo acts as a redo, because undo exchanges the current text with the saved one.
  Ctrl(26);
  EXPECT_EQ(edit.mString, "abc");
  EXPECT_EQ(edit.mCursorPos, 3);
}

TEST_F(EditWidgetTest, CursorMovesByCharacterWordAndSelection) {
  Type("abc def");
  // From the end at 7, a word move left stops at the start of "def"; from 0, a word move right
  // skips the space and stops at the same index 4.
  WithKey(VK_CONTROL, VK_LEFT);
  EXPECT_EQ(edit.mCursorPos, 4);
  Key(VK_HOME);
  WithKey(VK_CONTROL, VK_RIGHT);
  EXPECT_EQ(edit.mCursorPos, 4);

  Key(VK_HOME);
  Key(VK_RIGHT);
  WithKey(VK_SHIFT, VK_RIGHT);
  // Shift was let go and pressed again, yet the selection grows from its old anchor at 1.
  wm.KeyDown(VK_SHIFT);
  Key(VK_RIGHT);
  wm.KeyUp(VK_SHIFT);
  EXPECT_EQ(edit.mHilitePos, 1);
  EXPECT_EQ(edit.mCursorPos, 3);
  // Without Shift, the left arrow drops the selection and goes to its left end, 1, rather than one
  // step back from 3 to 2.
  Key(VK_LEFT);
  EXPECT_EQ(edit.mCursorPos, 1);
  EXPECT_EQ(edit.mHilitePos, -1);
  Key(VK_END);
  EXPECT_EQ(edit.mCursorPos, 7);
}

TEST_F(EditWidgetTest, CopyCutAndPasteGoThroughTheClipboard) {
  Type("hello world");
  edit.mCursorPos = 2;
  // The selection covers indexes 2 to 4, the end being exclusive, which is "llo".
  edit.mHilitePos = 5;
  Ctrl(3);
  std::string clip;
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "llo");
  EXPECT_EQ(edit.mHilitePos, 5);  // copying keeps the selection

  Ctrl(24);
  EXPECT_EQ(edit.mString, "he world");
  EXPECT_EQ(edit.mCursorPos, 2);
  Key(VK_END);
  Ctrl(22);
  EXPECT_EQ(edit.mString, "he worldllo");
  Ctrl(26);  // the paste is one undo step
  EXPECT_EQ(edit.mString, "he world");

  edit.SetText("abcdefgh");
  // With a password character set, copying yields one mask character per selected character, never
  // the text itself.
  edit.mPasswordChar = '*';
  edit.mCursorPos = 2;
  edit.mHilitePos = 5;
  Ctrl(3);
  ASSERT_TRUE(GetClipboardText(clip));
  EXPECT_EQ(clip, "***");
}

// Pasted text used to keep characters typing refuses.
TEST_F(EditWidgetTest, PasteIsFilteredLikeTypingAndCutAtTheLimits) {
  // A limit of -1 means none. In the second case the tab, \xE9 and \x01 are dropped and the paste
  // ends at the line break. Its literal is split into pieces because a hex escape would otherwise
  // swallow a following c or d as another digit.
  struct Case {
    const char* clipboard;
    int maxChars;
    const char* refused;
    const char* result;
  } cases[] = {
      {"abcdefghijklmnopqrst", 8, "", "abcdefgh"},
      {"a\tb\xE9" "c\x01" "d\r\nnext line", -1, "", "abcd"},
      {"x-y-z", -1, "-", "xyz"},
  };
  for (const Case& c : cases) {
    edit.SetText("");
    edit.mMaxChars = c.maxChars;
    log.refuseChars = c.refused;
    ASSERT_TRUE(SetClipboardText(c.clipboard));
    Ctrl(22);
    EXPECT_EQ(edit.mString, c.result) << c.clipboard;
  }
}

TEST_F(EditWidgetTest, TypedCharactersMustBePrintableAsciiAndAccepted) {
  // Two separate filters apply: \xE9 fails the ASCII check, while "!" is printable but turned down
  // by the listener.
  log.refuseChars = "!";
  Type("a\xE9!b");
  EXPECT_EQ(edit.mString, "ab");

  edit.mMaxChars = -1;
  // "ab" is already 12 pixels wide, so "c" fits at 18 and "d" would reach 24; the rest is refused.
  edit.mMaxPixels = 20;  // three characters of 6 px
  Type("cdef");
  EXPECT_EQ(edit.mString, "abc");
}

TEST_F(EditWidgetTest, SetTextSelectsAllAndTheNextCharacterReplacesIt) {
  edit.SetText("old name");
  EXPECT_EQ(edit.mHilitePos, 0);
  EXPECT_EQ(edit.mCursorPos, 8);
  Type("N");
  EXPECT_EQ(edit.mString, "N");
}

TEST_F(EditWidgetTest, EnterReportsTheTextAndRefusedTextsAreUndone) {
  Type("Posy");
  log.events.clear();
  Key(VK_RETURN);
  EXPECT_EQ(log.events, (std::vector<std::string>{"entered 3 Posy", "text Posy"}));

  // When the listener rejects the resulting text, both the typed character and the backspace are
  // rolled back, cursor included.
  log.acceptAllText = false;
  Type("x");
  Key(VK_BACK);
  EXPECT_EQ(edit.mString, "Posy");
  EXPECT_EQ(edit.mCursorPos, 4);
  log.acceptAllText = true;
  edit.mString = "Posy";  // set directly, the cursor left past its end
  edit.mCursorPos = 9;
  // The cursor at 9 is brought back to the end, 4, before deleting, so backspace removes "y"; Home
  // and Delete then remove "P".
  Key(VK_BACK);
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(edit.mString, "os");
  EXPECT_EQ(edit.mCursorPos, 0);
}

TEST_F(EditWidgetTest, FocusEmptiesTheFieldAndAnEmptyFieldShowsDots) {
  Probe other("other", 0, 100, 50, 50);
  other.acceptsFocus = true;
  wm.AddWidget(&other);
  Type("abc");
  wm.SetFocus(&other);
  EXPECT_EQ(edit.mString, "abc");
  EXPECT_FALSE(edit.mHadDoubleClick);
  // Gaining focus clears the text, so leaving again without typing makes the placeholder appear,
  // stored in mString itself.
  wm.SetFocus(&edit);
  EXPECT_EQ(edit.mString, "");
  EXPECT_TRUE(edit.mHadDoubleClick);
  wm.SetFocus(&other);
  EXPECT_EQ(edit.mString, "...");
  wm.RemoveWidget(&other);
}

// The text is drawn centred; clicks are measured from the same edge.
TEST_F(EditWidgetTest, ClicksFindTheCharacterUnderTheCentredText) {
  Type("abcd");  // 24 px wide, drawn from (200 - 24) / 2 = 88
  EXPECT_EQ(edit.TextOffsetX(), 88);
  // A click goes to the nearest gap between characters: x 90 is 2 pixels in and rounds to 0, 91 is
  // 3 pixels, half a character, and rounds up to 1. Clicks beyond either end are held to 0 and 4.
  struct Case {
    int x, index;
  } cases[] = {{10, 0}, {90, 0}, {91, 1}, {97, 2}, {110, 4}, {190, 4}};
  for (const Case& c : cases) {
    wm.MouseDown(c.x, 10, 1);
    wm.MouseUp(c.x, 10, 1);
    EXPECT_EQ(edit.mCursorPos, c.index) << c.x;
    EXPECT_EQ(edit.mHilitePos, -1);
  }
  // A drag selects; a double click selects the word.
  wm.MouseDown(89, 10, 1);
  wm.MouseDrag(105, 10);
  wm.MouseUp(105, 10, 1);
  EXPECT_EQ(edit.mHilitePos, 0);
  EXPECT_EQ(edit.mCursorPos, 3);
  // These five characters are 30 pixels wide and start at 85, so x 100 is 15 pixels in, or 2.5
  // characters, which rounds up to index 3, where "cd" begins.
  edit.SetText("ab cd", true);
  wm.MouseDown(100, 10, 2);  // on 'c'
  EXPECT_EQ(edit.mHilitePos, 3);
  EXPECT_EQ(edit.mCursorPos, 5);
  wm.MouseUp(100, 10, 2);
}

TEST_F(EditWidgetTest, DrawShowsTheSelectionInItsColours) {
  std::vector<DrawnText> drawn;
  FixedFont recording;
  recording.drawn = &drawn;
  edit.SetFont(&recording);
  Type("abcd");
  edit.mCursorPos = 1;
  edit.mHilitePos = 3;
  RecordingImage screen(400, 300);
  Graphics g(&screen);
  edit.Draw(&g);
  // Background, selection block, outline (four edges).
  ASSERT_GE(screen.fills.size(), 2u);
  EXPECT_EQ(screen.fills[0].color, Color(255, 255, 255));
  EXPECT_EQ(Str(screen.fills[1].rect), "94,4,12,12");  // 88 + 6, two characters
  EXPECT_EQ(screen.fills[1].color, Color(0, 0, 0));
  // The text is drawn twice: once in the normal colour, then again in the selection colour over
  // the block.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].color, Color(0, 0, 0));
  EXPECT_EQ(drawn[1].color, Color(255, 255, 255));
  // The 12 pixel line is centred in the 20 pixel field, with its top at 4; the ascent of 10 then
  // gives the baseline.
  EXPECT_EQ(drawn[1].y, 4 + 10);
}

}  // namespace
}  // namespace Zuvi::Test
