// The passes over every registered memory image.
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

void ZuviAppBase::ApplyStorageOptionsToAllImages() {
  for (MemoryImage* image : memoryImageSet) image->ApplyStorageOptions();
}

void ZuviAppBase::FreeNativeCachesOfAllImages() {
  for (MemoryImage* image : memoryImageSet) image->FreeNativeCaches();
}

void ZuviAppBase::FreeDerivedDataOfAllImages() {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    for (MemoryImage* image : memoryImageSet) image->FreeDerivedData();
  } else {
    for (MemoryImage* image : memoryImageSet) image->FreeDerivedData();
  }
}

}  // namespace Zuvi
