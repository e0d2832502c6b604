// Millisecond stopwatch on the performance counter, and the measurement of
// the processor's time-stamp rate.
#pragma once

#include <cstdint>

namespace Zuvi {

class PrecisionTimer {
 public:
  void Start();
  // Measures the duration when running, then stops; otherwise nothing.
  void Stop();
  // Milliseconds from Start to now (running) or to Stop; 0 before any Start.
  double GetDuration();
  bool IsRunning() const { return running_; }

 private:
  void Measure();

  int64_t start_ = 0;
  double duration_ = 0.0;
  bool running_ = false;
};

// The process-wide timer (cleared, not running, until started).
PrecisionTimer& GlobalPrecisionTimer();

// Time-stamp counter ticks per second, measured over 10 ms of busy waiting
// at raised thread priority; 0 when there is no performance counter.
int64_t MeasureCpuClock();

}  // namespace Zuvi
