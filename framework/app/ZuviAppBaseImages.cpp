// The passes over every registered memory image.  The memory image class
// joins the program with its own version of this file; until then no memory
// image can be registered, so each pass has nothing to visit.
#include "framework/app/ZuviAppBase.h"

namespace Zuvi {

void ZuviAppBase::ApplyStorageOptionsToAllImages() {}
void ZuviAppBase::FreeNativeCachesOfAllImages() {}
void ZuviAppBase::FreeDerivedDataOfAllImages() {}

}  // namespace Zuvi
