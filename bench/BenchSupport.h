// What the benchmarks share: the test pictures both sides draw, the
// registration of each figure as a pair of "ours" and "peer" benchmarks with
// the check that both do the same work, and the main program that times the
// pairs as interleaved repetitions for bench/run.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Bench {

// A sprite as the game has them: an opaque disc with a soft edge, fully
// transparent corners, colour everywhere (ARGB, not premultiplied).
inline std::vector<uint32_t> MakeSprite(int size) {
  std::vector<uint32_t> px(size * size);
  double c = (size - 1) / 2.0, r = size / 2.0 - 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x - c, y - c);
      double cover = d < r - 6 ? 1.0 : std::clamp((r - d) / 6.0, 0.0, 1.0);
      uint32_t a = static_cast<uint32_t>(cover * 255 + 0.5);
      uint32_t rgb = ((x * 2) & 255) << 16 | ((y * 2) & 255) << 8 | ((x + y) & 255);
      px[y * size + x] = a << 24 | rgb;
    }
  return px;
}

// A sprite whose every pixel is partly transparent (alpha 16 to 239), so
// that no blitter can copy or skip: the worst case of a glow or a shadow.
inline std::vector<uint32_t> MakeTranslucentSprite(int size) {
  std::vector<uint32_t> px(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint32_t a = 16 + uint32_t(x * 3 + y * 5) % 224;
      uint32_t rgb = ((x * 2) & 255) << 16 | ((y * 2) & 255) << 8 | ((x + y) & 255);
      px[y * size + x] = a << 24 | rgb;
    }
  return px;
}

// The premultiplied copy pixman works on.
inline std::vector<uint32_t> Premultiply(const std::vector<uint32_t>& px) {
  std::vector<uint32_t> out(px.size());
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t a = px[i] >> 24;
    auto ch = [&](int s) { return (((px[i] >> s) & 255) * a + 127) / 255; };
    out[i] = a << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
  }
  return out;
}

// An opaque screen of scattered colours.
inline std::vector<uint32_t> MakeScreen(int width, int height) {
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return px;
}

// The heap both sides run on: never trimmed back to the system, large blocks
// kept in the heap rather than mapped afresh for each allocation, one arena.
// Without this a figure moves with the heap's state rather than with the code.
inline bool PinAllocator() {
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_TOP_PAD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest the C library takes
  return true;
}
inline const bool kAllocatorPinned = PinAllocator();

struct Pair {
  const char* name;
  void (*ours)(benchmark::State&);
  void (*peer)(benchmark::State&);
  // Runs both sides once on the pair's input and compares what they made;
  // on a difference it says what differs in why and returns false.
  bool (*check)(std::string& why) = nullptr;
};

inline std::vector<Pair>& Pairs() {
  static std::vector<Pair> pairs;
  return pairs;
}

// Registers "<name>:ours" and "<name>:peer" for each pair; true, so that a
// file can do it in a static initialiser.
inline bool RegisterPairs(std::initializer_list<Pair> pairs) {
  for (const Pair& p : pairs) {
    benchmark::RegisterBenchmark((std::string(p.name) + ":ours").c_str(), p.ours);
    benchmark::RegisterBenchmark((std::string(p.name) + ":peer").c_str(), p.peer);
    Pairs().push_back(p);
  }
  return true;
}

// How many pixels of two pictures differ in a channel by more than
// tolerance; the first such one, the count and the largest difference are
// described in why.
inline size_t CountDifferentPixels(const uint32_t* a, const uint32_t* b, size_t count, int tolerance,
                                   std::string& why) {
  size_t bad = 0;
  int worst = 0;
  for (size_t i = 0; i < count; ++i) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int(a[i] >> s & 255) - int(b[i] >> s & 255)));
    if (d <= tolerance) continue;
    worst = std::max(worst, d);
    if (bad++ == 0)
      why = "pixel " + std::to_string(i) + " differs by " + std::to_string(d) + " (tolerance " +
            std::to_string(tolerance) + ")";
  }
  if (bad) why += ", " + std::to_string(bad) + " such pixels, at most " + std::to_string(worst) + " apart";
  return bad;
}

// Collects the time per iteration of the one benchmark a run selects.
class LastTimeReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      failed = failed || run.error_occurred;
      if (run.iterations > 0) nanoseconds = run.real_accumulated_time * 1e9 / double(run.iterations);
    }
  }
  double nanoseconds = 0;
  bool failed = false;
};

inline std::string ExactPattern(const std::string& name) {
  std::string out = "^";
  for (char c : name) {
    if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out + "(/.*)?$";
}

// The main program of every benchmark: checks each pair, then times it as
// BENCH_REPS rounds (at least 7) of one run of each side, the side that goes
// first drawn at random each round.  Prints one JSON line a pair for bench/run:
//   {"figure": name, "ours": [ns...], "peer": [ns...]}  or  {"figure": name, "error": why}
// and fails when a pair's check or run does.  A pair without a check is timed
// and marked "unchecked".
inline int Main(int argc, char** argv) {
  PinAllocator();
  benchmark::Initialize(&argc, argv);
  int rounds = std::max(7, std::atoi(std::getenv("BENCH_REPS") ? std::getenv("BENCH_REPS") : "7"));
  const char* only = std::getenv("BENCH_ONLY");
  std::mt19937 coin(std::random_device{}());
  int status = 0;
  for (const Pair& pair : Pairs()) {
    std::string name = pair.name;
    if (only && *only && name.find(only) == std::string::npos) continue;
    std::string why = "its check says nothing";
    if (pair.check && !pair.check(why)) {
      std::printf("{\"figure\": \"%s\", \"error\": \"%s\"}\n", name.c_str(), why.c_str());
      std::fflush(stdout);
      status = 1;
      continue;
    }
    std::vector<double> times[2];
    bool failed = false;
    for (int r = 0; r < rounds && !failed; ++r) {
      int first = int(coin() & 1);
      for (int k = 0; k < 2; ++k) {
        int side = first ^ k;
        LastTimeReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter, ExactPattern(name + (side ? ":peer" : ":ours")));
        failed = failed || reporter.failed || reporter.nanoseconds <= 0;
        times[side].push_back(reporter.nanoseconds);
      }
    }
    if (failed) {
      std::printf("{\"figure\": \"%s\", \"error\": \"a run failed\"}\n", name.c_str());
      status = 1;
      continue;
    }
    std::string line = "{\"figure\": \"" + name + "\"" + (pair.check ? "" : ", \"unchecked\": true");
    for (int side = 0; side < 2; ++side) {
      line += side ? ", \"peer\": [" : ", \"ours\": [";
      for (size_t i = 0; i < times[side].size(); ++i) line += (i ? ", " : "") + std::to_string(times[side][i]);
      line += "]";
    }
    std::printf("%s}\n", line.c_str());
    std::fflush(stdout);
  }
  benchmark::Shutdown();
  return status;
}

}  // namespace Bench
