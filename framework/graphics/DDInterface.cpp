/*
 * Opens the display device, builds the surfaces and the colour tables, and puts each finished
 * frame on the primary together with a software cursor. Init tears the old state down through
 * Cleanup and rebuilds it in dependency order: device, primary and draw surface, cursor areas,
 * pixel format, screen image, renderer. Redraw then works only while mInitialized is set, copying
 * or flipping the frame to the primary and presenting it. Cursor moves can arrive from another
 * thread between frames, so they share mCritSect with presenting, and the atomic mPresenting tells
 * them to stay out while a present runs.
 */
#include "framework/graphics/DDInterface.h"

#include "framework/app/StringHelpers.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Rect.h"

namespace Zuvi {

using Platform::DisplaySurface;
using Platform::SurfaceDesc;
using Platform::SurfaceRect;

DDInterface::DDInterface(ZuviAppBase* app) : mApp(app), mD3DInterface(new D3DInterface()) {}

DDInterface::~DDInterface() {
  // Cleanup still calls into the renderer, so the renderer is deleted after it. The null pointer
  // left behind then stops Release3DImageData from reaching a deleted renderer while the images
  // below let go.
  Cleanup();
  delete mD3DInterface;
  mD3DInterface = nullptr;
  delete mD3DTester;
  mD3DTester = nullptr;
  // Images that outlive the display keep their pictures in memory and no
  // longer reach it.
  CriticalLockGuard guard(mCritSect);
  std::set<DDImage*> images;
  // The loop walks a private copy, so a RemoveDDImage call made during it cannot invalidate the
  // iterator.
  images.swap(mDDImageSet);
  for (DDImage* image : images) {
    image->ReleaseSurface();
    image->mDDInterface = nullptr;
  }
  FreeAddTables();
}

void DDInterface::FreeAddTables() {
  delete[] mRedAddTable;
  delete[] mGreenAddTable;
  delete[] mBlueAddTable;
  mRedAddTable = mGreenAddTable = mBlueAddTable = nullptr;
}

// Can run repeatedly or on a half-built display, since each pointer is tested or deleted and then
// nulled. The 3D test result, the image set and the add tables survive it.
void DDInterface::Cleanup() {
  CriticalLockGuard guard(mCritSect);
  mInitialized = false;
  // The renderer's textures and target go before the surfaces and the
  // window's renderer they live on.
  if (mD3DInterface) mD3DInterface->Cleanup();
  // The images that wrap surfaces go first, then the surfaces, and the device that made them last.
  delete mOldCursorAreaImage;
  mOldCursorAreaImage = nullptr;
  delete mNewCursorAreaImage;
  mNewCursorAreaImage = nullptr;
  if (mOldCursorArea) mOldCursorArea->Release();
  mOldCursorArea = nullptr;
  if (mNewCursorArea) mNewCursorArea->Release();
  mNewCursorArea = nullptr;
  mHasOldCursorArea = false;
  delete mScreenImage;
  mScreenImage = nullptr;
  if (mDrawSurface) mDrawSurface->Release();
  mDrawSurface = nullptr;
  if (mSecondarySurface) mSecondarySurface->Release();
  mSecondarySurface = nullptr;
  if (mPrimarySurface) mPrimarySurface->Release();
  mPrimarySurface = nullptr;
  if (mDD) {
    mDD->SetCooperativeLevel(mWindow, Platform::kLevelNormal);
    mDD->Release();
    mDD = nullptr;
  }
}

bool DDInterface::CheckResult(DXResult result, const std::string& step) {
  // Negative results are failures; zero and positive ones are successes and leave the previous
  // mErrorString in place.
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

bool DDInterface::Run3DTest(Platform::WindowHandle window) {
  // The tester is kept until the destructor, so a later Init returns false here and mIs3D keeps
  // its value.
  if (mD3DTester || !(mApp->test3D || mApp->autoDetect3D)) return false;
  mD3DTester = new D3DTester(mApp);
  mD3DTester->mMinVidMemory = static_cast<uint32_t>(mApp->minVideoMemory3D);
  mD3DTester->mRecVidMemory = static_cast<uint32_t>(mApp->recVideoMemory3D);
  mD3DTester->Run(window);
  const bool failed = !mD3DTester->mFailureReason.empty();
  const bool warned = !mD3DTester->mWarning.empty();
  // Autodetection needs a result with neither failure nor warning. Without it, a failure still
  // turns 3D off, but a warning does so only when the results changed: an unchanged warning with
  // test3D alone leaves mIs3D as it was.
  if (mApp->autoDetect3D) mIs3D = !failed && !warned;
  if (failed || (mD3DTester->mResultsChanged && warned)) mIs3D = false;
  return true;
}

DXResult DDInterface::CreateSurface(const SurfaceDesc& desc, DisplaySurface** out) {
  CriticalLockGuard guard(mCritSect);
  *out = nullptr;
  if (!mDD) return DDERR_NOTINITIALIZED;
  DXResult result = mDD->CreateSurface(desc, out);
  if (result < 0) return result;
  // The depth that counts is the primary's. While there is no primary yet, the new surface is
  // taken to be it and is judged by its own depth.
  DisplaySurface* primary = mPrimarySurface ? mPrimarySurface : *out;
  int bits = primary->BitsPerPixel();
  if (bits != 16 && bits != 32) {
    (*out)->Release();
    *out = nullptr;
    return DDERR_INVALIDPIXELFORMAT;
  }
  return result;
}

int DDInterface::Init(Platform::WindowHandle window, bool windowed) {
  // Cleanup, CreateSurface and SetScreenInVideoMemory take this lock again below, so it has to
  // allow re-entry by the same thread.
  CriticalLockGuard guard(mCritSect);
  mInitialized = false;
  // Runs before mWindow is replaced, so the cooperative level is reset on the window the old
  // device was using. It also clears whatever an earlier failed Init left behind.
  Cleanup();

  DXResult created = DD_OK;
  mDD = Platform::DisplayDevice::Create(created);
  // The test may change mIs3D, which selects the surface capabilities below, so it has to come
  // before them.
  if (Run3DTest(window) && mD3DTester->mResultsChanged) mApp->ReservedHookB();

  mWindow = window;
  mWidth = mApp->width;
  mHeight = mApp->height;
  mFullscreenBits = mApp->fullScreenDepth;
  mWindowed = windowed;
  mHasOldCursorArea = false;

  if (!mDD) {
    CheckResult(created, "DirectDrawCreate");
    return RESULT_DD_CREATE_FAIL;
  }

  SurfaceDesc drawDesc;
  drawDesc.width = mWidth;
  drawDesc.height = mHeight;
  drawDesc.caps = mIs3D ? (Platform::kCapsOffscreenPlain | Platform::kCapsVideoMemory | Platform::kCaps3DDevice)
                        : (Platform::kCapsOffscreenPlain | Platform::kCapsSystemMemory);
  if (windowed) {
    mDD->SetCooperativeLevel(window, Platform::kLevelNormal);
    SurfaceDesc primaryDesc;
    primaryDesc.caps = Platform::kCapsPrimary | (mIs3D ? Platform::kCaps3DDevice : 0);
    primaryDesc.width = mWidth;
    primaryDesc.height = mHeight;
    DXResult r = CreateSurface(primaryDesc, &mPrimarySurface);
    if (r == DDERR_INVALIDPIXELFORMAT) return RESULT_INVALID_COLORDEPTH;
    if (CheckResult(r, "CreateSurface Windowed Primary")) return RESULT_SURFACE_FAIL;
    if (CheckResult(CreateSurface(drawDesc, &mDrawSurface), "CreateSurface Windowed DrawSurface"))
      return RESULT_SURFACE_FAIL;
  } else {
    if (CheckResult(mDD->SetCooperativeLevel(window, Platform::kLevelExclusive | Platform::kLevelFullScreen),
                    "SetCooperativeLevel FullScreen"))
      return RESULT_EXCLUSIVE_FAIL;
    if (CheckResult(mDD->SetDisplayMode(mWidth, mHeight, mFullscreenBits), "SetDisplayMode FullScreen"))
      return RESULT_DISPCHANGE_FAIL;
    SurfaceDesc primaryDesc;
    primaryDesc.caps = Platform::kCapsPrimary | Platform::kCapsFlip | Platform::kCapsComplex |
                       (mIs3D ? Platform::kCaps3DDevice : 0);
    primaryDesc.backBufferCount = 1;
    if (CheckResult(CreateSurface(primaryDesc, &mPrimarySurface), "CreateSurface FullScreen Primary"))
      return RESULT_SURFACE_FAIL;
    // Held as a pointer of its own, which Cleanup releases before the primary.
    mSecondarySurface = mPrimarySurface->GetAttachedBackBuffer();
    if (!mSecondarySurface) {
      CheckResult(DDERR_NOTFOUND, "GetAttachedSurface");
      return RESULT_SURFACE_FAIL;
    }
    if (CheckResult(CreateSurface(drawDesc, &mDrawSurface), "CreateSurface FullScreen DrawSurface"))
      return RESULT_SURFACE_FAIL;
  }
  // The primary is the window's own content, so nothing outside the window
  // can be drawn over and no clipper is needed.

  unsigned frequency = 0;
  // The rate is kept within 60 to 100, which also rules out a division by zero. A 144 Hz monitor
  // counts as 100 and gives 10 ms per frame; a failed query counts as 60 and gives 16 ms.
  if (mDD->GetMonitorFrequency(frequency) < 0 || frequency < 60) frequency = 60;
  if (frequency > 100) frequency = 100;
  mRefreshRate = frequency;
  mMillisecondsPerFrame = 1000 / mRefreshRate;

  SurfaceDesc areaDesc;
  areaDesc.width = mCursorWidth;
  areaDesc.height = mCursorHeight;
  areaDesc.caps = Platform::kCapsOffscreenPlain | Platform::kCapsSystemMemory;
  if (CheckResult(CreateSurface(areaDesc, &mOldCursorArea), "CreateSurface OldCursorArea")) return RESULT_SURFACE_FAIL;
  if (CheckResult(CreateSurface(areaDesc, &mNewCursorArea), "CreateSurface NewCursorArea")) return RESULT_SURFACE_FAIL;
  mOldCursorAreaImage = new DDImage(this);
  mOldCursorAreaImage->SetSurface(mOldCursorArea);
  mOldCursorAreaImage->SetTransparencyFlags(false, false);
  mNewCursorAreaImage = new DDImage(this);
  mNewCursorAreaImage->SetSurface(mNewCursorArea);
  mNewCursorAreaImage->SetTransparencyFlags(false, false);

  Platform::LockedSurface format;
  mPrimarySurface->Describe(format);
  if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32) return RESULT_INVALID_COLORDEPTH;
  // The tables below are sized from the channel bit counts, so the pixel format has to be set
  // first.
  SetPixelFormat(format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask);

  FreeAddTables();
  auto makeTable = [](int bits) {
    int max = (1 << bits) - 1;
    int* table = new int[2 * max + 1];
    // The index is the sum of two channel values and the entry is that sum capped at the channel's
    // maximum. With 5 bits the maximum is 31 and the table has 63 entries, so 20 + 15 = 35 reads
    // 31.
    for (int i = 0; i <= 2 * max; ++i) table[i] = i < max ? i : max;
    return table;
  };
  mRedAddTable = makeTable(mRedBits);
  mGreenAddTable = makeTable(mGreenBits);
  mBlueAddTable = makeTable(mBlueBits);

  // Passing the stored flag back in carries the video memory choice over a new Init and creates
  // the first screen image.
  SetScreenInVideoMemory(mVideoOnlyDraw);

  // Last, because the renderer is handed a display whose surfaces are complete. On failure
  // mInitialized stays false, so Redraw refuses to run.
  if (mIs3D && !mD3DInterface->InitFromDisplay(this)) {
    mErrorString = "3D init error: " + D3DInterface::gErrorString;
    return RESULT_3D_INIT_FAIL;
  }
  mInitialized = true;
  return RESULT_OK;
}

void DDInterface::SetScreenInVideoMemory(bool videoMemory) {
  CriticalLockGuard guard(mCritSect);
  mVideoOnlyDraw = videoMemory;
  // Full screen already has its flip back buffer; a window needs a back surface made for it. If
  // that fails, the screen falls back to the draw surface.
  if (mVideoOnlyDraw && mWindowed && !mSecondarySurface) {
    SurfaceDesc desc;
    desc.width = mWidth;
    desc.height = mHeight;
    desc.caps = Platform::kCapsVideoMemory;
    if (CreateSurface(desc, &mSecondarySurface) < 0) mVideoOnlyDraw = false;
  }
  // Pointers obtained earlier from GetScreenImage are dead after this, so callers must fetch the
  // image again.
  delete mScreenImage;
  mScreenImage = new DDImage(this);
  mScreenImage->SetSurface(mVideoOnlyDraw ? mSecondarySurface : mDrawSurface);
  mScreenImage->mHardwareOnly = mVideoOnlyDraw;
  mScreenImage->mVideoMemory = mVideoOnlyDraw;
  mScreenImage->SetTransparencyFlags(false, false);
}

bool DDInterface::Redraw(const Rect* area) {
  CriticalLockGuard guard(mCritSect);
  if (!mInitialized) return false;
  // Set for the whole present, so SetCursorPos returns at once instead of waiting for the lock.
  mPresenting = true;
  if (mIs3D) {
    if (!D3DInterface::gErrorString.empty()) {
      // A 3D call failed during the frame: the application goes on in 2D.
      mPresenting = false;
      mIs3D = false;
      return false;
    }
    mD3DInterface->EndScene();
  }

  Rect whole(0, 0, mWidth, mHeight);
  Rect r = area ? area->Intersection(whole) : whole;
  // Converts position and size to edges: an area at (-10, 20) sized 100 by 50 is cut to (0, 20)
  // sized 90 by 50 and becomes left 0, top 20, right 90, bottom 70.
  SurfaceRect rect{r.mX, r.mY, r.mX + r.mWidth, r.mY + r.mHeight};
  DXResult result;
  std::string step;
  if (mWindowed) {
    DisplaySurface* source = mVideoOnlyDraw ? mSecondarySurface : mDrawSurface;
    // The position is sampled once, because the cursor thread may change mCursorX and mCursorY
    // during the present.
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    DrawCursor(source);
    result = mPrimarySurface->Blt(&rect, source, &rect, Platform::kBltWait);
    if (mHasOldCursorArea) {
      // The cursor was drawn into the frame only for the copy. Taking it out again keeps it from
      // staying in the picture the next frame builds on.
      RestoreCursorArea(source);
      mHasOldCursorArea = true;  // the cursor is on the primary now
    }
    step = "Redraw Windowed";
  } else if (mApp->popupShowing) {
    // With a popup showing, the primary is written in place, without a flip and without drawing
    // the software cursor.
    result = mPrimarySurface->Blt(&rect, mDrawSurface, &rect, Platform::kBltWait);
    step = "Redraw FullScreen Blt";
  } else {
    result = DD_OK;
    // Copies the full frame even when an area was given, since the flip replaces the whole
    // primary. In video memory mode the screen image already draws into the back surface, so there
    // is nothing to copy.
    if (!mVideoOnlyDraw) result = mSecondarySurface->Blt(nullptr, mDrawSurface, nullptr, Platform::kBltWait);
    mCursorDrawnX = mCursorX.load();
    mCursorDrawnY = mCursorY.load();
    DrawCursor(mSecondarySurface);
    if (result >= 0) result = mPrimarySurface->Flip();
    // The flip changed everything, so the present covers the full window.
    rect = SurfaceRect{0, 0, mWidth, mHeight};
    step = "Redraw FullScreen Flip";
  }
  if (result >= 0) result = mDD->PresentPrimary(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  mPresenting = false;
  return !CheckResult(result, step);
}

void DDInterface::PresentPendingCursor() {
  CriticalLockGuard guard(mCritSect);
  // mInitialized is tested first because mDD may be null without it. TakePresentDue is therefore
  // not called on a display that is down.
  if (!mInitialized || !mDD->TakePresentDue()) return;
  mDD->PresentPrimary(0, 0, mWidth, mHeight);
}

void DDInterface::AddDDImage(DDImage* image) {
  CriticalLockGuard guard(mCritSect);
  // The set borrows its pointers; adding an image twice or removing an absent one changes nothing.
  mDDImageSet.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image) {
  CriticalLockGuard guard(mCritSect);
  mDDImageSet.erase(image);
}

void DDInterface::Release3DImageData(MemoryImage* image) {
  if (image->mD3DData && mD3DInterface) mD3DInterface->RemoveImage(image);
}

bool DDInterface::SetCursorImage(Image* image) {
  CriticalLockGuard guard(mCritSect);
  // True only for a real change. The image stays the caller's and is not deleted here.
  if (image == mCursorImage) return false;
  mCursorImage = image;
  return true;
}

void DDInterface::SetCursorPos(int x, int y) {
  // Stored before the presenting check, so a move that arrives during a present is not lost: a
  // later draw picks it up.
  mCursorX = x;
  mCursorY = y;
  if (mPresenting) return;
  CriticalLockGuard guard(mCritSect);
  // A cursor already on the primary has to be moved, so that the pixels under its old place come
  // back; otherwise it is simply drawn.
  if (mHasOldCursorArea) {
    MoveCursor(mPrimarySurface, x, y);
  } else {
    mCursorDrawnX = x;
    mCursorDrawnY = y;
    DrawCursor(mPrimarySurface);
  }
}

}  // namespace Zuvi
