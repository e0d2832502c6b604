// The datapack tool end to end: pack a folder, list and extract it.
#include <sys/stat.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TestFolder.h"
#include "framework/resources/DataPack.h"

namespace {

// Runs the tool through the shell with both output streams sent to `output`, which is emptied on
// each run. `args` is pasted in as shell text, so callers quote their paths and may chain a second
// command with "&&"; the redirection then covers only the last command. The result is the exit
// status, or -1 if the shell did not exit normally.
int RunTool(const std::string& args, const std::string& output) {
  std::string command = std::string("'") + TEST_BINARY_DIR + "/datapack' " + args + " > '" + output + "' 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and shell characters literal. Nothing is escaped, so `s` must hold no single quote.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

class PackerTool : public TestFolder {};

TEST_F(PackerTool, PacksListsAndExtractsAFolder) {
  std::string big(1'700'000, '\0');
  // Varied bytes, zeros among them, so that an entry handled as a C string would come back short.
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
  // Stored names use "/" and their own case; the look-ups use backslashes and other cases and must
  // still find them.
  const std::pair<const char*, std::string> lookups[] = {
      {"properties\\resources.xml", "<ResourceManifest/>"}, {"MUSIC\\THEME.OGG", big}, {"empty.txt", ""}};
  for (const auto& [name, expected] : lookups) {
    char missing[] = "error";
    // Marks a look-up that found nothing: ReadEntry must put its own buffer in place of this
    // pointer, even for the empty entry. The ASSERT below also keeps free() from being called on
    // this local array.
    char* data = missing;
    int size = 0;
    pack.ReadEntry(data, size, name);
    ASSERT_NE(data, missing) << name;
    // Compared inside EXPECT_TRUE so that a mismatch does not print 1.7 million bytes.
    EXPECT_TRUE(std::string(data, size_t(size)) == expected) << name;
    std::free(data);
  }

  ASSERT_EQ(RunTool("list " + Quote(Path("data.dat")), Path("list")), 0);
  std::string listing;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("list"), listing));
  // A listing line starts with the full name, a tab, the unpacked size and another tab.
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
  // The index is written by hand, since packing a folder would not give an entry the path "../".
  // Both entries point at position 0 and so share the one packed content; real_size 6 is the
  // length of "escape".
  std::string index = "<root><file name=\"evil.txt\" real_size=\"6\" size=\"" + size +
                      "\" position=\"0\" path=\"../\" /><file name=\"ok.txt\" real_size=\"6\" size=\"" + size +
                      "\" position=\"0\" path=\"\" /></root>";
  Zuvi::DataPack writer;
  ASSERT_TRUE(writer.Write(index, {content}, Path("evil.dat")));
  std::filesystem::create_directories(root / "out");
  // The entry that would land beside `out` makes the run fail, yet the harmless one after it is
  // still written.
  EXPECT_NE(RunTool("extract " + Quote(Path("evil.dat")) + " " + Quote(Path("out")), Path("log")), 0);
  EXPECT_FALSE(std::filesystem::exists(root / "evil.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "out/ok.txt"));
}

// The game finds entries without regard to letter case, so names that differ
// only in case would lose all but one of the files.
TEST_F(PackerTool, NamesDifferingOnlyInCaseAreRefused) {
  std::filesystem::create_directories(root / "in");
  // Written as named: the file helper would find the first under each case.
  for (const char* name : {"Case.TXT", "case.txt", "CASE.txt", "other.txt"}) std::ofstream(root / "in" / name) << name;
  // Three of the four names are equal once case is ignored. In byte order "CASE.txt" comes before
  // "Case.TXT" and "case.txt", and the message is expected to name that first pair.
  EXPECT_EQ(RunTool("pack " + Quote(Path("in")) + " " + Quote(Path("data.dat")), Path("log")), 1);
  std::string log;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("log"), log));
  EXPECT_NE(log.find("\"CASE.txt\" and \"Case.TXT\" differ only in letter case"), std::string::npos) << log;
  // The clash must be found before any container is left on disk.
  EXPECT_FALSE(std::filesystem::exists(root / "data.dat"));
}

// Extract fails, naming the entry, for every entry it cannot write back
// exactly, and writes the others.
TEST_F(PackerTool, ExtractNamesEveryEntryItCannotWriteBackExactly) {
  const std::vector<std::pair<std::string, std::string>> items = {
      {"Case.TXT", "first"}, {"case.txt", "second"}, {"other.txt", "third"}, {"fine.txt", "fourth"}};
  std::string index = "<root>";
  std::vector<std::string> contents;
  uint64_t position = 0;
  for (const auto& [name, content] : items) {
    // Packed and original sizes differ, so the index needs both, and positions add up the packed
    // ones.
    uint32_t packed = Zuvi::PackedSize(content);
    index += "<file name=\"" + name + "\" real_size=\"" + std::to_string(content.size()) + "\" size=\"" +
             std::to_string(packed) + "\" position=\"" + std::to_string(position) + "\" path=\"\" />";
    position += packed;
    contents.push_back(content);
  }
  index += "</root>";
  Zuvi::DataPack writer;
  ASSERT_TRUE(writer.Write(index, contents, Path("twins.dat")));
  // A file already in the folder under another case would take other.txt.
  std::filesystem::create_directories(root / "out");
  // Stands in the way of other.txt and must come through the run unchanged.
  ASSERT_TRUE(Platform::WriteFileAtomic(Path("out/OTHER.TXT"), std::string("kept")));

  EXPECT_EQ(RunTool("extract " + Quote(Path("twins.dat")) + " " + Quote(Path("out")), Path("log")), 1);
  std::string log;
  ASSERT_TRUE(Platform::ReadWholeFile(Path("log"), log));
  // Of two names that clash, the earlier is refused and the later is written, so out/case.txt ends
  // up holding "second".
  EXPECT_NE(log.find("entry Case.TXT cannot be extracted: its name differs from case.txt only in letter case"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("entry other.txt would be written over"), std::string::npos) << log;
  EXPECT_EQ(log.find("fine.txt"), std::string::npos) << log;
  // Searched for with the word "entry" in front, because the bare name does appear in the message
  // about Case.TXT.
  EXPECT_EQ(log.find("entry case.txt"), std::string::npos) << log;

  std::string text;
  EXPECT_FALSE(std::filesystem::exists(root / "out/Case.TXT"));
  ASSERT_TRUE(Platform::ReadWholeFile(Path("out/case.txt"), text));
  EXPECT_EQ(text, "second");
  ASSERT_TRUE(Platform::ReadWholeFile(Path("out/OTHER.TXT"), text));
  EXPECT_EQ(text, "kept");
  ASSERT_TRUE(Platform::ReadWholeFile(Path("out/fine.txt"), text));
  EXPECT_EQ(text, "fourth");
}

namespace {

// The result of the read is not checked, so an unreadable file shows itself only when the caller
// compares the text.
std::string ReadLog(const std::string& path) {
  std::string text;
  Platform::ReadWholeFile(path, text);
  return text;
}

}  // namespace

// Pack takes files and links to files; it leaves out its own container and
// names every special thing it leaves out.
TEST_F(PackerTool, PackLeavesOutItsContainerAndNamesWhatItSkips) {
  namespace fs = std::filesystem;
  fs::create_directories(root / "in/sub");
  std::ofstream(root / "in/a.txt") << "a";
  std::ofstream(root / "in/sub/b.txt") << "b";
  ASSERT_EQ(::mkfifo(Path("in/pipe").c_str(), 0600), 0);
  // Link targets are relative to the folder of the link, so this one leads to in/a.txt and is
  // packed as a file under its own name.
  fs::create_symlink("a.txt", root / "in/alias.txt");
  fs::create_symlink("nowhere", root / "in/gone");
  // Points at itself, so resolving it never ends at a file.
  fs::create_symlink("loop", root / "in/loop");
  // Leads to the folder above `in`; following it would bring `in` round again.
  fs::create_symlink("..", root / "in/up");
  const std::string pack = "pack " + Quote(Path("in")) + " " + Quote(Path("in/data.dat"));
  ASSERT_EQ(RunTool(pack, Path("log")), 0) << ReadLog(Path("log"));
  // Again, now that the container lies in the folder: a pack that took it
  // in would grow with every run.
  ASSERT_EQ(RunTool(pack, Path("log")), 0) << ReadLog(Path("log"));
  // This is the log of the second run alone, the one in which the container already existed and
  // had to be left out.
  const std::string log = ReadLog(Path("log"));
  for (const std::string& expected :
       {Path("in/data.dat") + ": the container being written, left out", Path("in/pipe") + ": a FIFO, left out",
        Path("in/gone") + ": a symbolic link that points nowhere, left out",
        Path("in/loop") + ": a symbolic link that goes round in a loop, left out",
        Path("in/up") + ": a symbolic link to a folder, left out", std::string("3 entries packed")})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;

  Zuvi::DataPack container;
  ASSERT_TRUE(container.Open(Path("in/data.dat")));
  std::vector<std::string> names;
  for (const Zuvi::DataPackEntry& e : container.Entries()) names.push_back(e.fullName);
  // The order of entries in the container is not part of what is tested.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "alias.txt", "sub/b.txt"}));
}

// Errors name the file that failed, with the system's reason; a device is
// never turned into a file.
TEST_F(PackerTool, ErrorsNameTheFileAndTheReason) {
  std::filesystem::create_directories(root / "in");
  std::ofstream(root / "in/a.txt") << "a";
  // A plain file where a folder is needed: making file/out beneath it fails with "Not a
  // directory".
  std::ofstream(root / "file") << "not a folder";
  // Each case must exit with 1 and log its message. The last one packs first and extracts only if
  // that worked, so the status and the log checked are those of the extract.
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"pack " + Quote(Path("in")) + " /dev/full", "/dev/full: is a device, FIFO or socket"},
      {"pack " + Quote(Path("in")) + " " + Quote(Path("missing/data.dat")),
       Path("missing/data.dat") + ": No such file or directory"},
      {"list " + Quote(Path("none.dat")), Path("none.dat") + ": No such file or directory"},
      {"pack " + Quote(Path("none")) + " " + Quote(Path("data.dat")),
       "cannot read the folder " + Path("none") + ": No such file or directory"},
      {"pack " + Quote(Path("in")) + " " + Quote(Path("data.dat")) + " && '" + TEST_BINARY_DIR + "/datapack' extract " +
           Quote(Path("data.dat")) + " " + Quote(Path("file/out")),
       "entry a.txt cannot be written: " + Path("file") + "/out: Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunTool(c.args, Path("log")), 1) << c.args;
    std::string log = ReadLog(Path("log"));
    EXPECT_NE(log.find(c.message), std::string::npos) << c.message << "\n" << log;
  }
  struct stat st;
  // Looked at after the runs: /dev/full must still be a character device, not a container written
  // in its place.
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A link in the target folder, as written or found under another letter
// case, never takes an entry outside it.
TEST_F(PackerTool, ExtractNeverFollowsALinkInTheTargetFolder) {
  namespace fs = std::filesystem;
  // Each entry but fine.txt meets a link later on: one as its folder, one as its folder in another
  // case, one as the file itself.
  fs::create_directories(root / "in/sub");
  fs::create_directories(root / "in/link");
  std::ofstream(root / "in/sub/x.txt") << "x";
  std::ofstream(root / "in/link/y.txt") << "y";
  std::ofstream(root / "in/file.txt") << "new";
  std::ofstream(root / "in/fine.txt") << "fine";
  ASSERT_EQ(RunTool("pack " + Quote(Path("in")) + " " + Quote(Path("data.dat")), Path("log")), 0);

  // Lies outside `out`, so whatever turns up or changes here was written through a link.
  fs::create_directories(root / "victim");
  std::ofstream(root / "victim/file.txt") << "kept";
  fs::create_directories(root / "out");
  fs::create_directory_symlink(root / "victim", root / "out/sub");
  fs::create_directory_symlink(root / "victim", root / "out/LINK");
  fs::create_symlink(root / "victim/file.txt", root / "out/file.txt");

  EXPECT_EQ(RunTool("extract " + Quote(Path("data.dat")) + " " + Quote(Path("out")), Path("log")), 1);
  const std::string log = ReadLog(Path("log"));
  for (const std::string& expected :
       {"entry sub/x.txt is not extracted: " + Path("out/sub") + " is a symbolic link",
        "entry link/y.txt is not extracted: " + Path("out/LINK") + " is a symbolic link",
        "entry file.txt is not extracted: " + Path("out/file.txt") + " is a symbolic link"})
    EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
  // Still just file.txt: neither x.txt nor y.txt came through the folder links.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "victim"), fs::directory_iterator()), 1);
  EXPECT_EQ(ReadLog(Path("victim/file.txt")), "kept");
  EXPECT_EQ(ReadLog(Path("out/fine.txt")), "fine");
}

TEST_F(PackerTool, ListShowsControlCharactersEscaped) {
  std::filesystem::create_directories(root / "in");
  // The name holds a bell, a tab and the escape sequence that clears a terminal, which a raw
  // listing would carry out.
  std::ofstream(root / "in" / "bell\a\x1b[2J\tname.txt") << "a";
  ASSERT_EQ(RunTool("pack " + Quote(Path("in")) + " " + Quote(Path("data.dat")), Path("log")), 0);
  ASSERT_EQ(RunTool("list " + Quote(Path("data.dat")), Path("list")), 0);
  // Control bytes come out as \x and two capital hex digits. With the tab in the name escaped, the
  // raw tabs are only those between columns. The expected text is exactly 30 characters long.
  EXPECT_EQ(ReadLog(Path("list")).substr(0, 30), "bell\\x07\\x1B[2J\\x09name.txt\t1\t");
}

// An index without its root element names no entry: extract says so and
// fails rather than report an empty success.  A root with no entries is a
// container that is empty.
TEST_F(PackerTool, ExtractRefusesAnIndexWithoutRoot) {
  // `status` is the expected exit code; 1 also means that the log must complain of the missing
  // root.
  const struct {
    const char* index;
    int status;
  } cases[] = {
      {"<notroot><file name=\"a.txt\" real_size=\"1\" size=\"9\" position=\"0\" path=\"\"/></notroot>", 1},
      {"<?xml version=\"1.0\"?><!-- nothing but a comment -->", 1},
      {"<?xml version=\"1.0\"?><root/>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    Zuvi::DataPack writer;
    ASSERT_TRUE(writer.Write(c.index, {"a"}, Path("rootless.dat")));
    // Without this, files from an earlier case could hide or fake a result.
    std::filesystem::remove_all(root / "out");
    EXPECT_EQ(RunTool("extract " + Quote(Path("rootless.dat")) + " " + Quote(Path("out")), Path("log")), c.status);
    const std::string log = ReadLog(Path("log"));
    // Both sides are booleans: the message must be there when the run fails and absent when it
    // succeeds.
    EXPECT_EQ(log.find("its index has no root element") != std::string::npos, c.status != 0) << log;
    EXPECT_FALSE(std::filesystem::exists(root / "out" / "a.txt"));
  }
}

// Many entries into one folder: each is written once, and a name already
// there under another case is still found (from the folder's listing,
// which extract reads once rather than once an entry).
TEST_F(PackerTool, ExtractOfManyEntriesIntoOneFolder) {
  const int count = 1500;
  std::filesystem::create_directories(root / "many" / "sub");
  for (int i = 0; i < count; ++i) {
    char name[32];
    // The zero padding puts the number at characters 5 to 9 of each name, where the check at the
    // end reads it back.
    std::snprintf(name, sizeof name, "entry%05d.txt", i);
    std::ofstream(root / "many" / name) << i;
  }
  std::ofstream(root / "many" / "sub" / "deeper.txt") << "deep";
  ASSERT_EQ(RunTool("pack " + Quote(Path("many")) + " " + Quote(Path("many.dat")), Path("log")), 0);
  std::filesystem::create_directories(root / "out");
  // Takes the place of entry 777 under another case, so just one of the 1500 files must be
  // refused.
  std::ofstream(root / "out" / "ENTRY00777.TXT") << "kept";
  // And a folder of the entry's path already there under another case.
  std::filesystem::create_directories(root / "out" / "SUB");

  EXPECT_EQ(RunTool("extract " + Quote(Path("many.dat")) + " " + Quote(Path("out")), Path("log")), 1);
  const std::string log = ReadLog(Path("log"));
  EXPECT_NE(log.find("entry entry00777.txt would be written over " + Path("out/ENTRY00777.TXT")), std::string::npos)
      << log;
  // The file itself would fit, but its folder exists as SUB, so the path could not be restored as
  // packed.
  EXPECT_NE(log.find("entry sub/deeper.txt cannot be written back exactly"), std::string::npos) << log;
  // One line for each of the two refused entries and nothing else.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root / "out")) {
    // Passes over the folder SUB.
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string(), text;
    ASSERT_TRUE(Platform::ReadWholeFile(entry.path().string(), text));
    if (name == "ENTRY00777.TXT") {
      EXPECT_EQ(text, "kept");
    } else {
      // Each file holds its own number: entry00042.txt gives "00042", then 42, and must contain
      // "42".
      EXPECT_EQ(text, std::to_string(std::stoi(name.substr(5, 5)))) << name;
      ++written;
    }
  }
  // 1499 files: all but the one that ENTRY00777.TXT kept out.
  EXPECT_EQ(written, count - 1);
}
