// The program itself in a real window (run under a virtual X server): it
// opens 800 x 600, a second start notifies the first and ends with 0, and a
// window close ends it with 0 after writing its settings; so do SIGTERM,
// SIGINT and SIGHUP, within a second, also while it plays a demo.  Without
// a display it says so and ends with an error.
// gtest comes before Xlib, whose macros (None, Bool ...) would clash with it.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "support/ProgramKit.h"
#include "support/RealTime.h"

namespace {

using Zuvi::Test::WaitUntil;
using Clock = std::chrono::steady_clock;

pid_t StartProgram(std::vector<std::string> args = {}) {
  return Zuvi::Test::StartProgramInX11(BAKEWHIRL_PROGRAM, std::move(args));
}

// Exit code of the process, or -1 when it did not end in time.
int WaitForExit(pid_t pid, int seconds) {
  int status = 0;
  bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Top-level windows in stacking order, bottom first.
std::vector<Window> TopLevel(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    out.assign(children, children + count);
    XFree(children);
  }
  return out;
}

// The process that owns a window, from the property the toolkit sets.
long WindowPid(Display* display, Window w) {
  Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == 0) return -1;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// The mapped top-level window with that title, belonging to that process
// (other programs may run side by side on the same display).
Window FindWindow(Display* display, const char* name, pid_t pid) {
  for (Window w : TopLevel(display)) {
    char* title = nullptr;
    bool match = XFetchName(display, w, &title) && title && std::strcmp(title, name) == 0;
    if (title) XFree(title);
    XWindowAttributes attributes;
    if (match && WindowPid(display, w) == pid && XGetWindowAttributes(display, w, &attributes) &&
        attributes.map_state == IsViewable)
      return w;
  }
  return 0;
}

// Other tests open and close windows on the same X server, so a window listed
// a moment ago may be gone when it is read: such errors are expected, and
// Xlib's default handler would end the test process on them.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Ends a started program whatever way the test leaves, so a failed assertion
// never leaves a window running that keeps the test run waiting.
struct ProgramGuard {
  std::vector<pid_t> pids;
  void EndAll() {
    for (pid_t pid : pids) {
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    pids.clear();
  }
  ~ProgramGuard() { EndAll(); }
};

int StackIndex(Display* display, Window w) {
  std::vector<Window> all = TopLevel(display);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == w) return static_cast<int>(i);
  return -1;
}

// The X display to watch the program on, and a settings home of the test's own.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName) GTEST_SKIP() << "no X display";
    display = XOpenDisplay(nullptr);
    if (!display) GTEST_SKIP() << "cannot open the X display";
    XSetErrorHandler(IgnoreXErrors);
    home = std::string(TEST_BINARY_DIR) + "/test-home/program-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    guard.EndAll();
    if (display) XCloseDisplay(display);
    std::filesystem::remove_all(home);
  }
  Display* display = nullptr;
  std::string home;
  ProgramGuard guard;
};

TEST_F(Program, RunsInAWindowKeepsOneInstanceAndClosesCleanly) {

  pid_t first = StartProgram();
  guard.pids.push_back(first);
  ASSERT_GT(first, 0);
  Window window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = FindWindow(display, "Bakewhirl", first)) != 0; }, 20))
      << "the program's window did not appear";
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
  EXPECT_EQ(attributes.width, 800);
  EXPECT_EQ(attributes.height, 600);

  // Cover the program's window, then start it again: the second instance
  // ends at once and the first comes back to the front.
  XSetWindowAttributes cover{};
  cover.override_redirect = True;
  Window coverWindow = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &cover);
  XMapRaised(display, coverWindow);
  XSync(display, False);
  ASSERT_LT(StackIndex(display, window), StackIndex(display, coverWindow));

  pid_t second = StartProgram();
  guard.pids.push_back(second);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitForExit(second, 20), 0);
  EXPECT_TRUE(WaitUntil([&] { return StackIndex(display, window) > StackIndex(display, coverWindow); }, 10))
      << "the first instance did not come to the front";

  // Close the window the way a window manager does.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
  EXPECT_EQ(WaitForExit(first, 20), 0);

  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(Platform::ReadSettingValue("Redavad Eziva\\Bakewhirl", "", "InProgress", type, data));
  EXPECT_EQ(type, Platform::REG_DWORD);
  EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_TRUE(Platform::ReadSettingValue("Redavad Eziva\\Bakewhirl", "", "MusicVolume", type, data));

  XDestroyWindow(display, coverWindow);
}

// Sends the signal once the program's window is up, then waits for the end:
// the exit code and the time it took; -1 when it did not end in time, -2
// when it ended before the signal.
int CloseBySignal(Display* display, pid_t pid, int signal, int settleMs, Clock::duration& took) {
  if (!WaitUntil([&] { return FindWindow(display, "Bakewhirl", pid) != 0; }, 20)) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  if (waitpid(pid, nullptr, WNOHANG) != 0) return -2;  // it ended by itself
  auto sent = Clock::now();
  kill(pid, signal);
  int code = WaitForExit(pid, 60);  // only a hang takes that long
  took = Clock::now() - sent;
  return code;
}

TEST_F(Program, CloseSignalsEndItAsTheCloseButtonDoes) {
  const std::string demo = "-demofile=" + home + "/run.dmo";

  const struct {
    const char* what;
    std::vector<std::string> args;
    int signal;
    int settleMs;
  } runs[] = {
      {"loading", {}, SIGTERM, 0},
      {"playing, recording a demo", {"-record", demo}, SIGHUP, 2500},
      {"playing the demo back", {"-play", demo}, SIGINT, 500},
  };
  for (const auto& run : runs) {
    pid_t pid = StartProgram(run.args);
    guard.pids.push_back(pid);
    ASSERT_GT(pid, 0);
    Clock::duration took{};
    EXPECT_EQ(CloseBySignal(display, pid, run.signal, run.settleMs, took), 0) << run.what;
    // Another process ending is real time: no later than a user would
    // notice, with the headroom a loaded machine and a sanitized build need.
    EXPECT_LT(took, Zuvi::Test::RealTimeLimit(Zuvi::Test::kUserNotices)) << run.what;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(Platform::ReadSettingValue("Redavad Eziva\\Bakewhirl", "", "InProgress", type, data)) << run.what;
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0})) << run.what;
  }
  // The recorded run was closed through the close message, so its demo ends
  // there and plays back.
  EXPECT_TRUE(std::filesystem::exists(home + "/run.dmo"));
}

// The first run ends its title by going full screen with hardware
// acceleration asked for; on this machine's renderer (the software GL driver
// of the virtual X server, or SDL's own) it goes full screen in 2D: closed,
// it ends at once, with no question waiting and no Is3D=1 stored.
TEST_F(Program, FirstRunGoesFullScreenIn2DOnASoftwareRenderer) {
  pid_t pid = StartProgram();
  guard.pids.push_back(pid);
  ASSERT_GT(pid, 0);
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  ASSERT_TRUE(WaitUntil(
      [&] {
        Window window = FindWindow(display, "Bakewhirl", pid);
        XWindowAttributes attributes;
        return window && XGetWindowAttributes(display, window, &attributes) && attributes.width == screenWidth &&
               attributes.height == screenHeight;
      },
      90))
      << "no full-screen window";
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitForExit(pid, 20), 0) << "-1: still running (a question waiting for an answer?)";

  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(Platform::ReadSettingValue("Redavad Eziva\\Bakewhirl", "", "ScreenMode", type, data));
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 0, 0, 0})) << "full screen kept";
  if (Platform::ReadSettingValue("Redavad Eziva\\Bakewhirl", "", "Is3D", type, data)) {
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 0, 0, 0})) << "Is3D stored on";
  }
}

// Started where there is no display and no video driver was asked for, the
// program says so in one line and ends with an error at once, leaving the
// one-instance lock free for the next start.
TEST(ProgramWithoutDisplay, SaysSoAndEndsWithAnError) {
  const std::string home = std::string(TEST_BINARY_DIR) + "/test-home/no-display-" + std::to_string(getpid());
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" && name != "XDG_CONFIG_HOME" &&
        name != "XDG_DATA_HOME")
      env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + home + "/config");
  env.push_back("XDG_DATA_HOME=" + home + "/data");
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = BAKEWHIRL_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  const std::string errors = home + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ProgramGuard guard;
  guard.pids.push_back(pid);

  const int code = WaitForExit(pid, 60);
  EXPECT_GT(code, 0) << "ended with an error (-1: still running)";
  std::ifstream in(errors);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0] + "\n...");
  EXPECT_NE(lines[0].find("no display (DISPLAY and WAYLAND_DISPLAY are not set)"), std::string::npos) << lines[0];

  const char* ownConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = ownConfig ? ownConfig : "";
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  {
    Platform::SingleInstance next;
    EXPECT_TRUE(next.Acquire("BakewhirlMutex")) << "the lock is free for the next start";
  }
  if (ownConfig)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(home);
}

}  // namespace

namespace {

// The window's UTF-8 title (the one a system message box carries).
std::string Utf8Title(Display* display, Window w) {
  Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, w, nameAtom, 0, 256, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 8)
    title.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return title;
}

// A mapped top-level window with that title, whoever owns it.
bool WindowTitled(Display* display, const char* name) {
  for (Window w : TopLevel(display)) {
    char* title = nullptr;
    bool match = (XFetchName(display, w, &title) && title && std::strcmp(title, name) == 0) ||
                 Utf8Title(display, w) == name;
    if (title) XFree(title);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable) return true;
  }
  return false;
}

}  // namespace

// A demo that cannot be read stops the start with its error in a box, and a
// close signal ends the box and the program: the failure's exit code, soon,
// and no box left behind.  A FIFO and an endless device are refused unread
// (before, the one hung deaf to signals and the other grew without end).
TEST_F(Program, AnUnreadableDemoEndsTheStartWithAFailureThatASignalCloses) {
  const std::string fifo = home + "/demo.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& demo : {home + "/none.dmo", fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(demo);
    pid_t pid = StartProgram({"-play", "-demofile=" + demo});
    guard.pids.push_back(pid);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowTitled(display, "FATAL ERROR"); }, 30)) << "no error box";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto sent = Clock::now();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 20), 1);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(4));
    EXPECT_TRUE(WaitUntil([&] { return !WindowTitled(display, "FATAL ERROR"); }, 5)) << "the box stayed";
  }
}
