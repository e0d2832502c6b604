#include "framework/app/ZuviAppBase.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "framework/app/MersenneRandom.h"
#include "framework/app/StringHelpers.h"
#include "framework/audio/BassMusicInterface.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/FModMusicInterface.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/ThreadPriority.h"

namespace Zuvi {

using namespace Platform;

ZuviAppBase* gZuviApp = nullptr;

namespace {

std::thread::id gPrimaryThread;

intptr_t AppWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* app = static_cast<ZuviAppBase*>(GetWindowUserData(window));
  if (!app) return DefaultWindowProcedure(window, message, wParam, lParam);
  return app->WindowProc(window, message, wParam, lParam);
}

void DebugOutput(const std::string& text) { std::fputs(text.c_str(), stderr); }

// The built-in cursors, 32 x 32, 'X' black outline, '.' white fill.
const char* const kHandCursor[32] = {
    "           XX                   ", "          X..X                  ", "          X..X                  ",
    "          X..X                  ", "          X..X                  ", "          X..XXX                ",
    "          X..X..XXX             ", "          X..X..X..XX           ", "          X..X..X..X.X          ",
    "      XXX X..X..X..X..X         ", "      X..XX........X..X         ", "      X...X...........X         ",
    "       X..X...........X         ", "        X.............X         ", "        X.............X         ",
    "         X............X         ", "         X...........X          ", "          X..........X          ",
    "          X.........X           ", "           X........X           ", "           X........X           ",
    "           XXXXXXXXXX           ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                "};
const char* const kDraggingCursor[32] = {
    "                                ", "                                ", "                                ",
    "                                ", "           XX XX XX            ", "          X..X..X..X           ",
    "          X..X..X..X XX        ", "          X..X..X..XX..X       ", "       XX X..X..X..X...X       ",
    "      X..XX........X...X       ", "      X...X............X       ", "       X..X............X       ",
    "        X..............X       ", "        X..............X       ", "         X.............X       ",
    "         X............X        ", "          X...........X        ", "          X..........X         ",
    "           X.........X         ", "           X.........X         ", "           XXXXXXXXXXX         ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                "};

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

ZuviAppBase::ZuviAppBase() {
  gZuviApp = this;
  time_.now = [] { return TickCount(); };
  time_.sleep = [](uint32_t ms) { SleepMilliseconds(ms); };
  productVersion = ReadProductVersion("/proc/self/exe");
  timeLoaded = TimeNow();
  lastPresentTime = nextPresentTime = timeLoaded;
  demoFileName = demoFilePrefix + ".dmo";
  stringProperties["DIALOG_BUTTON_OK"] = "OK";
  stringProperties["DIALOG_BUTTON_CANCEL"] = "CANCEL";
  stringProperties["UPDATE_CHECK_TITLE"] = "Update Check";
  stringProperties["UPDATE_CHECK_BODY"] = "Checking if there are any updates available for this product ...";
  stringProperties["UP_TO_DATE_TITLE"] = "Up to Date";
  stringProperties["UP_TO_DATE_BODY"] = "There are no updates available for this product at this time.";
  stringProperties["NEW_VERSION_TITLE"] = "New Version";
  stringProperties["NEW_VERSION_BODY"] =
      "There is an update available for this product.  Would you like to visit the web site to download it?";
  widgetManager = new WidgetManager(this);
}

ZuviAppBase::~ZuviAppBase() {
  Shutdown();
  // The loading thread works with the display and the sound manager; they
  // are freed below only once it is done.
  WaitForLoader();

  if (hardware3DChanged && display) {
    int is3D = 0;
    // Without a 3D test result 3D is never "recommended": keep the choice
    // only when the player confirms it.
    if (!ReadSettingInt("Is3D", is3D)) {
      if (display->mIs3D) {
        int answer = ShowMessageBox(
            "Hardware Acceleration was switched on during this session.\r\n"
            "If this resulted in slower performance, it should be switched off.\r\n"
            "Would you like to keep Hardware Acceleration switched on?",
            companyName + " Hardware Acceleration Confirmation", MB_YESNO | MB_ICONQUESTION);
        display->mIs3D = answer == IDYES;
        WriteSettingInt("Is3D", display->mIs3D ? 1 : 0);
      }
    } else {
      WriteSettingInt("Is3D", display->mIs3D ? 1 : 0);
    }
  }

  if (invisibleWindow) {
    SetWindowUserData(invisibleWindow, nullptr);
    DestroyAppWindow(invisibleWindow);
    invisibleWindow = 0;
  }
  delete display;
  display = nullptr;
  // The music back-end goes before the sound manager: with FMOD the manager
  // closes the library's output that the back-end's songs play on.
  delete musicInterface;
  musicInterface = nullptr;
  delete soundManager;
  soundManager = nullptr;
  if (mainWindow) {
    SetWindowUserData(mainWindow, nullptr);
    DestroyAppWindow(mainWindow);
    mainWindow = 0;
  }
  if (cursorThread_.joinable()) cursorThread_.join();
  DestroyCursor(handCursor);
  DestroyCursor(draggingCursor);
  handCursor = draggingCursor = nullptr;
  delete widgetManager;
  widgetManager = nullptr;
  if (gZuviApp == this) gZuviApp = nullptr;
  delete instanceMutex;
  instanceMutex = nullptr;
}

// ---------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------

void ZuviAppBase::SetTimeSource(TimeSource source) { time_ = std::move(source); }
uint32_t ZuviAppBase::TimeNow() const { return time_.now(); }
void ZuviAppBase::SleepFor(uint32_t ms) { time_.sleep(ms); }

// ---------------------------------------------------------------------------
// Hooks with empty bodies
// ---------------------------------------------------------------------------

void ZuviAppBase::ButtonPressed(int) {}
bool ZuviAppBase::AdvanceByFraction(float) { return false; }
void ZuviAppBase::LoaderFinished() {}
void ZuviAppBase::PostInitHook() {}
void ZuviAppBase::PreShutdownHook() {}
void ZuviAppBase::PostLoopHook() {}
void ZuviAppBase::LoaderBody() {}
void ZuviAppBase::PreWindowHook() {}
void ZuviAppBase::DisplayReinitHook() {}
bool ZuviAppBase::SkipFolderChangeHook(const std::string&) { return false; }
void ZuviAppBase::ModalOpenedHook() {}
void ZuviAppBase::ModalClosedHook() {}
void ZuviAppBase::GotFocusHook() {}
void ZuviAppBase::LostFocusHook() {}
bool ZuviAppBase::KeyHook(int, bool, bool) { return false; }
void ZuviAppBase::CloseRequestedHook() {}
void ZuviAppBase::ReservedHookB() {}
std::string ZuviAppBase::GetCrashAttachmentPath() { return ""; }
void ZuviAppBase::PreSettingsHook() {}
void ZuviAppBase::GetCrashReportFields(std::map<std::string, std::string>&) {}

bool ZuviAppBase::HandleAltKey(int character) { return std::tolower(character) == 'r'; }

void ZuviAppBase::DialogButtonPressed(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonPressed(dialogId + 2000);
  if (buttonId == 1001) ButtonPressed(dialogId + 3000);
}

void ZuviAppBase::DialogButtonClicked(int dialogId, int buttonId) {
  if (buttonId == 1000) ButtonClicked(dialogId + 2000);
  if (buttonId == 1001) ButtonClicked(dialogId + 3000);
}

std::string ZuviAppBase::GetString(const std::string& name, const std::string& defaultValue) const {
  auto it = stringProperties.find(name);
  return it == stringProperties.end() ? defaultValue : it->second;
}

void ZuviAppBase::SetString(const std::string& name, const std::string& value) { stringProperties[name] = value; }

std::string ZuviAppBase::GetCrashInfoText() {
  uint32_t seconds = (TimeNow() - timeLoaded) / 1000;
  return "Product: " + productName + "\r\n" + "Version: " + productVersion + "\r\n" + "Time Loaded: " +
         FormatString("%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60) +
         "\r\nFullscreen: " + (windowed ? "No" : "Yes") + "\r\nPrimary ThreadId: " +
         FormatString("%X", primaryThreadId) + "\r\n";
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void ZuviAppBase::Init() {
  gPrimaryThread = std::this_thread::get_id();
  primaryThreadId = static_cast<unsigned int>(gettid());
  if (shutDown) return;

  if (!commandLineRead) ReadCommandLine();
  if (screensaverMode) onlyOneInstance = false;

  if (onlyOneInstance) {
    notifyMessage = RegisterWindowMessage("Notify" + productName);
    instanceMutex = new SingleInstance();
    if (!instanceMutex->Acquire(productName + "Mutex")) {
      ExitProgram(0);
      return;
    }
  }

  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    std::string folder = exe.parent_path().string();
    if (!SkipFolderChangeHook(folder)) std::filesystem::current_path(folder, ec);
  }

  randomSeed = TimeNow();
  RandomSeed(randomSeed);

  PreSettingsHook();
  std::srand(TimeNow());
  ReadSettings();

  if (!InitWindowSystem()) {
    ShowFatalError("Failed to open a window: " + WindowSystemError());
    ExitProgram(1);
    return;
  }
  SetWindowProcedure(AppWindowProcedure);
  WindowDesc invisible;
  invisible.title = title;
  invisible.invisible = true;
  invisibleWindow = CreateAppWindow(invisible);
  SetWindowUserData(invisibleWindow, this);

  CreateBuiltInCursors();

  PreWindowHook();
  WidgetsSetScreenSize(width, height);

  int desktopWidth = 0, desktopHeight = 0;
  GetDesktopSize(desktopWidth, desktopHeight);
  if (windowed && (width >= desktopWidth || height >= desktopHeight)) windowed = false;

  CreateGameWindow();
  if (shutDown) return;

  // Without sound the manager gets no window: it opens no output and its
  // instances stay silent.
  if (!soundManager) soundManager = new DSoundManager(noSound ? 0 : mainWindow, useFmodMusic);
  SetSfxVolume(sfxVolume);
  musicInterface = CreateMusicInterface(invisibleWindow);
  SetMusicVolume(musicVolume);

  if (screensaverMode) {
    cursorId = CURSOR_NONE;
    ApplyCursor();
  }
  PostInitHook();
  initialized = true;
}

MusicInterface* ZuviAppBase::CreateMusicInterface(WindowHandle invisible) {
  if (noSound) return new MusicInterface;
  if (useFmodMusic) return new FModMusicInterface();
  return new BassMusicInterface(invisible);
}

void ZuviAppBase::CreateBuiltInCursors() {
  if (!handCursor) handCursor = CreateMonochromeCursor(kHandCursor, 32, 32, 11, 4);
  if (!draggingCursor) draggingCursor = CreateMonochromeCursor(kDraggingCursor, 32, 32, 15, 10);
}

void ZuviAppBase::CreateGameWindow() {
  if (mainWindow) {
    // The display's presenting objects belong to the window: release them
    // before the window goes.
    if (display) display->Cleanup();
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
        y = work.top + static_cast<int>((work.Height() - outerH) * 0.382);
      } else {
        x = std::max(preferredX, work.left + 4);
        y = std::max(preferredY, work.top + 4);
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
  if (!mainWindow) {
    ShowFatalError("Failed to create the window: " + WindowSystemError());
    ExitProgram(1);
    return;
  }
  SetWindowUserData(mainWindow, this);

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

  if (windowed && result == RESULT_INVALID_COLORDEPTH) {
    if (fullScreenUnavailable) {
      ShowFatalError("Please set your desktop color depth to 16 bit.");
      ExitProgram(1);
      return;
    }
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
}

bool ZuviAppBase::IsHardware3DOn() const { return display && display->mIs3D; }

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
  SetHardware3D(hardware3D, false);
  windowed = wantWindowed;
  CreateGameWindow();
  if (shutDown || !mainWindow) return;
  if (urlOpenPending) {
    ShowAppWindow(mainWindow, SW_SHOW);
  } else {
    ShowAppWindow(mainWindow, SW_SHOWNORMAL);
    RaiseAppWindow(mainWindow);
  }
  SoundAttachWindow();
}

void ZuviAppBase::SetWindowed(bool wantWindowed) { ChangeDisplayMode(wantWindowed, IsHardware3DOn(), false); }

void ZuviAppBase::ReapplyScreenMode() { ChangeDisplayMode(windowed, IsHardware3DOn(), true); }

void ZuviAppBase::Start() {
  if (shutDown) return;
  if (!cursorThreadRunning) {
    cursorThreadRunning = true;
    SetCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    cursorThread_ = std::thread([this] { CursorTrackerBody(); });
  }
  if (useLoadingThread) StartLoader();

  if (mainWindow) {
    ShowAppWindow(mainWindow, SW_SHOWNORMAL);
    RaiseAppWindow(mainWindow);
  }

  uint32_t t0 = TimeNow();
  mainLoopRunning = true;
  lastInputTime = activeTime = t0;
  // The timer's bookkeeping starts here too, so that the first timer message
  // does not count the time before the loop as inactive.
  lastTimerTick = t0;
  urlGraceStart = t0;
  RunMainLoop();
  ProcessDeferredDeletions();
  mainLoopRunning = false;
  WaitForLoader();

  uint32_t elapsed = TimeNow() - t0;
  DebugOutput(FormatString("Seconds       = %g\r\n", elapsed * 0.001));
  DebugOutput(FormatString("Sleep Count   = %d\r\n", sleepCount));
  DebugOutput(FormatString("Update Count  = %d\r\n", updateCount));
  DebugOutput(FormatString("Draw Count    = %d\r\n", drawCount.load()));
  DebugOutput(FormatString("Draw Time     = %d\r\n", drawTime));
  DebugOutput(FormatString("Screen Blt    = %d\r\n", screenBltTime));
  if (drawTime + screenBltTime > 0)
    DebugOutput(FormatString("Avg FPS       = %d\r\n", drawCount * 1000 / (drawTime + screenBltTime)));

  PostLoopHook();
  WriteSettings();
}

void ZuviAppBase::Shutdown() {
  if (primaryThreadId != 0 && std::this_thread::get_id() != gPrimaryThread) {
    shutdownRequested = true;
    return;
  }
  if (shutDown) return;
  exitLoops = true;
  shutDown = true;
  PreShutdownHook();
  if (playingDemo) {
    SetMusicVolume(demoSavedMusicVolume);
    SetSfxVolume(demoSavedSfxVolume);
  }
  while (cursorThreadRunning) SleepMilliseconds(10);
  if (cursorThread_.joinable()) cursorThread_.join();
  MusicStopAll();
  if (mainWindow) ShowAppWindow(mainWindow, SW_HIDE);
  if (settingsRead) WriteSettings();
}

void ZuviAppBase::ExitProgram(int exitCode) {
  if (exitHook) {
    exitHook(exitCode);
    return;
  }
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

int ZuviAppBase::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
  if (screensaverMode) {
    LogToScrErrorFile(text);
    return IDOK;
  }
  PrepareForSystemPopup();
  MessageBoxRequest request;
  request.title = caption;
  request.text = text;
  switch (type & 0x0F) {
    case MB_OKCANCEL: request.buttons = MessageBoxButtons::OkCancel; break;
    case MB_YESNOCANCEL: request.buttons = MessageBoxButtons::YesNoCancel; break;
    case MB_YESNO: request.buttons = MessageBoxButtons::YesNo; break;
    default: request.buttons = MessageBoxButtons::Ok; break;
  }
  switch (type & 0xF0) {
    case MB_ICONERROR: request.icon = MessageBoxIcon::Error; break;
    case MB_ICONWARNING: request.icon = MessageBoxIcon::Warning; break;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: request.icon = MessageBoxIcon::Information; break;
    default: request.icon = MessageBoxIcon::None; break;
  }
  int result = static_cast<int>(Platform::ShowMessageBox(request, GetNativeWindow(mainWindow)));
  RecoverFromSystemPopup();
  return result;
}

void ZuviAppBase::ShowFatalError(const std::string& text) {
  if (screensaverMode) {
    LogToScrErrorFile(text);
    return;
  }
  PrepareForSystemPopup();
  if (!shutDown) {
    MessageBoxRequest request;
    request.title = "FATAL ERROR";
    request.text = text;
    request.icon = MessageBoxIcon::Error;
    Platform::ShowMessageBox(request, GetNativeWindow(mainWindow));
  }
  RecoverFromSystemPopup();
}

void ZuviAppBase::LogToScrErrorFile(const std::string& text) {
  if (FILE* f = OpenFile("ScrError.txt", "a")) {
    std::fputs(text.c_str(), f);
    std::fputs("\n", f);
    std::fclose(f);
  }
}

void ZuviAppBase::PrepareForSystemPopup() {
  if (!isWindowed && display) popupShowing = true;
}

void ZuviAppBase::RecoverFromSystemPopup() {
  if (!isWindowed) popupShowing = false;
  lastTimingTime = TimeNow();
  pendingTime = 0;
  WidgetsClearKeyStates();
}

// ---------------------------------------------------------------------------
// Cursors, volumes (the parts of the application services the core uses)
// ---------------------------------------------------------------------------

void ZuviAppBase::SetCursor(int id) {
  cursorId = id;
  ApplyCursor();
}

void ZuviAppBase::SetCursorImage(int id, Image* image) {
  if (id < 0 || id >= NUM_CURSORS) return;
  cursorImages[id] = image;
  ApplyCursor();
}

void ZuviAppBase::UseCustomCursors(bool use) {
  customCursors = use;
  ApplyCursor();
}

void ZuviAppBase::ApplyCursor() {
  if (!display) return;
  bool changed;
  if (hidden || !mouseInWindow) {
    SetCursorShape(SystemCursor::Arrow);
    changed = display->SetCursorImage(nullptr);
  } else if (cursorId >= 0 && cursorId < NUM_CURSORS && cursorImages[cursorId] && (customCursors || playingDemo)) {
    changed = display->SetCursorImage(cursorImages[cursorId]);
    if (playingDemo)
      SetCursorShape(IsCursorInClient(mainWindow) ? SystemCursor::No : SystemCursor::Arrow);
    else
      ShowCursorShape(false);
  } else {
    switch (cursorId) {
      case CURSOR_HAND: SetCursorShape(handCursor); break;
      case CURSOR_DRAGGING: SetCursorShape(draggingCursor); break;
      case CURSOR_TEXT: SetCursorShape(SystemCursor::IBeam); break;
      case CURSOR_FORBIDDEN: SetCursorShape(SystemCursor::No); break;
      case CURSOR_NONE: ShowCursorShape(false); break;
      default: SetCursorShape(SystemCursor::Arrow); break;
    }
    changed = display->SetCursorImage(nullptr);
  }
  if (changed) cursorImageChanged = true;
}

void ZuviAppBase::PlayEffect(int soundId) { SoundPlayEffect(soundId, nullptr); }
void ZuviAppBase::PlayEffectPanned(int soundId, int pan) { SoundPlayEffect(soundId, &pan); }
double ZuviAppBase::GetMasterVolume() { return SoundGetSystemVolume(); }
void ZuviAppBase::SetMasterVolume(double volume) { SoundSetSystemVolume(volume); }

// Program files here carry no version block, so there is no product version
// to read.
std::string ZuviAppBase::ReadProductVersion(const std::string&) { return ""; }

double ZuviAppBase::GetMusicVolume() { return musicVolume; }
double ZuviAppBase::GetSfxVolume() { return sfxVolume; }
bool ZuviAppBase::IsMuted() { return muteCount > 0; }

void ZuviAppBase::SetMusicVolume(double volume) {
  musicVolume = volume;
  MusicSetVolume(muteCount > 0 ? 0.0 : volume);
}

void ZuviAppBase::SetSfxVolume(double volume) {
  sfxVolume = volume;
  SoundSetGlobalVolume(muteCount > 0 ? 0.0 : volume);
}

void ZuviAppBase::Mute(bool automatic) {
  ++muteCount;
  if (automatic) ++autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

void ZuviAppBase::Unmute(bool automatic) {
  if (muteCount <= 0) return;
  --muteCount;
  if (automatic) --autoMuteCount;
  SetMusicVolume(musicVolume);
  SetSfxVolume(sfxVolume);
}

void ZuviAppBase::HideApp() {
  SetMusicVolume(0);
  if (mainWindow) ShowAppWindow(mainWindow, SW_HIDE);
  hidden = true;
  ApplyCursor();
}

void ZuviAppBase::OpenUrlFailedHook(const std::string&) { urlOpenPending = false; }

void ZuviAppBase::OpenUrlDoneHook(const std::string&) {
  urlOpenPending = false;
  if (shutdownAfterUrl) Shutdown();
}

// ---------------------------------------------------------------------------
// The image set
// ---------------------------------------------------------------------------

void ZuviAppBase::AddMemoryImage(MemoryImage* image) {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    memoryImageSet.insert(image);
  } else {
    memoryImageSet.insert(image);
  }
}

void ZuviAppBase::RemoveMemoryImage(MemoryImage* image) {
  if (display) {
    CriticalLockGuard guard(display->mCritSect);
    memoryImageSet.erase(image);
    display->Release3DImageData(image);
  } else {
    memoryImageSet.erase(image);
  }
}

void ZuviAppBase::Release3DImageData(MemoryImage* image) {
  if (display) display->Release3DImageData(image);
}

}  // namespace Zuvi
