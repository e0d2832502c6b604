/*
 * Derives the tick count and the performance counter from one monotonic nanosecond reading, so
 * they share a time base, and sleeps through signal interruptions.
 */
#include "platform/Clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Platform {

namespace {

int64_t MonotonicNanoseconds() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The seconds are widened first, so the product does not overflow where time_t has 32 bits.
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

uint32_t TickCount() {
  // The cast keeps the low 32 bits: 4294967296 ms becomes 0.
  return uint32_t(uint64_t(MonotonicNanoseconds()) / 1000000u);
}

int64_t PerformanceCounter() { return MonotonicNanoseconds(); }

int64_t PerformanceFrequency() { return 1000000000; }

uint64_t TimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return uint64_t(MonotonicNanoseconds());
#endif
}

void SleepMilliseconds(uint32_t ms) {
  if (ms == 0) {
    ::sched_yield();
    return;
  }
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep refuses a nanosecond part of a full second or
  // more.
  timespec req{time_t(ms / 1000), long(ms % 1000) * 1000000L};
  timespec rem;
  // Sleep the whole time even when a signal interrupts the wait.
  while (::nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

}  // namespace Platform
