// The library's resources besides its type library, kept as data: the
// version block and the string table.
#pragma once

#include <cstdint>

namespace Vlmsvc {

struct VersionBlock {
  uint16_t fileVersion[4];
  uint16_t productVersion[4];
  const char* fileType;
  const char* operatingSystem;
  uint16_t language;
  uint16_t codePage;
  const char* comments;
  const char* companyName;
  const char* fileDescription;
  const char* fileVersionText;
  const char* internalName;
  const char* originalFilename;
  const char* productName;
  const char* productVersionText;
};

const VersionBlock& LibraryVersion();

constexpr int kStringModuleName = 100;
constexpr int kStringPleaseWait = 101;
// The string of that id, or null.
const char* LoadResourceString(int id);

}  // namespace Vlmsvc
