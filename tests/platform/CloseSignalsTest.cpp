// Close requests by signal: each of SIGTERM, SIGINT and SIGHUP is noted once
// and taken once, and the handler answers again after it was taken.
#include "platform/CloseSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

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
