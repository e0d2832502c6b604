// A scratch folder of the harness's own: a fresh folder with an unguessable
// name under the system's temporary folder, made on first use and removed
// with everything in it when the harness ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline const std::string& FuzzScratchFolder() {
  // Never destroyed: the exit handler that removes the folder runs after the
  // static objects' destructors.
  static const std::string* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bakewhirl-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    auto* made = new std::string(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzScratchFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}
