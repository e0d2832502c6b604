// Opens a container and reads every entry.  The first byte chooses what the
// rest is: 0, the container's bytes as they lie; otherwise the index text of a
// container written around it (so the index parser sees hostile XML behind
// valid encryption), with two real entries behind it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/DataPack.h"
#include "platform/FileSystem.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string path = FuzzScratchFolder() + "/input.dat";
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 0) {
    if (!Platform::WriteFileAtomic(path, rest)) return 0;
  } else {
    Zuvi::DataPack writer;
    if (!writer.Write(rest, {"first entry", std::string(3000, 'x')}, path)) return 0;
  }
  Zuvi::DataPack pack;
  pack.Open(path);
  std::vector<std::string> names;
  for (const Zuvi::DataPackEntry& e : pack.Entries()) names.push_back(e.fullName);
  names.push_back("missing\\name");
  for (const std::string& name : names) {
    char missing[] = "error";
    char* entry = missing;
    int entrySize = -1;
    pack.ReadEntry(entry, entrySize, name);
    if (entry != missing) {
      // Every byte handed out must be readable, the zero behind it too.
      volatile char sink = 0;
      for (int i = 0; i <= entrySize; ++i) sink = sink ^ entry[i];
      std::free(entry);
    }
  }
  return 0;
}
