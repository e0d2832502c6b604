/*
 * Checks how numbers written as M(...) or M1(...) in source files are read again at run time, and
 * which message box each unsuccessful reparse shows. A site names a source file; resolving it
 * registers that file and yields the table that sites of the same file share. Reparse fills those
 * tables, keyed by marker number and line, with a plain M counting as marker 0. The fixture dates
 * its program file an hour back, so freshly written sources count as changed on the first reparse.
 */
#include "framework/app/LiveValueTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

namespace fs = std::filesystem;

namespace {

class LiveValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folders apart when tests run in parallel.
    folder = fs::temp_directory_path() /
             ("live_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The "program" was built an hour ago: every source written now is newer.
    program = Write("program", "");
    fs::last_write_time(program, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder / name).string();
    EXPECT_TRUE(Platform::WriteFileAtomic(path, text));
    return path;
  }
  // Marks the file as written before the last reparse.
  void Age(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(30));
  }

  fs::path folder;
  std::string program;
};

TEST_F(LiveValueTest, ReparseReadsMarkersByNumberAndLine) {
  const std::string source = Write("board.cpp",
                                   "int speed = M(5);\n"
                                   "float f = M1(2.5f) + M2(-3) + M3(0x10);\n"
                                   "int g = xM(7) + 2M(8) + M0(9) + Mx(1);\n"
                                   "int h = M(abc) + M4(1 );\n"
                                   "double s = M(-.5);\n");
  Zuvi::LiveValueRegistry registry(program);
  Zuvi::LiveValueSite site{source.c_str()};
  Zuvi::LiveValueTable* table = registry.Resolve(site);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(registry.Resolve(site), table);
  Zuvi::LiveValueSite sameFile{source.c_str()};
  EXPECT_EQ(registry.Resolve(sameFile), table);

  Platform::MessageBoxCapture boxes;
  EXPECT_TRUE(registry.Reparse());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(table->reparsed);

  struct Expected {
    int marker, line, intValue;
    double doubleValue;
  };
  const Expected values[] = {
      {0, 1, 5, 5.0}, {1, 2, 0, 2.5}, {2, 2, -3, -3.0}, {3, 2, 16, 16.0}, {0, 3, 8, 8.0}, {0, 5, 0, -0.5},
  };
  for (const Expected& v : values) {
    const Zuvi::LiveValueEntry* e = table->Find(v.marker, v.line);
    ASSERT_NE(e, nullptr) << "M" << v.marker << " line " << v.line;
    EXPECT_EQ(e->intValue, v.intValue);
    EXPECT_DOUBLE_EQ(e->doubleValue, v.doubleValue);
  }
  // xM( is no marker, M0( and Mx( neither; M(abc) and M4(1 ) do not parse.
  EXPECT_EQ(table->Find(0, 4), nullptr);
  EXPECT_EQ(table->Find(4, 4), nullptr);
  for (int m = 1; m < 10; ++m) EXPECT_EQ(table->Find(m, 3), nullptr) << m;
}

TEST_F(LiveValueTest, UnchangedFilesGiveAWarningListingThem) {
  const std::string a = Write("a.cpp", "x = M(1);\n");
  const std::string b = Write("b.cpp", "y = M(2);\n");
  Zuvi::LiveValueRegistry registry(program);
  Zuvi::LiveValueSite siteA{a.c_str()}, siteB{b.c_str()};
  // b is resolved before a, yet the warning lists a first: the list does not follow the order of
  // registration.
  registry.Resolve(siteB);
  registry.Resolve(siteA);
  Platform::MessageBoxCapture boxes;
  // Both sources are newer than the program file, so this first reparse succeeds and shows no box.
  EXPECT_TRUE(registry.Reparse());
  // Nothing written since: a warning, and the values are read again all the same.
  EXPECT_FALSE(registry.Reparse());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "MODVAL WARNING!");
  EXPECT_EQ(boxes.Boxes()[0].icon, Platform::MessageBoxIcon::Warning);
  EXPECT_EQ(boxes.Boxes()[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  " + a + "\r\n  " + b);
  EXPECT_EQ(siteB.table->Find(0, 1)->intValue, 2);

  Zuvi::LiveValueRegistry empty(program);
  // With no file registered nothing can have changed, so the result is false and the list reads
  // "none".
  EXPECT_FALSE(empty.Reparse());
  EXPECT_EQ(boxes.Boxes().back().text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

TEST_F(LiveValueTest, MarkerUsedTwiceOnALineStopsTheReparse) {
  const std::string a = Write("a.cpp", "a = M(1);\n");
  const std::string b = Write("b.cpp", "\nb = M(2) + M(3);\n");
  const std::string c = Write("c.cpp", "c = M(4);\n");
  Zuvi::LiveValueRegistry registry(program);
  Zuvi::LiveValueSite siteA{a.c_str()}, siteB{b.c_str()}, siteC{c.c_str()};
  registry.Resolve(siteA);
  registry.Resolve(siteB);
  // Line comes first here and marker second, the reverse of Find(marker, line). No Resolve is
  // needed for siteC: Set gives it a table, which the last check reads through siteC.table.
  registry.Set(1, 0, siteC, 40, 40.0);  // the value c had before

  Write("a.cpp", "a = M(10);\n");
  Platform::MessageBoxCapture boxes;
  EXPECT_FALSE(registry.Reparse());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "MODVAL ERROR");
  EXPECT_EQ(boxes.Boxes()[0].icon, Platform::MessageBoxIcon::Error);
  EXPECT_EQ(boxes.Boxes()[0].text.rfind("ERROR in " + b + " on line 2: If you want to use more than one M() value per line, "
                                        "you must use the numbered macros (ie: M1(), M2(), M3(), etc)",
                                        0),
            0u);
  // Files before the stop hold new values, files after it their old ones.
  EXPECT_EQ(siteA.table->Find(0, 1)->intValue, 10);
  EXPECT_EQ(siteC.table->Find(0, 1)->intValue, 40);
}

TEST_F(LiveValueTest, MissingFileAndLongLines) {
  std::string longLine(600, 'x');
  const std::string a = Write("a.cpp", longLine + "M(99)\n" + "  M(7);\n");
  Zuvi::LiveValueRegistry registry(program);
  Zuvi::LiveValueSite siteA{a.c_str()};
  registry.Resolve(siteA);
  Platform::MessageBoxCapture boxes;
  EXPECT_TRUE(registry.Reparse());
  // A marker beyond the searched part of a line is not read, and the line
  // after a long one keeps its own number.
  EXPECT_EQ(siteA.table->Find(0, 1), nullptr);
  ASSERT_NE(siteA.table->Find(0, 2), nullptr);
  EXPECT_EQ(siteA.table->Find(0, 2)->intValue, 7);

  const std::string gone = (folder / "gone.cpp").string();
  Zuvi::LiveValueSite siteGone{gone.c_str()};
  registry.Resolve(siteGone);
  // One registered file that cannot be opened makes the whole reparse fail, although a.cpp is
  // still there.
  EXPECT_FALSE(registry.Reparse());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "MODVAL ERROR!");
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: Unable to open " + gone + " for reparsing.");
}

TEST(LiveValues, ProcessWideRegistryHasNoSites) {
  Platform::MessageBoxCapture boxes;
  // The tests above use registries of their own, so they put no file into the process-wide one.
  EXPECT_FALSE(Zuvi::ReparseLiveValues());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

}  // namespace
