// A display drawing in 3D on a window of the dummy video driver (SDL's
// software renderer, posing as a hardware one), and a software canvas to compare its frames with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestApp.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"
#include "platform/RenderDevice.h"

namespace Zuvi::Test {

class ThreeDDisplay {
 public:
  explicit ThreeDDisplay(int width = 64, int height = 48) {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    Platform::TestDisplayConditions().desktopDepth = 32;
    Platform::TestRenderConditions() = Platform::RenderConditions();
    // SDL's software renderer draws, posing as a hardware one (the device
    // refuses software renderers).
    Platform::TestRenderConditions().description = "opengl test card";
    app.width = width;
    app.height = height;
    // No stored choice and no capability test: the display starts in 3D.
    app.display = new DDInterface(&app);
    app.display->mIs3D = true;
    app.Init();
  }
  ~ThreeDDisplay() {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    Platform::TestRenderConditions() = Platform::RenderConditions();
  }

  DDInterface* Display() { return app.display; }
  DDImage* Screen() { return app.display->GetScreenImage(); }
  D3DInterface* Renderer() { return app.display->mD3DInterface; }

  std::unique_ptr<DDImage> MakeImage(int width, int height, const std::vector<uint32_t>& pixels) {
    auto image = std::make_unique<DDImage>(app.display);
    image->SetBits(pixels.data(), width, height);
    return image;
  }

  // The presented frame as 0xRRGGBB pixels, rows top first.
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> out;
    Platform::LockedSurface locked;
    if (app.display->mDrawSurface->Lock(locked) < 0) return out;
    for (int y = 0; y < locked.height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pixels) +
                                                              static_cast<size_t>(y) * locked.pitch);
      for (int x = 0; x < locked.width; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    app.display->mDrawSurface->Unlock();
    return out;
  }

  TestApp app;
};

}  // namespace Zuvi::Test
