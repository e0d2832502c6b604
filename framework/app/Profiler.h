// A sampling profiler on the processor's time-stamp counter.
//
// Code brackets regions with ProfileBegin / ProfileEnd by name; while
// profiling is on, each call only appends a sample, and the samples are
// folded into per-name statistics when the outermost region ends.  Names are
// compared without regard to case and must be constant texts: the
// statistics keep the pointer, not a copy.  A region nested in another of
// the same name counts as a call but only the outermost span is timed.
//
// Main thread only; no lock.
#pragma once

#include <cstdint>
#include <string>

namespace Zuvi {

void ProfileStart();
void ProfileBegin(const char* name);
void ProfileEnd(const char* name);
// Ends profiling and turns the statistics into milliseconds.
void ProfileStop();
bool IsProfiling();
// "Total Time: ..." then one line per name, in case-insensitive order.
std::string ProfileReport();

// The clock the profiler reads and its ticks per second.  With no clock the
// time-stamp counter is read and its rate is measured when first needed.
using ProfileClock = uint64_t (*)();
void SetProfileClock(ProfileClock clock, int64_t ticksPerSecond);

}  // namespace Zuvi
