// The game's data-file read: the configuration container first, the plain
// file second.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "platform/FileSystem.h"

namespace {

using DataFileRead = GameFolderTest;

TEST_F(DataFileRead, ContainerBeatsPlainFileAndNamesIgnoreCaseAndSeparator) {
  std::filesystem::create_directories(root / "MainConfig");
  // The same name goes into the container below with other text, so the string read back shows
  // which source answered.
  ASSERT_TRUE(Platform::WriteFileAtomic("MainConfig/cakes.xml", std::string("<plain/>")));
  ASSERT_TRUE(Platform::WriteFileAtomic("MainConfig/Only_Plain.xml", std::string("<only/>")));
  GameTest::TestGameApp app;
  // The stored names differ in case from the paths asked for, and levels.xml exists only here, as
  // Only_Plain.xml exists only on disk.
  app.configPack = WriteConfigPack({"mainconfig/cakes.xml", "MainConfig/levels.xml"}, {"<packed/>", "<levels/>"});
  ASSERT_NE(app.configPack, nullptr);
  struct Case {
    const char* path;
    bool found;
    const char* text;
  } cases[] = {
      {"MainConfig\\Cakes.XML", true, "<packed/>"},
      {"MAINCONFIG/LEVELS.xml", true, "<levels/>"},
      {"mainconfig\\only_plain.xml", true, "<only/>"},
      {"MainConfig\\missing.xml", false, ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so the missing file's expected empty text can't be left over from an
    // earlier read.
    std::string text;
    EXPECT_EQ(app.ReadDataFile(c.path, text), c.found) << c.path;
    EXPECT_EQ(text, c.text) << c.path;
  }

  // Without the container the plain file is read.
  delete app.configPack;
  // Cleared because the next read looks at this pointer again, and the pack it named is deleted.
  app.configPack = nullptr;
  std::string text;
  ASSERT_TRUE(app.ReadDataFile("MainConfig\\Cakes.XML", text));
  EXPECT_EQ(text, "<plain/>");
}

}  // namespace
