// Clocks and sleeping.
//
// The framework measures time four ways: a millisecond tick count (unsigned
// 32-bit, wraps after about 49.7 days, so times are compared by difference),
// a high-resolution performance counter with its frequency, the processor's
// time-stamp counter (for the profiler), and sleeping the calling thread.
// All clocks are monotonic: they never jump when the wall clock is changed.
//
// Limits: on processors without a readable time-stamp counter, it is
// emulated with the monotonic clock in nanoseconds.
#pragma once

#include <cstdint>

namespace Platform {

// Milliseconds of the monotonic clock, truncated to 32 bits.
uint32_t TickCount();

// The performance counter and its counts per second (never 0 here).
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// The processor's time-stamp counter.
uint64_t TimeStampCounter();

// Suspends the calling thread for ms milliseconds; 0 only yields the rest of
// its time slice to other threads.
void SleepMilliseconds(uint32_t ms);

}  // namespace Platform
