// Close requests by signal: each of SIGTERM, SIGINT and SIGHUP is noted once
// and taken once, and the handler answers again after it was taken.
#include "platform/CloseSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "platform/MessageBox.h"

TEST(CloseSignals, EachCloseSignalIsTakenOnceAndCaughtAgainAfterwards) {
  Platform::CatchCloseSignals();
  Platform::TakeCloseSignal();  // a request left by another test
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (int round = 0; round < 2; ++round) {
      ASSERT_FALSE(Platform::CloseSignalPending());
      // Were the handler not there (or not put back), the test process would end here.
      ASSERT_EQ(::raise(signal), 0);
      EXPECT_TRUE(Platform::CloseSignalPending()) << signal;
      EXPECT_TRUE(Platform::TakeCloseSignal()) << signal;
      EXPECT_FALSE(Platform::TakeCloseSignal()) << signal;
    }
  }
}

// Asked to close by a signal, the program may have no one left to answer a
// question: a box that could be shown is answered by its default button.
// (Were it shown, nobody would press a button and the test would hang.)
TEST(CloseSignals, AfterACloseSignalNoBoxWaitsForAnAnswer) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display to show a box on";
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  Platform::CatchCloseSignals();
  ASSERT_EQ(::raise(SIGTERM), 0);
  Platform::TakeCloseSignal();
  EXPECT_TRUE(Platform::CloseSignalReceived());
  Platform::MessageBoxRequest request;
  request.title = "Hardware Acceleration";
  request.text = "Keep it switched on?";
  request.buttons = Platform::MessageBoxButtons::YesNo;
  request.defaultButton = 0;  // a box closed without a button would say No
  EXPECT_EQ(Platform::ShowMessageBox(request), Platform::MessageBoxResult::Yes);
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
}
