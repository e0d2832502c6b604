/*
 * Turns differences of the performance counter into milliseconds and uses the same counter to
 * gauge the time-stamp rate. Stop and GetDuration both go through Measure, which overwrites
 * duration_, so the figure taken by Stop stays readable until a later run is measured.
 */
#include "framework/app/PrecisionTimer.h"

#include "platform/Clock.h"
#include "platform/ThreadPriority.h"

namespace Zuvi {

void PrecisionTimer::Start() {
  running_ = true;
  start_ = Platform::PerformanceCounter();
}

void PrecisionTimer::Stop() {
  if (!running_) return;
  Measure();
  running_ = false;
}

double PrecisionTimer::GetDuration() {
  if (running_) Measure();
  return duration_;
}

void PrecisionTimer::Measure() {
  const int64_t now = Platform::PerformanceCounter();
  const int64_t frequency = Platform::PerformanceFrequency();
  // At 1,000,000 counts per second, 5,000 counts become 5,000,000 / 1,000,000 = 5.0 ms.
  duration_ = frequency > 0 ? double((now - start_) * 1000) / double(frequency) : 0.0;
}

PrecisionTimer& GlobalPrecisionTimer() {
  static PrecisionTimer timer;
  return timer;
}

int64_t MeasureCpuClock() {
  // The old priority is put back on both ways out.
  const int previous = Platform::CurrentThreadPriority();
  // Without the right to raise it, the measurement runs at the old priority.
  Platform::SetCurrentThreadPriority(Platform::THREAD_PRIORITY_HIGHEST);
  const int64_t frequency = Platform::PerformanceFrequency();
  if (frequency <= 0) {
    Platform::SetCurrentThreadPriority(previous);
    return 0;
  }
  const int64_t target = Platform::PerformanceCounter() + frequency / 100;
  const uint64_t before = Platform::TimeStampCounter();
  while (Platform::PerformanceCounter() < target) {
  }
  const uint64_t after = Platform::TimeStampCounter();
  Platform::SetCurrentThreadPriority(previous);
  // The wait lasted a hundredth of a second, so 30,000,000 ticks mean 3,000,000,000 per second.
  return int64_t(after - before) * 100;
}

}  // namespace Zuvi
