/*
 * Collects time stamps in an array and works them into statistics later, which keeps the cost
 * inside a measured region small. ProfileBegin and ProfileEnd append samples, Flush replays them
 * in order into one entry per name, and ProfileStop converts ticks to milliseconds for
 * ProfileReport. All of them work on the single ProfilerState, so ProfileStart has to come first
 * and the report has its final figures only after ProfileStop.
 */
#include "framework/app/Profiler.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <vector>

#include "framework/app/PrecisionTimer.h"
#include "platform/Clock.h"

namespace Zuvi {

namespace {

struct Sample {
  const char* name;
  uint64_t stamp;
  bool isBegin;
};

struct Entry {
  const char* name = nullptr;
  uint64_t openStamp = 0;
  uint64_t totalTicks = 0;
  double totalMs = 0.0;
  double longest = 0.0;  // ticks until ProfileStop converts it
  int nesting = 0;
  int calls = 0;
};

// Comparing the text and not the pointers lets equal names from different places in the program
// share one entry.
struct NoCaseLess {
  bool operator()(const char* a, const char* b) const { return ::strcasecmp(a, b) < 0; }
};

struct ProfilerState {
  bool profiling = false;
  int depth = 0;
  std::vector<Sample> samples;
  // Only the samples below this index are valid; the array itself may be longer.
  size_t used = 0;
  std::map<const char*, Entry, NoCaseLess> statistics;
  uint64_t startStamp = 0;
  uint64_t flushCost = 0;
  int64_t ticksPerSecond = 0;
  double totalMs = 0.0;
  ProfileClock clock = nullptr;
};

ProfilerState& State() {
  static ProfilerState state;
  return state;
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first formatting pass uses up the argument list, so the second one needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? size_t(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

uint64_t Now(const ProfilerState& s) { return s.clock ? s.clock() : Platform::TimeStampCounter(); }

void Append(ProfilerState& s, const char* name, bool isBegin) {
  // The stamp is taken before the sample is stored, so the storing of an end sample is not part of
  // the span it closes.
  const Sample sample{name, Now(s), isBegin};
  // The array keeps its size between flushes, so steady use allocates nothing.
  if (s.used < s.samples.size()) {
    s.samples[s.used] = sample;
  } else {
    s.samples.push_back(sample);
  }
  ++s.used;
}

void Flush(ProfilerState& s) {
  const uint64_t flushStart = Now(s);
  for (size_t i = 0; i < s.used; ++i) {
    const Sample& sample = s.samples[i];
    if (sample.isBegin) {
      auto it = s.statistics.find(sample.name);
      if (it == s.statistics.end()) {
        it = s.statistics.emplace(sample.name, Entry{}).first;
        it->second.name = sample.name;
      }
      Entry& e = it->second;
      ++e.calls;
      // Only the step from 0 to 1 opens a span. Begins at 100 and 150 with ends at 180 and 200
      // give two calls and one span of 100 ticks.
      if (++e.nesting == 1) e.openStamp = sample.stamp;
    } else {
      auto it = s.statistics.find(sample.name);
      // An end whose name has no entry yet is skipped, as happens when profiling was started
      // inside that region.
      if (it == s.statistics.end()) continue;
      Entry& e = it->second;
      if (--e.nesting == 0) {
        const uint64_t elapsed = sample.stamp - e.openStamp;
        e.totalTicks += elapsed;
        if (double(elapsed) > e.longest) e.longest = double(elapsed);
      }
    }
  }
  s.used = 0;
  s.flushCost += Now(s) - flushStart;
}

}  // namespace

void ProfileStart() {
  ProfilerState& s = State();
  s.statistics.clear();
  s.used = 0;
  s.depth = 0;
  s.flushCost = 0;
  s.profiling = true;
  // Read last, so that clearing the old statistics is not counted in the run.
  s.startStamp = Now(s);
}

void ProfileBegin(const char* name) {
  ProfilerState& s = State();
  if (!s.profiling) return;
  ++s.depth;
  Append(s, name, true);
}

void ProfileEnd(const char* name) {
  ProfilerState& s = State();
  if (!s.profiling) return;
  Append(s, name, false);
  // Folding waits for the outermost end, so it does not fall inside an open region.
  if (--s.depth == 0) Flush(s);
}

void ProfileStop() {
  ProfilerState& s = State();
  // A second stop would convert the already converted figures again.
  if (!s.profiling) return;
  const uint64_t endStamp = Now(s);
  Flush(s);
  s.profiling = false;
  if (s.ticksPerSecond <= 0) {
    s.ticksPerSecond = MeasureCpuClock();
    // A rate of 1 keeps the divisions below away from zero when no clock rate could be measured.
    if (s.ticksPerSecond <= 0) s.ticksPerSecond = 1;
  }
  const double rate = double(s.ticksPerSecond);
  s.totalMs = double(endStamp - s.flushCost - s.startStamp) * 1000.0 / rate;
  for (auto& [name, e] : s.statistics) {
    // At 3,000,000,000 ticks per second, 6,000,000 ticks become 2.0 ms.
    e.totalMs = double(e.totalTicks) * 1000.0 / rate;
    e.longest = e.longest * 1000.0 / rate;
  }
}

bool IsProfiling() { return State().profiling; }

std::string ProfileReport() {
  const ProfilerState& s = State();
  std::string report = Format("Total Time: %.2f\n", s.totalMs);
  // A region's time includes the regions nested in it, so the shares can add up to more than 100.
  for (const auto& [key, e] : s.statistics) {
    // An empty run has no time to share out.
    const double share = s.totalMs > 0.0 ? e.totalMs * 100.0 / s.totalMs : 0.0;
    const double average = e.calls > 0 ? e.totalMs / e.calls : 0.0;
    report += Format("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", e.name, e.calls, share,
                     e.totalMs, average, e.longest);
  }
  return report;
}

void SetProfileClock(ProfileClock clock, int64_t ticksPerSecond) {
  ProfilerState& s = State();
  s.clock = clock;
  // Dropping the rate along with the clock makes the next ProfileStop measure it again. Stamps of
  // two clocks cannot be compared, so change the clock before ProfileStart.
  s.ticksPerSecond = clock ? ticksPerSecond : 0;
}

}  // namespace Zuvi
