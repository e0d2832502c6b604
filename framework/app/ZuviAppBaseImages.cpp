// The set of every registered memory image and the passes over it.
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

// The display's lock covers the whole pass, so no image can be added or removed under the loop by
// another thread. Before the display exists there is no lock to take.
void ZuviAppBase::FreeDerivedDataOfAllImages() {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    for (MemoryImage* image : memoryImageSet) image->FreeDerivedData();
  } else {
    for (MemoryImage* image : memoryImageSet) image->FreeDerivedData();
  }
}

void ZuviAppBase::AddMemoryImage(MemoryImage* image) {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    memoryImageSet.insert(image);
  } else {
    memoryImageSet.insert(image);
  }
}

// The image leaves the set and loses its 3D data under one hold of the lock, so another thread
// taking it never finds the one done without the other.
void ZuviAppBase::RemoveMemoryImage(MemoryImage* image) {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    memoryImageSet.erase(image);
    display->Release3DImageData(image);
  } else {
    memoryImageSet.erase(image);
  }
}

void ZuviAppBase::Release3DImageData(MemoryImage* image) {
  if (display) display->Release3DImageData(image);
}

}  // namespace Zuvi
