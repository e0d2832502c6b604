#include "framework/graphics/ActiveFontLayer.h"

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"

namespace Zuvi {

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer),
      mScaledImage(other.mScaledImage),
      mOwnsImage(other.mOwnsImage) {
  for (int i = 0; i < 256; ++i) mScaledCharImageRects[i] = other.mScaledCharImageRects[i];
  if (mOwnsImage && mScaledImage) {
    // A strip-image font has no application of its own: the process's
    // application makes the copy, or a plain memory copy without one.
    ZuviAppBase* app = mBaseFontLayer && mBaseFontLayer->mFontData->mApp ? mBaseFontLayer->mFontData->mApp
                                                                          : gZuviApp;
    auto* memory = dynamic_cast<MemoryImage*>(mScaledImage);
    if (app) {
      mScaledImage = app->DuplicateImage(mScaledImage);
    } else if (memory) {
      mScaledImage = new MemoryImage(*memory);
    } else {
      mScaledImage = nullptr;
      mOwnsImage = false;
    }
  }
}

ActiveFontLayer::~ActiveFontLayer() {
  if (mOwnsImage) delete mScaledImage;
}

}  // namespace Zuvi
