// What the render device does without its back-end: the test conditions
// and the identifier of a description.
#include "platform/RenderDevice.h"

namespace Platform {

RenderConditions& TestRenderConditions() {
  static RenderConditions conditions;
  return conditions;
}

void HashDescription(const std::string& description, uint8_t out[16]) {
  // Two 64-bit FNV-1a hashes with different offsets: the same description
  // gives the same identifier on every run and machine.
  uint64_t h[2] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull};
  for (uint64_t& v : h)
    for (unsigned char c : description) {
      v ^= c;
      v *= 0x100000001B3ull;
    }
  for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(h[i / 8] >> (8 * (i % 8)));
}

}  // namespace Platform
