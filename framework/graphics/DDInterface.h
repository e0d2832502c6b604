// The display: the game window's frame, its pixel format and presenting.
//
// The frame lives in a CPU pixel buffer in the screen's format (16-bit 565
// or 32-bit xRGB) and is presented through the platform's FramePresenter on
// the main thread.  Init reports the result codes below; its error text has
// the form step text, ": ", error name.  The display's critical section is
// the lock the main thread, the cursor thread and the image classes share.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/CriticalLock.h"
#include "framework/graphics/DirectXErrors.h"
#include "framework/graphics/NativeDisplay.h"
#include "platform/FramePresenter.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class ZuviAppBase;
class Image;
class MemoryImage;
class Rect;

enum DisplayResultCode {
  RESULT_OK = 0,
  RESULT_FAIL = 1,
  RESULT_DD_CREATE_FAIL = 2,
  RESULT_SURFACE_FAIL = 3,
  RESULT_EXCLUSIVE_FAIL = 4,
  RESULT_DISPCHANGE_FAIL = 5,
  RESULT_INVALID_COLORDEPTH = 6,
  RESULT_3D_INIT_FAIL = 7
};

class DDInterface : public NativeDisplay {
 public:
  explicit DDInterface(ZuviAppBase* app);
  ~DDInterface() override;

  int Init(Platform::WindowHandle window, bool windowed);
  void Cleanup();
  // Presents the area (or the whole frame); false when not initialised or
  // when presenting failed (the display is then re-initialised).
  bool Redraw(const Rect* area);
  static std::string GetResultName(int code);
  // False for a success code; a failure stores "<step>: <error name>".
  bool CheckResult(DXResult result, const std::string& step);

  bool SetCursorImage(Image* image);
  void SetCursorPos(int x, int y);
  // This display keeps no texture data for images.
  void Release3DImageData(MemoryImage* image);

  // The frame: top row first, pitch in bytes.
  uint8_t* FrameBits() { return mFrame.empty() ? nullptr : mFrame.data(); }
  int FramePitch() const { return mWidth * (mRGBBits / 8); }

  ZuviAppBase* mApp;
  bool mIs3D = false;
  CriticalLock mCritSect;
  std::atomic<bool> mPresenting{false};
  int mWidth = 0, mHeight = 0, mFullscreenBits = 0;
  unsigned int mRefreshRate = 60;
  unsigned int mMillisecondsPerFrame = 16;
  bool mInitialized = false;
  Platform::WindowHandle mWindow = 0;
  bool mWindowed = true;
  std::atomic<int> mCursorX{0}, mCursorY{0};
  std::atomic<int> mCursorDrawnX{0}, mCursorDrawnY{0};
  Image* mCursorImage = nullptr;
  std::string mErrorString;

 private:
  Platform::FramePresenter mPresenter;
  std::vector<uint8_t> mFrame;
};

}  // namespace Zuvi
