// The application's services: mute counts and volumes, opening URLs, whole-file reads, the screen image's memory and the product
// version.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "support/TestApp.h"
#include "framework/app/Buffer.h"
#include "framework/audio/DSoundManager.h"
#include "framework/audio/MusicInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/UrlOpener.h"

namespace Zuvi::Test {
namespace {

// Exercises application services through a TestApp, with the outside world replaced by recorders:
// music volumes land in a list the app owns, and process starts reach a lambda that keeps their
// arguments. Every test builds its own app. Those that look at volumes, the display or the widgets
// call Init first; the URL, file and version tests do without it.
class RecordingMusic : public MusicInterface {
 public:
  std::vector<double>* volumes;
  explicit RecordingMusic(std::vector<double>* v) : volumes(v) {}
  void SetVolume(double volume) override { volumes->push_back(volume); }
};

class ServicesApp : public TestApp {
 public:
  std::vector<double> musicVolumes;
  // Must be set before Init. The sound manager then plays nothing but still holds a global volume,
  // which is how the test sees what the effects were given.
  ServicesApp() { noSound = true; }
  MusicInterface* CreateMusicInterface(Platform::WindowHandle) override { return new RecordingMusic(&musicVolumes); }
};

TEST(Services, MuteCountsDecideWhatTheMusicAndEffectsHear) {
  ServicesApp app;
  app.Init();
  ASSERT_TRUE(app.initialized);
  app.SetMusicVolume(0.6);
  app.SetSfxVolume(0.4);
  // The steps run in order on one app, so each row builds on the one before. An automatic mute
  // raises both counts and a plain one only the first. That is why "unmute" goes from 2/1 to 1/1
  // and stays silent, and "unmute auto" then reaches 0/0 and brings back the volumes set
  // meanwhile. A further "unmute" at zero changes nothing.
  struct Step {
    const char* what;
    int mutes, autoMutes;
    double music, sfx;  // what the back-ends were last given
  } steps[] = {
      {"mute", 1, 0, 0.0, 0.0},        {"mute auto", 2, 1, 0.0, 0.0},   {"set 0.3 0.2", 2, 1, 0.0, 0.0},
      {"unmute", 1, 1, 0.0, 0.0},      {"unmute auto", 0, 0, 0.3, 0.2}, {"unmute", 0, 0, 0.3, 0.2},
      {"mute auto", 1, 1, 0.0, 0.0},   {"unmute auto", 0, 0, 0.3, 0.2},
  };
  for (const Step& s : steps) {
    std::string w = s.what;
    if (w == "mute") app.Mute(false);
    if (w == "mute auto") app.Mute(true);
    if (w == "unmute") app.Unmute(false);
    if (w == "unmute auto") app.Unmute(true);
    if (w == "set 0.3 0.2") {
      app.SetMusicVolume(0.3);
      app.SetSfxVolume(0.2);
    }
    EXPECT_EQ(app.muteCount, s.mutes) << w;
    EXPECT_EQ(app.autoMuteCount, s.autoMutes) << w;
    EXPECT_EQ(app.IsMuted(), s.mutes > 0) << w;
    EXPECT_DOUBLE_EQ(app.musicVolumes.back(), s.music) << w;
    EXPECT_DOUBLE_EQ(app.soundManager->GlobalVolume(), s.sfx) << w;
  }
  EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.3);  // stored while muted
  EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.2);

  // Unlike a mute, hiding overwrites the stored music volume: it reads 0.0 here, where muting had
  // left 0.3 readable.
  app.HideApp();
  EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.0);
  EXPECT_TRUE(app.hidden);
}

TEST(Services, OpenUrlStartsTheOpenerWithAnArgumentVectorForWebAndFileUrlsOnly) {
  TestApp app;
  std::vector<std::vector<std::string>> started;
  bool spawnWorks = true;
  Platform::SetProcessSpawner([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return spawnWorks;
  });
  // The space, semicolon, $(...) and quotes all mean something to a shell, so the URL has to
  // arrive as one unchanged argument.
  const std::string tricky = "https://example.org/a b;$(rm -rf x)&q='1'";
  EXPECT_TRUE(app.OpenUrl(tricky));
  EXPECT_TRUE(app.urlOpenPending);
  EXPECT_TRUE(app.OpenUrl(tricky));  // already being opened: not again
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", tricky}));

  // The first of these finds urlOpenPending still set by the tricky URL, so a refusal has to clear
  // the flag as well as return false.
  for (const char* url : {"javascript:alert(1)", "ftp://host/x", "mailto:a@b", "-x", "", "no scheme",
                          "http://bad\nline"}) {
    EXPECT_FALSE(app.OpenUrl(url)) << url;
    EXPECT_FALSE(app.urlOpenPending) << url;
  }
  EXPECT_EQ(started.size(), 1u);

  // Schemes match in any letter case. The second call leaves out the argument the first one passed
  // as true, and shutdownAfterUrl follows the later call.
  EXPECT_TRUE(app.OpenUrl("FILE:///tmp/readme.html", true));
  EXPECT_TRUE(app.OpenUrl("Http://example.org/"));
  EXPECT_EQ(started.size(), 3u);
  EXPECT_FALSE(app.shutdownAfterUrl);

  spawnWorks = false;  // the opener cannot be started
  EXPECT_FALSE(app.OpenUrl("https://example.org/other"));
  EXPECT_FALSE(app.urlOpenPending);
  // The spawner holds references to this test's locals, so it is taken out before they go away.
  Platform::SetProcessSpawner({});
}

TEST(Services, ReadFileToBufferTakesTheWholeFile) {
  TestApp app;
  const std::string path = std::string(TEST_HOME_DIR) + "/whole.bin";
  {
    // The inner block closes the stream, which flushes the bytes before they are read back.
    std::ofstream out(path, std::ios::binary);
    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after "ab".
    out << std::string("ab\0cd", 5);
  }
  Buffer buffer;
  // Old text longer than the file: a read that appended or left a tail would not give a length of
  // 5.
  buffer.WriteString("old content");
  ASSERT_TRUE(app.ReadFileToBuffer(path, buffer));
  EXPECT_EQ(buffer.ByteLength(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), 5), std::string("ab\0cd", 5));
  EXPECT_FALSE(app.ReadFileToBuffer(path + ".missing", buffer));
}

TEST(Services, ProductVersionIsCompiledIntoTheProgramOnly) {
  TestApp app;
  EXPECT_EQ(app.productVersion, "8.0");
  EXPECT_EQ(app.ReadProductVersion("/proc/self/exe"), "8.0");
  EXPECT_EQ(app.ReadProductVersion(std::string(PROJECT_SOURCE_DIR) + "/CMakeLists.txt"), "");
  EXPECT_EQ(app.ReadProductVersion("/no/such/file"), "");
}

TEST(Services, DrawToVideoMemoryRebuildsTheScreenImageTheWidgetsDrawInto) {
  TestApp app;
  app.Init();
  ASSERT_TRUE(app.display);
  DDImage* before = app.display->GetScreenImage();
  EXPECT_EQ(app.widgetManager->mImage, static_cast<Image*>(before));
  // Cleared so that the check below proves the switch itself marks the widgets for redrawing.
  app.widgetManager->mDirty = false;
  app.SetDrawToVideoMemory(true);
  EXPECT_TRUE(app.drawToVideoMemory);
  EXPECT_TRUE(app.display->mVideoOnlyDraw);
  // Fetches the screen image again instead of using the earlier pointer, which the rebuild may
  // have left stale.
  EXPECT_EQ(app.widgetManager->mImage, static_cast<Image*>(app.display->GetScreenImage()));
  EXPECT_TRUE(app.widgetManager->mDirty);
  app.SetDrawToVideoMemory(false);
  EXPECT_FALSE(app.display->mVideoOnlyDraw);
  EXPECT_EQ(app.widgetManager->mImage, static_cast<Image*>(app.display->GetScreenImage()));
}

}  // namespace
}  // namespace Zuvi::Test
