// Reads a response document for its status and data, as the content service
// does, and reads the input as a decimal number both ways: nothing may crash,
// and the 32-bit reading must be the 64-bit one cut to 32 bits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/wire/StatusDataReader.h"

using namespace Vlmsvc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  StatusDataReader reader;
  reader.Parse(text);
  // The data text is a run between tags: it never holds a '<'.
  if (reader.Data().find('<') != std::string::npos) std::abort();

  const int64_t wide = SimpleXmlReader::DecimalValue64(text);
  const int32_t narrow = SimpleXmlReader::DecimalValue(text);
  if (static_cast<uint32_t>(narrow) != static_cast<uint32_t>(static_cast<uint64_t>(wide))) std::abort();
  return 0;
}
