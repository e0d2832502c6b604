// A display opened on a window of the dummy video driver in a chosen pixel
// format, and helpers to make surface images and read their pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/TestApp.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"

namespace Zuvi::Test {

struct PixelLayout {
  const char* name;
  int depth;
  bool layout555;
};

inline const PixelLayout kLayouts[] = {{"565", 16, false}, {"555", 16, true}, {"x888", 32, false}};

class DisplayFixture {
 public:
  explicit DisplayFixture(const PixelLayout& layout, int width = 64, int height = 48) {
    Platform::TestDisplayConditions() = Platform::DisplayConditions();
    Platform::TestDisplayConditions().desktopDepth = layout.depth;
    Platform::TestDisplayConditions().layout555 = layout.layout555;
    app.width = width;
    app.height = height;
    app.Init();
  }
  ~DisplayFixture() { Platform::TestDisplayConditions() = Platform::DisplayConditions(); }

  DDInterface* Display() { return app.display; }

  // A surface image holding the pixels (ARGB, rows top first).
  std::unique_ptr<DDImage> MakeImage(int width, int height, const std::vector<uint32_t>& pixels) {
    auto image = std::make_unique<DDImage>(app.display);
    image->SetBits(pixels.data(), width, height);
    return image;
  }
  std::unique_ptr<DDImage> MakeFilled(int width, int height, uint32_t argb) {
    return MakeImage(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
  }

  TestApp app;
};

// The raw surface value of a pixel.
inline uint32_t SurfacePixel(DDImage& image, int x, int y) {
  if (!image.LockSurface()) return 0xDEADBEEF;
  const Platform::LockedSurface& d = image.mLockedSurfaceDesc;
  const uint8_t* row = static_cast<const uint8_t*>(d.pixels) + static_cast<size_t>(y) * d.pitch;
  uint32_t v = d.bitsPerPixel == 16 ? reinterpret_cast<const uint16_t*>(row)[x] : reinterpret_cast<const uint32_t*>(row)[x];
  image.UnlockSurface();
  return v;
}

inline std::vector<uint32_t> SurfaceRow(DDImage& image, int y) {
  std::vector<uint32_t> row;
  for (int x = 0; x < image.GetWidth(); ++x) row.push_back(SurfacePixel(image, x, y));
  return row;
}

}  // namespace Zuvi::Test
