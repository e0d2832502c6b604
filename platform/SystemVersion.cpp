/*
 * Fills the kernel record from a single uname call, scanning its numbers from the release text.
 */
#include "platform/SystemVersion.h"

#include <sys/utsname.h>

#include <cstdio>

namespace Platform {

KernelVersion GetKernelVersion() {
  KernelVersion version;
  utsname names;
  if (::uname(&names) != 0) return version;
  version.name = names.sysname;
  version.release = names.release;
  version.build = names.version;
  // 6.1.0-18-amd64 gives 6 and 1.
  if (std::sscanf(names.release, "%d.%d", &version.major, &version.minor) < 2) version.minor = 0;
  return version;
}

}  // namespace Platform
