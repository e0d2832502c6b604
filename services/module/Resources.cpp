/*
 * Holds the version block and the two-entry string table as constants in static storage, so what
 * callers receive stays valid without being freed.
 */
#include "services/module/Resources.h"

namespace Vlmsvc {

namespace {

const VersionBlock kVersion = {
    {1, 0, 0, 26},
    {1, 0, 0, 26},
    "dynamic-link library",
    "32-bit Windows",
    0x0409,
    1252,
    "Redavad Eziva Client Services",
    "Redavad Eziva",
    "Redavad Eziva Client Services",
    "1.0.0.26",
    "vlmsvc.dll",
    "vlmsvc.dll",
    "vlmsvc.dll",
    "1.0.0.26",
};

}  // namespace

const VersionBlock& LibraryVersion() { return kVersion; }

const char* LoadResourceString(int id) {
  switch (id) {
    case kStringModuleName: return "vlmsvc.dll";
    case kStringPleaseWait: return "Please wait...";
    // The table ends at 101, so 102 gives null.
    default: return nullptr;
  }
}

}  // namespace Vlmsvc
