// Settings kept under the application's key, and the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/TestApp.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

namespace Zuvi::Test {
namespace {

using namespace Platform;

// Checks that settings survive from one app object to the next and that command-line options end
// up in the right fields. The settings tests need no Init: they set registryKey, then write and
// read values through the app. The command-line tests hand over a whole line, have it read, and
// judge the result by the app's fields, its recorded exit codes and the captured message boxes.
TEST(Settings, WrittenInOneRunAreReadInTheNext) {
  const std::string key = "BakewhirlTest\\Runs";
  // Clears what an earlier test run may have stored under this key, so the values read below can
  // only come from the first app.
  RemoveFile(SettingsFilePath(key));
  {
    TestApp first;
    first.registryKey = key;
    first.ReadSettings();
    first.musicVolume = 0.42;
    first.sfxVolume = 0.1;
    first.windowed = false;
    first.preferredX = 120;
    first.preferredY = -7;
    first.waitForVSync = true;
    first.Mute(false);
    first.Mute(true);  // automatic mutes are not remembered
    first.WriteSettings();
  }
  TestApp second;
  second.registryKey = key;
  second.ReadSettings();
  EXPECT_DOUBLE_EQ(second.musicVolume, 0.42);
  EXPECT_DOUBLE_EQ(second.sfxVolume, 0.1);
  EXPECT_FALSE(second.windowed);
  EXPECT_EQ(second.preferredX, 120);
  EXPECT_EQ(second.preferredY, -7);
  EXPECT_TRUE(second.waitForVSync);
  // The first app was muted twice, once automatically, so of its count of 2 only the player's own
  // 1 comes back.
  EXPECT_EQ(second.muteCount, 1);
  int inProgress = 0;
  EXPECT_TRUE(second.ReadSettingInt("InProgress", inProgress));
  EXPECT_EQ(inProgress, 1);  // until this run writes its settings back
}

TEST(Settings, EmptyKeyTouchesNothing) {
  TestApp app;
  EXPECT_FALSE(app.WriteSettingInt("MusicVolume", 3));
  int v = 0;
  EXPECT_FALSE(app.ReadSettingInt("MusicVolume", v));
  EXPECT_FALSE(FileExists(SettingsFilePath("")));
}

TEST(Settings, SubKeysTextsAndTypes) {
  TestApp app;
  app.registryKey = "BakewhirlTest\\Values";
  // The part before the backslash is a sub-key and the rest is the value's name, so the bare name
  // finds nothing further down.
  app.WriteSettingText("Test3D\\RuntimeError", "Scene failed");
  std::string text;
  EXPECT_TRUE(app.ReadSettingText("Test3D\\RuntimeError", text));
  EXPECT_EQ(text, "Scene failed");
  EXPECT_FALSE(app.ReadSettingText("RuntimeError", text));  // not in the sub-key

  // The length works both ways: it goes in as the room in the buffer, 64, and comes back as the
  // bytes stored, 12 characters plus the zero.
  uint32_t type = 0, length = 64;
  char raw[64];
  ASSERT_TRUE(app.ReadSetting("Test3D\\RuntimeError", type, raw, length));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(length, 13u);  // the text and its terminating zero

  app.WriteSettingInt("Number", 5);
  EXPECT_FALSE(app.ReadSettingText("Number", text));  // not a text
  int v = 0;
  app.WriteSettingText("Word", "x");
  EXPECT_FALSE(app.ReadSettingInt("Word", v));  // not a number
  app.DeleteSetting("Number");
  EXPECT_FALSE(app.ReadSettingInt("Number", v));
}

class CommandLine : public ::testing::Test {
 protected:
  // May be called repeatedly on the same app; each call reads the new line even though
  // commandLineRead is already set.
  void Run(const std::string& line) {
    app.SetCommandLine(line);
    app.ReadCommandLine();
  }
  // Exit requests are collected in exitCodes instead of ending the test process, so a test can
  // check them afterwards.
  TestApp app;
  MessageBoxCapture boxes;
};

TEST_F(CommandLine, OptionsSetTheirFields) {
  Run("\"/usr/games/bakewhirl\" -play -screensaver");
  EXPECT_TRUE(app.commandLineRead);
  EXPECT_TRUE(app.playingDemo);
  EXPECT_TRUE(app.screensaverMode);
  Run("\"/usr/games/bakewhirl\" -record");
  EXPECT_TRUE(app.recordingDemo);
  // The first line had set this, so -record has to switch playing off.
  EXPECT_FALSE(app.playingDemo);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(app.exitCodes.empty());
}

TEST_F(CommandLine, QuotedValueKeepsItsSpace) {
  Run("\"/usr/games/bake whirl\" -demofile=\"my demo.dmo\"");
  EXPECT_EQ(app.demoFileName, "my demo.dmo");
  // A shell has already removed the quotes from argv, so the join has to keep the argument whole
  // despite its space.
  char arg0[] = "/usr/games/bakewhirl", arg1[] = "-demofile=other file.dmo";
  char* argv[] = {arg0, arg1};
  Run(ZuviAppBase::JoinCommandLine(2, argv));
  EXPECT_EQ(app.demoFileName, "other file.dmo");
}

TEST_F(CommandLine, UnknownParameterEndsTheProgram) {
  // Option names are case-sensitive, and a doubled space yields an empty parameter, which is
  // rejected with nothing after the colon. The number 4294967299 is 2^32 + 3: cut to 32 bits it
  // would pass as a valid 3, so the range must be checked before narrowing.
  struct Case {
    std::string line;
    std::string message;
  } cases[] = {
      {"\"prog\" -bogus", "Invalid Command Line Param: -bogus"},
      {"\"prog\" -Play", "Invalid Command Line Param: -Play"},
      {"\"prog\" -play  -record", "Invalid Command Line Param: "},
      // A count must be a whole number in range.
      {"\"prog\" -playnum=abc", "Invalid Command Line Param: -playnum=abc"},
      {"\"prog\" -playnum=-2147483648", "Invalid Command Line Param: -playnum=-2147483648"},
      {"\"prog\" -playnum=99999999999", "Invalid Command Line Param: -playnum=99999999999"},
      {"\"prog\" -recnum=4294967299", "Invalid Command Line Param: -recnum=4294967299"},
      {"\"prog\" -recnum=3x", "Invalid Command Line Param: -recnum=3x"},
      {"\"prog\" -recnum", "Invalid Command Line Param: -recnum="},
  };
  for (const Case& c : cases) {
    // Exit codes and boxes accumulate, so each case gets its own app and capture. Exactly one of
    // each is expected.
    TestApp fresh;
    MessageBoxCapture capture;
    fresh.SetCommandLine(c.line);
    fresh.ReadCommandLine();
    // A failure, not a success, for whoever started the program.
    ASSERT_EQ(fresh.exitCodes, std::vector<int>{1}) << c.line;
    ASSERT_EQ(capture.Boxes().size(), 1u) << c.line;
    EXPECT_EQ(capture.Boxes()[0].title, "FATAL ERROR");
    EXPECT_EQ(capture.Boxes()[0].text, c.message);
  }
}

TEST_F(CommandLine, UnclosedProgramQuoteReadsNothing) {
  // With the program name's quote never closed, the whole line counts as the name; otherwise
  // -bogus would have produced an exit code.
  Run("\"prog -bogus");
  EXPECT_TRUE(app.commandLineRead);
  EXPECT_TRUE(app.exitCodes.empty());
}

TEST_F(CommandLine, NumberedDemos) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("bw-demos-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  auto old = std::filesystem::current_path();
  // Demo names are relative, so the numbered demos are looked up in the current folder. It is put
  // back before the temporary one is removed.
  std::filesystem::current_path(folder);
  for (int n = 1; n <= 3; ++n) WriteFileAtomic("zuviapp" + std::to_string(n) + ".dmo", "x");
  // A number too large to be a demo's is no demo of the numbered run.
  WriteFileAtomic("zuviapp99999999999.dmo", "x");

  Run("\"prog\" -playnum=2");
  EXPECT_EQ(app.demoFileName, "zuviapp2.dmo");
  EXPECT_TRUE(app.playingDemo);

  // Demos 1 to 3 exist, so the new recording becomes number 4. Keeping three means 2, 3 and 4
  // remain and number 1 is deleted.
  Run("\"prog\" -recnum=3");
  EXPECT_EQ(app.demoFileName, "zuviapp4.dmo");
  EXPECT_TRUE(app.recordingDemo);
  EXPECT_FALSE(FileExists("zuviapp1.dmo"));
  EXPECT_TRUE(FileExists("zuviapp2.dmo"));

  std::filesystem::current_path(old);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Zuvi::Test
