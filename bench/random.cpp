// The framework's MT19937 against the standard library's, 10 million draws:
// against std::mt19937 (64-bit words on this platform) and against the same
// engine with 32-bit words.  Both peers start from our generator's state, so
// all three draw the same values.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <sstream>

#include "bench/BenchSupport.h"
#include "framework/app/MersenneRandom.h"

namespace {

constexpr int kDraws = 10000000;
using Engine32 = std::mersenne_twister_engine<uint32_t, 32, 624, 397, 31, 0x9908b0dfu, 11, 0xffffffffu, 7,
                                              0x9d2c5680u, 15, 0xefc60000u, 18, 1812433253u>;

// A standard engine holding the state our generator has after Seed(4357):
// the seeding by 69069 written out as the engine's textual state, with its
// position at the end so that its first draw regenerates, as ours does.
template <typename E>
E SeededLikeOurs() {
  std::ostringstream text;
  uint32_t word = Zuvi::MersenneRandom::kDefaultSeed;
  for (int i = 0; i < 624; ++i, word *= 69069u) text << word << ' ';
  text << 624;
  E engine;
  std::istringstream in(text.str());
  in >> engine;
  return engine;
}

void Ours(benchmark::State& state) {
  Zuvi::MersenneRandom r;
  for (auto _ : state) {
    r.Seed(4357);
    uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += uint32_t(r.Next());
    benchmark::DoNotOptimize(sum);
  }
}

template <typename E>
void Peer(benchmark::State& state) {
  const E seeded = SeededLikeOurs<E>();
  for (auto _ : state) {
    E r = seeded;
    uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += uint32_t(r()) & 0x7FFFFFFFu;
    benchmark::DoNotOptimize(sum);
  }
}

template <typename E>
bool Check(std::string& why) {
  Zuvi::MersenneRandom ours;
  ours.Seed(4357);
  E peer = SeededLikeOurs<E>();
  for (int i = 0; i < 5000; ++i) {
    uint32_t a = uint32_t(ours.Next()), b = uint32_t(peer()) & 0x7FFFFFFFu;
    if (a != b) {
      why = "draw " + std::to_string(i) + " differs";
      return false;
    }
  }
  return true;
}

[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"MersenneRandom 10M", Ours, Peer<std::mt19937>, Check<std::mt19937>},
    {"MersenneRandom 10M vs 32-bit engine", Ours, Peer<Engine32>, Check<Engine32>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }
