#include "framework/app/MersenneRandom.h"

namespace Zuvi {

namespace {

constexpr int kMiddle = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

inline uint32_t Twist(uint32_t upper, uint32_t lower, uint32_t far) {
  const uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
  // Branch-free, so the compiler can run the pass on vectors.
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrixA);
}

}  // namespace

MersenneRandom::MersenneRandom() { Seed(kDefaultSeed); }

void MersenneRandom::Seed(uint32_t seed) {
  state_[0] = seed != 0 ? seed : kDefaultSeed;
  for (int i = 1; i < kStateSize; ++i) state_[i] = state_[i - 1] * 69069u;
  index_ = kStateSize;
}

void MersenneRandom::Regenerate() {
  // In place, lowest word first: the words past the middle offset are read
  // after they were already replaced in this pass.
  int i = 0;
  for (; i < kStateSize - kMiddle; ++i) state_[i] = Twist(state_[i], state_[i + 1], state_[i + kMiddle]);
  for (; i < kStateSize - 1; ++i)
    state_[i] = Twist(state_[i], state_[i + 1], state_[i + kMiddle - kStateSize]);
  state_[kStateSize - 1] = Twist(state_[kStateSize - 1], state_[0], state_[kMiddle - 1]);
  for (int k = 0; k < kStateSize; ++k) {
    uint32_t y = state_[k];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    tempered_[k] = y & 0x7FFFFFFFu;
  }
  index_ = 0;
}

MersenneRandom& GlobalRandom() {
  static MersenneRandom instance;
  return instance;
}

void RandomSeed(uint32_t seed) { GlobalRandom().Seed(seed); }

int RandomNext() { return GlobalRandom().Next(); }

}  // namespace Zuvi
