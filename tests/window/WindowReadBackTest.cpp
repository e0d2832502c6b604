// Frames drawn by widgets through Graphics into the screen image reach a real
// window (on the X server the test runs under): 16- and 32-bit, windowed and
// full screen, and after Alt+Enter.  The window's pixels are read back from
// the X server.
// gtest and the project's headers come before SDL's window-manager header and
// Xlib, whose macros (None, Bool ...) would clash with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/FramePresenter.h"
#include "support/WidgetTestKit.h"
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>
// clang-format on

namespace Zuvi::Test {
namespace {

// Before SDL starts: this program needs the real X server.
const bool kUseX11 = [] {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}();

class WindowApp : public ZuviAppBase {
 public:
  WindowApp() {
    onlyOneInstance = false;
    useLoadingThread = false;
    width = 640;
    height = 480;
  }
  ~WindowApp() override { StopLoader(); }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
};

// One connection for the whole program: it keeps every top-level window's
// pixels in an off-screen copy of its own, so a window is read correctly
// even when another program's window covers it.
Display* XServer() {
  static Display* display = [] {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return d;
    // A window not mapped yet is an error to read, not a reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XCompositeRedirectSubwindows(d, DefaultRootWindow(d), CompositeRedirectAutomatic);
    XSync(d, False);
    return d;
  }();
  return display;
}

struct Rgb {
  int r, g, b;
};

// The colour the window shows at a point of the game's 640 x 480 frame; a
// full-screen window scales the frame, keeping its aspect, and centres it.
// With raw, (frameX, frameY) are window coordinates instead.
bool ReadBack(ZuviAppBase& app, int frameX, int frameY, Rgb& out, bool raw = false) {
  auto* window = static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow));
  if (!window) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  double scale = std::min(static_cast<double>(w) / app.width, static_cast<double>(h) / app.height);
  int x = raw ? frameX : static_cast<int>((w - app.width * scale) / 2 + (frameX + 0.5) * scale);
  int y = raw ? frameY : static_cast<int>((h - app.height * scale) / 2 + (frameY + 0.5) * scale);
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  Display* display = XServer();
  if (!display) return false;
  // The test's X server runs no window manager: a full-screen window has
  // the whole screen all the same, at the size SDL reports.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || attributes.width != w ||
      attributes.height != h)
    return false;
  // The window's own pixels, whatever other test windows lie over it.
  Pixmap pixmap = XCompositeNameWindowPixmap(display, info.info.x11.window);
  XSync(display, False);
  XImage* image = XGetImage(display, pixmap, x, y, 1, 1, AllPlanes, ZPixmap);
  bool ok = image != nullptr;
  if (ok) {
    unsigned long p = XGetPixel(image, 0, 0);
    out = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    XDestroyImage(image);
  }
  XFreePixmap(display, pixmap);
  return ok;
}

bool Near(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// Draws frames until the window shows red on the left and blue on the right
// (or a few seconds passed).
::testing::AssertionResult ShowsTheWidgets(WindowApp& app) {
  Rgb left{}, right{};
  for (int attempt = 0; attempt < 60; ++attempt) {
    Platform::ShowAppWindow(app.mainWindow, Platform::SW_SHOWNORMAL);
    Platform::PumpMessages();
    // Other test programs' windows may take the focus; an inactive
    // application dims its frames.
    app.hasFocus = true;
    app.widgetManager->InvalidateAll();
    app.nextPresentTime = app.TimeNow();
    app.DrawFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!(ReadBack(app, 100, 240, left) && ReadBack(app, 540, 240, right) && Near(left, {255, 0, 0}) &&
          Near(right, {0, 0, 255})))
      continue;
    if (app.isWindowed) return ::testing::AssertionSuccess();
    // Full screen keeps the frame's aspect: a 1280 x 1024 screen shows it
    // 1280 x 960, with black bars above and below; a 4:3 screen has none.
    Rgb bar{}, top{};
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow)), &w, &h);
    double scale = std::min(static_cast<double>(w) / app.width, static_cast<double>(h) / app.height);
    int barHeight = static_cast<int>((h - app.height * scale) / 2);
    if (barHeight > 1 && ReadBack(app, w / 4, barHeight / 2, bar, true) &&
        ReadBack(app, w / 4, barHeight + 1, top, true)) {
      if (Near(bar, {0, 0, 0}) && Near(top, {255, 0, 0})) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "no black bar: " << bar.r << "," << bar.g << "," << bar.b;
    }
    if (barHeight <= 1) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "left " << left.r << "," << left.g << "," << left.b << " right " << right.r
                                       << "," << right.g << "," << right.b;
}

struct Widgets {
  explicit Widgets(WindowApp& app) : app(app) {
    left.fill = Color(255, 0, 0);
    right.fill = Color(0, 0, 255);
    app.widgetManager->AddWidget(&left);
    app.widgetManager->AddWidget(&right);
  }
  ~Widgets() {
    app.widgetManager->RemoveWidget(&left);
    app.widgetManager->RemoveWidget(&right);
  }
  WindowApp& app;
  Probe left{"left", 0, 0, 320, 480}, right{"right", 320, 0, 320, 480};
};

TEST(WindowReadBack, WidgetsReachTheWindowInEachMode) {
  struct Case {
    const char* what;
    bool windowed;
    int desktopDepth;  // 0: the X server's own
    int fullScreenDepth;
  } cases[] = {
      {"windowed, 32-bit", true, 0, 16},
      {"windowed, 16-bit desktop", true, 16, 16},
      {"full screen, 16-bit", false, 0, 16},
      {"full screen, 32-bit", false, 0, 32},
  };
  for (const Case& c : cases) {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    Platform::TestDisplayConditions().desktopDepth = c.desktopDepth;
    WindowApp app;
    app.windowed = c.windowed;
    app.fullScreenDepth = c.fullScreenDepth;
    app.Init();
    ASSERT_TRUE(app.display && app.display->mInitialized) << c.what;
    EXPECT_EQ(app.isWindowed, c.windowed) << c.what;
    int depth = c.windowed ? (c.desktopDepth ? c.desktopDepth : 32) : c.fullScreenDepth;
    EXPECT_EQ(app.display->mRGBBits, depth) << c.what;
    Widgets widgets(app);
    EXPECT_TRUE(ShowsTheWidgets(app)) << c.what;
  }
  Platform::TestDisplayConditions() = Platform::DisplayConditions();
}

void PressAltEnter(WindowApp& app) {
  auto* window = static_cast<SDL_Window*>(Platform::GetNativeWindow(app.mainWindow));
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  Platform::PumpMessages();
  app.ProcessQueuedMessages(false);
}

TEST(WindowReadBack, AltEnterSwitchesModeAndTheFramesFollow) {
  Platform::TestDisplayConditions() = Platform::DisplayConditions();
  WindowApp app;
  app.fullScreenDepth = 32;
  app.Init();
  ASSERT_TRUE(app.isWindowed);
  Widgets widgets(app);
  ASSERT_TRUE(ShowsTheWidgets(app));

  PressAltEnter(app);
  for (int i = 0; i < 50 && app.isWindowed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PressAltEnter(app);
  }
  ASSERT_FALSE(app.isWindowed);
  ASSERT_TRUE(app.display->mInitialized);
  EXPECT_FALSE(app.display->mWindowed);
  EXPECT_TRUE(ShowsTheWidgets(app));

  PressAltEnter(app);
  EXPECT_TRUE(app.isWindowed);
  EXPECT_TRUE(ShowsTheWidgets(app));
}

}  // namespace
}  // namespace Zuvi::Test
