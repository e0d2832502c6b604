#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("fs_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Fonts");
    Platform::WriteFileAtomic((root / "Data" / "Fonts" / "Main.TXT").string(), std::string("hello"));
  }
  void TearDown() override {
    Platform::SetFileFaultHook(nullptr);
    fs::remove_all(root);
  }
  fs::path root;
};

TEST_F(FileSystemTest, BackslashesAndCaseFindTheFile) {
  std::string asWritten = root.string() + "\\data\\FONTS\\main.txt";
  std::string text;
  ASSERT_TRUE(Platform::ReadWholeFile(asWritten, text));
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(Platform::ResolveFilePath(asWritten), (root / "Data" / "Fonts" / "Main.TXT").string());
  // A name that matches nothing keeps its resolved folder and its own spelling.
  EXPECT_EQ(Platform::ResolveFilePath(root.string() + "/DATA/new.txt"), (root / "Data" / "new.txt").string());
  EXPECT_FALSE(Platform::FileExists(root.string() + "/data/missing.txt"));
}

TEST_F(FileSystemTest, FailedWriteKeepsTheOldFile) {
  std::string path = (root / "Data" / "Fonts" / "Main.TXT").string();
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

TEST_F(FileSystemTest, ConcurrentSavesOfOneFileLeaveOneWholeVersion) {
  std::string path = (root / "Data" / "shared.xml").string();
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t)
    writers.emplace_back([&, t] {
      std::string text(4096 + t, char('a' + t));
      for (int i = 0; i < 50; ++i) EXPECT_TRUE(Platform::WriteFileAtomic(path, text));
    });
  for (auto& w : writers) w.join();
  std::string text;
  ASSERT_TRUE(Platform::ReadWholeFile(path, text));
  ASSERT_GE(text.size(), 4096u);
  size_t t = text.size() - 4096;
  EXPECT_EQ(text, std::string(4096 + t, char('a' + t)));
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Data"), fs::directory_iterator()), 2);  // Fonts/ and the file
}
