/*
 * Tests the settings store against real files: values are written and read back under a key, and
 * damaged files or failing file operations are put in their way. The fixture gives each test a key
 * and the file path that follows from it, and clears that file and its numbered .bad- copies
 * before the test starts. Failures are brought about through a file fault hook shared by the
 * process, so a test sets it just around the write it wants to fail.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"

namespace Platform {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder may not exist yet when this is the first test to run.
    MakeFolders(path.substr(0, path.rfind('/')));
    RemoveFile(path);
    for (int n = 1; n <= 3; ++n) RemoveFile(path + ".bad-" + std::to_string(n));
  }
  // Clears the hook even when a failed assertion leaves the test early, so later file operations
  // are not affected.
  void TearDown() override { SetFileFaultHook(nullptr); }
  bool WriteDword(const std::string& name, uint32_t v) { return WriteSettingValue(key, "", name, REG_DWORD, &v, 4); }
  bool ReadDword(const std::string& name, uint32_t& v) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!ReadSettingValue(key, "", name, type, data) || type != REG_DWORD || data.size() != 4) return false;
    // Puts the value together lowest byte first: 258 is held as 2, 1, 0, 0 and gives 2 + 256. The
    // top byte is widened to unsigned before its shift, as 128 or more would not fit a signed int.
    v = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    return true;
  }
  // One key per test: CTest runs the tests of this file side by side.
  std::string key = std::string("StoreTest\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Built from key, so it must stay declared after it.
  std::string path = SettingsFilePath(key);
};

TEST_F(SettingsStoreTest, KeyNeverLeavesTheSettingsFolder) {
  std::string p = SettingsFilePath("..\\..\\etc/passwd");
  EXPECT_EQ(p.find(".."), std::string::npos);
  EXPECT_EQ(p.substr(p.rfind('/') + 1), "etc-passwd.settings");
}

TEST_F(SettingsStoreTest, EveryUnreadableFileIsKeptUnderANameOfItsOwn) {
  // Two damaged files in turn, the first one's name taken by a stranger
  // file that must survive as well.
  ASSERT_TRUE(WriteFileAtomic(path + ".bad-1", std::string("not ours")));
  const std::string damaged[] = {std::string("garbage\x01\x02"), std::string("BAKEWHIRL\tcut")};
  // Round 0 ends with its damaged file in .bad-2, since .bad-1 is taken; round 1 damages the
  // rewritten file again and ends with .bad-3.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(WriteFileAtomic(path, damaged[round]));
    uint32_t v = 0;
    EXPECT_FALSE(ReadDword("A", v));
    EXPECT_FALSE(FileExists(path + ".bad-" + std::to_string(round + 2)));  // only moved aside on a write
    ASSERT_TRUE(WriteDword("A", 7 + uint32_t(round)));
    ASSERT_TRUE(ReadDword("A", v));
    EXPECT_EQ(v, 7u + uint32_t(round));
  }
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path + ".bad-1", text));
  EXPECT_EQ(text, "not ours");
  ASSERT_TRUE(ReadWholeFile(path + ".bad-2", text));
  EXPECT_EQ(text, damaged[0]);
  ASSERT_TRUE(ReadWholeFile(path + ".bad-3", text));
  EXPECT_EQ(text, damaged[1]);
}

TEST_F(SettingsStoreTest, DamagedFileThatCannotBeMovedAsideIsNotWrittenOver) {
  ASSERT_TRUE(WriteFileAtomic(path, std::string("garbage")));
  // Returning true makes the operation fail, here the rename that would move the damaged file
  // aside.
  SetFileFaultHook([](FileOp op, const std::string&) { return op == FileOp::Rename; });
  EXPECT_FALSE(WriteDword("A", 1));
  SetFileFaultHook(nullptr);
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  EXPECT_EQ(text, "garbage");
}

TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldValues) {
  ASSERT_TRUE(WriteDword("A", 1));
  SetFileFaultHook([](FileOp op, const std::string&) { return op == FileOp::Write; });
  EXPECT_FALSE(WriteDword("A", 2));
  SetFileFaultHook(nullptr);
  uint32_t v = 0;
  ASSERT_TRUE(ReadDword("A", v));
  EXPECT_EQ(v, 1u);
}

TEST_F(SettingsStoreTest, ValuesKeepTypeAndBytes) {
  // A zero, a tab, a newline and 255 are bytes that text handling could cut, split or change.
  const uint8_t bytes[] = {0, 9, 10, 255};
  ASSERT_TRUE(WriteSettingValue(key, "Sub\\Deeper", "Blob", REG_BINARY, bytes, sizeof bytes));
  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(ReadSettingValue(key, "Sub\\Deeper", "Blob", type, data));
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(data, std::vector<uint8_t>(bytes, bytes + 4));
  // The same name directly under the key is a different value from the one in the subkey.
  EXPECT_FALSE(ReadSettingValue(key, "", "Blob", type, data));
  EXPECT_FALSE(WriteSettingValue(key, "", "bad\tname", REG_BINARY, bytes, 1));
  EXPECT_TRUE(DeleteSettingValue(key, "Sub\\Deeper", "Blob"));
  EXPECT_FALSE(ReadSettingValue(key, "Sub\\Deeper", "Blob", type, data));
}

}  // namespace
}  // namespace Platform
