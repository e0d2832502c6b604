// The datapack tool end to end: pack a folder, list and extract it.
#include <tinyxml.h>

#include <cstdlib>
#include <fstream>

#include "TestFolder.h"
#include "framework/resources/DataPack.h"

namespace {

int RunTool(const std::string& args, const std::string& output) {
  std::string command = std::string("'") + TEST_BINARY_DIR + "/datapack' " + args + " > '" + output + "' 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

class PackerTool : public TestFolder {};

TEST_F(PackerTool, PacksListsAndExtractsAFolder) {
  std::string big(1'700'000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 5);
  std::filesystem::create_directories(root / "in/Properties");
  std::filesystem::create_directories(root / "in/music");
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("in/Properties/Resources.xml"), std::string("<ResourceManifest/>")));
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("in/music/theme.ogg"), big));
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("in/empty.txt"), std::string()));

  ASSERT_EQ(RunTool("pack " + Quote(Path("in")) + " " + Quote(Path("data.dat")), Path("log")), 0);
  Zuvi::DataPack pack;
  ASSERT_TRUE(pack.Open(Path("data.dat")));
  ASSERT_EQ(pack.Entries().size(), 3u);
  const std::pair<const char*, std::string> lookups[] = {
      {"properties\\resources.xml", "<ResourceManifest/>"}, {"MUSIC\\THEME.OGG", big}, {"empty.txt", ""}};
  for (const auto& [name, expected] : lookups) {
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    pack.ReadEntry(data, size, name);
    ASSERT_NE(data, missing) << name;
    EXPECT_TRUE(std::string(data, size_t(size)) == expected) << name;
    std::free(data);
  }

  ASSERT_EQ(RunTool("list " + Quote(Path("data.dat")), Path("list")), 0);
  std::string listing;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("list"), listing));
  EXPECT_NE(listing.find("music/theme.ogg\t1700000\t"), std::string::npos) << listing;

  ASSERT_EQ(RunTool("extract " + Quote(Path("data.dat")) + " " + Quote(Path("out")), Path("log")), 0);
  std::string back;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("out/music/theme.ogg"), back));
  EXPECT_TRUE(back == big);
  EXPECT_TRUE(std::filesystem::exists(root / "out/empty.txt"));

  EXPECT_NE(RunTool("list " + Quote(Path("missing.dat")), Path("log")), 0);
  EXPECT_NE(RunTool("frobnicate", Path("log")), 0);
}

TEST_F(PackerTool, ExtractKeepsEntriesInsideTheFolder) {
  std::string content = "escape";
  std::string size = std::to_string(Zuvi::PackedSize(content));
  std::string index = "<root><file name=\"evil.txt\" real_size=\"6\" size=\"" + size +
                      "\" position=\"0\" path=\"../\" /><file name=\"ok.txt\" real_size=\"6\" size=\"" + size +
                      "\" position=\"0\" path=\"\" /></root>";
  Zuvi::DataPack writer;
  ASSERT_TRUE(writer.Write(index, {content}, Path("evil.dat")));
  std::filesystem::create_directories(root / "out");
  EXPECT_NE(RunTool("extract " + Quote(Path("evil.dat")) + " " + Quote(Path("out")), Path("log")), 0);
  EXPECT_FALSE(std::filesystem::exists(root / "evil.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "out/ok.txt"));
}
