// Loads a descriptor text whose commands define names and resolve every
// argument in each of the parser's ways.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/resources/DescParser.h"

namespace {

// Runs each input through a parser of its own, so definitions last for one text only. A
// well-formed Define stores an element that mDefineMap then owns until it is replaced or the
// parser ends; other commands only exercise the resolvers.
class FuzzParser : public Zuvi::DescParser {
 public:
  ~FuzzParser() override {
    for (auto& [name, element] : mDefineMap) delete element;
  }
  bool ExecuteCommand(Zuvi::ListDataElement* params) override {
    auto& args = params->elements;
    if (args.size() == 3 && !args[1]->isList &&
        static_cast<Zuvi::SingleDataElement*>(args[0])->value == "Define") {
      std::string name = static_cast<Zuvi::SingleDataElement*>(args[1])->value;
      // toupper needs a non-negative value: where char is signed, byte 0xE9 is -23 and goes in as
      // 233.
      for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
      Zuvi::DataElement* value;
      if (args[2]->isList) {
        auto* list = new Zuvi::ListDataElement();
        // A failed resolve returns before the map is touched, so an earlier definition of the name
        // stays.
        if (!ResolveList(static_cast<Zuvi::ListDataElement*>(args[2]), list)) {
          delete list;
          return false;
        }
        value = list;
      } else {
        value = args[2]->Duplicate();
      }
      // A new name gets a null entry here, which delete ignores.
      delete mDefineMap[name];
      mDefineMap[name] = value;
      return true;
    }
    for (size_t i = 1; i < args.size(); ++i) {
      std::string s;
      std::vector<std::string> strings;
      std::vector<int> ints;
      std::vector<double> doubles;
      Zuvi::ListDataElement list;
      // Results are ignored, so one failed conversion does not keep the others from running.
      ResolveString(args[i], s);
      ResolveStrings(args[i], strings);
      ResolveInts(args[i], ints);
      ResolveDoubles(args[i], doubles);
      ResolveListValue(args[i], &list);
      FormatElement(args[i]);
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzParser parser;
  parser.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
