#include "framework/graphics/DDInterface.h"

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Rect.h"

namespace Zuvi {

DDInterface::DDInterface(ZuviAppBase* app) : mApp(app) {}

DDInterface::~DDInterface() { Cleanup(); }

void DDInterface::Cleanup() {
  CriticalLockGuard guard(mCritSect);
  mInitialized = false;
  mPresenter.Close();
  mFrame.clear();
}

bool DDInterface::CheckResult(DXResult result, const std::string& step) {
  if (result >= 0) return false;
  mErrorString = FormatString("%s: %s", step.c_str(), DirectXErrorName(result).c_str());
  return true;
}

std::string DDInterface::GetResultName(int code) {
  static const char* const names[] = {"RESULT_OK",          "RESULT_FAIL",           "RESULT_DD_CREATE_FAIL",
                                      "RESULT_SURFACE_FAIL", "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL",
                                      "RESULT_INVALID_COLORDEPTH"};
  if (code < 0 || code > 6) return "RESULT_UNKNOWN";
  return names[code];
}

int DDInterface::Init(Platform::WindowHandle window, bool windowed) {
  CriticalLockGuard guard(mCritSect);
  mInitialized = false;
  Cleanup();
  mWindow = window;
  mWidth = mApp->width;
  mHeight = mApp->height;
  mFullscreenBits = mApp->fullScreenDepth;
  mWindowed = windowed;

  int bits;
  if (windowed) {
    bits = Platform::DesktopColorDepth();
    if (bits != 16 && bits != 32) return RESULT_INVALID_COLORDEPTH;
  } else {
    const Platform::DisplayConditions& conditions = Platform::TestDisplayConditions();
    if (conditions.refuseExclusive) {
      CheckResult(DDERR_GENERIC, "SetCooperativeLevel FullScreen");
      return RESULT_EXCLUSIVE_FAIL;
    }
    if (conditions.refuseModeChange) {
      CheckResult(DDERR_GENERIC, "SetDisplayMode FullScreen");
      return RESULT_DISPCHANGE_FAIL;
    }
    bits = mFullscreenBits;
    if (bits != 16 && bits != 32) return RESULT_INVALID_COLORDEPTH;
  }

  if (!mPresenter.Open(window, mWidth, mHeight, bits)) {
    CheckResult(DDERR_GENERIC, windowed ? "CreateSurface Windowed Primary" : "CreateSurface FullScreen Primary");
    return RESULT_SURFACE_FAIL;
  }

  int frequency = Platform::MonitorFrequency();
  mRefreshRate = frequency < 60 ? 60 : (frequency > 100 ? 100 : static_cast<unsigned int>(frequency));
  mMillisecondsPerFrame = 1000 / mRefreshRate;

  if (bits == 16)
    SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
  else
    SetPixelFormat(32, 0xFF0000, 0x00FF00, 0x0000FF);
  mFrame.assign(static_cast<size_t>(mWidth) * mHeight * (bits / 8), 0);

  if (mIs3D) {
    // This display draws every frame in software; there is no 3D device.
    mErrorString = "3D init error: no 3D device";
    return RESULT_3D_INIT_FAIL;
  }
  mInitialized = true;
  return RESULT_OK;
}

bool DDInterface::Redraw(const Rect* area) {
  CriticalLockGuard guard(mCritSect);
  if (!mInitialized) return false;
  mPresenting = true;
  Rect whole(0, 0, mWidth, mHeight);
  Rect r = area ? area->Intersection(whole) : whole;
  mCursorDrawnX = mCursorX.load();
  mCursorDrawnY = mCursorY.load();
  bool ok = mPresenter.Present(mFrame.data(), FramePitch(), r.mX, r.mY, r.mWidth, r.mHeight);
  mPresenting = false;
  if (!ok) CheckResult(DDERR_SURFACELOST, mWindowed ? "Redraw Windowed" : "Redraw FullScreen Flip");
  return ok;
}

bool DDInterface::SetCursorImage(Image* image) {
  CriticalLockGuard guard(mCritSect);
  if (image == mCursorImage) return false;
  mCursorImage = image;
  return true;
}

void DDInterface::SetCursorPos(int x, int y) {
  mCursorX = x;
  mCursorY = y;
  if (mPresenting) return;
  CriticalLockGuard guard(mCritSect);
  mCursorDrawnX = x;
  mCursorDrawnY = y;
}

void DDInterface::Release3DImageData(MemoryImage*) {}

}  // namespace Zuvi
