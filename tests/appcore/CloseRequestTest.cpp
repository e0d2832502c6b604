// A close asked for by signal (SIGTERM, SIGINT, SIGHUP) ends the program the
// way the window's close button does, whatever the loop is doing: the close
// message, the shut-down, the settings written; before a user would notice a
// delay.  The signal is a real one from another thread, so the time from it
// to the end is real time, checked with the headroom a loaded machine and a
// sanitized build need; the loop itself runs on the test kit's clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "framework/widgets/Dialog.h"
#include "platform/Clock.h"
#include "platform/CloseSignals.h"
#include "platform/SettingsStore.h"
#include "support/RealTime.h"
#include "support/TestApp.h"

namespace Zuvi::Test {
namespace {

using Clock = std::chrono::steady_clock;

// Loads until it is told to stop, however long that takes.
class SlowLoadingApp : public TestApp {
 public:
  void LoaderBody() override {
    while (!shutDown) Platform::SleepMilliseconds(1);
  }
};

// Steps the loop until it ends; the time limit only catches a hang.
void RunUntilShutDown(ZuviAppBase& app) {
  auto deadline = Clock::now() + std::chrono::seconds(60);
  bool updated = false;
  while (!app.shutDown && Clock::now() < deadline) app.RunLoopStep(updated);
}

TEST(CloseRequest, ASignalClosesTheProgramInEveryState) {
  const char* const key = "BakewhirlTest\\CloseRequest";
  struct Case {
    const char* state;
    int signal;
    bool writesSettings;  // a played demo leaves the settings alone
    std::function<void(SlowLoadingApp&)> run;
  } cases[] = {
      {"playing", SIGTERM, true, [](SlowLoadingApp& app) { RunUntilShutDown(app); }},
      {"loading", SIGINT, true,
       [](SlowLoadingApp& app) {
         app.useLoadingThread = true;
         app.Start();
       }},
      {"modal dialog", SIGHUP, true,
       [](SlowLoadingApp& app) {
         auto* dialog = new Dialog(nullptr, nullptr, 77, true, "Question", "Really?", "", BUTTON_MODE_NONE);
         app.AddDialog(dialog);
         EXPECT_EQ(dialog->WaitForResult(false), Dialog::kNoResult);
       }},
      {"demo fast-forward", SIGTERM, false,
       [](SlowLoadingApp& app) {
         // An empty stream runs on without input; on the standing clock the
         // fast-forward would never stop to draw.
         app.playingDemo = true;
         app.demoRunToEnd = true;
         RunUntilShutDown(app);
       }},
  };
  Platform::CatchCloseSignals();
  Platform::TakeCloseSignal();  // a request left by another test
  for (const Case& c : cases) {
    SlowLoadingApp app;
    app.registryKey = key;
    app.Init();
    ASSERT_TRUE(app.initialized) << c.state;
    Clock::time_point sent;
    std::thread sender([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sent = Clock::now();
      ::kill(::getpid(), c.signal);
    });
    c.run(app);
    auto ended = Clock::now();
    sender.join();
    EXPECT_TRUE(app.shutDown) << c.state;
    EXPECT_TRUE(app.closeReceived) << c.state << ": not closed through the close message";
    EXPECT_LT(ended - sent, RealTimeLimit(kUserNotices)) << c.state;
    // The shut-down wrote the settings: the run ended properly.
    uint32_t type = 0;
    std::vector<uint8_t> inProgress;
    EXPECT_TRUE(Platform::ReadSettingValue(key, "", "InProgress", type, inProgress)) << c.state;
    if (c.writesSettings) {
      EXPECT_EQ(inProgress, (std::vector<uint8_t>{0, 0, 0, 0})) << c.state;
    }
  }
  Platform::DeleteSettingValue(key, "", "InProgress");
}

}  // namespace
}  // namespace Zuvi::Test
