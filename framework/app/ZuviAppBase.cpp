/*
 * Carries the application object through its life: construction, Init, Start, Shutdown and
 * destruction. The constructor sets the clock and creates the two managers that need no window;
 * Init adds windows, sound and music in dependency order, and Start blocks in the main loop until
 * the run ends. Shutdown stops the run and saves the settings but frees nothing, which is left to
 * the destructor. The shutDown flag ties the stages together: once it is set, Init and Start
 * return early and a second Shutdown does nothing.
 */
#include "framework/app/ZuviAppBase.h"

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
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/CloseSignals.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProcessInfo.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/ThreadPriority.h"

namespace Zuvi {

using namespace Platform;

ZuviAppBase* gZuviApp = nullptr;

namespace {

// Set by Init. Until then it matches no running thread, so Shutdown compares against it only when
// primaryThreadId is not 0.
std::thread::id gPrimaryThread;

// Leads from a window to its application through the window's user data. That is null before Init
// attaches the object and after the destructor detaches it; such messages get the default
// handling.
intptr_t AppWindowProcedure(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* app = static_cast<ZuviAppBase*>(GetWindowUserData(window));
  if (!app) return DefaultWindowProcedure(window, message, wParam, lParam);
  return app->WindowProc(window, message, wParam, lParam);
}

void DebugOutput(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

ZuviAppBase::ZuviAppBase() {
  gZuviApp = this;
  // The clock must be set before the first TimeNow() below, because calling an empty std::function
  // throws.
  time_.now = [] { return TickCount(); };
  time_.sleep = [](uint32_t ms) { SleepMilliseconds(ms); };
  // A virtual call made during construction reaches this class's own version, not an override in
  // the derived application class.
  productVersion = ReadProductVersion(Platform::ProgramPath());
  timeLoaded = TimeNow();
  lastPresentTime = nextPresentTime = timeLoaded;
  // Built once from the prefix; a derived constructor that changes demoFilePrefix does not change
  // this name with it.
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
  resourceManager = new ResourceManager(this);
}

ZuviAppBase::~ZuviAppBase() {
  if (loaderStarted && !loaderFinished)
    DebugOutput("The loading thread outlived its application class: its destructor must call StopLoader()\r\n");
  // Returns at once when the run was already shut down. Otherwise the derived part is gone by now,
  // so the hooks it calls are the empty ones of this class.
  Shutdown();
  // The loading thread works with the display and the sound manager; they
  // are freed below only once it is done.
  WaitForLoader();
  WriteDemoFile();

  Confirm3DChoiceAtExit();

  // The dialogs still open leave the widget tree and are deleted.
  for (Dialog* dialog : dialogList) {
    // The dialog leaves the tree before it is deleted, so the widget manager keeps no pointer to
    // freed memory.
    if (widgetManager) widgetManager->RemoveWidget(dialog);
    delete dialog;
  }
  dialogList.clear();
  dialogMap.clear();
  // Widgets queued for deletion that no later update came to delete (a
  // dialog closed just before the end, an application that never ran its
  // loop) go now, while the widget manager still stands.
  while (!deferredDeletions.empty()) {
    // The entry is taken off the queue before the widget is deleted, and the loop tests the queue
    // afresh, so a widget queued by that deletion is handled too.
    Widget* widget = deferredDeletions.front().second;
    deferredDeletions.pop_front();
    if (widgetManager) widgetManager->RemoveWidget(widget);
    DeleteWidget(widget);
  }

  if (invisibleWindow) {
    // Detached first, so that messages sent while the window is destroyed do not reach an object
    // that is half gone.
    SetWindowUserData(invisibleWindow, nullptr);
    DestroyAppWindow(invisibleWindow);
    invisibleWindow = 0;
  }
  // The cursor thread draws into the display and reads the window: it is
  // done before either goes (Shutdown has normally joined it already).
  if (cursorThread_.joinable()) cursorThread_.join();
  FreeOverlays();
  // The widget manager goes first: its widgets may still hold images of the
  // display.
  delete widgetManager;
  widgetManager = nullptr;
  delete display;
  display = nullptr;
  // The music back-end goes before the sound manager: with FMOD the manager
  // closes the library's output that the back-end's songs play on.
  delete musicInterface;
  musicInterface = nullptr;
  delete soundManager;
  soundManager = nullptr;
  delete resourceManager;
  resourceManager = nullptr;
  if (mainWindow) {
    SetWindowUserData(mainWindow, nullptr);
    DestroyAppWindow(mainWindow);
    mainWindow = 0;
  }
  DestroyCursor(handCursor);
  DestroyCursor(draggingCursor);
  handCursor = draggingCursor = nullptr;
  if (gZuviApp == this) gZuviApp = nullptr;
  delete instanceMutex;
  instanceMutex = nullptr;
  // The recording asked for is lost: the run does not end as a success.
  if (demoWriteFailed) ExitProgram(1);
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
// Returning true makes Init leave the working folder alone; otherwise it moves to the program's
// own folder.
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

// Looks the name up without adding it, as operator[] would. An entry that exists but is empty is
// returned empty; the default serves only for a missing name.
std::string ZuviAppBase::GetString(const std::string& name, const std::string& defaultValue) const {
  auto it = stringProperties.find(name);
  return it == stringProperties.end() ? defaultValue : it->second;
}

void ZuviAppBase::SetString(const std::string& name, const std::string& value) { stringProperties[name] = value; }

// The unsigned difference stays right across one wrap of the tick count. Hours are not cut at a
// day: 90,061,000 ms is 90,061 seconds and prints as "25:01:01".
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
  // Both ids are taken before anything else, so that a Shutdown from another thread during
  // start-up is recognised and only leaves a request.
  gPrimaryThread = std::this_thread::get_id();
  primaryThreadId = Platform::CurrentThreadId();
  if (shutDown) return;

  if (!commandLineRead) ReadCommandLine();
  if (screensaverMode) onlyOneInstance = false;
  // SIGTERM, SIGINT and SIGHUP close the program as its close button does.
  CatchCloseSignals();

  if (onlyOneInstance) {
    notifyMessage = RegisterWindowMessage("Notify" + productName);
    instanceMutex = new SingleInstance();
    if (!instanceMutex->Acquire(productName + "Mutex")) {
      // ExitProgram comes back when exitHook is set, so this and the failures below must also
      // return, or start-up would carry on.
      ExitProgram(0);
      return;
    }
  }

  std::error_code ec;
  if (std::string exe = Platform::ProgramPath(); !exe.empty()) {
    std::string folder = std::filesystem::path(exe).parent_path().string();
    // The error code overload does not throw: if the folder cannot be entered, start-up goes on in
    // the current one.
    if (!SkipFolderChangeHook(folder)) std::filesystem::current_path(folder, ec);
  }

  randomSeed = TimeNow();
  RandomSeed(randomSeed);

  if (playingDemo) {
    std::string error;
    if (!ReadDemoFile(error)) {
      // Cleared so that a later Shutdown does not take this for a playback and apply the demoSaved
      // volumes.
      playingDemo = false;
      ShowFatalError(error);
      ExitProgram(1);
      return;
    }
    if (demoFastForward) demoTargetUpdate = demoLength;
  }
  if (recordingDemo) {
    // Found out now rather than after the whole run.
    std::string error;
    if (!DemoFileWritable(error)) {
      recordingDemo = false;
      ShowFatalError(error);
      ExitProgram(1);
      return;
    }
  }

  PreSettingsHook();
  // The runtime library's generator draws the game's percentage choices; its
  // seed goes through the demo so that a replay draws the same numbers.
  {
    Buffer seed;
    seed.WriteLong(static_cast<int32_t>(TimeNow()));
    // In a replay this exchanges the bytes just written for the recorded ones. The seed is
    // therefore read back from the buffer rather than taken from the clock value directly.
    RecordOrReplayBuffer(seed);
    seed.RewindRead();
    std::srand(static_cast<unsigned>(seed.ReadLong()));
  }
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
  // Comes after PreWindowHook, so a width or height set there still counts here, in the desktop
  // check and for the window.
  WidgetsSetScreenSize(width, height);

  int desktopWidth = 0, desktopHeight = 0;
  GetDesktopSize(desktopWidth, desktopHeight);
  // Reaching the desktop's size in one direction is enough: an 800x1080 game on a 1920x1080
  // desktop goes full screen.
  if (windowed && (width >= desktopWidth || height >= desktopHeight)) windowed = false;

  CreateGameWindow();
  // If creating the window led to a shutdown, no sound or music is started and initialized stays
  // false.
  if (shutDown) return;
  // The display record the recorded run wrote from its first display
  // initialisation.
  if (playingDemo && DemoTakeRecord(23)) {
    // Both fields must be read, in this order, or the next read of demoBuffer would start at the
    // wrong bit.
    windowed = demoBuffer.ReadBits(8, false) != 0;
    refreshRate = demoBuffer.ReadBits(8, false);
  }

  // Without sound the manager gets no window: it opens no output and its
  // instances stay silent.
  if (!soundManager) soundManager = new DSoundManager(noSound ? 0 : mainWindow, useFmodMusic);
  // A volume set before the manager existed reached nothing, so the stored value is passed on now;
  // the music volume follows the same rule below.
  SetSfxVolume(sfxVolume);
  musicInterface = CreateMusicInterface(invisibleWindow);
  SetMusicVolume(musicVolume);

  if (screensaverMode) {
    cursorId = CURSOR_NONE;
    ApplyCursor();
  }
  PostInitHook();
  // Set after PostInitHook, so code run from that hook still sees false.
  initialized = true;
}

// noSound wins over useFmodMusic and gives a plain MusicInterface rather than null. The destructor
// deletes the result, so an override must return an object made with new.
MusicInterface* ZuviAppBase::CreateMusicInterface(WindowHandle invisible) {
  if (noSound) return new MusicInterface;
  if (useFmodMusic) return new FModMusicInterface();
  return new BassMusicInterface(invisible);
}

void ZuviAppBase::Start() {
  if (shutDown) return;
  if (!cursorThreadRunning) {
    // Raised before the thread starts. Set afterwards, it could overwrite the clearing by a thread
    // that ended quickly, and Shutdown would wait for it forever.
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
  // Widgets queued during the last update have no later update to delete them.
  ProcessDeferredDeletions();
  mainLoopRunning = false;
  WaitForLoader();

  uint32_t elapsed = TimeNow() - t0;
  DebugOutput(FormatString("Seconds       = %g\r\n", elapsed * 0.001));
  DebugOutput(FormatString("Sleep Count   = %lld\r\n", static_cast<long long>(sleepCount)));
  DebugOutput(FormatString("Update Count  = %lld\r\n", static_cast<long long>(updateCount)));
  DebugOutput(FormatString("Draw Count    = %lld\r\n", static_cast<long long>(drawCount.load())));
  DebugOutput(FormatString("Draw Time     = %lld\r\n", static_cast<long long>(drawTime)));
  DebugOutput(FormatString("Screen Blt    = %d\r\n", screenBltTime));
  // Guards the division. With 600 draws, 9000 ms of drawing and 3000 ms of screen copying the
  // result is 600 * 1000 / 12000 = 50.
  if (drawTime + screenBltTime > 0)
    DebugOutput(FormatString("Avg FPS       = %lld\r\n",
                             static_cast<long long>(drawCount * 1000 / (drawTime + screenBltTime))));

  PostLoopHook();
  WriteSettings();
}

void ZuviAppBase::Shutdown() {
  // Another thread only leaves a request, because the steps below join a thread and touch windows.
  // Before Init no primary thread is known, so the caller goes straight on.
  if (primaryThreadId != 0 && std::this_thread::get_id() != gPrimaryThread) {
    shutdownRequested = true;
    return;
  }
  if (shutDown) return;
  exitLoops = true;
  // Set before the hook runs, so a Shutdown called from inside it returns at once instead of
  // starting over.
  shutDown = true;
  PreShutdownHook();
  if (playingDemo) {
    // The volumes kept from before the playback go back first, so that WriteSettings below saves
    // those and not the demo's.
    SetMusicVolume(demoSavedMusicVolume);
    SetSfxVolume(demoSavedSfxVolume);
  }
  while (cursorThreadRunning) SleepMilliseconds(10);
  // The flag can drop shortly before the thread function returns; the join waits for the rest.
  if (cursorThread_.joinable()) cursorThread_.join();
  MusicStopAll();
  if (mainWindow) ShowAppWindow(mainWindow, SW_HIDE);
  // A run that ends before the settings were read must not write the defaults over the stored
  // ones.
  if (settingsRead) WriteSettings();
}

void ZuviAppBase::ExitProgram(int exitCode) {
  if (exitHook) {
    exitHook(exitCode);
    return;
  }
  // _Exit runs no destructors and no exit handlers, so buffered output is written out by hand;
  // null flushes all open output streams.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

// ---------------------------------------------------------------------------
// Message boxes
// ---------------------------------------------------------------------------

int ZuviAppBase::ShowMessageBox(const std::string& text, const std::string& caption, int type) {
  // Nobody can answer a box over a screen saver: the text is logged and even a yes/no question
  // gets IDOK.
  if (screensaverMode) {
    LogToScrErrorFile(text);
    return IDOK;
  }
  PrepareForSystemPopup();
  MessageBoxRequest request;
  request.title = caption;
  request.text = text;
  // The low four bits hold the button set and the next four the icon, so MB_YESNO | MB_ICONWARNING
  // selects YesNo here and Warning below. Unlisted values fall back to one OK button and no icon.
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
  // The cast relies on the platform's result values matching the ID constants, such as IDOK, that
  // callers compare with.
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

void ZuviAppBase::PrepareForSystemPopup() {
  if (!isWindowed && display) popupShowing = true;
}

void ZuviAppBase::RecoverFromSystemPopup() {
  if (!isWindowed) popupShowing = false;
  // Timing restarts here so that the time the box stood open is not owed to the loop as updates.
  // Key states are cleared because a key released while the box had the focus may not have been
  // reported to the game.
  lastTimingTime = TimeNow();
  pendingTime = 0;
  WidgetsClearKeyStates();
}

}  // namespace Zuvi
