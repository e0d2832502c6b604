// The memory image's ties to its application: registration in the image set,
// the display whose pixel format the native data uses, and the renderer that
// holds its texture data.
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

void MemoryImage::RegisterWithApp() {
  if (mApp) mApp->AddMemoryImage(this);
}

void MemoryImage::UnregisterFromApp() {
  if (mApp) mApp->RemoveMemoryImage(this);
}

void MemoryImage::FreeTextureData() {
  if (mApp) mApp->Release3DImageData(this);
}

const NativeDisplay* MemoryImage::GetAppDisplay() const { return mApp ? mApp->display : nullptr; }

bool MemoryImage::ReadBackTextureData() {
  return mApp && mApp->display && mApp->display->mD3DInterface &&
         mApp->display->mD3DInterface->ReadBackTextures(this);
}

bool MemoryImage::IsAppDisplay3D() const { return mApp && mApp->display && mApp->display->mIs3D; }

}  // namespace Zuvi
