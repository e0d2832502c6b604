// The pointer and the frame on X servers of common desktop sizes: the game's
// own cursor is drawn under the pointer and a click lands on the widget
// drawn under it, full screen (the frame scaled by the largest factor that
// fits, centred, bars around it), windowed, and after switching with
// Alt+Enter and back as the options box does.  Each desktop is an X server
// of its own, without a window manager; pointer moves, clicks and keys are
// synthesised with XTest and the screen is read back.
// gtest and the project's headers come before SDL's window-manager header and
// Xlib, whose macros (None, Bool ...) would clash with them.
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "support/WidgetTestKit.h"
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
// clang-format on

extern char** environ;

namespace Zuvi::Test {
namespace {

// Before SDL starts: this program needs real X servers.
const bool kUseX11 = [] {
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  return true;
}();

// An X server of its own with one screen of the given size, which ends with
// its last client; DISPLAY names it while this object lives.
class VirtualScreen {
 public:
  VirtualScreen(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -terminate: the server ends with its last client, this process.
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
                          "-terminate", nullptr};
    bool started = posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (started && poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    const char* old = std::getenv("DISPLAY");
    if (old) oldDisplay_ = old;
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    // A window that goes between the tree query and reading its name (the
    // program remakes its window when the display mode changes) is an
    // error to read, not a reason to end the test process.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~VirtualScreen() {
    if (display_) XCloseDisplay(display_);
    if (!oldDisplay_.empty()) ::setenv("DISPLAY", oldDisplay_.c_str(), 1);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;
  Display* X() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string name_, oldDisplay_;
  Display* display_ = nullptr;
};

class PointerApp : public ZuviAppBase {
 public:
  PointerApp() {
    onlyOneInstance = false;
    useLoadingThread = false;
    width = 800;
    height = 600;
    windowed = false;
    fullScreenDepth = 32;
    title = "Pointer test";
  }
  ~PointerApp() override { StopLoader(); }
  bool SkipFolderChangeHook(const std::string&) override { return true; }
};

// A widget of one colour that keeps the clicks it gets; the test's thread
// reads them while the application's loop runs.
class Target : public Widget {
 public:
  Target(Color colour, int x, int y, int w, int h) : colour(colour) { Resize(x, y, w, h); }
  void Draw(Graphics* g) override {
    g->SetColor(colour);
    g->FillRect(0, 0, mWidth, mHeight);
  }
  void MouseDown(int x, int y, int code) override {
    std::lock_guard<std::mutex> lock(mutex);
    clicks.push_back({x, y});
    Widget::MouseDown(x, y, code);
  }
  std::vector<std::pair<int, int>> TakeClicks() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(clicks, {});
  }
  const Color colour;

 private:
  std::mutex mutex;
  std::vector<std::pair<int, int>> clicks;
};

// Runs on the application's thread at every update: keeps the application
// focused (an inactive one dims its frames) and carries out what the test's
// thread asks for.
class Conductor : public Widget {
 public:
  explicit Conductor(PointerApp& app) : app(app) { Resize(0, 0, 0, 0); }
  void Update() override {
    app.hasFocus = true;
    if (switchToFullScreen.exchange(false)) app.ChangeDisplayMode(false, false, false);  // as the options box does
    if (stop.exchange(false)) app.Shutdown();
  }
  PointerApp& app;
  std::atomic<bool> switchToFullScreen{false}, stop{false};
};

// The application's mapped top-level window on the server, 0 when none.
Window AppWindow(Display* x) {
  Window root = 0, parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(x, children[i], &name) && name && std::string(name) == "Pointer test" &&
        XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

struct ScreenPoint {
  double x, y;
};

// Where the frame is on the screen, found without the program's help: the
// X window's place, and the frame scaled to fit it and centred.
struct Placement {
  double left = 0, top = 0, scale = 1;
  int windowWidth = 0, windowHeight = 0;
  ScreenPoint At(int frameX, int frameY) const { return {left + (frameX + 0.5) * scale, top + (frameY + 0.5) * scale}; }
};

bool FindPlacement(Display* x, Placement& p) {
  Window window = AppWindow(x);
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(x, window, &attributes)) return false;
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child);
  p.windowWidth = attributes.width;
  p.windowHeight = attributes.height;
  p.scale = std::min(attributes.width / 800.0, attributes.height / 600.0);
  p.left = rootX + (attributes.width - std::round(800 * p.scale)) / 2;
  p.top = rootY + (attributes.height - std::round(600 * p.scale)) / 2;
  return true;
}

// Waits until the application's window has the size.
bool WaitForWindowSize(Display* x, int width, int height) {
  Placement p;
  for (int i = 0; i < 200; ++i) {
    if (FindPlacement(x, p) && p.windowWidth == width && p.windowHeight == height) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class ScreenImage {
 public:
  explicit ScreenImage(Display* x) {
    XWindowAttributes root;
    XGetWindowAttributes(x, DefaultRootWindow(x), &root);
    image_ = XGetImage(x, DefaultRootWindow(x), 0, 0, root.width, root.height, AllPlanes, ZPixmap);
  }
  ~ScreenImage() {
    if (image_) XDestroyImage(image_);
  }
  ScreenImage(const ScreenImage&) = delete;
  ScreenImage& operator=(const ScreenImage&) = delete;
  bool Valid() const { return image_ != nullptr; }
  int Width() const { return image_->width; }
  int Height() const { return image_->height; }
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_->width || y >= image_->height) return {-1, -1, -1};
    unsigned long p = XGetPixel(image_, x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }

 private:
  XImage* image_ = nullptr;
};

bool IsCursorGreen(const Rgb& c) { return c.g > 200 && c.r < 80 && c.b < 80; }
bool Near(const Rgb& a, const Color& b) {
  return std::abs(a.r - b.mRed) <= 8 && std::abs(a.g - b.mGreen) <= 8 && std::abs(a.b - b.mBlue) <= 8;
}

// The centre of the green cursor on the screen; false when none is drawn.
bool DrawnCursorCentre(const ScreenImage& screen, ScreenPoint& centre) {
  int x0 = screen.Width(), y0 = screen.Height(), x1 = -1, y1 = -1;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      if (IsCursorGreen(screen.At(x, y))) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return false;
  centre = {(x0 + x1 + 1) / 2.0, (y0 + y1 + 1) / 2.0};
  return true;
}

void PressAltEnter(Display* x) {
  const KeyCode alt = XKeysymToKeycode(x, XK_Alt_L), enter = XKeysymToKeycode(x, XK_Return);
  XTestFakeKeyEvent(x, alt, True, 0);
  XTestFakeKeyEvent(x, enter, True, 0);
  XTestFakeKeyEvent(x, enter, False, 0);
  XTestFakeKeyEvent(x, alt, False, 0);
  XFlush(x);
}

// Moves the pointer over a frame point, checks that the cursor is drawn under
// it over the target's colour, clicks, and checks that the target alone got
// the click, at that point.
void PointAndClick(Display* x, Target& target, Target& other, int frameX, int frameY, const std::string& what) {
  SCOPED_TRACE(what + " at frame (" + std::to_string(frameX) + ", " + std::to_string(frameY) + ")");
  Placement placement;
  ASSERT_TRUE(FindPlacement(x, placement));
  const ScreenPoint pointer = placement.At(frameX, frameY);
  const int px = static_cast<int>(pointer.x), py = static_cast<int>(pointer.y);
  XTestFakeMotionEvent(x, -1, px, py, 0);
  XFlush(x);
  // The cursor is drawn centred on the frame pixel under the pointer: its
  // centre lies within one scaled pixel of the pointer.
  const double tolerance = placement.scale + 1.5;
  ScreenPoint centre{-1, -1};
  bool under = false;
  Rgb below;
  for (int attempt = 0; attempt < 100 && !under; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ScreenImage screen(x);
    ASSERT_TRUE(screen.Valid());
    under = DrawnCursorCentre(screen, centre) && std::abs(centre.x - pointer.x) <= tolerance &&
            std::abs(centre.y - pointer.y) <= tolerance;
    below = screen.At(px, py + static_cast<int>(8 * placement.scale));  // just below the cursor
  }
  EXPECT_TRUE(under) << "pointer (" << px << ", " << py << "), cursor drawn at (" << centre.x << ", " << centre.y
                     << ")";
  EXPECT_TRUE(Near(below, target.colour)) << "under the pointer: " << below.r << "," << below.g << "," << below.b;

  target.TakeClicks();
  other.TakeClicks();
  XTestFakeButtonEvent(x, 1, True, 0);
  XTestFakeButtonEvent(x, 1, False, 0);
  XFlush(x);
  std::vector<std::pair<int, int>> clicks;
  for (int attempt = 0; attempt < 100 && clicks.empty(); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clicks = target.TakeClicks();
  }
  ASSERT_EQ(clicks.size(), 1u) << "clicks on the target";
  EXPECT_LE(std::abs(clicks[0].first - (frameX - target.mX)), 1) << clicks[0].first;
  EXPECT_LE(std::abs(clicks[0].second - (frameY - target.mY)), 1) << clicks[0].second;
  EXPECT_TRUE(other.TakeClicks().empty()) << "the other widget got a click";
}

struct Desktop {
  int width, height;
};

class Pointer : public ::testing::TestWithParam<Desktop> {};

// One desktop a process under CTest: SDL keeps its connection and GL driver
// to the end of the process, and the server ends with it.
TEST_P(Pointer, CursorUnderThePointerAndClicksWhereItIsDrawn) {
  const Desktop desktop = GetParam();
  {
    Platform::ShutdownWindowSystem();  // a server of an earlier desktop in this process
    static std::unique_ptr<VirtualScreen> current;
    current.reset();
    current = std::make_unique<VirtualScreen>(desktop.width, desktop.height);
    VirtualScreen& screen = *current;
    ASSERT_NE(screen.X(), nullptr) << "no X server";
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    {
      PointerApp app;
      app.Init();
      ASSERT_TRUE(app.display && app.display->mInitialized);
      ASSERT_FALSE(app.isWindowed);
      Target left(Color(255, 0, 0), 0, 0, 400, 600), right(Color(0, 0, 255), 400, 0, 400, 600);
      Conductor conductor(app);
      app.widgetManager->AddWidget(&left);
      app.widgetManager->AddWidget(&right);
      app.widgetManager->AddWidget(&conductor);
      MemoryImage green;
      green.Create(8, 8);
      std::fill(green.GetBits(), green.GetBits() + 64, 0xFF00FF00u);
      green.OnPixelsChanged();
      app.UseCustomCursors(true);
      app.SetCursorImage(CURSOR_ARROW, &green);
      app.SetCursor(CURSOR_ARROW);

      // The checks talk to the X server alone, while the application runs
      // its own loop here.
      std::thread checks([&] {
        Display* x = screen.X();
        if (WaitForWindowSize(x, desktop.width, desktop.height)) {
          PointAndClick(x, left, right, 200, 300, "full screen");
          PointAndClick(x, right, left, 650, 90, "full screen");
          PressAltEnter(x);
          if (WaitForWindowSize(x, 800, 600)) {
            PointAndClick(x, right, left, 610, 450, "windowed");
            conductor.switchToFullScreen = true;
            if (WaitForWindowSize(x, desktop.width, desktop.height))
              PointAndClick(x, left, right, 20, 580, "full screen again");
            else
              ADD_FAILURE() << "no full screen from the options box";
          } else {
            ADD_FAILURE() << "no window after Alt+Enter";
          }
        } else {
          ADD_FAILURE() << "no full-screen window";
        }
        conductor.stop = true;
      });
      app.Start();
      checks.join();
      app.widgetManager->RemoveWidget(&left);
      app.widgetManager->RemoveWidget(&right);
      app.widgetManager->RemoveWidget(&conductor);
      app.SetCursorImage(CURSOR_ARROW, nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Desktops, Pointer,
                         ::testing::Values(Desktop{1024, 768}, Desktop{1280, 1024}, Desktop{1920, 1080},
                                           Desktop{2560, 1440}),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace Zuvi::Test
