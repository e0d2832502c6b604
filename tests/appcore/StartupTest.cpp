// Start-up: the display fallbacks, string properties, shut-down.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

#include "support/TestApp.h"
#include "framework/graphics/DDInterface.h"
#include "platform/FramePresenter.h"
#include "platform/MessageBox.h"
#include "platform/RenderDevice.h"
#include "platform/WindowSystem.h"
#include "platform/SettingsStore.h"

namespace Zuvi::Test {
namespace {

using namespace Platform;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { TestDisplayConditions() = DisplayConditions(); }
  void TearDown() override { TestDisplayConditions() = DisplayConditions(); }
};

TEST_F(StartupTest, WindowedStartOpensTheDisplayInAWindow) {
  TestApp app;
  app.width = 800;
  app.height = 600;
  app.Init();
  ASSERT_TRUE(app.initialized);
  EXPECT_TRUE(app.isWindowed);
  ASSERT_NE(app.display, nullptr);
  EXPECT_TRUE(app.display->mInitialized);
  EXPECT_EQ(app.display->mWidth, 800);
  EXPECT_EQ(app.display->mHeight, 600);
  EXPECT_TRUE(app.display->Redraw(nullptr));
  EXPECT_TRUE(app.exitCodes.empty());
}

TEST_F(StartupTest, WindowPlacement) {
  ScreenRect work = GetWorkArea();
  struct Case {
    int preferredX, preferredY;
    int expectX, expectY;
  } cases[] = {
      {-1, -1, work.left + (work.Width() - 640) / 2, work.top + static_cast<int>((work.Height() - 480) * 0.382)},
      {100, 50, 100, 50},
      {work.left, work.top, work.left + 4, work.top + 4},           // kept off the edge
      {work.right, work.bottom, work.right - 4 - 640, work.bottom - 4 - 480},  // pulled back inside
  };
  for (const Case& c : cases) {
    TestApp app;
    app.preferredX = c.preferredX;
    app.preferredY = c.preferredY;
    app.Init();
    ScreenRect frame = GetWindowFrame(app.mainWindow);
    int x = 0, y = 0;
    ASSERT_TRUE(GetClientOrigin(app.mainWindow, x, y));
    EXPECT_EQ(x - frame.left, c.expectX) << c.preferredX;
    EXPECT_EQ(y - frame.top, c.expectY) << c.preferredY;
  }
}

TEST_F(StartupTest, WindowAsLargeAsTheDesktopStartsFullScreen) {
  int w = 0, h = 0;
  GetDesktopSize(w, h);
  TestApp app;
  app.width = w;
  app.height = h;
  app.Init();
  EXPECT_FALSE(app.windowed);
  EXPECT_FALSE(app.isWindowed);
}

// SDL holds the desktop's screen saver off from the start; a windowed game
// lets it start again once loading is over, a full-screen one keeps it off.
TEST_F(StartupTest, DesktopScreenSaverMayStartOnceAWindowedGameHasLoaded) {
  for (bool startWindowed : {true, false}) {
    SCOPED_TRACE(startWindowed ? "windowed" : "full screen");
    TestApp app;
    app.windowed = startWindowed;
    app.Init();
    ASSERT_TRUE(app.initialized);
    ASSERT_EQ(app.isWindowed, startWindowed);
    EXPECT_FALSE(ScreenSaverAllowed()) << "held off while loading";
    app.loaderStarted = true;  // a load that has just finished
    app.loaderFinished = true;
    app.RunFor(30);
    ASSERT_TRUE(app.loadingHandedOver);
    EXPECT_EQ(ScreenSaverAllowed(), startWindowed);
  }
}

TEST_F(StartupTest, DisplayFallbackLadder) {
  struct Case {
    const char* what;
    bool startWindowed;
    DisplayConditions conditions;
    bool expectWindowed;
    bool windowedUnavailable, fullScreenUnavailable;
  } cases[] = {
      {"desktop depth refused in a window: full screen", true, {24, false, false, false, 0}, false, true, false},
      {"full screen refused: windowed", false, {0, true, false, false, 0}, true, false, true},
      {"mode change refused: windowed", false, {0, false, true, false, 0}, true, false, true},
  };
  for (const Case& c : cases) {
    TestDisplayConditions() = c.conditions;
    TestApp app;
    app.windowed = c.startWindowed;
    app.Init();
    EXPECT_EQ(app.isWindowed, c.expectWindowed) << c.what;
    EXPECT_EQ(app.windowedUnavailable, c.windowedUnavailable) << c.what;
    EXPECT_EQ(app.fullScreenUnavailable, c.fullScreenUnavailable) << c.what;
    EXPECT_TRUE(app.display->mInitialized) << c.what;
    EXPECT_TRUE(app.exitCodes.empty()) << c.what;

    // Alt+Enter is refused from then on.
    bool before = app.windowed;
    app.WindowProc(app.mainWindow, WM_SYSKEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(app.windowed, before) << c.what;
  }
}

TEST_F(StartupTest, NeitherModePossibleEndsWithTheDepthMessage) {
  for (bool startWindowed : {false, true}) {
    TestDisplayConditions().refuseExclusive = true;
    TestDisplayConditions().desktopDepth = 8;
    MessageBoxCapture boxes;
    TestApp app;
    app.windowed = startWindowed;
    app.Init();
    ASSERT_FALSE(app.exitCodes.empty()) << startWindowed;
    EXPECT_EQ(app.exitCodes.front(), 1);
    auto shown = boxes.Boxes();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().title, "FATAL ERROR");
    EXPECT_EQ(shown.front().text, "Please set your desktop color depth to 16 bit.");
  }
}

TEST_F(StartupTest, ThreeDFailureFallsBackToSoftware) {
  TestApp app;
  app.registryKey = "BakewhirlTest\\Is3D";
  app.WriteSettingInt("Is3D", 1);
  // The 3D test passes (a hardware card, known with or without the card
  // lists, and no cached outcome), but the screen
  // cannot be made where 3D needs it.
  DeleteSettingValue(app.registryKey, "Test3D", "Version");
  TestRenderConditions().description = "opengl NVIDIA test card";
  TestDisplayConditions().noVideoMemory = true;
  app.Init();
  TestRenderConditions() = RenderConditions();
  ASSERT_NE(app.display, nullptr);
  EXPECT_FALSE(app.display->mIs3D);
  EXPECT_TRUE(app.hardware3DChanged);
  EXPECT_TRUE(app.display->mInitialized);
  EXPECT_TRUE(app.exitCodes.empty());
  app.DeleteSetting("Is3D");
}

// The first run switches to full screen with hardware acceleration, and a
// stored Is3D=1 asks for 3D at every start.  On a software renderer (SDL's
// own, or a GL driver of the software card list) both end in 2D, with no
// Is3D=1 stored and no question at exit; on a hardware one 3D comes on.
TEST_F(StartupTest, HardwareAccelerationOnlyOnHardware) {
  namespace fs = std::filesystem;
  const fs::path oldFolder = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / ("bakewhirl-3dstart-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "content/hardware/vhwb.dat", folder / "vhwb.dat",
                fs::copy_options::overwrite_existing);
  fs::current_path(folder);
  const char* llvmpipe = "opengl llvmpipe (LLVM 15.0.6, 256 bits)";
  const char* hardware = "opengl NVIDIA GeForce GTX 1060";
  constexpr int kNone = -1, kAny = -2;
  struct Case {
    const char* what;
    const char* renderer;  // "": the real one, SDL's software renderer here
    bool stored3D;         // Is3D=1 from an earlier run; else the first run's switch
    bool on3D;
    size_t questions;
    int is3DAfterExit;
  } cases[] = {
      {"first run, SDL's software renderer", "", false, false, 0, kNone},
      {"first run, llvmpipe", llvmpipe, false, false, 0, kNone},
      {"first run, hardware", hardware, false, true, 1, kAny},
      {"Is3D=1 stored, llvmpipe", llvmpipe, true, false, 0, kNone},  // the fresh test dropped it
      {"Is3D=1 stored, hardware", hardware, true, true, 0, kAny},
  };
  for (const Case& c : cases) {
    TestApp app;
    app.registryKey = "BakewhirlTest\\FirstRun3D";
    app.DeleteSetting("Is3D");
    for (const char* name : {"Version", "MinVidMemory", "RecVidMemory", "DisplayGUID", "FailureReason", "Warning"})
      DeleteSettingValue(app.registryKey, "Test3D", name);
    if (c.stored3D) app.WriteSettingInt("Is3D", 1);
    TestRenderConditions().description = c.renderer;
    MessageBoxCapture boxes(MessageBoxResult::No);
    app.Init();
    if (!c.stored3D) app.ChangeDisplayMode(false, true, false);
    ASSERT_NE(app.display, nullptr) << c.what;
    EXPECT_TRUE(app.display->mInitialized) << c.what;
    EXPECT_EQ(app.IsHardware3DOn(), c.on3D) << c.what;
    if (!c.stored3D) {
      EXPECT_FALSE(app.isWindowed) << c.what;
    }
    app.Confirm3DChoiceAtExit();
    EXPECT_EQ(boxes.Boxes().size(), c.questions) << c.what;
    int is3D = kNone;
    app.ReadSettingInt("Is3D", is3D);
    if (c.is3DAfterExit != kAny) {
      EXPECT_EQ(is3D, c.is3DAfterExit) << c.what;
    }
    EXPECT_TRUE(app.exitCodes.empty()) << c.what;
    app.DeleteSetting("Is3D");
  }
  TestRenderConditions() = RenderConditions();
  fs::current_path(oldFolder);
  fs::remove_all(folder);
}

TEST_F(StartupTest, LostDisplayIsRecoveredOnALaterPresent) {
  TestApp app;
  app.Init();
  TestDisplayConditions().lost = true;
  app.RedrawScreen(nullptr);
  EXPECT_TRUE(app.DisplayLost());
  TestDisplayConditions().lost = false;
  app.RedrawScreen(nullptr);
  EXPECT_FALSE(app.DisplayLost());
}

// The cursor thread follows the pointer by itself, every 10 ms, in client
// coordinates: with no present near it draws the cursor into the display at
// once; with one due it only records the place for that present.  It ends
// with the run.
TEST_F(StartupTest, CursorThreadFollowsThePointerBetweenPresents) {
  struct App : TestApp {
    bool recordedOnly = false, drawnAtOnce = false;
    ~App() override { StopLoader(); }
    static bool Within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
      auto end = std::chrono::steady_clock::now() + limit;
      while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return done();
    }
    bool DrawFrame() override {
      int ox = 0, oy = 0;
      if (shutDown || !GetClientOrigin(mainWindow, ox, oy)) return false;
      auto* window = static_cast<SDL_Window*>(GetNativeWindow(mainWindow));
      DDInterface& d = *display;

      nextPresentTime = now.load();  // a present is due: leave the drawing to it
      const int drawnX = d.mCursorDrawnX, drawnY = d.mCursorDrawnY;
      SDL_WarpMouseInWindow(window, 40, 30);
      recordedOnly = Within(std::chrono::seconds(2), [&] { return d.mCursorX == 40 - ox && d.mCursorY == 30 - oy; }) &&
                     d.mCursorDrawnX == drawnX && d.mCursorDrawnY == drawnY;

      nextPresentTime = now - 1000;  // no present near
      SDL_WarpMouseInWindow(window, 50, 35);
      drawnAtOnce = Within(std::chrono::seconds(2),
                           [&] { return d.mCursorDrawnX == 50 - ox && d.mCursorDrawnY == 35 - oy; });
      Shutdown();
      return false;
    }
  } app;
  app.Init();
  ASSERT_TRUE(app.initialized);
  app.Start();
  EXPECT_TRUE(app.recordedOnly);
  EXPECT_TRUE(app.drawnAtOnce);
  EXPECT_FALSE(app.cursorThreadRunning);
}

TEST_F(StartupTest, TimerBookkeepingStartsAtTheStartTime) {
  TestApp app;
  app.Init();
  app.now = 50000;  // time passes before the loop starts
  app.hasFocus = false;
  Platform::PostWindowMessage(app.mainWindow, WM_TIMER, 100, 0);
  Platform::PostWindowMessage(app.mainWindow, WM_CLOSE, 0, 0);
  app.Start();
  EXPECT_TRUE(app.shutDown);
  // Only the time since the start counts as inactive.
  EXPECT_EQ(app.activeTime, 50000u);
}

TEST_F(StartupTest, CrashInfoText) {
  TestApp app;
  app.productName = "Bakewhirl";
  app.productVersion = "1.2";
  app.primaryThreadId = 0x1A2B;
  app.now = app.timeLoaded + 3723000;  // 1 h 2 min 3 s
  EXPECT_EQ(app.GetCrashInfoText(),
            "Product: Bakewhirl\r\nVersion: 1.2\r\nTime Loaded: 01:02:03\r\nFullscreen: No\r\n"
            "Primary ThreadId: 1A2B\r\n");
}

TEST_F(StartupTest, ResultNames) {
  EXPECT_EQ(DDInterface::GetResultName(RESULT_OK), "RESULT_OK");
  EXPECT_EQ(DDInterface::GetResultName(RESULT_INVALID_COLORDEPTH), "RESULT_INVALID_COLORDEPTH");
  EXPECT_EQ(DDInterface::GetResultName(RESULT_3D_INIT_FAIL), "RESULT_UNKNOWN");
  EXPECT_EQ(DDInterface::GetResultName(-1), "RESULT_UNKNOWN");
}

TEST_F(StartupTest, StringPropertiesAndDialogButtonMapping) {
  struct App : TestApp {
    std::vector<int> pressed, clicked;
    void ButtonPressed(int id) override { pressed.push_back(id); }
    void ButtonClicked(int id) override { clicked.push_back(id); }
  } app;
  EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK"), "OK");
  EXPECT_EQ(app.GetString("NOPE", "fallback"), "fallback");
  app.SetString("DIALOG_BUTTON_OK", "Fine");
  EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK"), "Fine");

  app.DialogButtonPressed(7, 1000);
  app.DialogButtonPressed(7, 1001);
  app.DialogButtonPressed(7, 1002);
  app.DialogButtonClicked(8, 1001);
  EXPECT_EQ(app.pressed, (std::vector<int>{2007, 3007}));
  EXPECT_EQ(app.clicked, (std::vector<int>{3008}));
}

TEST_F(StartupTest, ShutdownRunsOnceAndFatalErrorsAreSilentDuringIt) {
  struct App : TestApp {
    int hookCalls = 0;
    void PreShutdownHook() override { ++hookCalls; }
  } app;
  app.Init();
  app.Shutdown();
  app.Shutdown();
  EXPECT_EQ(app.hookCalls, 1);
  MessageBoxCapture boxes;
  app.ShowFatalError("late");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(StartupTest, MuteCountsAndVolumes) {
  TestApp app;
  app.Mute(false);
  app.Mute(false);
  app.Unmute(false);
  EXPECT_TRUE(app.IsMuted());
  app.Unmute(false);
  app.Unmute(false);  // at zero: nothing
  EXPECT_FALSE(app.IsMuted());
  EXPECT_EQ(app.muteCount, 0);
  app.SetMusicVolume(0.3);
  EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.3);
}

}  // namespace
}  // namespace Zuvi::Test
