// The install component's attribute reader, on any attribute text.
// Nothing may crash; a text it accepts holds plain keys once each, and
// writing its pairs back with escaped values reads back the same pairs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/install/InstallAttributes.h"

using namespace Vlmsvc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  InstallAttributes attributes;
  if (!attributes.Parse(text)) {
    if (!attributes.Pairs().empty()) std::abort();
    return 0;
  }
  std::string written;
  for (const auto& [key, value] : attributes.Pairs()) {
    if (key.empty() || attributes.Find(key) != &value) std::abort();
    if (!written.empty()) written += ';';
    written += key + "=" + InstallAttributes::Escape(value);
  }
  InstallAttributes again;
  if (!again.Parse(written) || again.Pairs() != attributes.Pairs()) std::abort();
  return 0;
}
