// The framework's pseudo-random generator: MT19937.
//
// The state is seeded by repeated multiplication by 69069 (not the
// initialisation most MT19937 implementations use), so a seed gives the same
// sequence the game has always drawn; input demos record the seed and replay
// depends on it.  Values are 31 bits, never negative.
#pragma once

#include <cstdint>

namespace Zuvi {

class MersenneRandom {
 public:
  static constexpr int kStateSize = 624;
  static constexpr uint32_t kDefaultSeed = 4357;

  MersenneRandom();

  // A seed of 0 means the default seed.
  void Seed(uint32_t seed);
  // The next value in 0 .. 2^31 - 1.  Inline: drawing is the hot path of
  // whatever draws many values, and each regeneration tempers its whole
  // batch at once (on vectors), so a draw is one load.
  int Next() {
    if (index_ >= kStateSize) Regenerate();
    return int(tempered_[index_++]);
  }

 private:
  void Regenerate();

  uint32_t state_[kStateSize];
  // state_ tempered and cut to 31 bits: the values of this batch.
  uint32_t tempered_[kStateSize];
  int index_;
};

// The process-wide generator (seeded with the default seed until the
// application seeds it).
MersenneRandom& GlobalRandom();
void RandomSeed(uint32_t seed);
int RandomNext();

}  // namespace Zuvi
