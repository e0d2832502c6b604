// Data container and XML parser throughput against their peers.
//
//   container-read-20MB: every entry of a 20 MB container through DataPack
//     (seek, read, RC4, inflate) against zlib's uncompress of the same
//     (already decrypted) blocks from memory;
//   ... vs zlib, same work: against the same seek, read, RC4 and zlib inflate
//     into a new buffer, written out plainly;
//   ... vs expert same work: against the same work as an expert writes it
//     (the key stream made once, one positioned read an entry, libdeflate);
//   ... vs libdeflate inflate: against libdeflate inflating the decrypted
//     blocks from memory;
//   container-10-of-10000-entries vs 10-of-10: ten 4 KB entries spread over a
//     10,000-entry container against all ten of a 10-entry container holding
//     the same texts: the per-entry cost of a large index;
//   xml-read-1MB: XMLParser reading a 1 MB file item by item against TinyXML
//     (and pugixml) parsing the same file into its document; its tags come
//     in two shapes only;
//   xml-read-irregular-1MB: the same against pugixml on a generated 1 MB
//     document whose tags seldom repeat a shape;
//   xml-read-game-files: the same on the game's own XML files, one after
//     another.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <tinyxml.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"

namespace {

// Bytes that pack about 2:1, like the game's mix of XML, art and sound.
std::string MakeContent(std::mt19937& rng, size_t size) {
  std::string s(size, '\0');
  uint8_t value = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    // Each byte has about one chance in three of being replaced by a new random value and
    // otherwise repeats the last one. The short runs are what makes the content compressible.
    if (rng() % 3 == 0) value = uint8_t(rng());
    s[k] = char(value);
  }
  return s;
}

// Writes a container of the given texts as images/entry<i>.png.
std::vector<std::string> WritePack(const std::string& path, const std::vector<std::string>& contents) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  // The document takes ownership of every node linked into it and deletes them with itself, so the
  // plain new calls here need no matching delete.
  auto* root = new TiXmlElement("root");
  doc.LinkEndChild(root);
  std::vector<std::string> names;
  uint64_t position = 0;
  for (size_t i = 0; i < contents.size(); ++i) {
    std::string name = "entry" + std::to_string(i) + ".png";
    // The index stores each entry's packed size and position, so the size must be known before
    // anything is written.
    uint32_t packed = Zuvi::PackedSize(contents[i]);
    auto* file = new TiXmlElement("file");
    file->SetAttribute("name", name);
    file->SetAttribute("real_size", std::to_string(contents[i].size()));
    file->SetAttribute("size", std::to_string(packed));
    file->SetAttribute("position", std::to_string(position));
    file->SetAttribute("path", "images/");
    root->LinkEndChild(file);
    // Positions are the running sum of the packed sizes before an entry: packed sizes 300, 200 and
    // 500 give positions 0, 300 and 500.
    position += packed;
    // The returned name joins the path and name attributes, as in images/entry0.png. This is the
    // form ReadThroughPack hands to ReadEntry.
    names.push_back("images/" + name);
  }
  Zuvi::DataPack writer;
  if (!writer.Write(Zuvi::XmlDocumentToText(doc), contents, path)) std::abort();
  return names;
}

// All input of the benchmarks, generated in one folder. names, zlibBlocks and realSizes run in
// parallel: index i means the same entry in each, and the byte checks rely on that order.
struct Fixture {
  std::filesystem::path folder;
  std::string container;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> zlibBlocks;  // decrypted blocks
  std::vector<uint32_t> realSizes;
  std::string xmlFile, irregularFile;
  std::vector<std::string> gameXmlFiles;  // the game's configuration files
  std::string small, large;  // 10 and 10,000 entries of 4 KB
  std::vector<std::string> smallNames, largeNames;

  Fixture() {
    // The process id in the folder name keeps two runs at the same time from overwriting or
    // removing each other's files.
    folder = std::filesystem::temp_directory_path() / ("bench_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    BuildContainer();
    BuildIndexContainers();
    BuildXml();
  }
  // Only the generated folder is removed; the game's own XML files are merely listed from
  // BENCH_CONFIG_DIR and read there.
  ~Fixture() { std::filesystem::remove_all(folder); }

  void BuildContainer() {
    // A fixed seed makes mt19937 yield the same sequence each time, so successive runs measure the
    // same data. The other builders do the same with seeds of their own.
    std::mt19937 rng(7);
    std::vector<std::string> contents;
    // The total counts packed bytes, not text bytes, and is tested before each entry is added. The
    // container therefore ends with the entry that reaches 20 MB and is usually a little larger.
    for (size_t total = 0; total < 20u * 1024 * 1024;) {
      // Sizes run from 400 to 799 KB in whole KB: a draw that leaves 150 after the modulo gives
      // 550 KB.
      contents.push_back(MakeContent(rng, 400 * 1024 + (rng() % 400) * 1024));
      total += Zuvi::PackedSize(contents.back());
      const std::string& s = contents.back();
      realSizes.push_back(uint32_t(s.size()));
      // The block includes the string's terminating null, hence the + 1 here and in every peer
      // that inflates. compressBound leaves room for the worst case; compress then sets length to
      // the bytes really used, and the block is cut to that.
      uLongf length = compressBound(s.size() + 1);
      std::vector<uint8_t> block(length);
      compress(block.data(), &length, reinterpret_cast<const Bytef*>(s.c_str()), s.size() + 1);
      block.resize(length);
      zlibBlocks.push_back(std::move(block));
    }
    container = (folder / "images.dat").string();
    names = WritePack(container, contents);
  }

  // The ten entries of the small container are the large one's entries
  // 0, 1000, 2000, ...: the same texts behind a short and a long index.
  void BuildIndexContainers() {
    std::mt19937 rng(11);
    std::vector<std::string> all, ten;
    for (int i = 0; i < 10000; ++i) all.push_back(MakeContent(rng, 4096));
    for (int i = 0; i < 10; ++i) ten.push_back(all[size_t(i) * 1000]);
    large = (folder / "large.dat").string();
    small = (folder / "small.dat").string();
    std::vector<std::string> every = WritePack(large, all);
    // Only the names differ between the two containers: entry9000.png in the large one holds the
    // text of entry9.png in the small one. IndexCheck can therefore compare the bytes directly.
    for (int i = 0; i < 10; ++i) largeNames.push_back(every[size_t(i) * 1000]);
    smallNames = WritePack(small, ten);
  }

  void BuildXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ResourceManifest>\n";
    // The size is tested only between groups, so the last group is always complete and the file
    // ends slightly above 1 MB.
    for (int g = 0; xml.size() < 1024 * 1024; ++g) {
      xml += "  <Resources id=\"Group" + std::to_string(g) + "\">\n";
      for (int i = 0; i < 20; ++i) {
        // Numbers stay unique across the document because each group takes 20 of them: group 3,
        // item 5 is number 65.
        std::string n = std::to_string(g * 20 + i);
        xml += "    <Image id=\"IMAGE_CAKE_" + n + "\" path=\"images\\cakes\\cake" + n +
               "\" rows=\"2\" cols=\"4\" alphaimage=\"images\\cakes\\_cake" + n + "\"/>\n";
        // The &amp; gives the parsers an entity to decode, so the traces agree only if both turn
        // it into a plain ampersand.
        xml += "    <Sound id=\"SOUND_" + n + "\" path=\"sounds\\ding" + n + "\">Ding &amp; dong " + n + "</Sound>\n";
      }
      xml += "  </Resources>\n";
    }
    xml += "</ResourceManifest>\n";
    xmlFile = (folder / "manifest.xml").string();
    if (!Platform::WriteFileAtomic(xmlFile, xml)) std::abort();
    BuildIrregularXml();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BENCH_CONFIG_DIR))
      if (entry.is_regular_file() && entry.path().extension() == ".xml") gameXmlFiles.push_back(entry.path().string());
    // A directory iterator promises no order. Sorting fixes the order in which the files are read
    // and in which the check reports a difference.
    std::sort(gameXmlFiles.begin(), gameXmlFiles.end());
  }

  // A document whose tags seldom repeat a shape: names from a long list,
  // one to nine attributes in varying order, texts and entities between,
  // nesting up to six deep.
  void BuildIrregularXml() {
    std::mt19937 rng(23);
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    std::string xml = "<?xml version=\"1.0\"?>\n<Root>\n";
    int depth = 0;
    std::vector<std::string> open;
    while (xml.size() < 1024 * 1024) {
      // Closes the innermost element in about a third of the passes when one is open, and always
      // at depth six, so no element is nested deeper than that below Root. depth always equals
      // open.size(), and the continue has the document's size tested again before a new tag
      // starts.
      if (depth > 0 && (pick(3) == 0 || depth >= 6)) {
        xml += "</" + open.back() + ">\n";
        open.pop_back();
        --depth;
        continue;
      }
      const std::string tag = "T" + std::to_string(pick(400));
      xml += "<" + tag;
      const int count = 1 + pick(9);
      const int first = pick(30);
      // The attribute's own index ends its name, so two attributes of one tag can never share a
      // name even when the first number repeats. With first 7, a 2 and a pick of 3, the number is
      // (7 + 2 * 4) % 40 = 15 and the name a15_2.
      for (int a = 0; a < count; ++a)
        xml += " a" + std::to_string((first + a * (1 + pick(5))) % 40) + "_" + std::to_string(a) + "=\"" +
               std::to_string(rng() % 100000) + (pick(8) == 0 ? " &amp; more" : "") + "\"";
      // Half the elements close themselves and leave the depth alone; the others stay open and are
      // pushed, to be closed by a later pass or by the loop at the end.
      if (pick(2) == 0) {
        xml += "/>\n";
      } else {
        xml += ">";
        // The escaped &lt;b&gt; must come back as text, not as a nested element.
        if (pick(2) == 0) xml += "text " + std::to_string(rng() % 1000) + (pick(4) == 0 ? " &lt;b&gt;" : "");
        open.push_back(tag);
        ++depth;
      }
    }
    // Elements still open when the size is reached are closed innermost first, which keeps the
    // document well formed.
    while (!open.empty()) {
      xml += "</" + open.back() + ">\n";
      open.pop_back();
    }
    xml += "</Root>\n";
    irregularFile = (folder / "irregular.xml").string();
    if (!Platform::WriteFileAtomic(irregularFile, xml)) std::abort();
  }
};

// The fixture is built by the first call and shared by all later ones; it is destroyed at normal
// program exit, which removes the folder.
Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Reads the named entries through DataPack; each entry's bytes go to sink.
template <typename Sink>
void ReadThroughPack(Zuvi::DataPack& pack, const std::vector<std::string>& names, Sink sink) {
  for (const std::string& name : names) {
    // The pointer starts at a local array, so a pointer that ReadEntry has left unchanged marks an
    // entry that was not read. Comparing addresses, not text, keeps an entry whose content happens
    // to be "error" from counting as a failure.
    char missing[] = "error";
    char* data = missing;
    int size = 0;
    pack.ReadEntry(data, size, name);
    if (data == missing) std::abort();
    sink(reinterpret_cast<const uint8_t*>(data), size_t(size));
    // The buffer belongs to the caller and is released with free. The sink must use or copy the
    // bytes before it returns, here and in all the peers.
    std::free(data);
  }
}

// The timed sink reads one byte, so the inflated result counts as used while the sink itself costs
// next to nothing beside the reading.
void TouchMiddle(const uint8_t* data, size_t size) { benchmark::DoNotOptimize(data[size / 2]); }

// The pack is opened before the loop, so only reading the entries is timed, not the cost of Open.
void ContainerOurs(benchmark::State& state) {
  Zuvi::DataPack pack;
  if (!pack.Open(Data().container)) std::abort();
  for (auto _ : state) ReadThroughPack(pack, Data().names, TouchMiddle);
}

// The peers below each hand every entry's content to sink.
template <typename Sink>
void ZlibFromMemory(Sink sink) {
  Fixture& f = Data();
  for (size_t i = 0; i < f.zlibBlocks.size(); ++i) {
    // Room for the text and its null. uncompress sets size to the bytes it wrote, and size - 1
    // drops the null again: a text of 409600 bytes inflates to 409601 and the sink sees 409600.
    uLongf size = f.realSizes[i] + 1;
    auto* out = static_cast<Bytef*>(std::malloc(size));
    if (uncompress(out, &size, f.zlibBlocks[i].data(), f.zlibBlocks[i].size()) != Z_OK) std::abort();
    sink(out, size - 1);
    std::free(out);
  }
}

// The container's own work done plainly: seek, read, decrypt, zlib inflate.
template <typename Sink>
void ZlibSameWork(FILE* file, const std::vector<Zuvi::DataPackEntry>& entries, Sink sink) {
  for (const Zuvi::DataPackEntry& entry : entries) {
    std::vector<uint8_t> block(entry.storedSize);
    if (std::fseek(file, long(entry.offset), SEEK_SET) != 0 ||
        std::fread(block.data(), 1, block.size(), file) != block.size())
      std::abort();
    // A new cipher is needed for each entry, because every entry is enciphered from the start of
    // the key stream. One cipher carried on to the next entry would decrypt it with the wrong part
    // of the stream.
    Platform::MakePassPhraseCipher(Zuvi::DataPackPassPhrase())->Crypt(block.data(), block.size());
    uLongf size = entry.unpackedSize + 1;
    auto* out = static_cast<Bytef*>(std::malloc(size));
    if (uncompress(out, &size, block.data(), block.size()) != Z_OK) std::abort();
    sink(out, size - 1);
    std::free(out);
  }
}

// The container's own work as an expert writes it: the pass phrase's key
// stream made once for the longest entry (each entry is enciphered from
// the stream's start), then per entry one positioned read, the key stream
// laid over the bytes, and libdeflate inflating into an unfilled buffer.
struct ExpertReader {
  int fd;
  std::vector<uint8_t> keyStream, block;
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  ExpertReader(const std::string& path, const std::vector<Zuvi::DataPackEntry>& entries)
      : fd(::open(path.c_str(), O_RDONLY)) {
    size_t longest = 0;
    for (const Zuvi::DataPackEntry& e : entries) longest = std::max<size_t>(longest, e.storedSize);
    // The cipher works by XOR, so running it over zeros leaves the bare key stream. A stream byte
    // 0x5A over a stored byte 0x1B then gives 0x41 in ReadAll.
    keyStream.assign(longest, 0);
    Platform::MakePassPhraseCipher(Zuvi::DataPackPassPhrase())->Crypt(keyStream.data(), keyStream.size());
    // One buffer of the longest stored size serves all entries, so ReadAll allocates only the
    // output. ReadAll must not be given an entry longer than those seen here, since neither the
    // buffer nor the key stream would reach its end.
    block.resize(longest);
    if (fd < 0 || !inflater) std::abort();
  }
  ~ExpertReader() {
    ::close(fd);
    libdeflate_free_decompressor(inflater);
  }
  template <typename Sink>
  void ReadAll(const std::vector<Zuvi::DataPackEntry>& entries, Sink sink) {
    for (const Zuvi::DataPackEntry& entry : entries) {
      const size_t n = entry.storedSize;
      // pread takes the offset itself, so no separate seek is needed. A short read aborts rather
      // than inflating a partly stale buffer.
      if (::pread(fd, block.data(), n, off_t(entry.offset)) != ssize_t(n)) std::abort();
      for (size_t i = 0; i < n; ++i) block[i] ^= keyStream[i];
      // got receives the inflated length including the null, which is why the sink is given got -
      // 1.
      size_t size = entry.unpackedSize + 1, got = 0;
      auto* out = static_cast<uint8_t*>(std::malloc(size));
      if (libdeflate_zlib_decompress(inflater, block.data(), n, out, size, &got) != LIBDEFLATE_SUCCESS) std::abort();
      sink(out, got - 1);
      std::free(out);
    }
  }
};

// The caller supplies the decompressor, so one is reused for all entries and its allocation stays
// outside the timed loop.
template <typename Sink>
void LibdeflateFromMemory(libdeflate_decompressor* d, Sink sink) {
  Fixture& f = Data();
  for (size_t i = 0; i < f.zlibBlocks.size(); ++i) {
    size_t size = f.realSizes[i] + 1;
    auto* out = static_cast<uint8_t*>(std::malloc(size));
    // With a null pointer for the actual length, libdeflate succeeds only if the output fills
    // exactly size bytes, so size - 1 is the true text length without asking for it.
    if (libdeflate_zlib_decompress(d, f.zlibBlocks[i].data(), f.zlibBlocks[i].size(), out, size, nullptr) !=
        LIBDEFLATE_SUCCESS)
      std::abort();
    sink(out, size - 1);
    std::free(out);
  }
}

void ContainerPeer(benchmark::State& state) {
  for (auto _ : state) ZlibFromMemory(TouchMiddle);
}

// Opens one container twice: the DataPack supplies the entry list, the stdio stream the raw bytes
// that ZlibSameWork reads.
struct OpenedContainer {
  Zuvi::DataPack pack;
  FILE* file;
  explicit OpenedContainer(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {
    if (!file || !pack.Open(path)) std::abort();
  }
  ~OpenedContainer() { std::fclose(file); }
};

void ContainerSameWorkPeer(benchmark::State& state) {
  OpenedContainer c(Data().container);
  for (auto _ : state) ZlibSameWork(c.file, c.pack.Entries(), TouchMiddle);
}

void ContainerLibdeflatePeer(benchmark::State& state) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) LibdeflateFromMemory(d, TouchMiddle);
  libdeflate_free_decompressor(d);
}

// Every entry's bytes, concatenated.
struct Collect {
  // Sinks are passed by value, so the target is held by pointer: every copy of Collect appends to
  // the same string, which must outlive the read.
  std::string* all;
  void operator()(const uint8_t* data, size_t size) const { all->append(reinterpret_cast<const char*>(data), size); }
};

bool SameBytes(const std::string& ours, const std::string& peer, std::string& why) {
  if (ours == peer) return true;
  why = "the entries' bytes differ (" + std::to_string(ours.size()) + " against " + std::to_string(peer.size()) + ")";
  return false;
}

std::string OursAll(const std::string& path, const std::vector<std::string>& names) {
  Zuvi::DataPack pack;
  if (!pack.Open(path)) std::abort();
  std::string all;
  ReadThroughPack(pack, names, Collect{&all});
  return all;
}

// Like the other container checks, this runs the very reader that is timed, with Collect in place
// of TouchMiddle, so the bytes compared come from the code being measured.
bool ContainerCheck(std::string& why) {
  std::string peer;
  ZlibFromMemory(Collect{&peer});
  return SameBytes(OursAll(Data().container, Data().names), peer, why);
}

bool ContainerSameWorkCheck(std::string& why) {
  OpenedContainer c(Data().container);
  std::string peer;
  ZlibSameWork(c.file, c.pack.Entries(), Collect{&peer});
  return SameBytes(OursAll(Data().container, Data().names), peer, why);
}

// The key stream, the buffer and the decompressor are all set up before the loop; only the reads,
// the XOR and the inflating are timed.
void ContainerExpertPeer(benchmark::State& state) {
  OpenedContainer c(Data().container);
  ExpertReader reader(Data().container, c.pack.Entries());
  for (auto _ : state) reader.ReadAll(c.pack.Entries(), TouchMiddle);
}

bool ContainerExpertCheck(std::string& why) {
  OpenedContainer c(Data().container);
  ExpertReader reader(Data().container, c.pack.Entries());
  std::string peer;
  reader.ReadAll(c.pack.Entries(), Collect{&peer});
  return SameBytes(OursAll(Data().container, Data().names), peer, why);
}

bool ContainerLibdeflateCheck(std::string& why) {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::string peer;
  LibdeflateFromMemory(d, Collect{&peer});
  libdeflate_free_decompressor(d);
  return SameBytes(OursAll(Data().container, Data().names), peer, why);
}

void LargeIndexOurs(benchmark::State& state) {
  Zuvi::DataPack pack;
  if (!pack.Open(Data().large)) std::abort();
  for (auto _ : state) ReadThroughPack(pack, Data().largeNames, TouchMiddle);
}

// The peer here is DataPack again, on the ten-entry container. Texts and reading code are the same
// as in LargeIndexOurs, so a difference in time comes from the size of the container.
void SmallIndexPeer(benchmark::State& state) {
  Zuvi::DataPack pack;
  if (!pack.Open(Data().small)) std::abort();
  for (auto _ : state) ReadThroughPack(pack, Data().smallNames, TouchMiddle);
}

bool IndexCheck(std::string& why) {
  return SameBytes(OursAll(Data().large, Data().largeNames), OursAll(Data().small, Data().smallNames), why);
}

// What both XML readers are compared by: each element with its attributes
// in name order, and each text that is not only white space.
template <class Attributes>
void TraceElement(std::string& trace, const std::string& name, const Attributes& attributes) {
  // An element such as Image with rows 2 and id a becomes <Image id=a rows=2>. The name order
  // comes from the map passed in; nothing is sorted here.
  trace += "<" + name;
  for (const auto& [key, value] : attributes) trace += " " + key + "=" + value;
  trace += ">";
}

void TraceText(std::string& trace, const std::string& text) {
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) trace += "[" + text + "]";
}

std::string OursTrace(const std::string& file) {
  Zuvi::XMLParser parser;
  if (!parser.OpenFile(file)) std::abort();
  Zuvi::XMLItem item;
  std::string trace;
  while (parser.ReadNext(item)) {
    if (item.type == Zuvi::XML_ITEM_START) TraceElement(trace, item.value, item.attributeMap);
    if (item.type == Zuvi::XML_ITEM_TEXT) TraceText(trace, item.value);
  }
  // The reading loop ends on an error as well as at the end of the file, so HasFailed is asked
  // afterwards. "failed" can match no peer trace, since those are empty or begin with < or [.
  return parser.HasFailed ? "failed" : trace;
}

// Walks depth first, writing an element before its children and those before its next sibling.
// That is the order in which the item reader meets them, so the two traces can be compared as
// strings. Declarations and comments are neither element nor text and add nothing.
void TinyTrace(const TiXmlNode* node, std::string& trace) {
  for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlElement* e = child->ToElement()) {
      std::map<std::string, std::string> attributes;
      // The map puts the attributes in name order, whatever their order in the file.
      for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) attributes[a->Name()] = a->Value();
      TraceElement(trace, e->ValueStr(), attributes);
      TinyTrace(e, trace);
    } else if (const TiXmlText* t = child->ToText()) {
      TraceText(trace, t->ValueStr());
    }
  }
}

void PugiTrace(const pugi::xml_node& node, std::string& trace) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      std::map<std::string, std::string> attributes;
      for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) attributes[a.name()] = a.value();
      TraceElement(trace, child.name(), attributes);
      PugiTrace(child, trace);
    } else if (child.type() == pugi::node_pcdata) {
      TraceText(trace, child.value());
    }
  }
}

bool SameTrace(const std::string& ours, const std::string& peer, std::string& why) {
  if (ours == peer) return true;
  // The four-iterator mismatch stops at the end of the shorter trace, so a trace that is a prefix
  // of the other gives the shorter length, still a valid start for substr. For <a>[x] against
  // <a>[y] the position is 4.
  size_t at = std::mismatch(ours.begin(), ours.end(), peer.begin(), peer.end()).first - ours.begin();
  why = "the documents read differently from byte " + std::to_string(at) + " of the trace: " +
        ours.substr(at, 40) + " against " + peer.substr(std::min(at, peer.size()), 40);
  // Traces carry the backslashes of the manifest's paths; without them and double quotes, the
  // message can stand inside a quoted string.
  for (char& c : why)
    if (c == '"' || c == '\\') c = '\'';
  return false;
}

bool XmlTinyCheck(std::string& why) {
  TiXmlDocument doc;
  if (!doc.LoadFile(Data().xmlFile.c_str())) std::abort();
  std::string peer;
  TinyTrace(&doc, peer);
  return SameTrace(OursTrace(Data().xmlFile), peer, why);
}

bool XmlPugiCheck(std::string& why) {
  pugi::xml_document doc;
  if (!doc.load_file(Data().xmlFile.c_str())) std::abort();
  std::string peer;
  PugiTrace(doc, peer);
  return SameTrace(OursTrace(Data().xmlFile), peer, why);
}

// Parser and item are made inside the loop, so opening the file is timed, just as the peers' load
// calls are. Counting the items gives the loop a result to keep.
void XmlOurs(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    Zuvi::XMLParser parser;
    if (!parser.OpenFile(f.xmlFile)) std::abort();
    Zuvi::XMLItem item;
    size_t items = 0;
    while (parser.ReadNext(item)) ++items;
    if (parser.HasFailed) std::abort();
    benchmark::DoNotOptimize(items);
  }
}

// The document lives for one pass, so building its tree and freeing it are both part of the
// measured time.
void XmlPeer(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    TiXmlDocument doc;
    if (!doc.LoadFile(f.xmlFile.c_str())) std::abort();
    benchmark::DoNotOptimize(doc.RootElement());
  }
}

void XmlPugiPeer(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_file(f.xmlFile.c_str())) std::abort();
    benchmark::DoNotOptimize(doc.first_child());
  }
}

// The irregular document, and the game's own XML files one after another.
std::vector<std::string> IrregularFiles() { return {Data().irregularFile}; }
std::vector<std::string> GameFiles() { return Data().gameXmlFiles; }

// The file list comes from a function given as template argument, so registering the benchmark
// does not yet build the fixture. It is fetched before the loop and not timed.
template <std::vector<std::string> (*Files)()>
void XmlFilesOurs(benchmark::State& state) {
  const std::vector<std::string> files = Files();
  for (auto _ : state)
    for (const std::string& file : files) {
      Zuvi::XMLParser parser;
      if (!parser.OpenFile(file)) std::abort();
      Zuvi::XMLItem item;
      size_t items = 0;
      while (parser.ReadNext(item)) ++items;
      if (parser.HasFailed) std::abort();
      benchmark::DoNotOptimize(items);
    }
}

template <std::vector<std::string> (*Files)()>
void XmlFilesPugi(benchmark::State& state) {
  const std::vector<std::string> files = Files();
  for (auto _ : state)
    for (const std::string& file : files) {
      pugi::xml_document doc;
      if (!doc.load_file(file.c_str())) std::abort();
      benchmark::DoNotOptimize(doc.first_child());
    }
}

template <std::vector<std::string> (*Files)()>
bool XmlFilesCheck(std::string& why) {
  const std::vector<std::string> files = Files();
  // An empty list must fail here, because the loop below would otherwise report agreement without
  // having compared anything.
  if (files.empty()) {
    why = "no files";
    return false;
  }
  for (const std::string& file : files) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) {
      why = "pugixml cannot read " + file;
      return false;
    }
    std::string peer;
    PugiTrace(doc, peer);
    if (!SameTrace(OursTrace(file), peer, why)) {
      why = file + ": " + why;
      return false;
    }
  }
  return true;
}

// The initializer runs before main, so the pairs are registered by the time Bench::Main starts;
// the constant is never read. Each row gives the name, our function, the peer's and the check that
// both produce the same result.
[[maybe_unused]] const bool kRegistered = Bench::RegisterPairs({
    {"container-read-20MB", ContainerOurs, ContainerPeer, ContainerCheck},
    {"container-read-20MB vs zlib, same work", ContainerOurs, ContainerSameWorkPeer, ContainerSameWorkCheck},
    {"container-read-20MB vs expert same work", ContainerOurs, ContainerExpertPeer, ContainerExpertCheck},
    {"container-read-20MB vs libdeflate inflate", ContainerOurs, ContainerLibdeflatePeer, ContainerLibdeflateCheck},
    {"container-10-of-10000-entries vs 10-of-10", LargeIndexOurs, SmallIndexPeer, IndexCheck},
    {"xml-read-1MB", XmlOurs, XmlPeer, XmlTinyCheck},
    {"xml-read-1MB vs pugixml", XmlOurs, XmlPugiPeer, XmlPugiCheck},
    {"xml-read-irregular-1MB vs pugixml", XmlFilesOurs<IrregularFiles>, XmlFilesPugi<IrregularFiles>,
     XmlFilesCheck<IrregularFiles>},
    {"xml-read-game-files vs pugixml", XmlFilesOurs<GameFiles>, XmlFilesPugi<GameFiles>, XmlFilesCheck<GameFiles>},
});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }
