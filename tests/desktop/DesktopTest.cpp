// The application on a real X server: the cursor it picks, the edit widget
// with the X clipboard, and a modal dialog waited for and answered by a
// synthesised click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clipboard.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSystem.h"
#include "support/StandardWidgetKit.h"

namespace Zuvi::Test {
namespace {

using Platform::CursorShapeState;
using Platform::SystemCursor;

// Before SDL starts: this program needs the real X server.
const bool kUseX11 = [] {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}();

class DesktopApp : public WidgetApp {
 public:
  std::vector<std::string> events;
  void ButtonClicked(int id) override { events.push_back("clicked " + std::to_string(id)); }
};

TEST(Desktop, CursorFollowsHiddenStateCustomImagesAndTheId) {
  DesktopApp app;
  app.Init();
  ASSERT_TRUE(app.display);
  ASSERT_TRUE(app.handCursor && app.draggingCursor);
  MemoryImage custom;
  custom.Create(8, 8);
  app.SetCursorImage(CURSOR_HAND, &custom);
  app.SetCursorImage(8, &custom);  // no such cursor: ignored
  EXPECT_EQ(app.cursorImages[CURSOR_HAND], &custom);

  enum Shape { kArrow, kIBeam, kNo, kHand, kDragging, kHidden };
  auto shape = [&]() {
    CursorShapeState s = Platform::GetCursorShapeState();
    if (!s.shown) return kHidden;
    if (s.handle) return s.handle == app.handCursor ? kHand : kDragging;
    return s.system == SystemCursor::IBeam ? kIBeam : s.system == SystemCursor::No ? kNo : kArrow;
  };
  struct Case {
    bool hidden, inWindow, custom;
    int id;
    Shape system;
    bool softwareCursor;
  } cases[] = {
      {false, false, true, CURSOR_HAND, kArrow, false},     // mouse outside
      {true, true, true, CURSOR_HAND, kArrow, false},       // window hidden
      {false, true, true, CURSOR_HAND, kHidden, true},      // custom image drawn by the display
      {false, true, false, CURSOR_HAND, kHand, false},      // custom cursors off
      {false, true, true, CURSOR_DRAGGING, kDragging, false},  // no custom image for the id
      {false, true, true, CURSOR_TEXT, kIBeam, false},
      {false, true, true, CURSOR_FORBIDDEN, kNo, false},
      {false, true, true, 5, kArrow, false},
      {false, true, true, CURSOR_NONE, kHidden, false},
      {false, true, true, CURSOR_ARROW, kArrow, false},
  };
  for (const Case& c : cases) {
    app.hidden = c.hidden;
    app.mouseInWindow = c.inWindow;
    app.customCursors = c.custom;
    app.SetCursor(c.id);
    EXPECT_EQ(shape(), c.system) << c.id << " hidden " << c.hidden << " in " << c.inWindow;
    EXPECT_EQ(app.display->mCursorImage == &custom, c.softwareCursor) << c.id;
  }

  // A played demo shows its custom cursors even with them off, and the
  // user's own mouse as the "no" cursor while it is over the window.
  app.playingDemo = true;
  app.customCursors = false;
  app.SetCursor(CURSOR_HAND);
  EXPECT_EQ(app.display->mCursorImage, &custom);
  EXPECT_EQ(shape(), Platform::IsCursorInClient(app.mainWindow) ? kNo : kArrow);
  app.playingDemo = false;
  app.SetCursor(CURSOR_ARROW);

  // Each change of the display's cursor image asks for a present.
  app.cursorImageChanged = false;
  app.hidden = false;
  app.UseCustomCursors(true);
  app.SetCursor(CURSOR_HAND);
  EXPECT_TRUE(app.cursorImageChanged);
  app.SetCursorImage(CURSOR_HAND, nullptr);
  EXPECT_EQ(app.display->mCursorImage, nullptr);
}

TEST(Desktop, EditWidgetCutCopyPasteAndUndoThroughTheXClipboard) {
  DesktopApp app;
  app.Init();
  ASSERT_TRUE(app.initialized);
  WidgetManager& wm = *app.widgetManager;
  EventLog log;
  FixedFont font;
  EditWidget edit(1, &log);
  edit.SetFont(&font);
  edit.Resize(20, 20, 300, 24);
  wm.AddWidget(&edit);
  wm.SetFocus(&edit);
  auto ctrl = [&](char code) {
    wm.KeyDown(Platform::VK_CONTROL);
    wm.KeyChar(code);
    wm.KeyUp(Platform::VK_CONTROL);
  };
  auto shiftLeft = [&](int times) {
    wm.KeyDown(Platform::VK_SHIFT);
    for (int i = 0; i < times; ++i) {
      wm.KeyDown(Platform::VK_LEFT);
      wm.KeyUp(Platform::VK_LEFT);
    }
    wm.KeyUp(Platform::VK_SHIFT);
  };

  for (char c : std::string("cake shop")) wm.KeyChar(c);
  shiftLeft(4);  // "shop"
  ctrl(3);
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "shop");
  SDL_free(text);
  ctrl(24);
  EXPECT_EQ(edit.mString, "cake ");
  wm.KeyDown(Platform::VK_HOME);
  wm.KeyUp(Platform::VK_HOME);
  ctrl(22);
  EXPECT_EQ(edit.mString, "shopcake ");
  ctrl(26);
  EXPECT_EQ(edit.mString, "cake ");

  // Another program's UTF-8 text arrives in Windows-1252, and the field
  // keeps what typing would keep.
  ASSERT_EQ(SDL_SetClipboardText("cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\nsecond line"), 0);
  std::string latin;
  ASSERT_TRUE(Platform::GetClipboardText(latin));
  EXPECT_EQ(latin, "cr\xE8me br\xFBl\xE9" "e\nsecond line");
  wm.KeyDown(Platform::VK_END);
  wm.KeyUp(Platform::VK_END);
  ctrl(22);
  EXPECT_EQ(edit.mString, "cake crme brle");
  ASSERT_TRUE(Platform::SetClipboardText("P\xE2tisserie"));
  text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "P\xC3\xA2tisserie");
  SDL_free(text);
  wm.RemoveWidget(&edit);
}

void PushClick(SDL_Window* window, int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
}

TEST(Desktop, ModalDialogWaitedForIsAnsweredByAClick) {
  DesktopApp app;
  app.Init();
  ASSERT_TRUE(app.initialized);
  Dialog* dialog = app.ShowDialog(7, true, "Close the shop?", "Unsold cakes are lost.", "", BUTTON_MODE_YES_NO);
  EXPECT_EQ(app.widgetManager->mBaseModalWidget, dialog);
  auto* window = static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow));
  ASSERT_NE(window, nullptr);
  Rect no = dialog->mNoButton->GetRect();
  PushClick(window, no.mX + no.mWidth / 2, no.mY + no.mHeight / 2);

  EXPECT_EQ(dialog->WaitForResult(true), DIALOG_ID_NO);
  EXPECT_EQ(app.events, std::vector<std::string>{"clicked 3007"});
  EXPECT_EQ(app.FindDialog(7), nullptr);
  EXPECT_EQ(app.widgetManager->mBaseModalWidget, nullptr);

  // A dialog closed while it is waited for ends the wait without a result.
  Dialog* second = app.ShowDialog(8, true, "Wait", "", "", BUTTON_MODE_OK_CANCEL);
  bool closed = false;
  struct Closer : Widget {
    DesktopApp* app;
    bool* closed;
    void Update() override {
      Widget::Update();
      if (!*closed) *closed = app->CloseDialogById(8);
    }
  } closer;
  closer.app = &app;
  closer.closed = &closed;
  app.widgetManager->AddWidget(&closer);
  EXPECT_EQ(second->WaitForResult(false), Dialog::kNoResult);
  EXPECT_TRUE(closed);
  app.widgetManager->RemoveWidget(&closer);
}

}  // namespace
}  // namespace Zuvi::Test
