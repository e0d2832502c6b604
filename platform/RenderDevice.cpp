// What the render device does without its back-end: the test conditions,
// the software-renderer check and the identifier of a description.
#include "platform/RenderDevice.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace Platform {

RenderConditions& TestRenderConditions() {
  static RenderConditions conditions;
  return conditions;
}

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool IsSoftwareRenderer(const std::string& description, const std::string& softwareList) {
  const std::string lower = Lower(description);
  if (lower.substr(0, lower.find(' ')) == "software") return true;
  std::istringstream lines(softwareList);
  std::string line;
  while (std::getline(lines, line)) {
    const char* space = " \t\r\n\v\f";
    size_t first = line.find_first_not_of(space);
    if (first == std::string::npos) continue;
    std::string entry = Lower(line.substr(first, line.find_last_not_of(space) - first + 1));
    if (lower.find(entry) != std::string::npos) return true;
  }
  return false;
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
