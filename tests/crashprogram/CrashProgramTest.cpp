// "bakewhirl -crash" in a real window (run under a virtual X server): the
// program faults, its report process writes the symbolised "crash.txt",
// puts the report on the clipboard and shows "Fatal Error!" with the report
// and "Close Now" alone; a click on "Close Now" ends it, and the program
// ends by its fault.  With a report server set, "Send Report" and
// "Continue" post the report with the demo being recorded.
// gtest comes before Xlib, whose macros (None, Bool ...) would clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/SettingsStore.h"
#include "support/OneShotServer.h"
#include "support/ProgramKit.h"

namespace {

using Zuvi::Test::WaitUntil;

const char* const kSettingsKey = "Redavad Eziva\\Bakewhirl";

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The mapped top-level window with that title, whichever process owns it.
Window FindWindow(Display* display, const char* name) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char* title = nullptr;
    bool match = XFetchName(display, children[i], &title) && title && std::strcmp(title, name) == 0;
    if (title) XFree(title);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// The CLIPBOARD selection's text, asked for as UTF-8.
std::string ReadClipboard(Display* display) {
  Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom property = XInternAtom(display, "CRASH_TEST_CLIP", False);
  XConvertSelection(display, clipboard, utf8, property, w, CurrentTime);
  XFlush(display);
  std::string text;
  XEvent event;
  bool answered = WaitUntil([&] { return XCheckTypedWindowEvent(display, w, SelectionNotify, &event) == True; }, 5);
  if (answered && event.xselection.property != 0) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data)
      text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
  }
  XDestroyWindow(display, w);
  return text;
}

// A left click at (x, y) of the window, as the X server would deliver it.
void Click(Display* display, Window window, int x, int y) {
  for (int type : {MotionNotify, ButtonPress, ButtonRelease}) {
    XEvent e{};
    e.type = type;
    if (type == MotionNotify) {
      e.xmotion.window = window;
      e.xmotion.root = DefaultRootWindow(display);
      e.xmotion.x = x;
      e.xmotion.y = y;
      e.xmotion.same_screen = True;
      XSendEvent(display, window, True, PointerMotionMask, &e);
    } else {
      e.xbutton.window = window;
      e.xbutton.root = DefaultRootWindow(display);
      e.xbutton.x = x;
      e.xbutton.y = y;
      e.xbutton.button = Button1;
      e.xbutton.same_screen = True;
      e.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
      XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
    }
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

struct Pixel {
  int r, g, b;
  // Within the rounding of a 16-bit display.
  bool Near(int red, int green, int blue) const {
    return std::abs(r - red) <= 8 && std::abs(g - green) <= 8 && std::abs(b - blue) <= 8;
  }
};

Pixel PixelAt(XImage* image, int x, int y) {
  unsigned long p = XGetPixel(image, x, y);
  return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// The share of pixels of a rectangle of the image that are white.
double WhiteShare(XImage* image, int x0, int y0, int w, int h) {
  int white = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      Pixel p = PixelAt(image, x, y);
      white += p.Near(255, 255, 255);
    }
  return double(white) / (w * h);
}

// The program, started with its arguments in a real window; its pid or -1.
pid_t StartCrashing(std::vector<std::string> args) {
  return Zuvi::Test::StartProgramInX11(BAKEWHIRL_PROGRAM, std::move(args));
}

// Ends the program whatever way the test leaves.
struct ProgramGuard {
  pid_t pid;
  ~ProgramGuard() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Waits for the window of that title to show its button-face background.
Window WaitForDrawnWindow(Display* display, const char* title) {
  Window window = 0;
  bool drawn = WaitUntil(
      [&] {
        window = FindWindow(display, title);
        if (!window) return false;
        XImage* image = XGetImage(display, window, 0, 0, 8, 8, AllPlanes, ZPixmap);
        if (!image) return false;
        bool face = PixelAt(image, 2, 2).Near(212, 208, 200);
        XDestroyImage(image);
        return face;
      },
      30);
  return drawn ? window : 0;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program works in its own folder, so its report lands beside it; the
// report and the setting of a report server never outlast a test.
class CrashProgram : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(BAKEWHIRL_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime takes the faults before the crash handler sees them";
#endif
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName) GTEST_SKIP() << "no X display";
    display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "cannot open the X display";
    XSetErrorHandler(IgnoreXErrors);
    std::filesystem::remove(report);
    Platform::DeleteSettingValue(kSettingsKey, "", "ReportServerHost");
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
    std::filesystem::remove(report);
    Platform::DeleteSettingValue(kSettingsKey, "", "ReportServerHost");
  }

  Display* display = nullptr;
  const std::filesystem::path report = std::filesystem::path(BAKEWHIRL_PROGRAM).parent_path() / "crash.txt";
};

TEST_F(CrashProgram, CrashLeavesAReportAndAWindowThatCloseNowEnds) {
  pid_t pid = StartCrashing({"-crash"});
  ASSERT_GT(pid, 0);
  ProgramGuard guard{pid};

  Window window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(display, "Fatal Error!")) != 0; }, 30))
      << "the crash window did not appear";
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 300);

  // The window is drawn: the button-face background, the report's white
  // box and, with no report server set, one "Close Now" across the bottom.
  XImage* image = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (image) XDestroyImage(image);
        image = XGetImage(display, window, 0, 0, 400, 300, AllPlanes, ZPixmap);
        if (!image) return false;
        return PixelAt(image, 2, 2).Near(212, 208, 200);
      },
      10))
      << "the crash window was never drawn: " << (image ? PixelAt(image, 2, 2).r : -1) << ","
      << (image ? PixelAt(image, 2, 2).g : -1) << "," << (image ? PixelAt(image, 2, 2).b : -1);
  EXPECT_GT(WhiteShare(image, 10, 94, 360, 164), 0.6);
  EXPECT_EQ(WhiteShare(image, 10, 270, 380, 20), 0.0);
  EXPECT_TRUE(PixelAt(image, 4, 280).Near(212, 208, 200));
  XDestroyImage(image);

  std::string clipboard = ReadClipboard(display);
  EXPECT_EQ(clipboard.rfind("Exception: Access Violation (code 0xc0000005)", 0), 0u) << clipboard.substr(0, 200);

  Click(display, window, 200, 280);
  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20)) << "Close Now did not end it";
  guard.pid = 0;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;

  const std::string text = ReadFile(report);
  EXPECT_EQ(clipboard + "\n", text);
  const char* expected[] = {
      "Exception: Access Violation (code 0xc0000005) at address ",
      "\r\nModule: libzuvi_platform.so\r\nLogical Address: ",
      " Platform::CrashOnPurpose()+",     // the faulting function
      "CrashHandler.cpp line ",           // its source file and line
      " main+",                           // the program's entry point below it
      "Main.cpp line ",
      "\r\nParams: ",
      "\r\nRAX:", "\r\nRIP:", "  RBP:", "\r\nCS:0033 ", "\r\nFlags:",
      " Ver: ", "\r\nSDL Ver: ",          // the system information lines
      "\r\nProduct: Bakewhirl\r\nVersion: 8.0\r\nTime Loaded: ",  // the application's crash text
  };
  size_t at = 0;
  for (const char* piece : expected) {
    size_t found = text.find(piece, at);
    EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << piece << "\n" << text;
    if (found != std::string::npos) at = found;
  }
}

TEST_F(CrashProgram, SendReportPostsTheReportWithTheRecordedDemo) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bakewhirl-crashsend-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string demo = (dir / "crash.dmo").string();

  Zuvi::Test::OneShotServer server({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
  const std::string host = server.HostAndPort();
  ASSERT_TRUE(Platform::WriteSettingValue(kSettingsKey, "", "ReportServerHost", Platform::REG_SZ, host.c_str(),
                                          host.size() + 1));
  struct Cleanup {
    std::filesystem::path dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{dir};

  pid_t pid = StartCrashing({"-demofile=" + demo, "-record", "-crash"});
  ASSERT_GT(pid, 0);
  ProgramGuard guard{pid};
  Window window = WaitForDrawnWindow(display, "Fatal Error!");
  ASSERT_NE(window, 0u) << "the crash window did not appear";
  Click(display, window, 100, 280);  // Send Report
  window = WaitForDrawnWindow(display, "Error Details");
  ASSERT_NE(window, 0u) << "the details window did not appear";
  Click(display, window, 100, 280);  // Continue

  int status = 0;
  ASSERT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30))
      << "the windows did not close after the report was sent";
  guard.pid = 0;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;

  const std::string& request = server.Request();
  const std::string recorded = ReadFile(demo);
  EXPECT_FALSE(recorded.empty()) << "the recorded demo was not written";
  EXPECT_EQ(request.rfind("POST /plumet_error.php HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(request.find("Host: " + host + "\r\n"), std::string::npos);
  EXPECT_NE(request.find("name=\"prod\"\r\n\r\nBakewhirl\r\n"), std::string::npos);
  EXPECT_NE(request.find("name=\"version\"\r\n\r\n8.0\r\n"), std::string::npos);
  EXPECT_NE(request.find("name=\"errortext\"\r\n\r\nException: Access Violation (code 0xc0000005)"),
            std::string::npos);
  EXPECT_NE(request.find("filename=\"corvane.dmo\"\r\nContent-Type: application/octet-stream\r\n\r\n" + recorded +
                         "\r\n-----------------------------7d3e1f30eec--\r\n"),
            std::string::npos);
}

}  // namespace
