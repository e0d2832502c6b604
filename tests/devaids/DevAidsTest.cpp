// Developer keys during playback, screenshots, the image report, the
// screensaver filter and the screensaver error log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestApp.h"
#include "framework/app/LiveValueTable.h"
#include "framework/app/Profiler.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/SysFont.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/MessageBox.h"
#include "platform/ScreensaverMessages.h"
#include "platform/WindowMessages.h"

namespace Zuvi::Test {
namespace {

namespace fs = std::filesystem;
using namespace Platform;

// Runs each test in a scratch folder of its own, as the aids write into the
// working folder.
class ScratchFolder {
 public:
  // The folder name joins the process id and the running test's name, so test programs running
  // side by side do not share a folder. It must be built while a test runs, since
  // current_test_info is null outside one.
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("bakewhirl-devaids-" + std::to_string(getpid()) + "-" + info->name());
    // Leftovers of a run that ended early under the same process id would otherwise be counted as
    // this test's files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  ~ScratchFolder() {
    // The working folder is put back before the removal, as some systems refuse to delete the
    // folder a process is in.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

 private:
  fs::path dir_, old_;
};

// Reads in binary so that line ends arrive as written. A file that cannot be opened gives an empty
// string, so the caller's comparison fails rather than this helper.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The aids the keys call are watched instead of run.
class KeyApp : public TestApp {
 public:
  std::vector<std::string> calls;
  int ShowMessageBox(const std::string& text, const std::string& caption, int) override {
    // Keeps the first line of the text only; without a line break find gives npos and substr takes
    // the whole text.
    calls.push_back("box " + caption + ": " + text.substr(0, text.find('\n')));
    return 1;
  }
  void TakeScreenshot() override { calls.push_back("screenshot"); }
  void DumpImageList() override { calls.push_back("dump"); }
  void ShowVideoStats() override { calls.push_back("stats"); }
};

uint64_t gFakeTicks = 0;
// Each reading moves the clock on by 1000, so the begin and end of a profiled section get
// different times without any waiting.
uint64_t FakeTicks() { return gFakeTicks += 1000; }

// Function keys have consecutive codes, so Fn is VK_F1 + n - 1; F8, for example, is VK_F1 + 7.
constexpr int VK_F2 = VK_F1 + 1, VK_F3 = VK_F1 + 2, VK_F8 = VK_F1 + 7, VK_F10 = VK_F1 + 9, VK_F11 = VK_F1 + 10;

TEST(DebugKeys, TakeEffectOnlyWhileADemoPlays) {
  KeyApp app;
  // These presses go through WindowProc, which is where the demo condition is seen to hold; the
  // later tests call HandleDebugKey directly and need no demo.
  app.WindowProc(app.mainWindow, WM_KEYDOWN, VK_F11, 0);
  app.WindowProc(app.mainWindow, WM_KEYDOWN, VK_F10, 0);
  EXPECT_TRUE(app.calls.empty());
  EXPECT_EQ(app.singleStepMode, 0);

  app.playingDemo = true;
  app.WindowProc(app.mainWindow, WM_KEYDOWN, VK_F11, 0);
  EXPECT_EQ(app.calls, std::vector<std::string>{"screenshot"});
}

TEST(DebugKeys, EachKeyWithItsModifiers) {
  struct Case {
    const char* what;
    int key;
    int modifier;  // 0 none, else VK_SHIFT / VK_CONTROL
    // What HandleDebugKey returns. It is not a sign that the key did nothing: F3 answers false and
    // still toggles the overlay.
    bool used;
    const char* call;  // "" none
  };
  const Case cases[] = {
      {"F8", VK_F8, 0, true, "stats"},
      {"F11", VK_F11, 0, true, "screenshot"},
      {"Shift+F11", VK_F11, VK_SHIFT, true, "dump"},
      {"F3", VK_F3, 0, false, ""},
      {"F10", VK_F10, 0, true, ""},
      {"another key", 'Q', 0, false, ""},
  };
  for (const Case& c : cases) {
    // A new application per case keeps recorded calls and held modifiers from leaking into the
    // next one.
    KeyApp app;
    // HandleDebugKey is given only the key, so a modifier has to be held down in the widget
    // manager beforehand.
    if (c.modifier) app.widgetManager->KeyDown(c.modifier);
    EXPECT_EQ(app.HandleDebugKey(c.key), c.used) << c.what;
    EXPECT_EQ(app.calls, c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.what;
  }
}

TEST(DebugKeys, SingleStepAndSlowMotion) {
  KeyApp app;
  // A non-zero start, so that the 0 expected below can only come from leaving single-step mode.
  app.pendingTime = 55;
  app.HandleDebugKey(VK_F10);
  EXPECT_EQ(app.singleStepMode, 1);
  app.now = 7000;
  app.widgetManager->KeyDown(VK_SHIFT);
  app.HandleDebugKey(VK_F10);
  // Shift+F10 resumes normal running: the pending time is dropped and timing restarts at the
  // present clock, 7000, so the time spent stopped is not made up in a burst of updates.
  EXPECT_EQ(app.singleStepMode, 0);
  EXPECT_EQ(app.pendingTime, 0);
  EXPECT_EQ(app.lastTimingTime, 7000u);

  // Shift is let go first; otherwise Control+F10 would be tried with both modifiers held.
  app.widgetManager->ClearKeyStates();
  app.widgetManager->KeyDown(VK_CONTROL);
  app.HandleDebugKey(VK_F10);
  EXPECT_EQ(app.speed, 0.25);
  app.HandleDebugKey(VK_F10);
  EXPECT_EQ(app.speed, 1.0);
  // From a speed that is neither normal nor slow the key goes to 0.25, not back to 1.0: only 0.25
  // itself leads to normal speed.
  app.speed = 2.0;
  app.HandleDebugKey(VK_F10);
  EXPECT_EQ(app.speed, 0.25);
}

TEST(DebugKeys, OverlayToggles) {
  KeyApp app;
  app.HandleDebugKey(VK_F3);
  EXPECT_TRUE(app.showOverlay);
  app.HandleDebugKey(VK_F3);
  EXPECT_FALSE(app.showOverlay);
  // With the overlay hidden, Shift+F3 both shows it and selects mode 1. Pressed again while shown,
  // it changes the mode back to 0 and leaves the overlay up, unlike plain F3.
  app.widgetManager->KeyDown(VK_SHIFT);
  app.HandleDebugKey(VK_F3);
  EXPECT_TRUE(app.showOverlay);
  EXPECT_EQ(app.overlayMode, 1);
  app.HandleDebugKey(VK_F3);
  EXPECT_TRUE(app.showOverlay);
  EXPECT_EQ(app.overlayMode, 0);
}

TEST(DebugKeys, F2StartsThenStopsTheProfilerAndShowsItsReport) {
  // The fake clock goes in before the first F2, so the start and end of profiling are read from
  // the same clock.
  SetProfileClock(FakeTicks, 1000000);
  KeyApp app;
  EXPECT_FALSE(app.HandleDebugKey(VK_F2));
  EXPECT_TRUE(IsProfiling());
  EXPECT_TRUE(app.calls.empty());
  ProfileBegin("draw");
  ProfileEnd("draw");
  app.HandleDebugKey(VK_F2);
  EXPECT_FALSE(IsProfiling());
  ASSERT_EQ(app.calls.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the times
  // after it are left open.
  EXPECT_EQ(app.calls[0].rfind("box Perf Results: Total Time", 0), 0u) << app.calls[0];
  SetProfileClock(nullptr, 0);
}

// An application with a display of 64 x 48.
class DisplayApp : public TestApp {
 public:
  // The size has to be set before Init, which makes the display from it.
  DisplayApp() {
    width = 64;
    height = 48;
    Init();
  }
};

// What an overlay shows: black, with the text in white at x 2 on the line of
// the font's ascent, 50 pixels wide and the font's height + 4 high.
std::vector<uint32_t> OverlayLooking(DisplayApp& app, const std::string& text, int& height) {
  SysFont font(&app, "Tahoma", 8);
  height = font.GetHeight() + 4;
  DDImage image(app.display);
  image.Create(50, height);
  // Both flags are turned off before drawing, so the image is treated as opaque like the overlay
  // it is compared with.
  image.SetTransparencyFlags(false, false);
  Graphics g(&image);
  g.SetColor(Color(0, 0, 0));
  g.FillRect(0, 0, 50, height);
  g.SetFont(&font);
  g.SetColor(Color(255, 255, 255));
  g.DrawString(text, 2, font.GetAscent());
  const uint32_t* bits = image.GetBits();
  // The pixels are copied out because the image that holds them ends with this function.
  return std::vector<uint32_t>(bits, bits + 50 * height);
}

// The pixels of the screen's draw surface, read back as a screenshot does.
std::vector<uint32_t> ScreenPart(DisplayApp& app, int x, int y, int w, int h) {
  DDImage screen(app.display);
  screen.SetSurface(app.display->mDrawSurface);
  // If the surface cannot be read the result is an empty vector, which fails the comparison with
  // an overlay instead of reading through null.
  const uint32_t* bits = screen.GetBits();
  std::vector<uint32_t> out;
  for (int row = y; bits && row < y + h; ++row)
    out.insert(out.end(), bits + row * screen.mWidth + x, bits + row * screen.mWidth + x + w);
  return out;
}

// The overlay images are the process's, so one application shows them all.
TEST(Overlays, FrameRateMousePositionAndDemoTimeAtTheBottomRight) {
  DisplayApp app;
  ASSERT_NE(app.display, nullptr);
  int h = 0;
  // Drawn first because it also sets h, the overlay height that the positions below are worked out
  // from. Two overlays are stacked later, so h may be at most 24 on the 48-line screen.
  const std::vector<uint32_t> fps0 = OverlayLooking(app, "FPS: 0", h);
  ASSERT_LE(2 * h, 48);

  app.HandleDebugKey(VK_F3);  // shown, the frame counter starts afresh
  app.DrawOverlays();
  EXPECT_EQ(ScreenPart(app, 64 - 50, 48 - h, 50, h), fps0);

  app.widgetManager->MouseMove(12, 34);
  app.widgetManager->KeyDown(VK_SHIFT);
  app.HandleDebugKey(VK_F3);  // the mouse position instead
  app.widgetManager->KeyUp(VK_SHIFT);
  app.DrawOverlays();
  EXPECT_EQ(ScreenPart(app, 64 - 50, 48 - h, 50, h), OverlayLooking(app, "12,34", h));

  // While a demo plays, the time left above it: 372,300 updates of 10 ms.
  app.playingDemo = true;
  // 372,300 x 10 ms is 3,723 seconds: 3,600 + 120 + 3, shown as 01:02:03. The length is counted
  // from the present update, so updates already done do not shorten it.
  app.demoLength = app.updateCount + 372300;
  app.DrawOverlays();
  EXPECT_EQ(ScreenPart(app, 64 - 50, 48 - 2 * h, 50, h), OverlayLooking(app, "01:02:03", h));
  // The demo time is an addition: the mouse position keeps its place in the bottom row.
  EXPECT_EQ(ScreenPart(app, 64 - 50, 48 - h, 50, h), OverlayLooking(app, "12,34", h));
  app.playingDemo = false;
}

TEST(DebugKeys, AltRChimesAfterAReadThatFoundChanges) {
  ScratchFolder scratch;
  fs::create_directories("sounds");
  // The chime is looked up relative to the working folder, so it is copied into the scratch folder
  // before the application starts.
  fs::copy_file(std::string(PROJECT_SOURCE_DIR) + "/content/images/sounds/reparse.ogg", "sounds/reparse.ogg");
  DisplayApp app;
  ASSERT_NE(app.soundManager, nullptr);
  Platform::MessageBoxCapture boxes;
  // The highest sound id is the one the chime is loaded under, so HasSound on it tells whether the
  // key got as far as the chime.
  const unsigned chime = kMaxSoundIds - 1;

  // Nothing changed since the program was built: the message box took the
  // held keys, so they are let go, and nothing sounds.
  app.widgetManager->KeyDown(VK_MENU);
  EXPECT_FALSE(app.HandleDebugKey('R'));
  EXPECT_FALSE(app.widgetManager->IsKeyDown(VK_MENU));
  EXPECT_FALSE(app.soundManager->HasSound(chime));

  // A source file with a live value, written after the program: the read
  // finds it changed and the chime plays.
  std::ofstream("live.cpp") << "int speed = M(7);\n";
  // The site holds a bare pointer to the path's characters. Both are static so that the pointer
  // stays good if the site is looked at after this test returns.
  static LiveValueSite site{nullptr};
  static std::string path;
  path = fs::absolute("live.cpp").string();
  site.path = path.c_str();
  ASSERT_NE(ResolveLiveValueSite(site), nullptr);
  app.widgetManager->KeyDown(VK_MENU);
  EXPECT_FALSE(app.HandleDebugKey('R'));
  // Alt is still down here, in contrast to the first press, where the held keys were let go.
  EXPECT_TRUE(app.widgetManager->IsKeyDown(VK_MENU));
  // Without a working sound device the two sound checks are skipped, while the key checks above
  // still count.
  if (app.soundManager->IsReady()) {
    EXPECT_TRUE(app.soundManager->HasSound(chime));
    EXPECT_GE(app.soundManager->UsedChannels(), 1);
  }
}

TEST(Screenshot, TakesTheNextNumberAfterTheHighest) {
  ScratchFolder scratch;
  fs::create_directories("_screenshots");
  // Only image1.png and image7.png fit the pattern of a number followed by .png, so the next is 8.
  // Had image12.txt been counted it would be 13.
  for (const char* name : {"image1.png", "image7.png", "image12.txt", "imagex.png", "image3.png.bak"})
    std::ofstream("_screenshots/" + std::string(name)) << "x";
  DisplayApp app;
  ASSERT_NE(app.display, nullptr);
  app.pendingTime = 40;
  app.TakeScreenshot();
  // The pending 40 is cleared, so the time spent writing the picture does not turn into updates
  // afterwards.
  EXPECT_EQ(app.pendingTime, 0);
  auto shot = ImageLib::LoadPng("_screenshots/image8.png");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width, 64);
  EXPECT_EQ(shot->height, 48);
  app.TakeScreenshot();
  EXPECT_TRUE(fs::exists("_screenshots/image9.png"));
}

TEST(ImageReport, ListsEachImageWithItsBytesAndPictures) {
  ScratchFolder scratch;
  fs::create_directories("_dump");
  // A file from an earlier report, which the new report must clear out of the folder.
  std::ofstream("_dump/stale.txt") << "old";
  DisplayApp app;
  // The images are copied to a vector first, since removing one changes the set and would upset a
  // loop running over it. With the application's own images gone, the numbering and totals cover
  // just the two below.
  std::vector<MemoryImage*> others(app.memoryImageSet.begin(), app.memoryImageSet.end());
  for (MemoryImage* other : others) app.RemoveMemoryImage(other);

  MemoryImage image(&app);
  std::vector<uint32_t> pixels(100 * 100, 0xFF00FF00);
  // One red corner in a green image shows, when the PNG is read back, that pixel order and colour
  // channels survived.
  pixels[0] = 0xFFFF0000;
  image.SetBits(pixels.data(), 100, 100);
  MemoryImage small(&app);
  std::vector<uint32_t> tiny(2 * 3, 0xFF0000FF);
  small.SetBits(tiny.data(), 2, 3);
  // A colour table of 256 x 4 = 1,024 bytes. The report adds one index byte per pixel, 2 x 3 = 6,
  // giving the 1,030 in the palletized column; with 24 bytes of bits the image comes to 1,054.
  small.mColorTable = static_cast<uint32_t*>(std::calloc(256, 4));

  app.DumpImageList();
  // The table came from calloc here, so the test frees it and clears the pointer before the image
  // is destroyed.
  std::free(small.mColorTable);
  small.mColorTable = nullptr;
  EXPECT_FALSE(fs::exists("_dump/stale.txt"));

  const std::string html = ReadText("_dump/imagelist.html");
  EXPECT_EQ(html.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
  // 40,000 + (24 + 6 + 1024) = 41,054
  EXPECT_NE(html.find("</B></FONT><BR>Total Image Allocation: 41,054 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>"),
            std::string::npos);
  const std::string firstRow =
      "<TR><TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>"
      "<TD ALIGN=RIGHT>100 x 100<BR>40,000 bytes</TD><TD>mBits<BR>40,000</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
      "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
      "<TD>&nbsp;</TD></TR>";
  EXPECT_NE(html.find(firstRow), std::string::npos) << html;
  EXPECT_NE(html.find("<TD ALIGN=RIGHT>2 x 3<BR>1,054 bytes</TD><TD>mBits<BR>24</TD><TD>Palletized<BR>1,030</TD>"),
            std::string::npos);
  const std::string totals =
      "<TR><TD>Totals</TD><TD>41,054</TD><TD>40,024</TD><TD>1,030</TD><TD>0</TD><TD>0</TD>"
      "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>0</TD><TD>0</TD><TD>0</TD></TR>"
      "</TABLE></CENTER></BODY></HTML>";
  EXPECT_NE(html.find(totals), std::string::npos) << html;

  auto full = ImageLib::LoadPng("_dump/img0000.png");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->width, 100);
  // PNG keeps exact values, so a pixel can be compared; for the JPEG thumbnail only the size is
  // checked.
  EXPECT_EQ(full->pixels[0], 0xFFFF0000);
  auto thumb = ImageLib::LoadJpeg("_dump/thumb0000.jpg");
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->width, 64);
  EXPECT_EQ(thumb->height, 64);
  EXPECT_TRUE(fs::exists("_dump/img0001.png"));
  EXPECT_TRUE(fs::exists("_dump/thumb0001.jpg"));
}

// The screensaver filter on the main window; PostWindowMessage to a window
// of no back-end is dropped, so only the filter's answers are watched.
struct FilterCase {
  const char* what;
  std::vector<std::pair<uint32_t, intptr_t>> before;  // messages handled first (message, lParam)
  uint32_t message;
  uintptr_t wParam;
  // The filter's return value: true means the message goes no further.
  bool handled;
  bool closing;
};

// Packs a position the way mouse messages carry it, y in the high 16 bits and x in the low: At(1,
// 2) is 2 x 65,536 + 1 = 131,073. Meant for coordinates from 0 to 65,535.
intptr_t At(int x, int y) { return (static_cast<intptr_t>(y) << 16) | x; }

TEST(ScreensaverFilter, MovesKeysAndActivation) {
  const FilterCase cases[] = {
      {"three moves keep running", {{WM_MOUSEMOVE, At(1, 1)}, {WM_MOUSEMOVE, At(2, 2)}}, WM_MOUSEMOVE, 0, true, false},
      {"the fourth move closes",
       {{WM_MOUSEMOVE, At(1, 1)}, {WM_MOUSEMOVE, At(2, 2)}, {WM_MOUSEMOVE, At(3, 3)}},
       WM_MOUSEMOVE,
       0,
       false,
       true},
      {"moves to the same place do not count",
       {{WM_MOUSEMOVE, At(1, 1)}, {WM_MOUSEMOVE, At(1, 1)}, {WM_MOUSEMOVE, At(1, 1)}},
       WM_MOUSEMOVE,
       0,
       true,
       false},
      {"a key closes at once", {}, WM_KEYDOWN, 'A', false, true},
      {"a click closes", {}, WM_LBUTTONDOWN, 0, false, true},
      {"activation stays", {}, WM_ACTIVATEAPP, 1, false, false},
      {"deactivation closes", {}, WM_ACTIVATEAPP, 0, false, true},
      {"screen saver command swallowed", {}, WM_SYSCOMMAND, SC_SCREENSAVE, true, false},
      {"close command swallowed", {}, WM_SYSCOMMAND, SC_CLOSE, true, false},
      {"other command passes", {}, WM_SYSCOMMAND, SC_MONITORPOWER, false, false},
      {"a paint passes", {}, WM_PAINT, 0, false, false},
  };
  for (const FilterCase& c : cases) {
    TestApp app;
    app.screensaverMode = true;
    app.mainWindow = 5;
    // A value other than 0, so that a filter which handles a message without setting the result is
    // noticed. It is set again below because the earlier messages may have changed it.
    intptr_t result = -1;
    app.ScreensaverMessageFilter(5, WM_CREATE, 0, 0, result);
    for (auto [message, lParam] : c.before) app.ScreensaverMessageFilter(5, message, 0, lParam, result);
    result = -1;
    // At(9, 9) differs from the places used before, so the tested move counts as a new one. After
    // three moves to (1, 1) it is only the second place, and the screensaver keeps running.
    EXPECT_EQ(app.ScreensaverMessageFilter(5, c.message, c.wParam, At(9, 9), result), c.handled) << c.what;
    if (c.handled) {
      EXPECT_EQ(result, 0) << c.what;
    }
    EXPECT_EQ(app.screensaverFilter.closing, c.closing) << c.what;
  }
}

TEST(ScreensaverFilter, IgnoresMovesJustAfterAMonitorPowerOff) {
  TestApp app;
  app.screensaverMode = true;
  app.mainWindow = 5;
  intptr_t result = 0;
  app.ScreensaverMessageFilter(5, WM_CREATE, 0, 0, result);
  app.now = 50000;
  app.WindowProc(5, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  // Four moves to different places, which close the screensaver in the test above, are ignored
  // while the clock still stands at the power-off.
  for (int i = 1; i <= 4; ++i) app.ScreensaverMessageFilter(5, WM_MOUSEMOVE, 0, At(i, i), result);
  EXPECT_FALSE(app.screensaverFilter.closing);
  app.ScreensaverMessageFilter(5, WM_KEYDOWN, 'A', 0, result);  // a key is no side effect of the monitor
  EXPECT_TRUE(app.screensaverFilter.closing);

  TestApp later;
  later.mainWindow = 5;
  later.now = 50000;
  later.monitorPowerOffTime = 50000;
  // At 1,001 past the power-off the same four moves count again and close it.
  later.now = 51001;
  for (int i = 1; i <= 4; ++i) later.ScreensaverMessageFilter(5, WM_MOUSEMOVE, 0, At(i, i), result);
  EXPECT_TRUE(later.screensaverFilter.closing);
  // Once closing, it handles nothing more.
  EXPECT_FALSE(later.ScreensaverMessageFilter(5, WM_SYSCOMMAND, SC_SCREENSAVE, 0, result));
}

TEST(ScreensaverLog, TruncatesFirstThenAppends) {
  ScratchFolder scratch;
  // Old text that the first message of the run must wipe out, while the second must be added after
  // the first.
  std::ofstream("ScrError.txt") << "from an earlier run\n";
  TestApp app;
  app.screensaverMode = true;
  EXPECT_EQ(app.ShowMessageBox("first", "caption", 0), 1);
  app.ShowFatalError("second");
  const std::string text = ReadText("ScrError.txt");
  EXPECT_EQ(text.find("earlier"), std::string::npos);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> words;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    std::istringstream parts(line);
    std::string message, time, tick;
    // Splitting at white space works because both messages are a single word; the time is then
    // eight characters such as 12:34:56, with a colon at index 2.
    parts >> message >> time >> tick;
    EXPECT_EQ(message, count == 1 ? "first" : "second");
    EXPECT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_FALSE(tick.empty());
  }
  // Also catches an empty log, for which the loop would check nothing.
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace Zuvi::Test
