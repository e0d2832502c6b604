// Versions of the system and of the media library, for diagnostic texts.
//
// The kernel's name, release and build text come from uname; the media
// library's version is that of the SDL2 library loaded at run time.
#pragma once

#include <string>

namespace Platform {

struct KernelVersion {
  std::string name;     // "Linux"
  int major = 0;
  int minor = 0;
  std::string release;  // "6.1.0-18-amd64"
  std::string build;    // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
};

KernelVersion GetKernelVersion();

// "2.26.5"
std::string MediaLibraryVersion();

}  // namespace Platform
