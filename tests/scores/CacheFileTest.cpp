/*
 * Checks where cache files and item folders are placed, what reading and writing do to them, and
 * how failures show. Tests start with a DataHome, whose base folder is the root that the expected
 * paths are built on, and then work through a CacheFile that is given its two folder names before
 * use. File errors are produced by a fault hook that makes chosen operations fail; where a test
 * goes on to use the files normally, it removes the hook first. The last tests cover the free
 * folder and path functions on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/DataHome.h"
#include "platform/FileSystem.h"
#include "services/support/CacheFile.h"
#include "services/support/CacheFolders.h"

using namespace Vlmsvc;

namespace {

// EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
// that returns a string.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(Platform::ReadWholeFile(path, bytes));
  return bytes;
}

// The names are only stored here; a bad one is reported later, by the operation that needs the
// path.
CacheFile Cache(const std::string& company, const std::string& game, const char* file = CacheFile::kScoresFile) {
  CacheFile cache(file);
  cache.SetCompanyName(company);
  cache.SetGameFolder(game);
  return cache;
}

}  // namespace

// An empty name drops its level from the path and leaves no doubled slash: no company with game
// Pinball gives Pinball/content.xml directly under the base.
TEST(CacheFileTest, PathsFollowTheNamesThatAreSet) {
  DataHome home;
  struct Case {
    const char* company;
    const char* game;
    const char* file;
    std::string expected;
  } cases[] = {
      {"Acme", "Pinball", CacheFile::kScoresFile, "Acme/Pinball/scores.xml"},
      {"", "", CacheFile::kScoresFile, "scores.xml"},
      {"", "Pinball", CacheFile::kContentFile, "Pinball/content.xml"},
      {"Acme", "", CacheFile::kScoresFile, "Acme/scores.xml"},
  };
  for (const Case& c : cases) {
    CacheFile cache = Cache(c.company, c.game, c.file);
    // No folder is made beforehand, so the write itself has to create the missing levels.
    ASSERT_TRUE(cache.Write("text"));
    EXPECT_EQ(cache.FullPath(), home.Base() + c.expected);
    EXPECT_EQ(ReadBytes(home.Base() + c.expected), "text");
  }
  EXPECT_TRUE(FolderExists(home.Base() + "Acme/Pinball/"));
  EXPECT_EQ(GetCacheFolderPath("Acme", "Pinball"), home.Base() + "Acme/Pinball/");
  EXPECT_EQ(GetCacheFolderPath("", ""), home.Base());
}

TEST(CacheFileTest, ReadingAMissingCacheLeavesAnEmptyFile) {
  DataHome home;
  CacheFile cache = Cache("Acme", "Pinball");
  // Starts filled to show that Read replaces the caller's text even when there is nothing to read.
  std::string text = "stale";
  ASSERT_TRUE(cache.Read(text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(Platform::FileExists(home.Base() + "Acme/Pinball/scores.xml"));
  EXPECT_EQ(ReadBytes(home.Base() + "Acme/Pinball/scores.xml"), "");
}

TEST(CacheFileTest, ReadStopsAtTheFirstZeroByteAndWriteReplacesTheWholeFile) {
  DataHome home;
  std::string path = home.Base() + "Acme/Pinball/scores.xml";
  ASSERT_TRUE(Platform::MakeFolders(home.Base() + "Acme/Pinball"));
  // The length 7 is passed because a string built from the bare literal would end at the zero byte
  // and never hold DEF.
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string("ABC\0DEF", 7)));
  std::string text;
  ASSERT_TRUE(Cache("Acme", "Pinball").Read(text));
  EXPECT_EQ(text, "ABC");

  // The old file is longer than the new text: writing 10 bytes over these 40 without replacing the
  // file would leave 30 x characters behind.
  ASSERT_TRUE(Platform::WriteFileAtomic(path, std::string(40, 'x')));
  ASSERT_TRUE(Cache("Acme", "Pinball").Write("0123456789"));
  EXPECT_EQ(ReadBytes(path), "0123456789");
}

TEST(CacheFileTest, AFailedWriteRaisesAndKeepsTheOldCache) {
  DataHome home;
  ASSERT_TRUE(Cache("Acme", "Pinball").Write("old payload"));
  // A hook that returns true makes the operation fail. This one picks only writes to the scores
  // file and lets everything else through.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::Write && path.find("scores.xml") != std::string::npos;
  });
  CacheFile cache = Cache("Acme", "Pinball");
  EXPECT_THROW(cache.Write("new payload"), CacheFileError);
  Platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(ReadBytes(home.Base() + "Acme/Pinball/scores.xml"), "old payload");
}

TEST(CacheFileTest, AnObjectWhoseOpenFailedFailsEveryLaterOperation) {
  DataHome home;
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Write; });
  CacheFile cache = Cache("Acme", "Pinball");
  std::string text;
  EXPECT_THROW(cache.Read(text), CacheFileError);  // cannot create the empty file
  Platform::SetFileFaultHook(nullptr);
  // The hook is gone, so this failure can only come from the object, which keeps its failed state.
  EXPECT_THROW(cache.Read(text), CacheFileError);
  EXPECT_THROW(cache.Write("x"), CacheFileError);
  // A fresh object works again.
  EXPECT_TRUE(Cache("Acme", "Pinball").Write("x"));
}

TEST(CacheFileTest, NamesThatReachOutsideTheirLevelAreRefused) {
  DataHome home;
  // Two dots are refused anywhere in a name, as in x..y, and so is either kind of slash; the
  // single dot in My Game.v2 below is accepted.
  const char* bad[] = {"..", "../escape", "a/b", "a\\b", "x..y"};
  for (const char* name : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsSafeFolderName(name));
    CacheFile asCompany = Cache(name, "Pinball");
    std::string text;
    EXPECT_THROW(asCompany.Read(text), CacheFileError);
    CacheFile asGame = Cache("Acme", name);
    EXPECT_THROW(asGame.Write("x"), CacheFileError);
    // ItemFolder reports a bad name by an empty string, where Read and Write throw.
    EXPECT_EQ(Cache(name, "").ItemFolder(1), "");
  }
  // The empty name has to pass, since it stands for a level that is left out.
  EXPECT_TRUE(IsSafeFolderName(""));
  EXPECT_TRUE(IsSafeFolderName("My Game.v2"));
  EXPECT_FALSE(Platform::FileExists(home.Base() + "../escape/Pinball/scores.xml"));
}

TEST(CacheFileTest, ItemFoldersAreNamedByTheSignedNumber) {
  DataHome home;
  CacheFile cache = Cache("Acme", "Pinball", CacheFile::kContentFile);
  EXPECT_EQ(cache.ItemFolder(7), home.Base() + "Acme/Pinball/7/");
  EXPECT_TRUE(FolderExists(home.Base() + "Acme/Pinball/7/"));
  EXPECT_EQ(cache.ItemFolder(-3), home.Base() + "Acme/Pinball/-3/");
  // An existing folder is answered as it is, with what it holds.
  ASSERT_TRUE(Platform::WriteFileAtomic(home.Base() + "Acme/Pinball/7/data.bin", "keep"));
  EXPECT_EQ(cache.ItemFolder(7), home.Base() + "Acme/Pinball/7/");
  EXPECT_TRUE(Platform::FileExists(home.Base() + "Acme/Pinball/7/data.bin"));

  // Only making the folder for item 8 fails, and the answer is again an empty string and not an
  // exception.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::MakeFolder && path.find("Pinball/8") != std::string::npos;
  });
  EXPECT_EQ(cache.ItemFolder(8), "");
}

TEST(CacheFolders, BaseFolderFallsBackToTheUsersDataFolder) {
  DataHome home;
  EXPECT_EQ(GetCommonDataFolder(), home.Base());
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  std::string oldHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", (home.Base() + "user").c_str(), 1);
  // A relative XDG_DATA_HOME is passed over, so the path is built from HOME with .local/share/
  // added.
  EXPECT_EQ(GetCommonDataFolder(), home.Base() + "user/.local/share/");
  // The test makes none of these folders itself; asking for the path is expected to leave them in
  // place.
  EXPECT_TRUE(FolderExists(home.Base() + "user/.local/share/"));
  ::setenv("HOME", oldHome.c_str(), 1);
}

TEST(CacheFolders, LastPathComponent) {
  struct Case {
    const char* path;
    const char* last;
  } cases[] = {
      {"http://host.example/content/level2.zip", "level2.zip"},
      {"C:\\Games\\level2.zip", "level2.zip"},
      {"plain", "plain"},
      {"a\\b\\c\\", "c\\"},
      {"a/b/c//", "c//"},
      {"C:file", "file"},
      {"", ""},
  };
  // Slashes, backslashes and a colon all end a component, so C:file gives file. Separators at the
  // very end stay with the last component: a/b/c// gives c// and not an empty string.
  for (const Case& c : cases) EXPECT_EQ(LastPathComponent(c.path), c.last) << c.path;
}

TEST(CacheFolders, FolderAndFileQueries) {
  DataHome home;
  std::string folder = home.Base() + "Acme/";
  EXPECT_FALSE(FolderExists(folder));
  EXPECT_TRUE(CreateFolder(folder));
  EXPECT_TRUE(CreateFolder(folder));  // already there
  ASSERT_TRUE(Platform::WriteFileAtomic(folder + "file.txt", "x"));
  EXPECT_FALSE(FolderExists(folder + "file.txt"));
  EXPECT_TRUE(FileExists(folder + "file.txt"));
  // FileExists accepts folders too, while FolderExists above refuses a file, so only FolderExists
  // tells the two apart.
  EXPECT_TRUE(FileExists(folder));
  EXPECT_FALSE(FileExists(folder + "missing"));
  std::string temp = GetTempFolder();
  // The closing slash matters because callers can append a file name directly, as is done with
  // folder above.
  EXPECT_EQ(temp.back(), '/');
  EXPECT_TRUE(FolderExists(temp));
}
