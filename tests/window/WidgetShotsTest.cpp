// The standard widgets and dialogs as they reach a real window: each scene is
// drawn, read back from the X server, checked at a few points and written as
// a PNG picture (to $SHOTS_DIR, else shots/ under the build folder), so that
// the looks can be inspected: scripts/shots-widgets.sh runs only these.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/SysFont.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "support/StandardWidgetKit.h"
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
// clang-format on

namespace Zuvi::Test {
namespace {

// The lambda runs during static initialisation, before main and so before a fixture creates its
// application and SDL picks its video driver. The last argument, 1, replaces a value inherited
// from the environment.
const bool kShotsUseX11 = [] {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}();

using ShotApp = WidgetApp;

std::string ShotsDir() {
  // An empty SHOTS_DIR counts as unset. create_directories also makes missing parents, accepts a
  // directory that is already there, and throws when it cannot make one.
  const char* dir = std::getenv("SHOTS_DIR");
  std::string path = dir && *dir ? dir : std::string(TEST_BINARY_DIR) + "/shots";
  std::filesystem::create_directories(path);
  return path;
}

// The window's own pixels (0xFFRRGGBB), whatever lies over it.
bool ReadWindow(ShotApp& app, ImageLib::Image& out) {
  auto* window = static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow));
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo checks the version in the struct, so it has to be filled in first. The
  // subsystem test on the next line guards the info.x11 member read further down.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // Opened at the first call and kept for the rest of the process, because the redirection below
  // lasts as long as its connection. A failed open is remembered as null, and later calls then
  // return false without trying again.
  static Display* display = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d) {
      // Xlib's default handler ends the process on an error such as reading an unmapped window.
      // With this one, which holds for the whole process, XGetImage returns null instead and Shoot
      // tries again.
      XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
      // Redirection gives each top-level window off-screen storage, which
      // XCompositeNameWindowPixmap below needs; in automatic mode the server still paints the
      // windows on the screen.
      XCompositeRedirectSubwindows(d, DefaultRootWindow(d), CompositeRedirectAutomatic);
      XSync(d, False);
    }
    return d;
  }();
  if (!display) return false;
  // The storage is replaced when the window is resized or mapped again, so it is named afresh for
  // each read and the name is freed at the end, also when the read failed.
  Pixmap pixmap = XCompositeNameWindowPixmap(display, info.info.x11.window);
  XSync(display, False);
  // Reads at the frame's size from the window's corner, so the window must show the frame
  // unscaled. A smaller window makes the request fail, which gives null.
  XImage* image = XGetImage(display, pixmap, 0, 0, static_cast<unsigned>(app.width),
                            static_cast<unsigned>(app.height), AllPlanes, ZPixmap);
  bool ok = image != nullptr;
  if (ok) {
    out.width = app.width;
    out.height = app.height;
    // Shoot passes the same image on each attempt, so the previous picture's pixels are released
    // before new ones are allocated.
    std::free(out.pixels);
    out.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * app.width * app.height));
    for (int y = 0; y < app.height; ++y)
      for (int x = 0; x < app.width; ++x)
        out.pixels[y * app.width + x] = 0xFF000000u | (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
  }
  XFreePixmap(display, pixmap);
  return ok;
}

// There is no bounds check: probes must lie inside the frame and a read must have succeeded. The
// alpha byte is dropped so that the result compares with a plain 0xRRGGBB.
uint32_t At(const ImageLib::Image& image, int x, int y) { return image.pixels[y * image.width + x] & 0xFFFFFFu; }

// Within the rounding of a 16-bit screen.
bool Near(uint32_t a, uint32_t b) {
  // Compares channel by channel. A channel kept in five bits loses its low three: 0xD4 (212)
  // becomes 26 and may come back as 208, which is 4 off and within the limit of 8.
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
  return true;
}

// A point of the scene and the colour the window must show there.
struct Probe {
  int x, y;
  uint32_t rgb;
};

// Draws until the window shows every probe (or a few seconds passed), then
// writes the picture.
::testing::AssertionResult Shoot(ShotApp& app, const std::string& name, std::initializer_list<Probe> probes) {
  ImageLib::Image shot;
  // Not empty from the start, so that a run in which no read succeeds is not taken for a match.
  std::string mismatch = "no read-back";
  for (int attempt = 0; attempt < 60; ++attempt) {
    Platform::ShowAppWindow(app.mainWindow, Platform::SW_SHOWNORMAL);
    Platform::PumpMessages();
    app.hasFocus = true;  // an inactive application dims its frames
    app.widgetManager->InvalidateAll();
    app.nextPresentTime = app.TimeNow();
    app.DrawFrame();
    // Gives the X server time to show the frame before it is read; over 60 attempts this makes at
    // least three seconds of waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!ReadWindow(app, shot)) continue;
    // Each successful read starts a new list, so the result describes the last picture read, which
    // is also the one written.
    mismatch.clear();
    for (const Probe& p : probes) {
      uint32_t seen = At(shot, p.x, p.y);
      if (!Near(seen, p.rgb)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d,%d) shows %06X, not %06X; ", p.x, p.y, seen, p.rgb);
        mismatch += text;
      }
    }
    if (mismatch.empty()) break;
  }
  // The picture is written before the mismatch is reported, so a failed scene can be inspected
  // too.
  std::string path = ShotsDir() + "/" + name + ".png";
  if (!ImageLib::WritePng(path, &shot)) return ::testing::AssertionFailure() << "cannot write " << path;
  if (!mismatch.empty()) return ::testing::AssertionFailure() << name << ": " << mismatch;
  return ::testing::AssertionSuccess();
}

// A plain backdrop so the widgets stand out.
class Backdrop : public Widget {
 public:
  Backdrop() { Resize(0, 0, 640, 480); }
  void Draw(Graphics* g) override {
    g->SetColor(Color(36, 92, 120));
    g->FillRect(0, 0, mWidth, mHeight);
  }
};

// The caller owns the returned image. The colour function gets column and row and returns
// 0xAARRGGBB.
MemoryImage* Filled(int w, int h, const std::function<uint32_t(int, int)>& colour) {
  auto* image = new MemoryImage();
  image->Create(w, h);
  uint32_t* bits = image->GetBits();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) bits[y * w + x] = colour(x, y);
  // The pixels were written through the raw pointer, which the image cannot notice by itself, so
  // it has to be told.
  image->OnPixelsChanged();
  return image;
}

class WidgetShots : public ::testing::Test {
 protected:
  ShotApp app;
  Backdrop backdrop;
  void SetUp() override {
    app.Init();
    // A failure here makes gtest skip the test's body, so the scenes can rely on a working
    // display.
    ASSERT_TRUE(app.display && app.display->mInitialized);
    app.widgetManager->AddWidget(&backdrop);
  }
  void TearDown() override {
    app.widgetManager->RemoveWidget(&backdrop);
    app.ProcessDeferredDeletions();
  }
};

TEST_F(WidgetShots, DialogInEachButtonMode) {
  struct Mode {
    int mode;
    const char* name;
  } modes[] = {{BUTTON_MODE_NONE, "dialog-mode0-none"},
               {BUTTON_MODE_YES_NO, "dialog-mode1-yes-no"},
               {BUTTON_MODE_OK_CANCEL, "dialog-mode2-ok-cancel"},
               {BUTTON_MODE_FOOTER_LABEL, "dialog-mode3-footer-button"}};
  for (const Mode& m : modes) {
    Dialog* d = app.ShowDialog(5, true, "Close the Shop?",
                               "Posy still has three cakes in the oven. If you close the shop now, they are lost.",
                               "Continue", m.mode);
    // 320 wide at (160, 96): frame outline at 12 inside, grey inside it.
    int bottom = d->mY + d->mHeight;
    // These two modes are checked at the frame alone: with the dialog at (160, 96) the probes are
    // (174, 110) and (172, 126). The other two also probe both button faces, Yes near its left end
    // and No near its right end.
    if (m.mode == BUTTON_MODE_NONE || m.mode == BUTTON_MODE_FOOTER_LABEL)
      EXPECT_TRUE(Shoot(app, m.name, {{d->mX + 14, d->mY + 14, 0x505050}, {d->mX + 12, d->mY + 30, 0xFFFFFF}}));
    else  // two built-in buttons: light faces
      EXPECT_TRUE(Shoot(app, m.name,
                        {{d->mX + 14, d->mY + 14, 0x505050},
                         {d->mYesButton->mX + 4, d->mYesButton->mY + 4, 0xD4D4D4},
                         {d->mNoButton->mX + d->mNoButton->mWidth - 5, d->mNoButton->mY + 4, 0xD4D4D4},
                         {d->mX + 20, bottom - 30, 0x505050}}));
    EXPECT_TRUE(app.CloseDialogById(5));
    // Carries out the pending deletions before the next round opens a dialog with the same id, 5.
    // The pointer d must not be used after the close.
    app.ProcessDeferredDeletions();
  }
}

TEST_F(WidgetShots, FocusedEditFieldWithASelection) {
  EventLog log;
  EditWidget edit(1, &log);
  SysFont font(&app, "SansSerif", 16);
  edit.SetFont(&font);
  edit.Resize(170, 200, 300, 32);
  app.widgetManager->AddWidget(&edit);
  app.widgetManager->SetFocus(&edit);
  // The characters go through the widget manager to the focused widget, so the field must have the
  // focus before this loop.
  for (char c : std::string("Posy's Cake Shop")) app.widgetManager->KeyChar(c);
  // Select "Cake" (characters 7 to 10).
  edit.mHilitePos = 7;
  // Positions lie between characters, so the end is one past the last selected one: 7 to 11 covers
  // "Cake".
  edit.mCursorPos = 11;
  edit.mShowingCursor = true;
  int cx = edit.TextOffsetX();
  int selectionLeft = edit.mX + cx + font.StringWidth("Posy's ");
  int selectionRight = edit.mX + cx + font.StringWidth("Posy's Cake");
  int middleY = edit.mY + 16;
  // The third probe lies one pixel inside the selection and one below the top of the text line, to
  // hit the black highlight rather than a letter. The fourth lies two pixels past the selection,
  // where the field must be white again.
  EXPECT_TRUE(Shoot(app, "edit-focused-selection",
                    {{edit.mX + 4, edit.mY + 4, 0xFFFFFF},
                     {edit.mX, edit.mY, 0x000000},
                     {selectionLeft + 1, edit.mY + (32 - font.GetHeight()) / 2 + 1, 0x000000},
                     {selectionRight + 2, middleY - 10, 0xFFFFFF}}));
  // The field is a local object, so it must leave the manager before it is destroyed.
  app.widgetManager->RemoveWidget(&edit);
}

TEST_F(WidgetShots, SliderCheckBoxesAndButtonStates) {
  // Track: a light rounded strip in three cells; thumb: an orange knob.
  std::unique_ptr<MemoryImage> track(Filled(30, 10, [](int x, int y) {
    bool edge = y == 0 || y == 9 || (x == 0) || (x == 29);
    return edge ? 0xFF303030u : 0xFFE8E0D0u;
  }));
  std::unique_ptr<MemoryImage> thumb(Filled(18, 28, [](int x, int y) {
    bool edge = x == 0 || y == 0 || x == 17 || y == 27;
    return edge ? 0xFF603010u : 0xFFF09030u;
  }));
  std::unique_ptr<MemoryImage> unchecked(Filled(24, 24, [](int x, int y) {
    bool edge = x < 2 || y < 2 || x > 21 || y > 21;
    return edge ? 0xFF202020u : 0xFFFFFFFFu;
  }));
  // The mark covers 6 to 17 both ways, so the probe at (12, 12) sees green in a checked box and
  // white in an unchecked one.
  std::unique_ptr<MemoryImage> checked(Filled(24, 24, [](int x, int y) {
    bool edge = x < 2 || y < 2 || x > 21 || y > 21;
    bool mark = x >= 6 && x < 18 && y >= 6 && y < 18;
    return edge ? 0xFF202020u : mark ? 0xFF30A040u : 0xFFFFFFFFu;
  }));

  EventLog log;
  // Both sliders share the two images, which stay owned by the unique_ptrs above. Those are
  // declared first and so outlive the widgets.
  Slider music(track.get(), thumb.get(), 1, &log), sounds(track.get(), thumb.get(), 2, &log);
  music.Resize(120, 80, 400, 30);
  sounds.Resize(120, 130, 400, 30);
  music.SetValue(0.75);
  sounds.SetValue(0.25);
  Checkbox fullScreen(unchecked.get(), checked.get(), 3, &log), customCursor(unchecked.get(), checked.get(), 4, &log);
  fullScreen.Resize(120, 190, 24, 24);
  customCursor.Resize(120, 230, 24, 24);
  fullScreen.SetChecked(true, false);

  SysFont font(&app, "SansSerif", 12);
  ButtonWidget normal(10, &log), hovered(11, &log), pressed(12, &log), disabled(13, &log);
  const char* labels[] = {"Normal", "Hovered", "Pressed", "Disabled"};
  ButtonWidget* buttons[] = {&normal, &hovered, &pressed, &disabled};
  for (int i = 0; i < 4; ++i) {
    buttons[i]->mLabel = labels[i];
    buttons[i]->SetFont(&font);
    // Buttons start at 60, 195, 330 and 465, leaving gaps of 15; the last ends at 585, inside the
    // 640-wide backdrop.
    buttons[i]->Resize(60 + i * 135, 300, 120, 32);
    buttons[i]->SetColor(1, Color(0, 0, 160));
    buttons[i]->SetColor(2, Color(140, 140, 140));
  }
  // The states are set directly, so the scene needs no real pointer or mouse events.
  hovered.mIsOver = true;
  pressed.mIsOver = pressed.mIsDown = true;
  disabled.mDisabled = true;

  // This list serves both adding and removing, so a widget added to the scene belongs here.
  Widget* all[] = {&music, &sounds, &fullScreen, &customCursor, &normal, &hovered, &pressed, &disabled};
  for (Widget* w : all) app.widgetManager->AddWidget(w);
  int musicThumb = music.mX + music.ThumbX();
  // The offset 9 is the middle of the 18-wide thumb. At 0.75 the music thumb is far to the right,
  // so the point 60 from the left shows bare track. The hovered and disabled buttons have no probe
  // and are seen just in the picture.
  EXPECT_TRUE(Shoot(app, "slider-checkboxes-buttons",
                    {{musicThumb + 9, music.mY + 15, 0xF09030},
                     {sounds.mX + sounds.ThumbX() + 9, sounds.mY + 15, 0xF09030},
                     {music.mX + 60, music.mY + 15, 0xE8E0D0},
                     {fullScreen.mX + 12, fullScreen.mY + 12, 0x30A040},
                     {customCursor.mX + 12, customCursor.mY + 12, 0xFFFFFF},
                     {normal.mX, normal.mY, 0xFFFFFF},
                     {pressed.mX, pressed.mY, 0x000000},
                     {normal.mX + 5, normal.mY + 5, 0xD4D4D4}}));
  for (Widget* w : all) app.widgetManager->RemoveWidget(w);
}

}  // namespace
}  // namespace Zuvi::Test
