#include "framework/app/PrecisionTimer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"
#include "platform/ThreadPriority.h"

namespace {

TEST(PrecisionTimer, MeasuresMillisecondsAndKeepsTheStoppedDuration) {
  Zuvi::PrecisionTimer timer;
  EXPECT_EQ(timer.GetDuration(), 0.0);
  timer.Stop();  // not running: nothing happens
  EXPECT_EQ(timer.GetDuration(), 0.0);

  // A real sleep, measured inside an interval of the standard monotonic
  // clock: the timer's milliseconds must fit in it however long a loaded
  // machine makes the sleep.
  const auto outerStart = std::chrono::steady_clock::now();
  timer.Start();
  EXPECT_TRUE(timer.IsRunning());
  Platform::SleepMilliseconds(30);
  const double running = timer.GetDuration();
  const double outer = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - outerStart).count();
  EXPECT_GE(running, 30.0);
  EXPECT_LE(running, outer);
  timer.Stop();
  const double stopped = timer.GetDuration();
  EXPECT_GE(stopped, running);
  Platform::SleepMilliseconds(5);
  EXPECT_EQ(timer.GetDuration(), stopped);
  EXPECT_EQ(timer.GetDuration(), stopped);
}

TEST(PrecisionTimer, CpuClockRateIsPlausibleAndPriorityRestored) {
  const int64_t rate = Zuvi::MeasureCpuClock();
  // Any real time-stamp counter ticks between 10 MHz and 20 GHz.
  EXPECT_GT(rate, 10000000);
  EXPECT_LT(rate, 20000000000LL);
  EXPECT_EQ(Platform::CurrentThreadPriority(), Platform::THREAD_PRIORITY_NORMAL);
}

}  // namespace
