#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, CountersAdvanceTogetherWithSleep) {
  const uint32_t tick0 = Platform::TickCount();
  const int64_t perf0 = Platform::PerformanceCounter();
  const uint64_t tsc0 = Platform::TimeStampCounter();
  Platform::SleepMilliseconds(40);
  // Ticks are compared by difference, which stays right across the wrap.
  const uint32_t ticks = Platform::TickCount() - tick0;
  const double perfMs = double(Platform::PerformanceCounter() - perf0) * 1000.0 / double(Platform::PerformanceFrequency());
  EXPECT_GE(ticks, 39u);
  EXPECT_LT(ticks, 2000u);
  EXPECT_GE(perfMs, 40.0);
  EXPECT_LT(perfMs, 2000.0);
  EXPECT_GT(Platform::TimeStampCounter(), tsc0);
}

TEST(Clock, SleepZeroOnlyYields) {
  const int64_t before = Platform::PerformanceCounter();
  Platform::SleepMilliseconds(0);
  const double ms = double(Platform::PerformanceCounter() - before) * 1000.0 / double(Platform::PerformanceFrequency());
  EXPECT_LT(ms, 20.0);
}

}  // namespace
