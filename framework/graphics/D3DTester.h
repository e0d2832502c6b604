// The 3D capability test: before the display turns 3D on, it decides
// whether this machine's renderer draws the game correctly.
//
// It checks the video memory and the card's description against the card
// lists "vhwb.dat" (refused) and "vhw.dat" (allowed) in the working folder,
// makes a small render device of its own, draws five test pictures with the
// blends the renderer uses, reads them back and compares them with the
// expected colours.  The outcome is a failure reason (3D stays off), a
// warning (3D works but is not recommended) or neither; it is cached in the
// settings under "Test3D" per device, video memory setting and cache
// version, so the pictures are drawn once per card and settings.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/graphics/DirectXErrors.h"
#include "platform/RenderDevice.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class ZuviAppBase;

class D3DTestImage {
 public:
  D3DTestImage() = default;
  D3DTestImage(const D3DTestImage&) = delete;
  D3DTestImage& operator=(const D3DTestImage&) = delete;
  virtual ~D3DTestImage() { delete[] mBits; }

  void Create(int width, int height);
  // Pixels of the top-left size x size square whose red, green and blue
  // differ from the expected ones by a squared distance above 768.
  int CountMismatches(uint32_t expected, int size = 10) const;
  // The same over the top-left size x size square against columns
  // alternately black (even) and white (odd).
  int CountStripeMismatches(int size = 62) const;
  // Whether the top-left size x size pixels all equal the first.
  bool IsUniform(int size = 10) const;

  uint32_t* mBits = nullptr;
  int mWidth = 0, mHeight = 0;
};

class D3DTester {
 public:
  class TestException : public std::exception {
   public:
    explicit TestException(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }
    std::string mMessage;
  };

  explicit D3DTester(ZuviAppBase* app);
  virtual ~D3DTester();
  D3DTester(const D3DTester&) = delete;
  D3DTester& operator=(const D3DTester&) = delete;

  void Run(Platform::WindowHandle window);
  void Release();

  bool Init(Platform::WindowHandle window);
  bool ReadCache();
  void WriteCache();
  bool IsCardSupported(const std::string& description);
  bool RunTests();
  void CopyPrimary();
  void DrawTestImage(const D3DTestImage& picture, int x, int y, uint32_t vertexColor);

  static constexpr uint32_t kCacheVersion = 2;

  ZuviAppBase* mApp;
  Platform::RenderDevice* mDevice = nullptr;  // with its 100 x 100 target
  Platform::RenderTexture* mTexture1 = nullptr;
  Platform::RenderTexture* mTexture2 = nullptr;
  std::string mRegKey;  // the settings key the cache lives under; empty: none
  uint8_t mDisplayGUID[16] = {};
  std::string mDescription;
  D3DTestImage mTestImage;
  std::string mFailureReason;
  std::string mWarning;
  uint32_t mMinVidMemory = 0, mRecVidMemory = 0;  // megabytes
  bool mWriteCache = false;
  bool mResultsChanged = false;  // fresh result: not taken from the cache
  int mDriverYear = 0;
  Platform::RenderBlend mBlend = Platform::RenderBlend::Alpha;  // of the test draws

 private:
  struct BlendTest;
  bool RunBlendTest(const BlendTest& test);
  bool RunClipTest();
  void ThrowIfDXError(DXResult result, const std::string& step);
  bool ReadCacheValue(const std::string& name, uint32_t type, std::vector<uint8_t>& data);
};

}  // namespace Zuvi
