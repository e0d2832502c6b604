/*
 * Exercises the Platform file helpers on real files in a temporary folder that each test builds
 * and removes for itself. Disk failures are produced by a fault hook: the helpers ask it before an
 * operation with the kind of operation and the path, and a true answer makes that step fail. The
 * hook stays installed between calls, so a test clears it before it looks at the results, and the
 * fixtures clear it again on the way out. FileErrorText gives the reason of a failed call, so it
 * is read before another helper can fail. Many tests also count folder entries, which exposes
 * temporary files left behind.
 */
#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

// Gives each test a folder tree with one file, Data/Fonts/Main.TXT, holding the five bytes
// "hello". The mixed letter case is there for the name lookup tests, and later entry counts,
// offsets and size limits depend on this being the only file and on its length.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    root = fs::temp_directory_path() / ("fs_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed earlier run may have left a folder of the same name, and its files would upset the
    // entry counts.
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Fonts");
    Platform::WriteFileAtomic((root / "Data" / "Fonts" / "Main.TXT").string(), std::string("hello"));
  }
  void TearDown() override {
    // A failed ASSERT returns from the test body at once and can leave a hook installed. Some
    // hooks capture locals of the test by reference, so none may outlive it.
    Platform::SetFileFaultHook(nullptr);
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(FileSystemTest, BackslashesAndCaseFindTheFile) {
  // Only the part below root is misspelled: folders and file differ in case and are joined by
  // backslashes, so one call needs both the separator and the case handling.
  std::string asWritten = root.string() + "\\data\\FONTS\\main.txt";
  std::string text;
  ASSERT_TRUE(Platform::ReadWholeFile(asWritten, text));
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(Platform::ResolveFilePath(asWritten), (root / "Data" / "Fonts" / "Main.TXT").string());
  // A name that matches nothing keeps its resolved folder and its own spelling.
  EXPECT_EQ(Platform::ResolveFilePath(root.string() + "/DATA/new.txt"), (root / "Data" / "new.txt").string());
  EXPECT_FALSE(Platform::FileExists(root.string() + "/data/missing.txt"));
}

// Runs each spelling through OpenFile and ReadWholeFile, first with a hook that only records the
// path, then with one that fails the open. Both readers must settle on the same file and name it
// by its resolved path.
TEST_F(FileSystemTest, OpeningTakesTheNameAsWrittenAndFallsBackToLetterCase) {
  // A file whose exact name also exists in another case beside it: the name
  // as written wins, the case search is only for names not found as written.
  std::ofstream(root / "Data" / "Fonts" / "main.txt") << "lower";
  const std::string fonts = (root / "Data" / "Fonts").string();
  // With Main.TXT and main.txt side by side, the contents tell which one was opened: "hello" or
  // "lower". The third and fourth rows have wrong folder case but an exact file name, so the exact
  // match has to win at the last step of the path too.
  const struct {
    std::string asWritten;
    const char* text;      // null: not opened
    std::string resolved;  // the path every failure and fault names
  } cases[] = {
      {fonts + "/Main.TXT", "hello", fonts + "/Main.TXT"},
      {fonts + "/main.txt", "lower", fonts + "/main.txt"},
      {root.string() + "\\DATA\\fonts\\main.txt", "lower", fonts + "/main.txt"},
      {root.string() + "/data/FONTS/Main.TXT", "hello", fonts + "/Main.TXT"},
      {root.string() + "/data/missing.txt", nullptr, (root / "Data" / "missing.txt").string()},
      {root.string() + "/DATA", nullptr, (root / "Data").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asWritten);
    std::string seen;
    // Returning false lets the operation go ahead, so this hook only observes. It notes the path
    // for a missing file and for a folder as well, since seen is compared in every case.
    Platform::SetFileFaultHook([&](Platform::FileOp op, const std::string& path) {
      if (op == Platform::FileOp::Open) seen = path;
      return false;
    });
    FILE* f = Platform::OpenFile(c.asWritten, "rb");
    std::string whole;
    EXPECT_EQ(Platform::ReadWholeFile(c.asWritten, whole), c.text != nullptr);
    EXPECT_EQ(seen, c.resolved);
    if (c.text) {
      ASSERT_NE(f, nullptr);
      char text[8] = {};
      // The read asks for 8 bytes and gets 5; the zeroes left in the buffer end the string for the
      // comparison below.
      EXPECT_EQ(std::fread(text, 1, sizeof text, f), std::strlen(c.text));
      std::fclose(f);
      EXPECT_STREQ(text, c.text);
      EXPECT_EQ(whole, c.text);
    } else {
      EXPECT_EQ(f, nullptr);
      // Searching backwards from position 0 can only match at the start, so this asks whether the
      // message begins with the resolved path.
      EXPECT_EQ(Platform::FileErrorText().rfind(c.resolved + ": ", 0), 0u) << Platform::FileErrorText();
    }
    // A fault on the open fails a file that is there, found either way.
    Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) {
      // The helper builds its message from errno, so a hook that wants a certain reason sets it
      // before it returns true.
      errno = EIO;
      return op == Platform::FileOp::Open;
    });
    EXPECT_EQ(Platform::OpenFile(c.asWritten, "rb"), nullptr);
    EXPECT_FALSE(Platform::ReadWholeFile(c.asWritten, whole));
    // EIO is expected even for the missing file and the folder, so the hook's answer has to come
    // ahead of the helper's own findings about the path.
    EXPECT_EQ(Platform::FileErrorText(), c.resolved + ": " + std::strerror(EIO));
    Platform::SetFileFaultHook(nullptr);
  }
  // The same rules for the questions asked without opening.
  EXPECT_TRUE(Platform::FileExists(root.string() + "\\data\\fonts\\main.TXT"));
  // The two questions exclude each other: a folder is no file here, and a file is no folder below.
  EXPECT_FALSE(Platform::FileExists(root.string() + "/data/fonts"));
  EXPECT_TRUE(Platform::FolderExists(root.string() + "/data/fonts"));
  EXPECT_FALSE(Platform::FolderExists(root.string() + "/data/fonts/main.txt"));
  int64_t written = 0;
  EXPECT_TRUE(Platform::FileWriteTime(root.string() + "/DATA/FONTS/MAIN.TXT", written));
  EXPECT_GT(written, 0);
  EXPECT_FALSE(Platform::FileWriteTime(root.string() + "/data/none.txt", written));
}

TEST_F(FileSystemTest, PositionedReadsTakeExactlyTheBytesAskedFor) {
  // The file is "hello", so offset 3 leaves exactly two bytes, "lo". Asking for four from there
  // would need seven bytes and fails instead of giving a short read.
  FILE* file = Platform::OpenFile((root / "Data" / "Fonts" / "Main.TXT").string(), "rb");
  ASSERT_NE(file, nullptr);
  char two[2] = {};
  ASSERT_TRUE(Platform::ReadFileAt(file, 3, two, 2));
  EXPECT_EQ(std::string(two, 2), "lo");
  // The stream's own position and buffer are left as they were.
  char first = 0;
  // Reading 'h' shows the stream still stands at offset 0 after the positioned read.
  ASSERT_EQ(std::fread(&first, 1, 1, file), 1u);
  EXPECT_EQ(first, 'h');
  // Past the end, or running over it, is a failed read.
  char more[4] = {};
  EXPECT_FALSE(Platform::ReadFileAt(file, 3, more, 4));
  EXPECT_FALSE(Platform::ReadFileAt(file, 9, more, 1));
  // A null file is answered with false, so a caller may pass on the result of a failed open.
  EXPECT_FALSE(Platform::ReadFileAt(nullptr, 0, more, 1));
  std::fclose(file);
}

TEST_F(FileSystemTest, FailedWriteKeepsTheOldFile) {
  std::string path = (root / "Data" / "Fonts" / "Main.TXT").string();
  // The two failure points lie on either side of the finished temporary file: Write fails while it
  // is being filled, Rename when it should take the place of the old one.
  for (Platform::FileOp failing : {Platform::FileOp::Write, Platform::FileOp::Rename}) {
    Platform::SetFileFaultHook([&](Platform::FileOp op, const std::string&) { return op == failing; });
    EXPECT_FALSE(Platform::WriteFileAtomic(path, std::string("new contents")));
    Platform::SetFileFaultHook(nullptr);
    std::string text;
    ASSERT_TRUE(Platform::ReadWholeFile(path, text));
    EXPECT_EQ(text, "hello");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Data" / "Fonts"), fs::directory_iterator()), 1);
  }
  // The same call without a hook succeeds, so the failures above came from the injected faults.
  EXPECT_TRUE(Platform::WriteFileAtomic(path, std::string("new contents")));
  std::string text;
  ASSERT_TRUE(Platform::ReadWholeFile(path, text));
  EXPECT_EQ(text, "new contents");
}

TEST_F(FileSystemTest, MakeFoldersCreatesParents) {
  std::string deep = (root / "a" / "b" / "c").string();
  EXPECT_TRUE(Platform::MakeFolders(deep));
  EXPECT_TRUE(Platform::FolderExists(deep));
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::MakeFolder; });
  EXPECT_FALSE(Platform::MakeFolders((root / "x" / "y").string()));
}

// Eight threads save the same path 50 times each. Which one wins is open, but the file must be one
// writer's text in full, so writers may not share a temporary file.
TEST_F(FileSystemTest, ConcurrentSavesOfOneFileLeaveOneWholeVersion) {
  std::string path = (root / "Data" / "shared.xml").string();
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t)
    writers.emplace_back([&, t] {
      // Length and letter both depend on t, so the result identifies its writer: thread 3 writes
      // 4099 times 'd'.
      std::string text(4096 + t, char('a' + t));
      for (int i = 0; i < 50; ++i) EXPECT_TRUE(Platform::WriteFileAtomic(path, text));
    });
  for (auto& w : writers) w.join();
  std::string text;
  ASSERT_TRUE(Platform::ReadWholeFile(path, text));
  ASSERT_GE(text.size(), 4096u);
  // The length gives back the writer, and the comparison then demands that writer's letter
  // throughout. A mixture of two saves would fail it.
  size_t t = text.size() - 4096;
  EXPECT_EQ(text, std::string(4096 + t, char('a' + t)));
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Data"), fs::directory_iterator()), 2);  // Fonts/ and the file
}

// --- folder trees and write times ----------------------------------------------------------------------------

class FolderTreeTest : public ::testing::Test {
 protected:
  // Builds a tree with files at three depths, a hidden file and an empty folder, plus Outside.txt
  // beside the tree to show that a delete stays inside it. The folders come first because an
  // ofstream does not create them.
  void SetUp() override {
    root = fs::temp_directory_path() / ("folder_tree_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Tree" / "Sub" / "Deeper");
    fs::create_directories(root / "Tree" / "Empty");
    for (const char* name : {"Tree/a.txt", "Tree/Sub/b.txt", "Tree/Sub/Deeper/c.txt", "Tree/.hidden", "Outside.txt"})
      std::ofstream(root / name) << name;
  }
  void TearDown() override {
    // The hook is cleared before the clean-up for the same reason as in the other fixture: a test
    // may have ended early with it still set.
    Platform::SetFileFaultHook(nullptr);
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(FolderTreeTest, DeletesEverythingBelowAndTheFolder) {
  // A link inside the tree is removed as a link; what it points at survives.
  fs::create_directory_symlink(root / "Kept", root / "Tree" / "Sub" / "link");
  // The link was made before its target, which symlinks allow. From here it leads to a real folder
  // with a file in it, so a delete that followed the link would destroy k.txt.
  fs::create_directories(root / "Kept");
  std::ofstream(root / "Kept" / "k.txt") << "k";

  // Backslashes and another letter case still find the folder.
  EXPECT_TRUE(Platform::DeleteFolderTree(root.string() + "\\TREE"));
  EXPECT_FALSE(fs::exists(root / "Tree"));
  EXPECT_TRUE(fs::exists(root / "Outside.txt"));
  EXPECT_TRUE(fs::exists(root / "Kept" / "k.txt"));
}

// One file refuses to go, yet the delete carries on with its siblings. The folders above that file
// must stay because they are not empty, and the overall answer is false.
TEST_F(FolderTreeTest, RefusedDeleteKeepsTheFolderAndDeletesTheRest) {
  // Root may delete any file, so the undeletable file is made by the file helper.
  std::string locked = (root / "Tree" / "Sub" / "b.txt").string();
  Platform::SetFileFaultHook(
      [&](Platform::FileOp op, const std::string& path) { return op == Platform::FileOp::Remove && path == locked; });
  // The trailing slash checks that the path handed to the hook is still joined to match locked
  // exactly.
  EXPECT_FALSE(Platform::DeleteFolderTree((root / "Tree").string() + "/"));
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::exists(root / "Tree" / "Sub"));
  EXPECT_FALSE(fs::exists(root / "Tree" / "a.txt"));
  EXPECT_FALSE(fs::exists(root / "Tree" / ".hidden"));
  EXPECT_FALSE(fs::exists(root / "Tree" / "Empty"));
  EXPECT_FALSE(fs::exists(root / "Tree" / "Sub" / "Deeper"));
  // Only Sub is left, kept by the locked file inside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Tree"), fs::directory_iterator()), 1);
}

TEST_F(FolderTreeTest, MissingOrTooShortPathsFail) {
  // Each of these must be refused before anything is removed: a delete that accepted "." or an
  // empty path could start from the current folder.
  EXPECT_FALSE(Platform::DeleteFolderTree((root / "NoSuchFolder").string()));
  EXPECT_FALSE(Platform::DeleteFolderTree("."));
  EXPECT_FALSE(Platform::DeleteFolderTree(""));
  // A file is not a folder: nothing is removed.
  EXPECT_FALSE(Platform::DeleteFolderTree((root / "Outside.txt").string()));
  EXPECT_TRUE(fs::exists(root / "Outside.txt"));
}

TEST_F(FolderTreeTest, FileWriteTimeSeconds) {
  fs::path file = root / "Tree" / "a.txt";
  const time_t when = 1234567890;  // 2009-02-13 23:31:30 UTC
  // The file clock may count from another epoch than the system clock, so the time is converted
  // and not just copied over.
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
  EXPECT_EQ(Platform::FileWriteTimeSeconds(file.string()), 1234567890);
  EXPECT_EQ(Platform::FileWriteTimeSeconds(root.string() + "\\tree\\A.TXT"), 1234567890);
  // A missing file gives 0, so callers have to take 0 as "no time known".
  EXPECT_EQ(Platform::FileWriteTimeSeconds((root / "missing.txt").string()), 0);
}

// --- what an atomic write lands on, and writes of several files ---------------------------------------------

namespace {

// Does not report a failed read; the string starts out empty, and the callers compare it with text
// that is not.
std::string Text(const fs::path& path) {
  std::string text;
  Platform::ReadWholeFile(path.string(), text);
  return text;
}

// Counts files, folders and links directly in the folder, including hidden ones, but not what lies
// deeper. A leftover temporary file therefore changes the number.
size_t EntriesIn(const fs::path& folder) {
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

// Renaming a new file over a link would replace the link itself, so the writer has to find the
// link's target first and replace that.
TEST_F(FileSystemTest, WriteOverALinkWritesTheFileItPointsTo) {
  fs::path data = root / "Data";
  std::ofstream(data / "real.txt") << "old";
  fs::permissions(data / "real.txt", fs::perms(0640));
  // This target is relative and counts from the link's own folder, not from the current one; the
  // next link has an absolute target. The writer must resolve both kinds.
  fs::create_symlink("real.txt", data / "link.txt");
  fs::create_symlink(data / "later.txt", data / "dangling.txt");

  ASSERT_TRUE(Platform::WriteFileAtomic((data / "link.txt").string(), std::string("new")));
  EXPECT_TRUE(fs::is_symlink(data / "link.txt"));
  EXPECT_EQ(Text(data / "real.txt"), "new");
  // The replaced file keeps its permissions.
  EXPECT_EQ(fs::status(data / "real.txt").permissions() & fs::perms::all, fs::perms(0640));
  // A link that points nowhere yet makes the file it names.
  ASSERT_TRUE(Platform::WriteFileAtomic((data / "dangling.txt").string(), std::string("made")));
  EXPECT_TRUE(fs::is_symlink(data / "dangling.txt"));
  EXPECT_EQ(Text(data / "later.txt"), "made");
}

TEST_F(FileSystemTest, TargetsThatAreNoRegularFileAreRefused) {
  fs::path data = root / "Data";
  ASSERT_EQ(::mkfifo((data / "fifo").c_str(), 0600), 0);
  // The two links point at each other, so following them never arrives and has to end with an
  // error.
  fs::create_symlink("loop-b", data / "loop-a");
  fs::create_symlink("loop-a", data / "loop-b");
  fs::create_symlink("/dev/null", data / "to-device");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {"/dev/null", "is a device, FIFO or socket"},
      {(data / "fifo").string(), "is a device, FIFO or socket"},
      {(data / "to-device").string(), "is a device, FIFO or socket"},
      {(data / "Fonts").string(), "is a folder"},
      {(data / "loop-a").string(), "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    // Starting at None makes sure the Open reported below was set by this call and not left from
    // the previous case.
    Platform::WriteFailure failure = Platform::WriteFailure::None;
    EXPECT_FALSE(Platform::WriteFileAtomic(c.path, "x", 1, &failure)) << c.path;
    EXPECT_EQ(failure, Platform::WriteFailure::Open) << c.path;
    EXPECT_NE(Platform::FileErrorText().find(c.reason), std::string::npos) << Platform::FileErrorText();
  }
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  // A replacing rename would have turned the device into a regular file, which a test run by root
  // would be able to do.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(fs::is_fifo(data / "fifo"));
  EXPECT_TRUE(fs::is_symlink(data / "to-device"));
  // The five are Fonts, fifo, loop-a, loop-b and to-device.
  EXPECT_EQ(EntriesIn(data), 5u);  // nothing left beside them
}

// Two failing steps times three files make six rounds, each starting from the same old contents.
// When the last file's step fails, the others must still read as before, whatever had been done to
// them by then.
TEST_F(FileSystemTest, SeveralFilesAreAllReplacedOrAllKept) {
  fs::path fonts = root / "Data" / "Fonts";
  std::string image = (fonts / "font.png").string(), desc = (fonts / "font.txt").string(),
              extra = (fonts / "extra.txt").string();
  ASSERT_TRUE(Platform::WriteFilesAtomic({{image, "old image", 9}, {desc, "old desc", 8}}));

  // Whichever step fails, for whichever file, the old files stay as they were
  // and the file that did not exist is not made.  The hook's errno is the
  // reason reported.
  for (Platform::FileOp failing : {Platform::FileOp::Write, Platform::FileOp::Rename}) {
    for (const std::string& failingPath : {image, desc, extra}) {
      Platform::SetFileFaultHook([&](Platform::FileOp op, const std::string& path) {
        // The hook is matched against the final file name, so the helper reports the target's path
        // and not that of a temporary file.
        if (op != failing || path != failingPath) return false;
        errno = ENOSPC;
        return true;
      });
      EXPECT_FALSE(Platform::WriteFilesAtomic({{image, "new image", 9}, {desc, "new desc", 8}, {extra, "x", 1}}));
      // Cleared before the checks so that they run without faults; the error text from the failed
      // call outlasts this.
      Platform::SetFileFaultHook(nullptr);
      EXPECT_EQ(Platform::FileErrorText(), failingPath + ": No space left on device");
      EXPECT_EQ(Text(image), "old image");
      EXPECT_EQ(Text(desc), "old desc");
      EXPECT_FALSE(fs::exists(extra));
      EXPECT_EQ(EntriesIn(fonts), 3u);  // Main.TXT and the two; no temporary or kept copy
    }
  }
  ASSERT_TRUE(Platform::WriteFilesAtomic({{image, "new image", 9}, {desc, "new desc", 8}}));
  EXPECT_EQ(Text(image), "new image");
  EXPECT_EQ(Text(desc), "new desc");
  EXPECT_EQ(EntriesIn(fonts), 3u);
}

TEST_F(FileSystemTest, FileWrittenInPiecesAppearsOnlyWhenCommitted) {
  std::string path = (root / "Data" / "Fonts" / "Main.TXT").string();
  {
    // The inner scope ends the writer without a Commit, and its destructor has to discard the four
    // bytes already written.
    Platform::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.Write("half", 4));
  }  // dropped: the download was cancelled
  EXPECT_EQ(Text(path), "hello");
  EXPECT_EQ(EntriesIn(root / "Data" / "Fonts"), 1u);

  Platform::AtomicFileWriter writer(path);
  ASSERT_TRUE(writer.Write("new ", 4));
  ASSERT_TRUE(writer.Write("whole", 5));
  // Both pieces are written, but a reader still gets the old contents until Commit puts the new
  // file in place.
  EXPECT_EQ(Text(path), "hello");
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(Text(path), "new whole");
  EXPECT_FALSE(Platform::AtomicFileWriter("/dev/null").IsOpen());
}

TEST_F(FileSystemTest, WholeFileReadTakesOnlyRegularFilesOfASaneSize) {
  // A FIFO with no writer would hold a blocking open for ever; the devices
  // never end.  Each is refused at once with a reason naming it.
  const std::string fifo = (root / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string small = (root / "Data" / "Fonts" / "Main.TXT").string();
  struct Case {
    std::string path;
    uint64_t limit;
    const char* reason;  // null: read
  };
  // The two rows for the five-byte file pin the limit as inclusive: a limit of 4 refuses it, a
  // limit of 5 reads it.
  const Case cases[] = {
      {fifo, Platform::kWholeFileLimit, "not a regular file"},
      {"/dev/zero", Platform::kWholeFileLimit, "not a regular file"},
      {"/dev/urandom", Platform::kWholeFileLimit, "not a regular file"},
      {(root / "Data").string(), Platform::kWholeFileLimit, "is a folder"},
      {small, 4, "is larger than 4 bytes"},
      {small, 5, nullptr},
      {(root / "missing").string(), Platform::kWholeFileLimit, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The vector starts with contents so that finding it empty after a refusal proves that the
    // call cleared it.
    std::vector<uint8_t> bytes{1, 2, 3};
    bool read = Platform::ReadWholeFile(c.path, bytes, c.limit);
    EXPECT_EQ(read, c.reason == nullptr);
    if (c.reason) {
      EXPECT_TRUE(bytes.empty());
      std::string error = Platform::FileErrorText();
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    } else {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");
    }
  }
  // Every reader that opens a file through the helper is spared the same.
  for (const std::string& special : {fifo, std::string("/dev/zero"), (root / "Data").string()}) {
    SCOPED_TRACE(special);
    EXPECT_EQ(Platform::OpenFile(special, "rb"), nullptr);
    EXPECT_NE(Platform::FileErrorText().find("not read"), std::string::npos) << Platform::FileErrorText();
  }
  FILE* f = Platform::OpenFile(small, "r");
  ASSERT_NE(f, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
  std::fclose(f);
  EXPECT_STREQ(text, "hello");
}

TEST_F(FileSystemTest, KeptAsideFilesNeverTakeAnUsedName) {
  const std::string path = (root / "players.sav").string();
  // Number 1 is taken beforehand, so the two rounds below must move on to 2 and then 3.
  ASSERT_TRUE(Platform::WriteFileAtomic(path + ".damaged-1", std::string("kept before")));
  std::vector<std::string> kept;
  for (const char* contents : {"first", "second"}) {
    // The file is written anew in each round because KeepFileAside moves it away instead of
    // copying it.
    ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string(contents)));
    std::string keptAs;
    ASSERT_TRUE(Platform::KeepFileAside(path, "damaged", &keptAs));
    kept.push_back(keptAs);
    EXPECT_FALSE(Platform::FileExists(path));
  }
  EXPECT_EQ(kept, (std::vector<std::string>{path + ".damaged-2", path + ".damaged-3"}));
  // The first element spells out the pair type and the braced ones take it over. Reading back all
  // three shows that no kept file was overwritten by a later one.
  for (auto [name, contents] : {std::pair{path + ".damaged-1", "kept before"}, {kept[0], "first"}, {kept[1], "second"}}) {
    std::string text;
    ASSERT_TRUE(Platform::ReadWholeFile(name, text));
    EXPECT_EQ(text, contents);
  }
  // A refused move leaves the file where it was, with the reason.
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string("third")));
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Rename; });
  EXPECT_FALSE(Platform::KeepFileAside(path, "damaged"));
  EXPECT_TRUE(Platform::FileExists(path));
  EXPECT_FALSE(Platform::FileErrorText().empty());
}
