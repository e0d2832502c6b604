/*
 * Writes containers with DataPack, reads them back, and checks the byte layout, the handling of
 * damaged files and the XML text of the index. A test usually starts from a list of Items:
 * IndexFor turns it into the index and Contents into the blocks, and both must come from the same
 * list in the same order, because the index holds sizes and positions of blocks that Write lays
 * down one after another. Entries are then fetched through Read, which turns the not-found
 * protocol of ReadEntry into an optional. The damage tests find their targets through the length
 * word at the start of the file, which gives the size of the index block.
 */
#include "framework/resources/DataPack.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <tinyxml.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "TestFolder.h"

using Zuvi::DataPack;

namespace {

struct Item {
  std::string name;  // full name with '/' separators
  std::string content;
};

// The index the packers write: name, real_size, size, position, path.
std::string IndexFor(const std::vector<Item>& items) {
  TiXmlDocument doc;
  // LinkEndChild hands ownership to the tree, so the nodes made with new here are freed along with
  // doc.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("root");
  doc.LinkEndChild(root);
  // Counts from the start of the first block, not of the file: the first entry has position 0
  // although the length word and index precede it.
  uint32_t position = 0;
  for (const Item& item : items) {
    // Splits at the last '/', and the folder keeps its slash: "images/big.png" gives path
    // "images/" and name "big.png". A name without a folder gets an empty path.
    size_t slash = item.name.rfind('/');
    auto* file = new TiXmlElement("file");
    file->SetAttribute("name", slash == std::string::npos ? item.name : item.name.substr(slash + 1));
    file->SetAttribute("real_size", std::to_string(item.content.size()));
    // Has to be the exact length of the block Write will produce for this content, since the next
    // position is derived from it.
    file->SetAttribute("size", std::to_string(Zuvi::PackedSize(item.content)));
    file->SetAttribute("position", std::to_string(position));
    file->SetAttribute("path", slash == std::string::npos ? "" : item.name.substr(0, slash + 1));
    root->LinkEndChild(file);
    position += Zuvi::PackedSize(item.content);
  }
  return Zuvi::XmlDocumentToText(doc);
}

std::vector<std::string> Contents(const std::vector<Item>& items) {
  std::vector<std::string> out;
  for (const Item& i : items) out.push_back(i.content);
  return out;
}

// Roughly one byte in seven is random, zeros included; the rest are letters that change every 13
// bytes. The text therefore shrinks when packed, but not to almost nothing. The same seed gives
// the same bytes on each run.
std::string NoisyText(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(rng() % 7 == 0 ? rng() : 'a' + (i / 13) % 26);
  return s;
}

// Reads an entry through the not-found protocol; nullopt when missing.
std::optional<std::string> Read(DataPack& pack, const std::string& name, bool* zeroBehind = nullptr) {
  // ReadEntry returns true for a missing entry as well, and shows it by leaving pointer and size
  // untouched. The test therefore compares the pointer, not the text, so an entry containing
  // "error" would still count as found.
  char missing[] = "error";
  char* data = missing;
  int size = -7;
  EXPECT_TRUE(pack.ReadEntry(data, size, name));
  if (data == missing) {
    EXPECT_EQ(size, -7) << "a missing entry must leave the size as the caller set it";
    return std::nullopt;
  }
  // Built with an explicit length, as contents may hold zero bytes, like "top.txt" below.
  std::string out(data, size_t(size));
  // Reads one byte past the content, which relies on the buffer being a byte longer than size. It
  // must happen before the free.
  if (zeroBehind) *zeroBehind = data[size] == '\0';
  // A found entry arrives in a malloc buffer that belongs to the caller.
  std::free(data);
  return out;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(Platform::ReadWholeFile(path, b));
  return b;
}

// A failing ASSERT leaves only this helper, so the calling test goes on.
void Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(Platform::WriteFileAtomic(path, bytes.data(), bytes.size()));
}

}  // namespace

class DataPackTest : public TestFolder {};

TEST_F(DataPackTest, RoundTripFindsEntriesByAnyCaseAndBackslashes) {
  std::vector<Item> items = {
      {"properties/resources.xml", "<ResourceManifest>\n</ResourceManifest>\n"},
      {"images/big.png", NoisyText(2'500'000, 1)},  // far beyond 50 x its block
      {"music/theme.ogg", NoisyText(1'300'000, 2)},
      {"empty.txt", ""},
      {"top.txt", std::string("with\0zero", 9)},
  };
  DataPack writer;
  ASSERT_TRUE(writer.Write(IndexFor(items), Contents(items), Path("Data.dat"))) << writer.GetLastError();

  DataPack pack;
  // Spelled differently from the name it was written under: opening ignores case in the file name
  // too.
  ASSERT_TRUE(pack.Open(Path("data.DAT")));
  ASSERT_EQ(pack.Entries().size(), items.size());
  for (const Item& item : items) {
    std::string lookup = item.name;
    // Turns "images/big.png" into "IMAGES\BIG.PNG". The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    for (char& c : lookup) c = (c == '/') ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool zeroBehind = false;
    auto got = Read(pack, lookup, &zeroBehind);
    ASSERT_TRUE(got) << lookup;
    // A plain bool check, so a mismatch does not print megabytes of noise.
    EXPECT_TRUE(*got == item.content) << lookup;
    EXPECT_TRUE(zeroBehind);
  }
  // The size in the index is the stored block's length.
  auto bytes = Bytes(Path("Data.dat"));
  uint64_t total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(pack.Entries()[i].storedSize, Zuvi::PackedSize(items[i].content));
    EXPECT_EQ(pack.Entries()[i].unpackedSize, items[i].content.size());
    total += pack.Entries()[i].storedSize;
  }
  // The last block ends at the end of the file. Together with the sum below, this shows there is
  // no padding between blocks or after them.
  EXPECT_EQ(pack.Entries().back().offset + pack.Entries().back().storedSize, bytes.size());
  EXPECT_EQ(pack.Entries()[0].offset + total, bytes.size());

  EXPECT_FALSE(Read(pack, "properties\\missing.xml"));
  // The entry exists, but only under its folder: a bare file name does not match.
  EXPECT_FALSE(Read(pack, "resources.xml"));
}

TEST_F(DataPackTest, TheLastOfEqualNamesWins) {
  // The first and third names differ only in case, so they count as equal, and the lookup must
  // give the later content.
  std::vector<Item> items = {{"a/b.txt", "first"}, {"other.txt", "x"}, {"A/B.TXT", "second"}};
  DataPack writer;
  ASSERT_TRUE(writer.Write(IndexFor(items), Contents(items), Path("c.dat")));
  DataPack pack;
  ASSERT_TRUE(pack.Open(Path("c.dat")));
  EXPECT_EQ(Read(pack, "a\\b.txt"), "second");
}

TEST_F(DataPackTest, LayoutIsLengthWordEncryptedIndexThenBlocks) {
  std::vector<Item> items = {{"fonts/a.txt", "alpha alpha alpha"}, {"b.bin", NoisyText(5000, 3)}};
  std::string index = IndexFor(items);
  DataPack writer;
  ASSERT_TRUE(writer.Write(index, Contents(items), Path("l.dat")));
  auto bytes = Bytes(Path("l.dat"));
  ASSERT_GT(bytes.size(), 4u);

  // Every block has its own RC4 stream over MD5(phrase)[0..4] + 11 zeros.
  const std::string& phrase = Zuvi::DataPackPassPhrase();
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_ctx md5;
  md5_init(&md5);
  md5_update(&md5, phrase.size(), reinterpret_cast<const uint8_t*>(phrase.data()));
  md5_digest(&md5, sizeof digest, digest);
  // All 16 bytes go to the cipher. Passing just the five digest bytes would yield another stream,
  // because RC4 repeats a shorter key instead of padding it.
  uint8_t key[16] = {};
  std::memcpy(key, digest, 5);
  auto unpack = [&](size_t offset, size_t size) {
    std::vector<uint8_t> block(bytes.begin() + offset, bytes.begin() + offset + size);
    arcfour_ctx rc4;
    // Set anew for every block; otherwise the stream would carry on from the previous block and
    // the output would be noise.
    arcfour_set_key(&rc4, sizeof key, key);
    arcfour_crypt(&rc4, block.size(), block.data(), block.data());
    // One MiB is ample for these small items. A larger one would make uncompress fail, so this
    // must grow with the test data. outSize goes in as the capacity and comes back as the real
    // length.
    std::vector<uint8_t> out(1 << 20);
    uLongf outSize = out.size();
    EXPECT_EQ(uncompress(out.data(), &outSize, block.data(), block.size()), Z_OK);
    return std::string(reinterpret_cast<char*>(out.data()), outSize);
  };
  // Little-endian length of the index block. The top byte is widened first so that the shift
  // cannot run into the sign bit of an int.
  uint32_t n = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
  // The closing zero is packed as part of the block, for the index and the entries alike, although
  // real_size leaves it out.
  EXPECT_EQ(unpack(4, n), index + '\0');
  size_t offset = 4 + n;
  for (const Item& item : items) {
    size_t size = Zuvi::PackedSize(item.content);
    EXPECT_EQ(unpack(offset, size), item.content + '\0');
    offset += size;
  }
  EXPECT_EQ(offset, bytes.size());
  // "alpha alpha alpha" has 17 characters, so the zero behind it is not counted, and the name
  // stands without its folder.
  EXPECT_NE(index.find("<file name=\"a.txt\" real_size=\"17\" size=\""), std::string::npos);
  EXPECT_EQ(index.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n", 0), 0u);
}

TEST_F(DataPackTest, DamagedContainersFailOrReadAsMissing) {
  std::vector<Item> items = {{"a.txt", NoisyText(3000, 4)}, {"b.txt", NoisyText(3000, 5)}};
  DataPack writer;
  ASSERT_TRUE(writer.Write(IndexFor(items), Contents(items), Path("ok.dat")));
  auto good = Bytes(Path("ok.dat"));
  uint32_t n = good[0] | good[1] << 8 | good[2] << 16 | uint32_t(good[3]) << 24;

  struct OpenCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Fewer than four bytes is a header error; a length word that promises more than follows is a
  // data error. The huge word is 0x7FFFFFFF with three bytes behind it.
  std::vector<OpenCase> cases = {
      {"empty file", {}, "Error reading data header"},
      {"cut in the length word", {good.begin(), good.begin() + 3}, "Error reading data header"},
      {"cut in the index", {good.begin(), good.begin() + 4 + n / 2}, "Error reading data"},
      {"huge length word", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, "Error reading data"},
  };
  auto badIndex = good;
  // RC4 does not notice changed bytes, so the damage passes through decryption and has to be
  // caught when the block is unpacked.
  badIndex[4 + n / 2] ^= 0x55;
  cases.push_back({"damaged index", badIndex, nullptr});
  std::vector<uint8_t> notXml = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
  cases.push_back({"block that is no zlib stream", notXml, nullptr});
  for (const OpenCase& c : cases) {
    Save(Path("bad.dat"), c.bytes);
    DataPack pack;
    EXPECT_FALSE(pack.Open(Path("bad.dat"))) << c.what;
    EXPECT_TRUE(pack.Entries().empty()) << c.what;
    // A null error in the table stands for the same "Error reading data" text.
    EXPECT_EQ(pack.GetLastError(), c.error ? c.error : "Error reading data") << c.what;
    EXPECT_FALSE(pack.GetLastError().empty()) << c.what;
    // A container that failed to open can still be asked for entries and treats each as missing.
    EXPECT_FALSE(Read(pack, "a.txt")) << c.what;
  }

  // Blocks cut off or damaged: the index opens, the entries read as missing.
  auto damaged = good;
  // 4 + n is where the first block starts, so this flips one bit inside a.txt. Every block is
  // encrypted and packed on its own, so b.txt must stay readable.
  damaged[4 + n + 100] ^= 0x01;
  Save(Path("bad.dat"), damaged);
  DataPack pack;
  ASSERT_TRUE(pack.Open(Path("bad.dat")));
  EXPECT_FALSE(Read(pack, "a.txt"));
  EXPECT_EQ(Read(pack, "b.txt"), items[1].content);

  // Ten bytes off the end only reach the last block, b.txt.
  Save(Path("cut.dat"), {good.begin(), good.end() - 10});
  DataPack cut;
  ASSERT_TRUE(cut.Open(Path("cut.dat")));
  EXPECT_EQ(Read(cut, "a.txt"), items[0].content);
  EXPECT_FALSE(Read(cut, "b.txt"));

  DataPack none;
  EXPECT_FALSE(none.Open(Path("nothing.dat")));
  EXPECT_EQ(none.GetLastError(), "Cannot open stream file for operations");
}

TEST_F(DataPackTest, IndexElementsThatAreNotGoodEntriesAreIgnored) {
  std::string content = "hello";
  uint32_t size = Zuvi::PackedSize(content);
  // The elements share the one block and its true size, so each differs from the good entry just
  // in the point it tests.
  std::string s = std::to_string(size);
  std::string index =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n"
      "<!-- a comment -->\n"
      "<dir name=\"x.txt\" real_size=\"5\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "<File name=\"y.txt\" real_size=\"5\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "<file name=\"nosize.txt\" real_size=\"5\" position=\"0\" path=\"\" />\n"
      "<file name=\"huge.txt\" real_size=\"4000000000\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "<file name=\"long.txt\" real_size=\"50\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "<file name=\"short.txt\" real_size=\"3\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "<file name=\"beyond.txt\" real_size=\"5\" size=\"" + s + "\" position=\"4000\" path=\"\" />\n"
      "<file name=\"good.txt\" real_size=\"5\" size=\"" + s + "\" position=\"0\" path=\"\" />\n"
      "</root>\n";
  DataPack writer;
  ASSERT_TRUE(writer.Write(index, {content}, Path("f.dat")));
  DataPack pack;
  ASSERT_TRUE(pack.Open(Path("f.dat")));
  // Being listed is not being readable: five entries get into the table, but only short.txt and
  // good.txt give content.
  EXPECT_EQ(pack.Entries().size(), 5u);
  EXPECT_FALSE(Read(pack, "x.txt"));
  EXPECT_FALSE(Read(pack, "y.txt"));
  EXPECT_FALSE(Read(pack, "nosize.txt"));
  EXPECT_FALSE(Read(pack, "huge.txt"));
  EXPECT_FALSE(Read(pack, "long.txt")) << "content shorter than its real_size is no entry";
  // A real_size below the true length cuts the content: 3 leaves "hel" of "hello".
  EXPECT_EQ(Read(pack, "short.txt"), "hel");
  EXPECT_FALSE(Read(pack, "beyond.txt"));
  EXPECT_EQ(Read(pack, "good.txt"), "hello");
}

TEST_F(DataPackTest, FailedWriteKeepsTheOldContainer) {
  std::vector<Item> old = {{"save.xml", "<players/>"}};
  DataPack first;
  ASSERT_TRUE(first.Write(IndexFor(old), Contents(old), Path("players.sav")));
  auto before = Bytes(Path("players.sav"));

  std::vector<Item> next = {{"save.xml", NoisyText(100000, 6)}};
  // Fails the container's write once and the final rename once; the hook makes an operation fail
  // by returning true.
  for (Platform::FileOp failing : {Platform::FileOp::Write, Platform::FileOp::Rename}) {
    Platform::SetFileFaultHook([&](Platform::FileOp op, const std::string&) { return op == failing; });
    DataPack writer;
    // The other case must lead to the existing players.sav, so the count below would also reveal a
    // second file.
    EXPECT_FALSE(writer.Write(IndexFor(next), Contents(next), Path("PLAYERS.sav")));
    EXPECT_FALSE(writer.GetLastError().empty());
    // The hook is global, so it is removed before the checks. Only EXPECTs come before this line,
    // so a failed check cannot skip it.
    Platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(Bytes(Path("players.sav")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 1) << "temporary file left behind";
  }
  DataPack pack;
  ASSERT_TRUE(pack.Open(Path("players.sav")));
  EXPECT_EQ(Read(pack, "save.xml"), "<players/>");

  DataPack nowhere;
  // Write does not create folders, and leaves none behind when it fails.
  EXPECT_FALSE(nowhere.Write(IndexFor(old), Contents(old), Path("no/such/folder/x.dat")));
  EXPECT_EQ(nowhere.GetLastError(), "Cannot open stream file for operations");
  EXPECT_FALSE(std::filesystem::exists(root / "no"));
}

TEST(XmlToText, PrintsExactlyWhatTinyXmlPrints) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("root");
  doc.LinkEndChild(root);
  auto* file = new TiXmlElement("file");
  file->SetAttribute("name", "a&b");
  root->LinkEndChild(file);
  EXPECT_EQ(Zuvi::XmlDocumentToText(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<root>\n    <file name=\"a&amp;b\" />\n</root>\n");
  // Printed alone, the node gets 40 spaces, ten levels at four each, though it sits one level
  // deep, and no newline follows it.
  EXPECT_EQ(Zuvi::XmlNodeToText(*file), std::string(40, ' ') + "<file name=\"a&amp;b\" />");
}
