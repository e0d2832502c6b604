// The framework's MT19937 against the standard library's, 10 million draws.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "framework/app/MersenneRandom.h"

namespace {

constexpr int kDraws = 10000000;

void Ours(benchmark::State& state) {
  Zuvi::MersenneRandom r;
  for (auto _ : state) {
    r.Seed(4357);
    uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += uint32_t(r.Next());
    benchmark::DoNotOptimize(sum);
  }
}

void Peer(benchmark::State& state) {
  std::mt19937 r;
  for (auto _ : state) {
    r.seed(4357);
    uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += r() & 0x7FFFFFFFu;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("MersenneRandom 10M:ours", Ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("MersenneRandom 10M:peer", Peer)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
