// Shared set-up of the font tests: an application that records its
// fatal-error boxes instead of showing them, a scratch folder, and a small
// glyph strip written as a PNG the descriptors can name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"

class RecordingApp : public Zuvi::ZuviAppBase {
 public:
  ~RecordingApp() override { StopLoader(); }
  void ShowFatalError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

class FontFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::path(TEST_HOME_DIR) /
           ("fonts_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::string Path(const std::string& name) const { return (root / name).string(); }

  // A strip of opaque white glyph boxes, side by side: each width in turn,
  // all as tall as the strip.
  void WriteStrip(const std::string& name, const std::vector<int>& widths, int height) {
    int total = 0;
    for (int w : widths) total += w;
    Zuvi::ImageLib::Image image;
    image.width = total;
    image.height = height;
    image.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(total) * size_t(height)));
    for (int i = 0; i < total * height; ++i) image.pixels[i] = 0xFFFFFFFF;
    ASSERT_TRUE(Zuvi::ImageLib::WritePng(Path(name), &image));
  }

  RecordingApp app;
  std::filesystem::path root;
};

// The pixels of a memory image, for comparing whole pictures.
inline std::vector<uint32_t> PixelsOf(Zuvi::MemoryImage& image) {
  uint32_t* bits = image.GetBits();
  return std::vector<uint32_t>(bits, bits + size_t(image.mWidth) * size_t(image.mHeight));
}
