#include "framework/app/MersenneRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The MT19937 sequence written as its plain recurrence over an ever-growing
// word list, x[k + 624] = x[k + 397] ^ twist(x[k], x[k + 1]), with the state
// seeded by repeated multiplication by 69069.  It shares no code or
// structure with the in-place generator under test.
std::vector<int> ReferenceSequence(uint32_t seed, size_t count) {
  std::vector<uint32_t> x(624);
  x[0] = seed;
  for (size_t i = 1; i < 624; ++i) x[i] = uint32_t(uint64_t(x[i - 1]) * 69069u % 4294967296u);
  std::vector<int> out;
  for (size_t k = 0; out.size() < count; ++k) {
    uint32_t y = (x[k] & 0x80000000u) | (x[k + 1] & 0x7FFFFFFFu);
    x.push_back(x[k + 397] ^ (y >> 1) ^ (y % 2 ? 0x9908B0DFu : 0u));
    uint32_t z = x[k + 624];
    z ^= z >> 11;
    z ^= (z << 7) & 0x9D2C5680u;
    z ^= (z << 15) & 0xEFC60000u;
    z ^= z >> 18;
    out.push_back(int(z & 0x7FFFFFFFu));
  }
  return out;
}

std::vector<int> Draw(Zuvi::MersenneRandom& r, size_t count) {
  std::vector<int> out;
  for (size_t i = 0; i < count; ++i) out.push_back(r.Next());
  return out;
}

TEST(MersenneRandom, KnownFirstValues) {
  struct Case {
    bool useSeed;
    uint32_t seed;
    int first[3];
  };
  const Case cases[] = {
      {false, 0, {1362922229, 2143450242, 44471691}},  // default construction
      {true, 0, {1362922229, 2143450242, 44471691}},   // 0 means the default
      {true, 4357, {1362922229, 2143450242, 44471691}},
      {true, 1, {1648691334, 2035046138, 32566959}},
  };
  for (const Case& c : cases) {
    Zuvi::MersenneRandom r;
    if (c.useSeed) r.Seed(c.seed);
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(Draw(r, 3), std::vector<int>(c.first, c.first + 3));
  }
}

TEST(MersenneRandom, MatchesReferenceAcrossSeveralRegenerations) {
  for (uint32_t seed : {1u, 4357u, 19650218u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    Zuvi::MersenneRandom r;
    r.Seed(seed);
    EXPECT_EQ(Draw(r, 624 * 3 + 5), ReferenceSequence(seed, 624 * 3 + 5));
  }
}

TEST(MersenneRandom, ReseedingRestartsTheSequence) {
  Zuvi::MersenneRandom a, b;
  a.Seed(77);
  Draw(a, 700);  // well past the first regeneration
  a.Seed(77);
  b.Seed(77);
  std::vector<int> va = Draw(a, 630), vb = Draw(b, 630);
  EXPECT_EQ(va, vb);
  EXPECT_EQ(va[624], vb[624]);
  EXPECT_EQ(va[625], vb[625]);
  for (int v : va) EXPECT_GE(v, 0);
}

TEST(MersenneRandom, ProcessWideGenerator) {
  Zuvi::RandomSeed(1);
  EXPECT_EQ(Zuvi::RandomNext(), 1648691334);
  EXPECT_EQ(Zuvi::RandomNext(), 2035046138);
  Zuvi::RandomSeed(0);
  EXPECT_EQ(Zuvi::GlobalRandom().Next(), 1362922229);
}

}  // namespace
