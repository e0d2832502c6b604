// The process-wide saturation table of additive drawing: entry i = min(i, 255)
// for every sum of two 8-bit channels.
#pragma once

#include <cstdint>

namespace Zuvi {

struct SaturationTable {
  uint8_t entries[512];
  constexpr SaturationTable() : entries() {
    for (int i = 0; i < 512; ++i) entries[i] = static_cast<uint8_t>(i < 255 ? i : 255);
  }
  uint8_t operator[](int i) const { return entries[i]; }
};

extern const SaturationTable gSaturation;

}  // namespace Zuvi
