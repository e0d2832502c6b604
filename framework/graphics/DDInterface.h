// The display: the surfaces of the game window (windowed or full screen),
// the screen's pixel format, the screen image every frame is drawn into,
// presenting, the software mouse cursor and the set of surface images.
//
// Init reports the result codes below; its error text has the form step
// text, ": ", error name.  The display's critical section is the lock the
// main thread, the cursor thread and the image classes share: surface
// creation, presenting, the software cursor and the image sets run under
// it.  The cursor thread only calls SetCursorPos; it draws the cursor into
// the primary and leaves the present to the main thread
// (PresentPendingCursor).
//
// With 3D on, the renderer (D3DInterface) draws the frame into its render
// target and the present reads the target back into the draw surface
// before showing it.  The 3D capability test (D3DTester) runs once per
// display, at the first Init whose application asks for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "framework/app/CriticalLock.h"
#include "framework/graphics/D3DInterface.h"
#include "framework/graphics/D3DTester.h"
#include "framework/graphics/DirectXErrors.h"
#include "framework/graphics/NativeDisplay.h"
#include "platform/DisplayDevice.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

class ZuviAppBase;
class Image;
class MemoryImage;
class DDImage;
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
  // Shows a primary the cursor thread changed since the last present.  Main
  // thread only.
  void PresentPendingCursor();
  DDImage* GetScreenImage() { return mScreenImage; }
  void SetScreenInVideoMemory(bool videoMemory);
  DXResult CreateSurface(const Platform::SurfaceDesc& desc, Platform::DisplaySurface** out);
  void AddDDImage(DDImage* image);
  void RemoveDDImage(DDImage* image);
  // Frees the image's textures and forgets it in the renderer.
  void Release3DImageData(MemoryImage* image);
  bool SetCursorImage(Image* image);
  void SetCursorPos(int x, int y);
  static std::string GetResultName(int code);
  // False for a success code; a failure stores "<step>: <error name>".
  bool CheckResult(DXResult result, const std::string& step);
  bool Run3DTest(Platform::WindowHandle window);

  // Software cursor (DDInterfaceCursor.cpp).  Every surface here is in
  // window coordinates: the primary is the window's own content.
  void DrawCursor(Platform::DisplaySurface* surface);
  void MoveCursor(Platform::DisplaySurface* surface, int newX, int newY);
  void RestoreCursorArea(Platform::DisplaySurface* surface);

  // --- fields ------------------------------------------------------------------
  ZuviAppBase* mApp;
  D3DInterface* mD3DInterface;       // owned
  D3DTester* mD3DTester = nullptr;   // owned; null until the 3D test ran
  bool mIs3D = false;
  CriticalLock mCritSect;
  std::atomic<bool> mPresenting{false};
  Platform::DisplayDevice* mDD = nullptr;
  Platform::DisplaySurface* mPrimarySurface = nullptr;
  Platform::DisplaySurface* mSecondarySurface = nullptr;  // back surface
  Platform::DisplaySurface* mDrawSurface = nullptr;
  int mWidth = 0, mHeight = 0, mFullscreenBits = 0;
  unsigned int mRefreshRate = 60;
  unsigned int mMillisecondsPerFrame = 16;
  int* mRedAddTable = nullptr;
  int* mGreenAddTable = nullptr;
  int* mBlueAddTable = nullptr;
  bool mInitialized = false;
  Platform::WindowHandle mWindow = 0;
  bool mWindowed = true;
  DDImage* mScreenImage = nullptr;
  std::set<DDImage*> mDDImageSet;
  bool mVideoOnlyDraw = false;  // the screen lives in video memory
  int mCursorWidth = 64, mCursorHeight = 64;
  std::atomic<int> mCursorX{0}, mCursorY{0};
  std::atomic<int> mCursorDrawnX{0}, mCursorDrawnY{0};
  Image* mCursorImage = nullptr;
  bool mHasOldCursorArea = false;  // the cursor is drawn
  Platform::DisplaySurface* mOldCursorArea = nullptr;
  Platform::DisplaySurface* mNewCursorArea = nullptr;
  DDImage* mOldCursorAreaImage = nullptr;
  DDImage* mNewCursorAreaImage = nullptr;
  std::string mErrorString;

 private:
  void FreeAddTables();
  // The cursor box centred on (x, y), uncut (left, top) and cut to the
  // display (box); false when nothing of it is on the display.
  bool CursorBox(int x, int y, int& left, int& top, Rect& box) const;
  void DrawCursorImageInto(DDImage* image, int x, int y);
};

}  // namespace Zuvi
