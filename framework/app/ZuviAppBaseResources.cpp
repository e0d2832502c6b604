// The application's side of resource loading: the manifest read at start-up
// and the report of a failed load or bind.
#include "framework/app/ZuviAppBase.h"
#include "framework/resources/ResourceManager.h"

namespace Zuvi {

void ZuviAppBase::LoadResourceManifest() {
  if (resourceManager->ParseManifest("properties\\resources.xml")) return;
  ShowFatalError(resourceManager->GetErrorText());
  ExitProgram(0);
}

void ZuviAppBase::ReportResourceFailure(bool exit) {
  ShowFatalError(resourceManager->GetErrorText());
  if (exit) ExitProgram(0);
}

}  // namespace Zuvi
