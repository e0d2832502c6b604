// The game window and the display mode: windowed or full screen, 3D on or off.
#include <algorithm>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/DDInterface.h"
#include "platform/WindowSystem.h"

namespace Zuvi {

using namespace Platform;

// Replaces the window and brings the display up on it. A refused mode re-enters this method
// through SetWindowed; the two unavailable flags bound that, since a refusal of the second mode
// ends the program.
void ZuviAppBase::CreateGameWindow() {
  if (mainWindow) {
    // The display's presenting objects belong to the window: release them
    // before the window goes.
    if (display) display->Cleanup();
    // The user data points at this object, so it is cleared before the old window is destroyed.
    SetWindowUserData(mainWindow, nullptr);
    DestroyAppWindow(mainWindow);
    mainWindow = 0;
    WidgetsUseScreenImage(false);
  }

  WindowDesc desc;
  desc.title = title;
  desc.width = width;
  desc.height = height;
  desc.doubleClicks = true;
  // Playback gets a framed window even when full screen is set. So windowed is the wanted mode,
  // and isWindowed tells what the window really is.
  if (playingDemo || windowed) {
    desc.x = 64;
    desc.y = 64;
    mainWindow = CreateAppWindow(desc);
    if (mainWindow) {
      ScreenRect frame = GetWindowFrame(mainWindow);
      ScreenRect work = GetWorkArea();
      int outerW = width + frame.left + frame.right;
      int outerH = height + frame.top + frame.bottom;
      int x, y;
      if (preferredX == -1) {
        x = work.left + (work.Width() - outerW) / 2;
        // With a work area of 1920 by 1040 at the origin and an outer size of 816 by 638, x is 552
        // and y is 402 * 0.382, cut to 153.
        y = work.top + static_cast<int>((work.Height() - outerH) * 0.382);
      } else {
        x = std::max(preferredX, work.left + 4);
        y = std::max(preferredY, work.top + 4);
        // The right and bottom limits are applied last, so they win over the left and top ones
        // when the window is too large for the work area.
        if (x + outerW >= work.right - 4) x = work.right - 4 - outerW;
        if (y + outerH >= work.bottom - 4) y = work.bottom - 4 - outerH;
      }
      MoveAppWindow(mainWindow, x + frame.left, y + frame.top);
    }
    isWindowed = true;
  } else {
    desc.fullScreen = true;
    mainWindow = CreateAppWindow(desc);
    isWindowed = false;
  }
  // The rule reads isWindowed, so it has to follow the choice above.
  ApplyScreenSaverRule();
  if (!mainWindow) {
    ShowFatalError("Failed to create the window: " + WindowSystemError());
    ExitProgram(1);
    return;
  }
  SetWindowUserData(mainWindow, this);

  // The display outlives its windows, so the stored 3D setting is read only when it is first made.
  // A stored 0 turns 3D off but still sets test3D if autoDetect3D was on.
  if (!display) {
    display = new DDInterface(this);
    int is3D = 0;
    if (ReadSettingInt("Is3D", is3D)) {
      if (autoDetect3D) {
        autoDetect3D = false;
        test3D = true;
      }
      if (is3D != 0) test3D = true;
      display->mIs3D = is3D != 0;
    }
  }

  DisplayReinitHook();
  FreeNativeCachesOfAllImages();
  int result = display->Init(mainWindow, isWindowed);
  UpdateRefreshRate();
  ForgetIs3DAfterFreshTest();

  if (windowed && result == RESULT_INVALID_COLORDEPTH) {
    if (fullScreenUnavailable) {
      ShowFatalError("Please set your desktop color depth to 16 bit.");
      ExitProgram(1);
      return;
    }
    // Set before the switch: ChangeDisplayMode then refuses any way back to windowed mode.
    windowedUnavailable = true;
    SetWindowed(false);
    return;
  }
  if (!windowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
    if (windowedUnavailable) {
      // Windowed was already refused for the desktop's depth: no mode is
      // left to fall back to.
      ShowFatalError("Please set your desktop color depth to 16 bit.");
      ExitProgram(1);
      return;
    }
    fullScreenUnavailable = true;
    SetWindowed(true);
  } else if (result == RESULT_3D_INIT_FAIL) {
    // SetHardware3D runs Init again without 3D and makes the image and widget passes itself.
    SetHardware3D(false, true);
    return;
  } else if (result != RESULT_OK) {
    if (!display->mIs3D) {
      ShowFatalError("Failed to initialize DirectDraw: " + DDInterface::GetResultName(result) + " " +
                     display->mErrorString);
      ExitProgram(1);
    } else {
      SetHardware3D(false, true);
    }
    return;
  }

  // The new window does not start minimized, so the state and the muting that went with it are
  // undone.
  if (minimized) {
    minimized = false;
    if (muteWhenInactive) Unmute(true);
    UpdateActiveState();
  }
  ApplyStorageOptionsToAllImages();
  WidgetsUseScreenImage(true);
  WidgetsMarkAllDirty();
  SetWindowTimer(mainWindow, 100, static_cast<uint32_t>(frameTime));
}

void ZuviAppBase::UpdateRefreshRate() {
  if (display) refreshRate = static_cast<int>(display->mRefreshRate);
  // A recorded run stores the mode and rate after each Init, in 8 bits apiece.
  if (recordingDemo) {
    DemoWriteHeader(23);
    demoBuffer.WriteBits(windowed ? 1 : 0, 8);
    demoBuffer.WriteBits(refreshRate, 8);
  }
}

bool ZuviAppBase::IsHardware3DOn() const { return display && display->mIs3D; }

// Without reinitialise only the flag changes, for callers that run Init themselves afterwards. A
// failed switch to 3D calls this once more to go back; a failed switch to 2D is fatal, so it
// cannot recurse further.
void ZuviAppBase::SetHardware3D(bool on, bool reinitialise) {
  if (!display || display->mIs3D == on) return;
  hardware3DChanged = true;
  display->mIs3D = on;
  if (!reinitialise) return;
  DisplayReinitHook();
  FreeDerivedDataOfAllImages();
  int result = display->Init(mainWindow, isWindowed);
  UpdateRefreshRate();
  if (on && result != RESULT_OK) {
    SetHardware3D(false, reinitialise);
    return;
  }
  if (!on && result != RESULT_OK) {
    ShowFatalError("Failed to initialize DirectDraw: " + DDInterface::GetResultName(result) + " " +
                   display->mErrorString);
    ExitProgram(1);
    return;
  }
  ApplyStorageOptionsToAllImages();
  WidgetsUseScreenImage(true);
  WidgetsMarkAllDirty();
}

void ZuviAppBase::ChangeDisplayMode(bool wantWindowed, bool hardware3D, bool force) {
  if (windowedUnavailable) wantWindowed = false;
  if (wantWindowed == windowed && !force) {
    SetHardware3D(hardware3D, true);
    return;
  }
  // Only the flag is flipped here, because CreateGameWindow runs Init with it.
  SetHardware3D(hardware3D, false);
  windowed = wantWindowed;
  CreateGameWindow();
  if (shutDown || !mainWindow) return;
  // While a URL open is pending, the window is shown but not raised to the front.
  if (urlOpenPending) {
    ShowAppWindow(mainWindow, SW_SHOW);
  } else {
    ShowAppWindow(mainWindow, SW_SHOWNORMAL);
    RaiseAppWindow(mainWindow);
  }
  SoundAttachWindow();
}

void ZuviAppBase::SetWindowed(bool wantWindowed) { ChangeDisplayMode(wantWindowed, IsHardware3DOn(), false); }

// Force makes the window be built again although the mode stays the same.
void ZuviAppBase::ReapplyScreenMode() { ChangeDisplayMode(windowed, IsHardware3DOn(), true); }

void ZuviAppBase::HideApp() {
  SetMusicVolume(0);
  if (mainWindow) ShowAppWindow(mainWindow, SW_HIDE);
  hidden = true;
  ApplyCursor();
}

}  // namespace Zuvi
