// The system information text of the crash report.
#pragma once

#include <string>

namespace Zuvi {

// "<kernel> Ver: <major>.<minor> <release> Build <build>\r\n", followed, when
// an application object exists, by "SDL Ver: <version>\r\n" for the library
// that provides the display and the sound.
std::string SystemInfoText(bool applicationExists);

}  // namespace Zuvi
