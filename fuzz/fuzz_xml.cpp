// Reads a document item by item from memory and from a string, and once more
// with the parser's shortcuts off: every item, error and line must agree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/resources/XMLParser.h"

namespace {

class CharacterParser : public Zuvi::XMLParser {
 public:
  CharacterParser() { mShortcuts = false; }
};

bool SameItem(const Zuvi::XMLItem& a, const Zuvi::XMLItem& b) {
  return a.type == b.type && a.sectionPath == b.sectionPath && a.value == b.value &&
         a.instructionText == b.instructionText && a.attributeMap == b.attributeMap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Zuvi::XMLItem item, expected;
  Zuvi::XMLParser fromBuffer;
  CharacterParser slow;
  slow.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  if (fromBuffer.OpenBuffer(data, int(size), "fuzz.xml")) {
    for (;;) {
      bool read = fromBuffer.ReadNext(item);
      if (read != slow.ReadNext(expected)) __builtin_trap();
      if (fromBuffer.lineNumber != slow.lineNumber || fromBuffer.HasFailed != slow.HasFailed ||
          fromBuffer.GetErrorText() != slow.GetErrorText())
        __builtin_trap();
      if (!read) break;
      if (!SameItem(item, expected)) __builtin_trap();
    }
  }
  Zuvi::XMLParser fromText;
  fromText.OpenText(std::string(reinterpret_cast<const char*>(data), size));
  while (fromText.ReadNext(item)) {
  }
  return 0;
}
