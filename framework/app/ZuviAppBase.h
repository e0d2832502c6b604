// The application object: one per process, reached through gZuviApp.
//
// It owns the main window and the invisible window, the queue of window
// messages, the fixed-step main loop with its loading and cursor threads,
// the settings, the command line, the display, the sound manager and the
// music back-end, and (as they join) the widget manager, resource manager,
// dialogs and demos.  The game derives its application class from it and customises it
// through the virtual hooks and by setting fields in its own constructor.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/Buffer.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
#include "platform/WindowSystem.h"

namespace Platform {
class SingleInstance;
}

namespace Zuvi {

class WidgetManager;
class ResourceManager;
class DDInterface;
class DSoundManager;
class MusicInterface;
class Dialog;
class Widget;
class Image;
class MemoryImage;
class DDImage;
class Rect;

// Cursor ids.
enum {
  CURSOR_ARROW = 0,
  CURSOR_HAND = 1,
  CURSOR_DRAGGING = 2,
  CURSOR_TEXT = 3,
  CURSOR_FORBIDDEN = 4,
  CURSOR_HAND_DOWN = 6,
  CURSOR_NONE = 7,
  NUM_CURSORS = 8
};

// A window message waiting in the application's queue.
struct QueuedMessage {
  Platform::WindowHandle window = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// One line of the playback marker list: the text shown and the update it
// jumps to.
struct DemoMarkerLine {
  std::string text;
  int update = 0;
};

// The seconds of a playback jump time typed as colon-separated whole numbers
// ("1:30" is 90).
int DemoJumpSeconds(const std::string& text);

class ZuviAppBase : public ButtonListener, public DialogListener {
 public:
  // The clock the main loop, the window messages and the threads run on.
  // "now" is the one millisecond time base of the application (tick count and
  // millisecond time alike); tests replace both to run the loop on a fake
  // clock.
  struct TimeSource {
    std::function<uint32_t()> now;
    std::function<void(uint32_t)> sleep;
  };

  ZuviAppBase();
  ~ZuviAppBase() override;

  // --- virtual operations, in slot order -------------------------------------
  void ButtonPressed(int id) override;
  virtual bool RunTimingStep(bool allowSleep);
  virtual void AdvanceFrame();
  virtual bool DoOneUpdate();
  virtual bool AdvanceByFraction(float fraction);
  virtual void CreateGameWindow();
  virtual void ApplyCursor();
  virtual void ApplyStorageOptionsToAllImages();
  virtual void FreeNativeCachesOfAllImages();
  virtual void FreeDerivedDataOfAllImages();
  virtual void LoaderFinished();
  virtual MusicInterface* CreateMusicInterface(Platform::WindowHandle invisibleWindow);
  virtual void PostInitHook();
  virtual void PreShutdownHook();
  virtual void PostLoopHook();
  virtual void LoaderBody();
  virtual void WriteSettings();
  virtual void ReadSettings();
  virtual void PreWindowHook();
  virtual void PrepareForSystemPopup();
  virtual void RecoverFromSystemPopup();
  // type: the button set and icon (Platform's MB_ values); MESSAGE_BOX_OK is
  // a plain box with one OK button.
  static constexpr int MESSAGE_BOX_OK = Platform::MB_OK;
  virtual int ShowMessageBox(const std::string& text, const std::string& caption, int type);
  virtual void ShowFatalError(const std::string& text);
  virtual void LogToScrErrorFile(const std::string& text);
  virtual void DeleteWidgetLater(Widget* widget);
  virtual void OpenUrlFailedHook(const std::string& url);
  virtual void OpenUrlDoneHook(const std::string& url);
  virtual std::string ReadProductVersion(const std::string& path);
  virtual void HideApp();
  virtual std::string GetCrashInfoText();
  virtual void GetCrashReportFields(std::map<std::string, std::string>& fields);
  virtual void Shutdown();
  virtual void ReadCommandLine();
  virtual void SplitCommandLine(const std::string& text);
  virtual void ApplyCommandLineOption(const std::string& name, const std::string& value);
  void RejectCommandLineOption(const std::string& text);
  virtual void Start();
  virtual void Init();
  virtual void DisplayReinitHook();
  virtual bool SkipFolderChangeHook(const std::string& folder);
  virtual void PlayEffectPanned(int soundId, int pan);
  virtual void PlayEffect(int soundId);
  virtual double GetMasterVolume();
  virtual double GetMusicVolume();
  virtual double GetSfxVolume();
  virtual bool IsMuted();
  virtual void SetMasterVolume(double volume);
  virtual void SetMusicVolume(double volume);
  virtual void SetSfxVolume(double volume);
  virtual void Mute(bool automatic);
  virtual void Unmute(bool automatic);
  virtual double GetLoaderProgress();
  virtual void ChangeDisplayMode(bool windowed, bool hardware3D, bool force);
  virtual void SetWindowed(bool windowed);
  virtual void ReapplyScreenMode();
  virtual void ModalOpenedHook();
  virtual void ModalClosedHook();
  virtual void GotFocusHook();
  virtual void LostFocusHook();
  virtual bool HandleAltKey(int character);
  virtual bool KeyHook(int virtualKey, bool ctrlDown, bool altDown);
  virtual void CloseRequestedHook();
  virtual void ReservedHookB();
  virtual std::string GetCrashAttachmentPath();
  virtual bool DrawFrame();
  virtual void RedrawScreen(const Rect* area);
  virtual void PreSettingsHook();
  virtual void RunMainLoop();
  virtual bool RunLoopStep(bool& updated);
  virtual bool RunUntilUpdated();
  void CloseOnRequest();

  // Dialog buttons reach the application as ButtonPressed / ButtonClicked of
  // the dialog's id + 2000 (yes) or + 3000 (no).
  void DialogButtonPressed(int dialogId, int buttonId) override;
  void DialogButtonClicked(int dialogId, int buttonId) override;

  // --- window procedure and queue ----------------------------------------------
  intptr_t WindowProc(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  bool ProcessQueuedMessages(bool oneOnly);
  void UpdateActiveState();
  const std::list<QueuedMessage>& MessageQueue() const { return messageQueue; }

  // --- main loop -----------------------------------------------------------------
  void AccumulateElapsedTime();
  void ProcessDeferredDeletions();
  void StartLoader();
  void WaitForLoader();

  // --- start-up and shut-down --------------------------------------------------
  void SetHardware3D(bool on, bool reinitialise);
  // The resource manifest read by the resource manager; a failure is shown
  // as a fatal error and ends the program (ZuviAppBaseResources.cpp).
  void LoadResourceManifest();
  // Shows the resource manager's error text as a fatal error; ends the
  // program when exit is set.
  void ReportResourceFailure(bool exit);
  void ExitProgram(int exitCode);
  void UpdateRefreshRate();

  // --- settings and command line -------------------------------------------------
  bool WriteSetting(const std::string& name, uint32_t type, const void* data, uint32_t length);
  bool ReadSetting(const std::string& name, uint32_t& type, void* data, uint32_t& length);
  void DeleteSetting(const std::string& name);
  void WriteSettingText(const std::string& name, const std::string& text);
  bool ReadSettingText(const std::string& name, std::string& text);
  bool ReadSettingInt(const std::string& name, int& value);
  bool WriteSettingInt(const std::string& name, int value);
  // The command line after the program name, as the process received it.
  void SetCommandLine(const std::string& commandLine) { commandLine_ = commandLine; }
  static std::string JoinCommandLine(int argc, char** argv);
  int FindDemoFileNumber(const std::string& prefix, int limit, bool deleteOldest);

  // --- services ------------------------------------------------------------------
  void SetCursor(int id);
  int GetCursor() const { return cursorId; }
  void SetCursorImage(int id, Image* image);
  void UseCustomCursors(bool use);
  void AddMemoryImage(MemoryImage* image);
  void RemoveMemoryImage(MemoryImage* image);
  void Release3DImageData(MemoryImage* image);
  bool IsHardware3DOn() const;
  // (ZuviAppBase3D.cpp)
  bool IsHardware3DSupported() const;
  bool IsHardware3DRecommended() const;
  void ForgetIs3DAfterFreshTest();
  void Confirm3DChoiceAtExit();
  std::string GetString(const std::string& name, const std::string& defaultValue = "") const;
  void SetString(const std::string& name, const std::string& value);

  // --- dialogs by id (ZuviAppBaseDialogs.cpp) ---------------------------------
  // A new dialog without component images, added nowhere.
  virtual Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode);
  // Closes the dialog of that id, then makes and adds a new one.
  Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                     const std::string& footer, int buttonMode);
  void AddDialog(Dialog* dialog);
  // Replaces a dialog of the same id; a dialog of width 0 is sized and placed
  // first; a modal one gets a modal layer.
  virtual void AddDialogWithId(int id, Dialog* dialog);
  Dialog* FindDialog(int id);
  bool CloseDialog(Dialog* dialog);
  // Takes the dialog out and deletes it after the current update; false when
  // there is none of that id.
  virtual bool CloseDialogById(int id);
  int GetDialogCount() const { return static_cast<int>(dialogMap.size()); }

  // --- other services (ZuviAppBaseServices.cpp) --------------------------------
  // Opens an http, https or file URL in the user's browser; other schemes are
  // refused.  With shutdownAfter the program shuts down once the browser took
  // the focus.
  bool OpenUrl(const std::string& url, bool shutdownAfter = false);
  void CopyToClipboard(const std::string& text);
  std::string ReadClipboard();
  // The whole file into the buffer; false when it cannot be read.
  bool ReadFileToBuffer(const std::string& path, Buffer& buffer, bool noSync = false);
  // Moves the screen image into or out of video memory.
  void SetDrawToVideoMemory(bool videoMemory);

  // --- demo recording and playback (ZuviAppBaseDemo.cpp) ----------------------
  // Writes a record header's delta for the current update, bridging gaps
  // longer than 15 updates with filler records.
  void DemoWriteDelta();
  // DemoWriteDelta, then the form bit and the code: a whole record header.
  void DemoWriteHeader(int code, bool shortForm = false);
  // Reads the pending record's header when none is pending; true when the
  // pending record falls on the current update.
  bool DemoReadRecordHeader();
  // Dispatches the input records due at the current update.
  void DemoPlaybackStep();
  // Outside reads kept in step with a demo: recorded when recording, replaced
  // by the recorded value when playing.
  void RecordOrReplayBuffer(Buffer& buffer);
  void RecordOrReplayBool(bool& value);
  void RecordOrReplayString(std::string& text);
  void WriteDemoFile();
  bool ReadDemoFile(std::string& error);
  void ToggleDemoSound();
  // A character the user typed while a demo plays.
  void HandleDemoKey(int character);
  int ShowMarkerList();
  int ShowJumpToTime();
  // The markers still ahead of the played run, with the time from each to the
  // end of the demo.
  std::vector<DemoMarkerLine> DemoMarkerLines() const;
  // Runs the loop with the played run standing still until the dialog has a
  // result, leaves, or done() says so; the dialog's result.
  int RunPlaybackDialog(Dialog* dialog, const std::function<bool()>& done);
  // Bytes of the demo stream not yet read.
  int DemoBytesLeft() const;
  // Takes the pending record of a synchronised read when it is due and has
  // the code; a record of another code or update is left for its reader.
  bool DemoTakeRecord(int code);
  // A played stream that cannot be right: "Invalid demo file." and the end
  // of the program.
  void DemoStreamCorrupt();
  // Playback cannot go on: the text is shown, nothing more is taken from
  // the stream and the program ends with a failure.
  void DemoPlaybackFailed(const std::string& text);
  // Whether the demo being recorded can be written where it is to go: false,
  // with the reason, for a missing folder, a folder, a device or a place
  // that refuses new files.
  bool DemoFileWritable(std::string& error);
  // No record is left to read.
  bool DemoStreamExhausted() const;
  // Reads past the payload of a record of that code; false when the stream
  // turned out corrupt.
  bool SkipDemoPayload(int code);

  // --- developer aids and screensaver mode (ZuviAppBaseDebug.cpp) -------------
  // A developer key, passed on only while a demo plays; true when the key
  // was used.
  virtual bool HandleDebugKey(int virtualKey);
  // The short chime of a successful Alt+R ("sounds\reparse" of the image
  // container, or of the working folder without containers).
  void PlayReparseChime();
  // The overlay images DrawFrame shows at the bottom right.
  void DrawFpsOverlay();
  void DrawMouseOverlay(int x, int y);
  void DrawDemoTimeOverlay();
  void DrawOverlays();
  // The overlay images and fonts belong to the application's display: they
  // go with the application.
  void FreeOverlays();
  // "_screenshots/image<N+1>.png" of the draw surface.
  virtual void TakeScreenshot();
  // Writes the drawn screen as a PNG file; false when there is no screen or
  // the file cannot be written.
  bool SaveScreenTo(const std::string& path);
  // While a demo plays: when a frame was asked for at this update, saves the
  // screen as last drawn into the frame folder.
  void SaveDemoFrameIfDue();
  // Whether a recorded or played run draws after the update just made: after
  // every second one, so that a replay at any speed draws at the same
  // updates as the recorded run.
  bool DemoDrawDue() const { return (recordingDemo || playingDemo) && updateCount % 2 == 0; }
  // "_dump/imagelist.html" with every registered image and its thumbnail.
  virtual void DumpImageList();
  virtual void ShowVideoStats();
  // The first real input ends a screen saver; true when it handled the
  // message (result then holds the window procedure's answer).
  bool ScreensaverMessageFilter(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                                intptr_t& result);
  // Restarts the frame-rate count.
  void ResetFrameCounter();

  // --- image files and copies (ZuviAppBaseImageFiles.cpp) ----------------------
  // The image file decoded with its alpha companion into a new image of the
  // display, owned by the caller; null when it cannot be read.
  virtual DDImage* GetImage(const std::string& path);
  // A new image of the display holding the rectangle of the image, with its
  // rows, columns and animation information; owned by the caller.
  DDImage* DuplicateImageRect(Image* image, const Rect& rect);
  DDImage* DuplicateImage(Image* image);

  // --- clock -----------------------------------------------------------------------
  void SetTimeSource(TimeSource source);
  uint32_t TimeNow() const;
  void SleepFor(uint32_t ms);

  // When set, ExitProgram calls it instead of ending the process (tests).
  std::function<void(int)> exitHook;
  // When set, deferred deletions hand their widgets to it instead of
  // deleting them (tests).
  std::function<void(Widget*)> deleteWidgetHook;

  // --- fields, in declaration order ---------------------------------------------
  unsigned int randomSeed = 0;
  std::string companyName;
  std::string productName = "Product";
  std::string title = "ZuviApp";
  std::string registryKey;
  int preferredX = -1, preferredY = -1;
  int width = 640, height = 480;
  int fullScreenDepth = 16;
  double musicVolume = 0.85, sfxVolume = 0.85;
  double demoSavedMusicVolume = 0.0, demoSavedSfxVolume = 0.0;
  bool noSound = false;
  bool useFmodMusic = false;
  bool commandLineRead = false;
  Platform::SingleInstance* instanceMutex = nullptr;
  bool onlyOneInstance = true;
  uint32_t notifyMessage = 0;
  WidgetManager* widgetManager = nullptr;
  std::map<int, Dialog*> dialogMap;
  std::list<Dialog*> dialogList;
  unsigned int primaryThreadId = 0;
  bool hidden = false;
  std::atomic<bool> shutDown{false};
  bool exitLoops = false;
  bool windowed = true;
  bool isWindowed = true;
  bool windowedUnavailable = false;
  bool fullScreenUnavailable = false;
  bool initialized = false;
  uint32_t timeLoaded = 0;
  Platform::WindowHandle mainWindow = 0, invisibleWindow = 0;
  bool screensaverMode = false;
  std::list<QueuedMessage> messageQueue;
  bool popupShowing = false;
  DDInterface* display = nullptr;
  bool drawToVideoMemory = false;
  MusicInterface* musicInterface = nullptr;
  bool settingsRead = false;
  std::string productVersion;
  Image* cursorImages[NUM_CURSORS] = {};
  bool urlOpenPending = false, shutdownAfterUrl = false;
  std::string pendingUrl;
  uint32_t urlOpenTime = 0;
  uint32_t activeTime = 0;
  uint32_t urlGraceStart = 0, inactiveTotal = 0, lastTimerTick = 0;
  int muteCount = 0, autoMuteCount = 0;
  bool fastForwardMuted = false;
  bool muteWhenInactive = true;
  std::set<MemoryImage*> memoryImageSet;
  int updatesSinceDraw = 0;  // stops counting at its largest value
  int frameTime = 10;
  bool drawingWidgets = false;
  bool updatedSinceDraw = true;
  double pendingTime = 0.0;
  uint32_t lastTimingTime = 0;
  uint32_t lastInputTime = 0;
  // 64 bits: the loop's counts never wrap, however long the program runs.
  int64_t sleepCount = 0, updateCount = 0;
  // Read by the cursor thread to tell when the next present is due.
  std::atomic<int64_t> drawCount{0};
  int loopState = 0;
  int loopDepth = 0;
  double speed = 1.0;
  bool paused = false;
  int64_t demoTargetUpdate = 0;
  bool demoRunToEnd = false, demoStepDraw = false;
  uint32_t lastPresentTime = 0;
  std::atomic<uint32_t> nextPresentTime{0};
  int singleStepMode = 0;
  bool mouseBlocked = false;
  int cursorId = 0;
  DSoundManager* soundManager = nullptr;
  // The sound manager the Alt+R chime was loaded into.
  DSoundManager* reparseChimeManager_ = nullptr;
  Platform::CursorHandle handCursor = nullptr, draggingCursor = nullptr;
  std::list<std::pair<int, Widget*>> deferredDeletions;
  bool mouseInWindow = false;
  bool mainLoopRunning = false;
  bool hasFocus = true;
  bool minimized = false;
  bool isActive = true;
  int64_t drawTime = 0;
  int screenBltTime = 0;
  bool showOverlay = false;
  int overlayMode = 0;
  bool useLoadingThread = true;
  std::atomic<bool> loaderStarted{false}, loaderFinished{false};
  bool loadingHandedOver = false;
  bool priorityRaised = false;
  std::atomic<bool> shutdownRequested{false};
  std::atomic<bool> cursorThreadRunning{false};
  bool customCursors = false;
  bool cursorImageChanged = false;
  std::atomic<int> loaderTotal{0}, loaderDone{0};
  bool recordingDemo = false, playingDemo = false;
  bool closeReceived = false;
  std::string demoFilePrefix = "zuviapp";
  std::string demoFileName = "zuviapp.dmo";
  int demoLength = 0;
  // Set when the recorded demo could not be written: the program then ends
  // with a failure once it is shut down.
  bool demoWriteFailed = false;
  // Where a played demo put the mouse; the cursor thread reads it too.
  std::atomic<int> demoMouseX{0}, demoMouseY{0};
  int64_t demoRecordUpdate = 0;
  bool demoNeedHeader = true;
  bool demoShortCode = false;
  int demoCode = 0;
  bool demoLoadingMark = false;
  std::list<std::pair<std::string, int>> demoMarkers;
  Buffer demoBuffer;
  // A playback dialog is open: the user's input reaches the widget manager.
  bool demoDialogOpen = false;
  // Playback from the command line: run back to back to the recorded end
  // ("-fastforward"), and save the frame drawn after each of these updates
  // as "frame<update>.png" in the frame folder ("-frameat", "-framefolder").
  bool demoFastForward = false;
  std::set<int> demoFrameUpdates;
  std::string demoFrameFolder = "_screenshots";
  bool ctrlDown = false, altDown = false;
  int refreshRate = 100;
  bool waitForVSync = false;
  bool hardware3DChanged = false;
  bool autoDetect3D = false;
  bool test3D = false;
  int minVideoMemory3D = 6, recVideoMemory3D = 14;
  std::map<std::string, std::string> stringProperties;
  ResourceManager* resourceManager = nullptr;
  // Tick of the last monitor power-off request; 0: none yet.
  uint32_t monitorPowerOffTime = 0;
  // The screensaver filter's remembered cursor, move count and closing flag.
  struct ScreensaverFilterState {
    bool created = false;
    int cursorX = 0, cursorY = 0;
    int moves = 0;
    bool closing = false;
  } screensaverFilter;
  bool scrErrorFileWritten = false;

 protected:
  // Ends the run (Shutdown) and waits for the loading thread.  Every
  // application class calls it first thing in its destructor: the loading
  // thread runs that class's LoaderBody, which must be done before any part
  // of the object goes.  (The base destructor can only wait once the derived
  // parts are gone, and says so on the debug output when it has to.)
  void StopLoader();

  // Calls into the widget manager.  The input calls are virtual so that a
  // test can watch what a played demo delivers.
  virtual void WidgetsKeyDown(int virtualKey);
  virtual void WidgetsKeyUp(int virtualKey);
  virtual void WidgetsKeyChar(int character);
  virtual void WidgetsMouseMove(int x, int y);
  virtual void WidgetsMouseDown(int x, int y, int clickCode);
  virtual void WidgetsMouseUp(int x, int y, int clickCode);
  bool WidgetsHoldMouseButton();
  virtual void WidgetsMouseWheel(int delta);
  virtual void WidgetsMouseExit(int x, int y);
  void WidgetsGotFocus();
  void WidgetsLostFocus();
  void WidgetsReleaseMouseCapture();
  void WidgetsUpdate();
  bool WidgetsDraw();
  void WidgetsMarkAllDirty();
  void WidgetsSetScreenSize(int w, int h);
  void WidgetsClearKeyStates();
  void WidgetsUseScreenImage(bool displayImage);
  // Calls into the music back-end and the sound manager; each does nothing
  // while its component does not exist (before Init, after the destructor
  // released it).
  void MusicSetVolume(double volume);
  void MusicUpdate();
  void MusicStopAll();
  void SoundSetGlobalVolume(double volume);
  void SoundStopAllInstances();
  void SoundPlayEffect(int soundId, const int* pan);
  double SoundGetSystemVolume();
  void SoundSetSystemVolume(double volume);
  void SoundAttachWindow();
  void DeleteWidget(Widget* widget);

 private:
  void LoaderEntry();
  void CursorTrackerBody();
  void OnTimerMessage();
  void CheckSystemScreenSaver(uint32_t now);
  // The desktop's screen saver may start in a windowed game once loading is
  // over; it is held off while loading and in full screen.
  void ApplyScreenSaverRule();
  void CreateBuiltInCursors();
  void DemoRecordMessage(const QueuedMessage& m);

  std::string commandLine_;
  TimeSource time_;
  std::thread loaderThread_;
  std::thread cursorThread_;
  bool displayLost_ = false;
  uint32_t lastReinitTime_ = 0;
  uint32_t lastScreenSaverCheck_ = 0;
  bool screenSaverDue_ = false;
  // Where the frame is on the screen, for the cursor thread (set by the
  // main thread, which alone may ask the window).
  std::mutex framePlacementLock_;
  Platform::FramePlacement framePlacement_;
  bool framePlacementKnown_ = false;

 public:
  bool DisplayLost() const { return displayLost_; }
  bool SystemScreenSaverDue() const { return screenSaverDue_; }
};

// The application of this process, or null.
extern ZuviAppBase* gZuviApp;

}  // namespace Zuvi
