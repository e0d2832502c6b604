/*
 * Builds the system lines of the crash report from the version data the platform layer supplies.
 */
#include "framework/app/SystemInfo.h"

#include "framework/app/StringHelpers.h"
#include "platform/SystemVersion.h"

namespace Zuvi {

std::string SystemInfoText(bool applicationExists) {
  const Platform::KernelVersion kernel = Platform::GetKernelVersion();
  // A kernel without a name appears as "Kernel", so the line does not start with a blank.
  std::string text = FormatString("%s Ver: %d.%d %s Build %s\r\n", kernel.name.empty() ? "Kernel" : kernel.name.c_str(),
                                  kernel.major, kernel.minor, kernel.release.c_str(), kernel.build.c_str());
  if (applicationExists) text += "SDL Ver: " + Platform::MediaLibraryVersion() + "\r\n";
  return text;
}

}  // namespace Zuvi
