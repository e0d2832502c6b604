// The memory image's ties to its application: registration in the image set,
// the display whose pixel format the native data uses, and the renderer that
// holds its texture data.
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

void MemoryImage::RegisterWithApp() {}

void MemoryImage::UnregisterFromApp() {}

void MemoryImage::FreeTextureData() {}

const NativeDisplay* MemoryImage::GetAppDisplay() const { return nullptr; }

bool MemoryImage::IsAppDisplay3D() const { return false; }

}  // namespace Zuvi
