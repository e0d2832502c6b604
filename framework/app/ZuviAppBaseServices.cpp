// Opening URLs, the product version.
#include "framework/app/ZuviAppBase.h"

namespace Zuvi {

// Program files here carry no version block, so there is no product version
// to read.
std::string ZuviAppBase::ReadProductVersion(const std::string&) { return ""; }

void ZuviAppBase::OpenUrlFailedHook(const std::string&) { urlOpenPending = false; }

void ZuviAppBase::OpenUrlDoneHook(const std::string&) {
  urlOpenPending = false;
  if (shutdownAfterUrl) Shutdown();
}

}  // namespace Zuvi
