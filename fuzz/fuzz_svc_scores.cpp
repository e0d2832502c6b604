// Reads a score service answer the way the service does: the response
// document, then (with the same reader, its state carrying over) the scores
// payload, then copies the lists out.  The input is the response, a zero
// byte, then the payload.  Nothing may crash, and every list must hold
// exactly the records it counts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/wire/ScoreList.h"
#include "services/wire/ScoreXmlReader.h"

using namespace Vlmsvc;

namespace {

void CheckList(const ScoreList& list) {
  for (size_t i = 0; i < list.Count(); ++i)
    if (!list.GetAt(i)) std::abort();
  if (list.GetAt(list.Count())) std::abort();
}

void CheckCopy(const ScoreList& source) {
  ScoreList copy("copy");
  copy.CopyFrom(source);
  if (copy.Count() != source.Count()) std::abort();
  // A copy holds the source's records in reverse order.
  for (size_t i = 0; i < copy.Count(); ++i) {
    const ScoreRecord* a = copy.GetAt(i);
    const ScoreRecord* b = source.GetAt(source.Count() - 1 - i);
    if (a->name != b->name || a->value != b->value || a->mode != b->mode || a->description != b->description)
      std::abort();
  }
  copy.CopyFrom(copy);
  CheckList(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const void* zero = std::memchr(data, 0, size);
  const size_t split = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
  const std::string response(text, split);
  const std::string payload = split < size ? std::string(text + split + 1, size - split - 1) : std::string();

  ScoreXmlReader reader;
  reader.Parse(response);
  reader.Parse(payload);
  for (const ScoreList* list :
       {&reader.Alltime(), &reader.Monthly(), &reader.Weekly(), &reader.Daily(), &reader.Reported()}) {
    CheckList(*list);
    CheckCopy(*list);
  }
  return 0;
}
