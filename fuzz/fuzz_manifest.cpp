// Reads a resource manifest from a scratch file into a manager's tables, then
// counts, frees and binds by name what it listed (nothing loads: the files
// it names do not exist).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_manifest_" + std::to_string(::getpid()) + ".xml";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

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
