// Reads a document item by item from memory and from a string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/resources/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Zuvi::XMLItem item;
  Zuvi::XMLParser fromBuffer;
  if (fromBuffer.OpenBuffer(data, int(size), "fuzz.xml"))
    while (fromBuffer.ReadNext(item)) {
    }
  Zuvi::XMLParser fromText;
  fromText.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  while (fromText.ReadNext(item)) {
  }
  return 0;
}
