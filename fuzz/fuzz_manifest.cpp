// Reads a resource manifest from a scratch file into a manager's tables, then
// counts, frees and binds by name what it listed (nothing loads: the files
// it names do not exist).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/resources/ResourceManager.h"
#include "platform/FileSystem.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFolder() + "/manifest.xml";
  if (!Platform::WriteFileAtomic(path, data, size)) return 0;

  Zuvi::ResourceManager manager(nullptr);
  manager.ParseManifest(path);
  manager.CountGroupResources("");
  for (const auto& [id, res] : manager.Images()) {
    manager.CountGroupResources(res->group);
    try {
      manager.RequireImage(id);
    } catch (const Zuvi::ResourceManagerException&) {
    }
  }
  manager.FreeGroup("");
  return 0;
}
