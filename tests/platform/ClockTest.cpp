#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "support/RealTime.h"

namespace {

using Reference = std::chrono::steady_clock;

double Milliseconds(Reference::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double PerformanceMs(int64_t from, int64_t to) {
  return double(to - from) * 1000.0 / double(Platform::PerformanceFrequency());
}

// These are the platform's real clocks, so the test sleeps for real.  The
// counters are read inside an interval of the standard monotonic clock and
// must fit in it, which pins their units however long a loaded machine
// makes the sleep; only a sleep that took seconds would mean a wrong unit.
TEST(Clock, CountersAdvanceTogetherWithSleep) {
  const auto outerStart = Reference::now();
  const uint32_t tick0 = Platform::TickCount();
  const int64_t perf0 = Platform::PerformanceCounter();
  const uint64_t tsc0 = Platform::TimeStampCounter();
  Platform::SleepMilliseconds(40);
  const uint64_t tsc1 = Platform::TimeStampCounter();
  const int64_t perf1 = Platform::PerformanceCounter();
  // Ticks are compared by difference, which stays right across the wrap.
  const uint32_t ticks = Platform::TickCount() - tick0;
  const double outerMs = Milliseconds(Reference::now() - outerStart);

  const double perfMs = PerformanceMs(perf0, perf1);
  EXPECT_GE(perfMs, 40.0);
  EXPECT_LE(perfMs, outerMs);
  // The tick count is truncated to whole milliseconds at both ends.
  EXPECT_GE(double(ticks), perfMs - 1.0);
  EXPECT_LE(double(ticks), outerMs + 1.0);
  EXPECT_GT(tsc1, tsc0);
  // Slept in seconds it would take 40 s.
  EXPECT_LT(outerMs, Milliseconds(Zuvi::Test::RealTimeLimit(std::chrono::seconds(1))));
}

// A yield returns as soon as the scheduler lets it; a sleep would show in
// every one of a few tries, where a loaded machine delays only some of them.
TEST(Clock, SleepZeroOnlyYields) {
  double fastest = 1e9;
  for (int i = 0; i < 10; ++i) {
    const int64_t before = Platform::PerformanceCounter();
    Platform::SleepMilliseconds(0);
    fastest = std::min(fastest, PerformanceMs(before, Platform::PerformanceCounter()));
  }
  EXPECT_LT(fastest, 20.0);
}

}  // namespace
