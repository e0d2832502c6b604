/*
 * Checks the leak report in both its outputs, the file and the debug output, and when it is
 * written. The fixture gives the test process a scratch folder and collects debug text through a
 * hook that points at the fixture. Reports carry the current date, so whole reports are compared
 * as regular expressions instead of plain text.
 */
#include "framework/app/LeakTracker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

class LeakTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("leaks_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    path = (folder / "mem_leaks.txt").string();
    Platform::SetDebugOutputHook([this](const std::string& text) { debug += text; });
  }
  void TearDown() override {
    // The hook holds this fixture's address and must go before the fixture does; the fault hook is
    // cleared so that later tests can write files.
    Platform::SetDebugOutputHook(nullptr);
    Platform::SetFileFaultHook(nullptr);
    fs::remove_all(folder);
  }
  std::string ReadReport() {
    std::string text;
    EXPECT_TRUE(Platform::ReadWholeFile(path, text));
    return text;
  }
  fs::path folder;
  std::string path;
  std::string debug;
};

const char kDateLine[] = R"(Memory Leak Report for \w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\n\n)";

// The report text as a pattern: the date varies, the rest is literal.
std::regex ReportPattern(const std::string& before, const std::string& body) {
  // Each special character gets a backslash, $& being the matched text: board.cpp(40) becomes
  // board\.cpp\(40\) and matches only itself.
  static const std::regex special(R"([.^$|()\[\]{}*+?\\-])");
  return std::regex(before + kDateLine + std::regex_replace(body, special, R"(\$&)"));
}

TEST_F(LeakTrackerTest, ReportListsRecordsInAddressOrder) {
  static char block[16];
  Zuvi::LeakTracker tracker(path);
  // Added at offsets 8, 0 and 4, so the expected order differs from insertion order; with the
  // 7-byte record removed, 300 + 1 = 301 bytes remain.
  tracker.Add(block + 8, 1, "widgets.cpp", 12);
  tracker.Add(block, 300, "board.cpp", 40);
  tracker.Add(block + 4, 7, "freed.cpp", 1);
  tracker.Remove(block + 4);
  EXPECT_EQ(tracker.Count(), 2u);
  tracker.WriteReport();

  const std::string body =
      "board.cpp(40) : Leak 300 bytes\n"
      "widgets.cpp(12) : Leak 1 byte\n"
      "-----------------------------------------------------------\n"
      "Total Unfreed: 301 bytes\n\n";
  EXPECT_TRUE(std::regex_match(ReadReport(), ReportPattern("", body))) << ReadReport();
  EXPECT_TRUE(std::regex_match(debug, ReportPattern("\n", body))) << debug;
}

TEST_F(LeakTrackerTest, EmptyTrackerStillReportsZero) {
  Zuvi::LeakTracker tracker(path);
  tracker.WriteReport();
  EXPECT_TRUE(std::regex_match(ReadReport(), ReportPattern("",
                                                          "-----------------------------------------------------------\n"
                                                          "Total Unfreed: 0 bytes\n\n")));
}

TEST_F(LeakTrackerTest, UnopenableFileWritesNothing) {
  Zuvi::LeakTracker tracker(path);
  tracker.Add(&tracker, 4, "a.cpp", 1);
  // Only writes fail. The report then reaches neither output, so the debug text stays empty too.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Write; });
  tracker.WriteReport();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(debug, "");
}

TEST_F(LeakTrackerTest, ReportAtExitOnlyWhenSwitchedOn) {
  { Zuvi::LeakTracker tracker(path); }
  // The tracker above is already destroyed, and wrote nothing because the switch is off by
  // default.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(Zuvi::GlobalLeakTracker().ReportAtExit());
  EXPECT_EQ(Zuvi::GlobalLeakTracker().Count(), 0u);
  {
    Zuvi::LeakTracker tracker(path);
    tracker.SetReportAtExit(true);
    // The end of this scope destroys the tracker, which writes the report.
    tracker.Add(&tracker, 2, "exit.cpp", 9);
  }
  EXPECT_NE(ReadReport().find("exit.cpp(9) : Leak 2 bytes\n"), std::string::npos);
}

}  // namespace
