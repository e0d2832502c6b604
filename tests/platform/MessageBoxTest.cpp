#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/CloseSignals.h"
#include "platform/TextEncoding.h"

extern char** environ;

namespace {

using Platform::MessageBoxButtons;
using Platform::MessageBoxIcon;
using Platform::MessageBoxResult;

TEST(MessageBox, CaptureRecordsBoxesAndAnswers) {
  Platform::MessageBoxCapture capture;
  EXPECT_EQ(Platform::ShowMessageBox("Perf Results", "Total Time: 1.00\n"), MessageBoxResult::Ok);
  EXPECT_EQ(Platform::ShowMessageBox("Quit?", "Really quit?", MessageBoxButtons::YesNo, MessageBoxIcon::Warning),
            MessageBoxResult::Yes);
  capture.SetAnswer(MessageBoxResult::Cancel);
  EXPECT_EQ(Platform::ShowMessageBox("Save", "Save first?", MessageBoxButtons::YesNoCancel), MessageBoxResult::Cancel);

  auto boxes = capture.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].title, "Perf Results");
  EXPECT_EQ(boxes[0].text, "Total Time: 1.00\n");
  EXPECT_EQ(boxes[1].buttons, MessageBoxButtons::YesNo);
  EXPECT_EQ(boxes[1].icon, MessageBoxIcon::Warning);
  EXPECT_EQ(boxes[2].title, "Save");
}

TEST(MessageBox, DefaultAnswerFollowsTheDefaultButton) {
  struct Case {
    MessageBoxButtons buttons;
    int defaultButton;
    MessageBoxResult expected;
  };
  const Case cases[] = {
      {MessageBoxButtons::Ok, 0, MessageBoxResult::Ok},
      {MessageBoxButtons::OkCancel, 1, MessageBoxResult::Cancel},
      {MessageBoxButtons::YesNo, 0, MessageBoxResult::Yes},
      {MessageBoxButtons::YesNo, 1, MessageBoxResult::No},
      {MessageBoxButtons::YesNoCancel, 2, MessageBoxResult::Cancel},
      {MessageBoxButtons::YesNoCancel, 5, MessageBoxResult::Yes},  // out of range: first
  };
  for (const Case& c : cases) {
    Platform::MessageBoxRequest request;
    request.buttons = c.buttons;
    request.defaultButton = c.defaultButton;
    EXPECT_EQ(Platform::DefaultAnswer(request), c.expected) << c.defaultButton;
  }
}

// With SDL's dummy video driver there is no screen to show a box on: the
// call must come back with the default answer rather than wait forever.
TEST(MessageBox, WithoutADisplayReturnsTheDefaultAnswer) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  std::string saved = old ? old : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Platform::MessageBoxRequest request;
  request.title = "MODVAL WARNING!";
  request.text = "WARNING: No file changes detected.";
  request.buttons = MessageBoxButtons::YesNo;
  request.defaultButton = 1;
  EXPECT_EQ(Platform::ShowMessageBox(request), MessageBoxResult::No);
  if (old) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_VIDEODRIVER");
}

// A process started by any thread of this one, or 0.
pid_t AnyChildProcess() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return 0;
  pid_t found = 0;
  while (dirent* e = ::readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream children(std::string("/proc/self/task/") + e->d_name + "/children");
    long pid = 0;
    if (children >> pid) {
      found = pid_t(pid);
      break;
    }
  }
  ::closedir(tasks);
  return found;
}

enum BoxOutcome { kAnswered = 0, kNoBox = 3, kWrongAnswer = 4, kTooSlow = 5, kBoxLeft = 6 };

// The box's side of the test below, run in a fresh process of this test
// program (so no close signal of an earlier test is remembered): a box is
// shown for real, the signal comes once the box's own process is up, and the
// call must come back with the default answer within two seconds, the box's
// process gone.  The process ends with one of the outcomes.
TEST(MessageBoxProcess, DISABLED_ShowsABoxUntilACloseSignal) {
  if (!std::getenv("BAKEWHIRL_BOX_PROCESS")) GTEST_SKIP() << "run by CloseSignalEndsABoxOnScreen";
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  Platform::CatchCloseSignals();
  const pid_t self = ::getpid();
  std::atomic<pid_t> boxProcess{0};
  std::atomic<std::chrono::steady_clock::rep> signalled{0};
  std::thread closer([&] {
    for (int i = 0; i < 600 && boxProcess == 0; ++i) {
      boxProcess = AnyChildProcess();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (boxProcess == 0) ::_exit(kNoBox);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    signalled = std::chrono::steady_clock::now().time_since_epoch().count();
    ::kill(self, SIGTERM);
  });
  Platform::MessageBoxRequest request;
  request.title = "FATAL ERROR";
  request.text = "Demo file not found: zuviapp.dmo";
  request.buttons = MessageBoxButtons::YesNo;
  request.defaultButton = 1;
  MessageBoxResult answer = Platform::ShowMessageBox(request);
  auto took =
      std::chrono::steady_clock::now().time_since_epoch() - std::chrono::steady_clock::duration(signalled.load());
  closer.join();
  if (answer != MessageBoxResult::No) ::_exit(kWrongAnswer);
  if (took > std::chrono::seconds(2)) ::_exit(kTooSlow);
  if (::kill(boxProcess, 0) == 0) ::_exit(kBoxLeft);
  ::_exit(kAnswered);
}

// The box is really shown, in an X server (the test command runs the suites
// in one).
TEST(MessageBox, CloseSignalEndsABoxOnScreenWithItsDefaultAnswer) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back("BAKEWHIRL_BOX_PROCESS=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = "/proc/self/exe";
  std::string filter = "--gtest_filter=MessageBoxProcess.DISABLED_ShowsABoxUntilACloseSignal";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 1200 && ended == 0; ++i) {
    ended = ::waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (ended == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the box outlived the close signal by a minute";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), kAnswered) << "3: no box shown, 4: wrong answer, 5: too slow, 6: box left";
}

TEST(TextEncoding, Cp1252RoundTripsThroughUtf8) {
  const std::string cp1252 = "Caf\xE9 \x80 5 \x93ok\x94 \x99";
  const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x9Cok\xE2\x80\x9D \xE2\x84\xA2";
  EXPECT_EQ(Platform::Cp1252ToUtf8(cp1252), utf8);
  EXPECT_EQ(Platform::Utf8ToCp1252(utf8), cp1252);
  // No Windows-1252 form: '?'; a stray continuation byte is kept as a byte.
  EXPECT_EQ(Platform::Utf8ToCp1252("\xE4\xB8\xAD|\xA9|\xC3"), "?|\xA9|\xC3");
}

}  // namespace
