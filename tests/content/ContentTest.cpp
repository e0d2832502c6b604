// The game's content as the build packs it: the resource catalogue, the
// table and the manifest against the files inside data/images.dat (each
// picture stored once), no id left without art, the effects' length and
// loudness, the game XML inside data/config_eng.dat, every file it names, and
// the songs in data/music.dat (their size and their loop), all read back
// through the framework's DataPack.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/XMLParser.h"
#include "platform/audio/OggReader.h"

namespace fs = std::filesystem;
using Zuvi::DataPack;

namespace {

const std::string kRoot = std::string(PROJECT_SOURCE_DIR) + "/";
const std::string kData = std::string(TEST_BINARY_DIR) + "/data/";

// The catalogue's groups in their order, with the number of ids in each.
const std::vector<std::pair<std::string, size_t>> kGroups = {
    {"Init", 14},  {"TitleScreen", 7}, {"MainMenu", 34}, {"Game", 573},
    {"Level1", 5}, {"Level2", 16},     {"Level3", 7},    {"Level4", 7}};

struct Resource {
  std::string id, kind, group, path;
  int rows = 1, cols = 1;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::string KindOf(const std::string& id) {
  if (id.rfind("FONT_", 0) == 0) return "Font";
  if (id.rfind("IMAGE_", 0) == 0) return "Image";
  if (id.rfind("SOUND_", 0) == 0) return "Sound";
  return "";
}

// content/resources.tsv, as the manifest should carry it: paths with '\',
// sounds by their base name.
std::vector<Resource> ReadTable() {
  std::vector<Resource> table;
  for (const std::string& line : Lines(kRoot + "content/resources.tsv")) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    EXPECT_EQ(cells.size(), 6u) << line;
    if (cells.size() != 6) continue;
    Resource r{cells[0], KindOf(cells[0]), cells[1], cells[2], std::atoi(cells[3].c_str()),
               std::atoi(cells[4].c_str())};
    for (char& c : r.path)
      if (c == '/') c = '\\';
    if (r.kind == "Sound") r.path = r.path.substr(0, r.path.rfind('.'));
    table.push_back(r);
  }
  return table;
}

std::optional<std::string> ReadEntry(DataPack& pack, const std::string& name) {
  char missing[] = "error";
  char* data = missing;
  int size = 0;
  pack.ReadEntry(data, size, name);
  if (data == missing) return std::nullopt;
  std::string bytes(data, size_t(size));
  std::free(data);
  return bytes;
}

// The resources of a manifest in document order, read with the framework's
// XML reader as the resource manager reads it: text anywhere is an error.
std::vector<Resource> ReadManifest(const std::string& text) {
  std::vector<Resource> resources;
  Zuvi::XMLParser parser;
  EXPECT_TRUE(parser.OpenBuffer(text.data(), int(text.size()), "properties\\resources.xml"));
  std::string group;
  bool root = false;
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    EXPECT_NE(item.type, Zuvi::XML_ITEM_TEXT) << "text in the manifest: " << item.value;
    if (item.type != Zuvi::XML_ITEM_START) continue;
    auto attribute = [&item](const char* name) {
      auto it = item.attributeMap.find(name);
      return it == item.attributeMap.end() ? std::string() : it->second;
    };
    if (!root) {
      EXPECT_EQ(item.value, "ResourceManifest");
      root = true;
    } else if (item.value == "Resources") {
      group = attribute("id");
    } else {
      Resource r{attribute("id"), item.value, group, attribute("path")};
      if (!attribute("rows").empty()) r.rows = std::atoi(attribute("rows").c_str());
      if (!attribute("cols").empty()) r.cols = std::atoi(attribute("cols").c_str());
      resources.push_back(r);
    }
  }
  EXPECT_EQ(parser.GetErrorText(), "");
  return resources;
}

// The samples of an Ogg Vorbis stream (channels interleaved); empty when it
// does not decode or is not at 44.1 kHz.
std::vector<int16_t> DecodeOgg(const std::string& bytes, int* channels = nullptr) {
  std::vector<int16_t> pcm;
  std::unique_ptr<Platform::OggReader> reader = Platform::OggReader::OpenMemory(bytes.data(), bytes.size());
  if (!reader || reader->Rate() != 44100) return pcm;
  if (channels) *channels = reader->Channels();
  int16_t buffer[4096];
  for (long got; (got = reader->Read(buffer, sizeof buffer)) != 0;) {
    if (got < 0) return {};
    pcm.insert(pcm.end(), buffer, buffer + got / 2);
  }
  return pcm;
}

// The identifiers of a text; a catalogue id counts as named by its own name
// and by its "_ID" constant.
std::set<std::string> NamedIds(const std::string& text, const std::vector<Resource>& table) {
  std::set<std::string> words;
  std::string word;
  for (char c : text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  std::set<std::string> named;
  for (const Resource& r : table)
    if (words.count(r.id) || words.count(r.id + "_ID")) named.insert(r.id);
  return named;
}

// A tag's attribute values must be in double quotes: a single quote inside a
// tag, outside a double-quoted value, is one used as a delimiter.
bool SingleQuotedAttribute(const std::string& xml) {
  bool inTag = false, inValue = false;
  for (size_t i = 0; i < xml.size(); ++i) {
    char c = xml[i];
    if (!inTag) {
      if (c == '<' && xml.compare(i, 4, "<!--") == 0) {
        size_t end = xml.find("-->", i);
        if (end == std::string::npos) return false;
        i = end + 2;
      } else if (c == '<') {
        inTag = true;
      }
    } else if (inValue) {
      if (c == '"') inValue = false;
    } else if (c == '"') {
      inValue = true;
    } else if (c == '\'') {
      return true;
    } else if (c == '>') {
      inTag = false;
    }
  }
  return false;
}

// The files of a content folder that the build packs (sources stay out),
// by their entry names.
std::set<std::string> PackableFiles(const std::string& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    std::string ext = entry.path().extension().string();
    if (name[0] == '.' || ext == ".svg" || ext == ".py" || ext == ".abc" || ext == ".sh" || ext == ".md" ||
        ext == ".tsv")
      continue;
    names.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return names;
}

class PackedContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    images = new DataPack;
    imagesOpen = images->Open(kData + "images.dat");
  }
  static void TearDownTestSuite() {
    delete images;
    images = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(imagesOpen) << images->GetLastError();
    table = ReadTable();
    std::optional<std::string> text = ReadEntry(*images, "properties\\resources.xml");
    ASSERT_TRUE(text) << "no properties\\resources.xml in images.dat";
    manifest = ReadManifest(*text);
  }

  static DataPack* images;
  static bool imagesOpen;
  std::vector<Resource> table, manifest;
};

DataPack* PackedContent::images = nullptr;
bool PackedContent::imagesOpen = false;

TEST_F(PackedContent, ManifestCarriesTheTableInTheCatalogueGroupsAndOrder) {
  ASSERT_EQ(manifest.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const Resource& want = table[i];
    const Resource& got = manifest[i];
    EXPECT_EQ(got.id, want.id) << "position " << i;
    EXPECT_EQ(got.kind, want.kind) << want.id;
    EXPECT_EQ(got.group, want.group) << want.id;
    EXPECT_EQ(got.path, want.path) << want.id;
    EXPECT_EQ(got.rows, want.rows) << want.id;
    EXPECT_EQ(got.cols, want.cols) << want.id;
  }
  std::vector<std::pair<std::string, size_t>> groups;
  std::set<std::string> ids;
  for (const Resource& r : table) {
    EXPECT_TRUE(ids.insert(r.id).second) << r.id << " twice";
    if (groups.empty() || groups.back().first != r.group) groups.push_back({r.group, 0});
    ++groups.back().second;
  }
  EXPECT_EQ(groups, kGroups);
}

// tests/content/catalogue.tsv is the catalogue of the ids the game knows,
// in their order with their groups; the manifest names each of them, in its
// group, as a resource of the kind its prefix tells.
TEST_F(PackedContent, EveryCatalogueIdIsInTheManifestWithItsGroupAndKind) {
  std::vector<std::pair<std::string, std::string>> catalogue;
  for (const std::string& line : Lines(kRoot + "tests/content/catalogue.tsv")) {
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    catalogue.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  ASSERT_EQ(catalogue.size(), 663u);
  ASSERT_EQ(manifest.size(), catalogue.size());
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const auto& [id, group] = catalogue[i];
    EXPECT_EQ(manifest[i].id, id) << "position " << i;
    EXPECT_EQ(manifest[i].group, group) << id;
    EXPECT_FALSE(KindOf(id).empty()) << id;
    EXPECT_EQ(manifest[i].kind, KindOf(id)) << id;
  }
}

// A picture that several ids show is stored once, and every one of those ids
// names that one file.
TEST_F(PackedContent, NoTwoPackedPicturesAreTheSameBytes) {
  std::map<std::string, std::string> firstWith;  // bytes -> entry name
  for (const Zuvi::DataPackEntry& e : images->Entries()) {
    std::string ext = fs::path(e.fullName).extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png" && ext != ".jpg" && ext != ".gif" && ext != ".tga") continue;
    std::optional<std::string> bytes = ReadEntry(*images, e.fullName);
    ASSERT_TRUE(bytes) << e.fullName;
    auto [first, fresh] = firstWith.emplace(*bytes, e.fullName);
    EXPECT_TRUE(fresh) << e.fullName << " has the same bytes as " << first->second
                       << ": store the picture once and name that file for every id that shows it";
  }
  EXPECT_GT(firstWith.size(), 500u);
}

TEST_F(PackedContent, EveryResourceIsAPackedFileOfItsKind) {
  for (const Resource& r : manifest) {
    SCOPED_TRACE(r.id + " -> " + r.path);
    if (r.kind == "Image") {
      std::unique_ptr<Zuvi::ImageLib::Image> image = Zuvi::ImageLib::LoadImageFromPack(images, r.path, false);
      ASSERT_TRUE(image) << "not a packed picture";
      EXPECT_TRUE(r.rows >= 1 && image->height % r.rows == 0) << image->height << " rows " << r.rows;
      EXPECT_TRUE(r.cols >= 1 && image->width % r.cols == 0) << image->width << " cols " << r.cols;
    } else if (r.kind == "Sound") {
      std::optional<std::string> ogg = ReadEntry(*images, r.path + ".ogg");
      ASSERT_TRUE(ogg) << "no packed .ogg";
      std::vector<int16_t> pcm = DecodeOgg(*ogg);
      ASSERT_FALSE(pcm.empty()) << "does not decode as 44.1 kHz Ogg Vorbis";
      // Faded in and out so that it never clicks (the levels are checked
      // for every effect below).
      for (size_t i = 0; i < 10 && i < pcm.size(); ++i) {
        EXPECT_LE(std::abs(int(pcm[i])), 1000) << "sample " << i;
        EXPECT_LE(std::abs(int(pcm[pcm.size() - 1 - i])), 1000) << "sample " << i << " from the end";
      }
    } else {
      ASSERT_EQ(r.kind, "Font");
      std::optional<std::string> descriptor = ReadEntry(*images, r.path);
      ASSERT_TRUE(descriptor) << "no packed descriptor";
      // Each layer's picture, named relative to the descriptor.
      std::string folder = r.path.substr(0, r.path.find_last_of("\\/") + 1);
      const std::string command = "LayerSetImage ";
      size_t at = descriptor->find(command);
      ASSERT_NE(at, std::string::npos);
      for (; at != std::string::npos; at = descriptor->find(command, at + 1)) {
        size_t open = descriptor->find('"', at), close = descriptor->find('"', open + 1);
        ASSERT_LT(close, descriptor->find(';', at)) << "no quoted picture name";
        std::string picture = folder + descriptor->substr(open + 1, close - open - 1);
        EXPECT_TRUE(Zuvi::ImageLib::LoadImageFromPack(images, picture, false)) << picture;
      }
    }
  }
}

// The ids of a cell of content/README.md's table of sizes: "IMAGE_A, _B"
// names IMAGE_A and the id that ends in _B after the longest part of IMAGE_A
// it fits (IMAGE_MMENU_SUN1, _SUN2 -> IMAGE_MMENU_SUN2), and "X1..4" names
// X1 to X4.  Names that are no id of the table come back as they are.
std::vector<std::string> IdsOfSizeRow(const std::string& cell, const std::set<std::string>& ids) {
  std::vector<std::string> names;
  std::string first;
  std::string part;
  std::istringstream in(cell);
  while (std::getline(in, part, ',')) {
    part.erase(0, part.find_first_not_of(' '));
    part.erase(part.find_last_not_of(' ') + 1);
    std::vector<std::string> expanded = {part};
    size_t dots = part.find("..");
    if (dots != std::string::npos && dots > 0 && std::isdigit(static_cast<unsigned char>(part[dots - 1]))) {
      size_t start = dots;
      while (start > 0 && std::isdigit(static_cast<unsigned char>(part[start - 1]))) --start;
      const int from = std::atoi(part.c_str() + start), to = std::atoi(part.c_str() + dots + 2);
      expanded.clear();
      for (int n = from; n <= to; ++n) expanded.push_back(part.substr(0, start) + std::to_string(n));
    }
    for (const std::string& name : expanded) {
      std::string id = name;
      if (!name.empty() && name[0] == '_' && !first.empty()) {
        id = first + name;
        for (size_t at = first.rfind('_'); !ids.count(id) && at != std::string::npos && at > 0;
             at = first.rfind('_', at - 1))
          id = first.substr(0, at) + name;
        if (!ids.count(id)) id = name;
      }
      if (first.empty()) first = id;
      names.push_back(id);
    }
  }
  return names;
}

// Every picture that content/README.md's table gives one size (width x
// height, the whole picture) is drawn at that size: the layouts place and
// cut the pictures by these sizes.
TEST_F(PackedContent, PicturesHaveTheSizesTheTableOfSizesGives) {
  std::set<std::string> ids;
  std::map<std::string, std::string> pathOf;
  for (const Resource& r : manifest) {
    ids.insert(r.id);
    pathOf[r.id] = r.path;
  }
  EXPECT_EQ(IdsOfSizeRow("IMAGE_MMENU_SUN1, _SUN2", ids),
            (std::vector<std::string>{"IMAGE_MMENU_SUN1", "IMAGE_MMENU_SUN2"}));
  EXPECT_EQ(IdsOfSizeRow("IMAGE_MAPSCREEN_RING_L1..2, _RING_HL_L1..2", ids),
            (std::vector<std::string>{"IMAGE_MAPSCREEN_RING_L1", "IMAGE_MAPSCREEN_RING_L2",
                                      "IMAGE_MAPSCREEN_RING_HL_L1", "IMAGE_MAPSCREEN_RING_HL_L2"}));

  size_t checked = 0;
  std::istringstream readme(ReadText(kRoot + "content/README.md"));
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| IMAGE_", 0) != 0) continue;
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    if (cells.size() < 4 || cells[1].find("...") != std::string::npos) continue;
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(cells[3].c_str(), " %d%c%d %c", &w, &x, &h, &rest) != 3 || x != 'x') continue;
    for (const std::string& id : IdsOfSizeRow(cells[1], ids)) {
      SCOPED_TRACE(line);
      ASSERT_TRUE(pathOf.count(id)) << id << " is no id of the manifest";
      std::unique_ptr<Zuvi::ImageLib::Image> image = Zuvi::ImageLib::LoadImageFromPack(images, pathOf[id], false);
      ASSERT_TRUE(image) << id;
      EXPECT_EQ(image->width, w) << id;
      EXPECT_EQ(image->height, h) << id;
      ++checked;
    }
  }
  EXPECT_GT(checked, 50u);
}

// Levels in dB relative to full scale, as sox's "stats" reports them.
double PeakDb(const std::vector<int16_t>& pcm) {
  int peak = 0;
  for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
  return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

double RmsDb(const std::vector<int16_t>& pcm) {
  double sum = 0;
  for (int16_t v : pcm) sum += double(v) * v;
  return 10 * std::log10(std::max(sum / std::max<size_t>(pcm.size(), 1), 1.0) / (32768.0 * 32768.0));
}

TEST_F(PackedContent, EveryEffectHasTheOneLoudnessAndRoomAboveItsPeaks) {
  // The measures themselves: a square wave at half scale is -6 dBFS both
  // ways, a quiet click on silence has a high peak and a low RMS.
  std::vector<int16_t> square(1000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = i % 2 ? 16384 : -16384;
  EXPECT_NEAR(PeakDb(square), -6.02, 0.01);
  EXPECT_NEAR(RmsDb(square), -6.02, 0.01);
  std::vector<int16_t> click(10000);
  click[5000] = 32767;
  EXPECT_NEAR(PeakDb(click), 0.0, 0.01);
  EXPECT_NEAR(RmsDb(click), -40.0, 0.01);

  // The loudness content/soundkit.py brings every effect to, and the
  // effects' length: short cues of 0.1 to 1.5 s; the oven's working sound
  // loops while it bakes, so one pass of it may be longer.
  const double kTargetRmsDb = -20.0;
  const double kShortest = 0.1, kLongest = 1.5, kLongestLoop = 2.5;
  const std::set<std::string> loops = {"sounds/cakeoven_work.ogg"};
  size_t effects = 0;
  for (const Zuvi::DataPackEntry& e : images->Entries()) {
    const std::string& name = e.fullName;
    if (name.rfind("sounds/", 0) != 0 || fs::path(name).extension() != ".ogg") continue;
    SCOPED_TRACE(name);
    ++effects;
    std::optional<std::string> ogg = ReadEntry(*images, name);
    ASSERT_TRUE(ogg);
    int channels = 0;
    std::vector<int16_t> pcm = DecodeOgg(*ogg, &channels);
    ASSERT_FALSE(pcm.empty()) << "does not decode as 44.1 kHz Ogg Vorbis";
    ASSERT_GT(channels, 0);
    EXPECT_LE(PeakDb(pcm), -1.0);
    EXPECT_NEAR(RmsDb(pcm), kTargetRmsDb, 2.0);
    const double seconds = double(pcm.size()) / channels / 44100.0;
    EXPECT_GE(seconds, kShortest);
    EXPECT_LE(seconds, loops.count(name) ? kLongestLoop : kLongest);
  }
  // Every effect of the table lives in sounds/; none found would pass on nothing.
  EXPECT_GE(effects, size_t(std::count_if(manifest.begin(), manifest.end(), [](const Resource& r) {
              return r.kind == "Sound" && r.path.rfind("sounds\\", 0) == 0;
            })));
  EXPECT_GT(effects, 0u);
}

// Every id has its art: the pending list is empty, no id points at an
// interim file and none is packed.
TEST_F(PackedContent, NoIdIsPendingAndNoInterimFileIsPacked) {
  EXPECT_EQ(Lines(kRoot + "content/pending.txt"), std::vector<std::string>{});
  for (const Resource& r : table)
    EXPECT_NE(r.path.rfind("pending\\", 0), 0u) << r.id << " points at the interim file " << r.path;
  for (const Zuvi::DataPackEntry& e : images->Entries())
    EXPECT_NE(e.fullName.rfind("pending/", 0), 0u) << e.fullName << " is an interim file";
}

TEST_F(PackedContent, NoGameSourceOrDataFileNamesAPendingId) {
  // The check itself: a use by name or by its constant counts, a longer
  // name that merely begins with an id does not.
  std::vector<Resource> hud = {{"IMAGE_HUD", "Image", "Game", ""}, {"IMAGE_HUD_STAR", "Image", "Game", ""}};
  EXPECT_EQ(NamedIds("g.DrawImage(IMAGE_HUD, 0, 0);", hud), std::set<std::string>{"IMAGE_HUD"});
  EXPECT_EQ(NamedIds("Find(IMAGE_HUD_STAR_ID)", hud), std::set<std::string>{"IMAGE_HUD_STAR"});
  EXPECT_TRUE(NamedIds("IMAGE_HUDS IMAGE_HUD_STARS", hud).empty());

  std::set<std::string> pending;
  for (const std::string& id : Lines(kRoot + "content/pending.txt")) pending.insert(id);
  ASSERT_FALSE(table.empty());
  for (const std::string folder : {"game", "content/config", "content/music"}) {
    if (!fs::is_directory(kRoot + folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot + folder)) {
      if (!entry.is_regular_file()) continue;
      std::set<std::string> named = NamedIds(ReadText(entry.path().string()), table);
      // A file that names every id is a listing of the catalogue, not a use.
      if (named.size() == table.size()) continue;
      for (const std::string& id : named)
        EXPECT_FALSE(pending.count(id)) << fs::relative(entry.path(), kRoot).string() << " names " << id
                                        << ", which has no art yet";
    }
  }
}

TEST(PackedContainers, HoldEveryContentFileAndNoSource) {
  for (auto [folder, container] : std::map<std::string, std::string>{
           {"images", "images.dat"}, {"config", "config_eng.dat"}, {"music", "music.dat"}}) {
    SCOPED_TRACE(container);
    DataPack pack;
    ASSERT_TRUE(pack.Open(kData + container)) << pack.GetLastError();
    std::set<std::string> packed;
    for (const Zuvi::DataPackEntry& e : pack.Entries()) packed.insert(e.fullName);
    const std::string source = kRoot + "content/" + folder;
    EXPECT_EQ(packed, PackableFiles(source));
    for (const std::string& name : packed) {
      std::optional<std::string> bytes = ReadEntry(pack, name);
      ASSERT_TRUE(bytes) << name;
      EXPECT_EQ(*bytes, ReadText(source + "/" + name)) << name;
    }
  }
}

TEST(GameConfiguration, EveryXmlParsesWithDoubleQuotesOnly) {
  EXPECT_TRUE(SingleQuotedAttribute("<Cake name='egg'/>"));
  EXPECT_TRUE(SingleQuotedAttribute("<a x=\"1\" y='2'>t</a>"));
  EXPECT_FALSE(SingleQuotedAttribute("<Cake name=\"Posy's\">Posy's cake</Cake><!-- it's -->"));

  DataPack pack;
  ASSERT_TRUE(pack.Open(kData + "config_eng.dat")) << pack.GetLastError();
  for (const Zuvi::DataPackEntry& e : pack.Entries()) {
    if (fs::path(e.fullName).extension() != ".xml") continue;
    SCOPED_TRACE(e.fullName);
    std::optional<std::string> text = ReadEntry(pack, e.fullName);
    ASSERT_TRUE(text);
    TiXmlDocument document;
    document.Parse(text->c_str());
    EXPECT_FALSE(document.Error()) << document.ErrorDesc() << " on line " << document.ErrorRow();
    EXPECT_FALSE(SingleQuotedAttribute(*text));
    // And the game's own reader gets to the end without a complaint.
    Zuvi::XMLParser parser;
    ASSERT_TRUE(parser.OpenBuffer(text->data(), int(text->size()), e.fullName));
    Zuvi::XMLItem item;
    while (parser.ReadNext(item)) {
    }
    EXPECT_EQ(parser.GetErrorText(), "");
  }
}

// The values of every "music" attribute of a document, at any depth.
void CollectMusic(const TiXmlElement* element, std::set<std::string>& names) {
  for (; element; element = element->NextSiblingElement()) {
    if (const char* music = element->Attribute("music")) names.insert(music);
    CollectMusic(element->FirstChildElement(), names);
  }
}

TEST(GameConfiguration, EveryMusicEntryIsAPackedSong) {
  DataPack config, music;
  ASSERT_TRUE(config.Open(kData + "config_eng.dat")) << config.GetLastError();
  ASSERT_TRUE(music.Open(kData + "music.dat")) << music.GetLastError();
  std::set<std::string> names;
  for (const Zuvi::DataPackEntry& e : config.Entries()) {
    if (fs::path(e.fullName).extension() != ".xml") continue;
    std::optional<std::string> text = ReadEntry(config, e.fullName);
    ASSERT_TRUE(text) << e.fullName;
    TiXmlDocument document;
    document.Parse(text->c_str());
    CollectMusic(document.FirstChildElement(), names);
  }
  // The level files name their songs; none named would make this pass on nothing.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::optional<std::string> song = ReadEntry(music, name);
    ASSERT_TRUE(song) << name << " is not in music.dat";
    EXPECT_FALSE(DecodeOgg(*song).empty()) << name << " does not decode as 44.1 kHz Ogg Vorbis";
  }
}

// Every value of an attribute of a game XML that names a file (by its
// extension) is an entry of the container the game reads it from: XML of
// the configuration, songs of the music container, pictures and sounds of
// the image container.
void CollectFiles(const TiXmlElement* element, std::vector<std::pair<std::string, std::string>>& files) {
  for (; element; element = element->NextSiblingElement()) {
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
      std::string ext = fs::path(a->Value()).extension().string();
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".xml" || ext == ".ogg" || ext == ".png" || ext == ".jpg" || ext == ".txt")
        files.emplace_back(a->Name(), a->Value());
    }
    CollectFiles(element->FirstChildElement(), files);
  }
}

TEST(GameConfiguration, EveryFileTheDataNamesIsPacked) {
  DataPack config, music, images;
  ASSERT_TRUE(config.Open(kData + "config_eng.dat")) << config.GetLastError();
  ASSERT_TRUE(music.Open(kData + "music.dat")) << music.GetLastError();
  ASSERT_TRUE(images.Open(kData + "images.dat")) << images.GetLastError();
  size_t named = 0;
  for (const Zuvi::DataPackEntry& e : config.Entries()) {
    if (fs::path(e.fullName).extension() != ".xml") continue;
    std::optional<std::string> text = ReadEntry(config, e.fullName);
    ASSERT_TRUE(text) << e.fullName;
    TiXmlDocument document;
    document.Parse(text->c_str());
    std::vector<std::pair<std::string, std::string>> files;
    CollectFiles(document.FirstChildElement(), files);
    for (const auto& [attribute, file] : files) {
      // A level's background file is kept with its record but never read
      // (content/config/README-levels.md): it may stay absent.
      if (attribute == "name_xml_bkgrd") continue;
      ++named;
      std::string ext = fs::path(file).extension().string();
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      DataPack& pack = ext == ".xml" ? config : (ext == ".ogg" && attribute == "music") ? music : images;
      EXPECT_TRUE(ReadEntry(pack, file)) << e.fullName << ": " << attribute << "=\"" << file << "\" is not packed";
    }
  }
  // The career's level files and kitchens are named this way.
  EXPECT_GT(named, 0u);
}

// The manifest and any other XML of the image and music containers are read
// by the game's XMLParser too: double quotes only, and it reads them to the
// end without a complaint.
TEST(PackedContainers, EveryXmlOutsideTheConfigurationIsDoubleQuoted) {
  size_t documents = 0;
  for (const std::string container : {"images.dat", "music.dat"}) {
    DataPack pack;
    ASSERT_TRUE(pack.Open(kData + container)) << pack.GetLastError();
    for (const Zuvi::DataPackEntry& e : pack.Entries()) {
      if (fs::path(e.fullName).extension() != ".xml") continue;
      SCOPED_TRACE(container + ": " + e.fullName);
      ++documents;
      std::optional<std::string> text = ReadEntry(pack, e.fullName);
      ASSERT_TRUE(text);
      EXPECT_FALSE(SingleQuotedAttribute(*text));
      Zuvi::XMLParser parser;
      ASSERT_TRUE(parser.OpenBuffer(text->data(), int(text->size()), e.fullName));
      Zuvi::XMLItem item;
      while (parser.ReadNext(item)) {
      }
      EXPECT_EQ(parser.GetErrorText(), "");
    }
  }
  EXPECT_GE(documents, 1u);  // the manifest at least
}

// How a looping song joins its end to its start, channel by channel: the step
// across the joint, and the largest step the waveform itself takes within
// 10 ms on either side of it.  A click is a jump the music does not make
// around it: a joint step no larger than its neighbours' largest one is part
// of the waveform (a bass note moving that fast), a larger one is heard as a
// tick on every loop.
struct LoopJoint {
  int step = 0, around = 0;
};

std::vector<LoopJoint> LoopJoints(const std::vector<int16_t>& pcm, int channels) {
  std::vector<LoopJoint> joints;
  const size_t frames = pcm.size() / size_t(channels), window = 441;
  if (frames < 2 * window + 2) return joints;
  auto at = [&](size_t frame, int c) { return int(pcm[frame * size_t(channels) + size_t(c)]); };
  for (int c = 0; c < channels; ++c) {
    LoopJoint j;
    j.step = std::abs(at(frames - 1, c) - at(0, c));
    for (size_t f = 0; f + 1 < window; ++f) {
      j.around = std::max(j.around, std::abs(at(f + 1, c) - at(f, c)));
      j.around = std::max(j.around, std::abs(at(frames - window + f + 1, c) - at(frames - window + f, c)));
    }
    joints.push_back(j);
  }
  return joints;
}

TEST(Songs, EverySongIsUnderItsSizeAndLoopsWithoutAClick) {
  // The measure: a tone of whole cycles joins smoothly; the same tone cut a
  // quarter of a cycle early ends on its crest and jumps back to zero.
  auto tone = [](size_t frames) {
    std::vector<int16_t> pcm(frames * 2);
    for (size_t i = 0; i < frames; ++i)
      pcm[2 * i] = pcm[2 * i + 1] = int16_t(16000 * std::sin(2 * M_PI * 441.0 * double(i) / 44100.0));
    return pcm;
  };
  for (const LoopJoint& j : LoopJoints(tone(44100), 2)) EXPECT_LE(j.step, j.around);
  for (const LoopJoint& j : LoopJoints(tone(44100 - 25), 2)) EXPECT_GT(j.step, 5 * j.around);

  const size_t kMaxBytes = 1000 * 1024;
  DataPack music;
  ASSERT_TRUE(music.Open(kData + "music.dat")) << music.GetLastError();
  size_t songs = 0;
  for (const Zuvi::DataPackEntry& e : music.Entries()) {
    if (fs::path(e.fullName).extension() != ".ogg") continue;
    SCOPED_TRACE(e.fullName);
    ++songs;
    std::optional<std::string> song = ReadEntry(music, e.fullName);
    ASSERT_TRUE(song);
    EXPECT_LT(song->size(), kMaxBytes);
    int channels = 0;
    std::vector<int16_t> pcm = DecodeOgg(*song, &channels);
    ASSERT_FALSE(pcm.empty()) << "does not decode as 44.1 kHz Ogg Vorbis";
    std::vector<LoopJoint> joints = LoopJoints(pcm, channels);
    ASSERT_EQ(joints.size(), size_t(channels));
    for (const LoopJoint& j : joints) EXPECT_LE(j.step, j.around) << "a click where the song starts over";
  }
  EXPECT_GE(songs, 9u);
}

// The shop's layout: without its finish button the shop cannot be left, and
// without the buy button nothing can be bought.  Both lie on the screen
// with a picture of the table.
TEST(GameConfiguration, ShopLayoutHasItsFinishAndBuyButtons) {
  DataPack pack;
  ASSERT_TRUE(pack.Open(kData + "config_eng.dat")) << pack.GetLastError();
  std::optional<std::string> text = ReadEntry(pack, "ShopCareerScreen/shop_env.xml");
  ASSERT_TRUE(text);
  TiXmlDocument document;
  document.Parse(text->c_str());
  const TiXmlElement* root = document.FirstChildElement("RenderBackground");
  ASSERT_NE(root, nullptr);
  std::set<std::string> tableIds;
  std::ifstream table(kRoot + "content/resources.tsv");
  for (std::string line; std::getline(table, line);) tableIds.insert(line.substr(0, line.find('\t')));
  std::set<std::string> found;
  for (const TiXmlElement* b = root->FirstChildElement("Button"); b; b = b->NextSiblingElement("Button")) {
    const std::string guid = b->Attribute("guid") ? b->Attribute("guid") : "";
    SCOPED_TRACE(guid);
    found.insert(guid);
    int x = -1, y = -1, w = 0, h = 0;
    b->QueryIntAttribute("x", &x);
    b->QueryIntAttribute("y", &y);
    b->QueryIntAttribute("w", &w);
    b->QueryIntAttribute("h", &h);
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= 800 && y + h <= 600);
    EXPECT_FALSE(std::string(b->Attribute("text") ? b->Attribute("text") : "").empty());
    const char* img = b->Attribute("img");
    EXPECT_TRUE(img && tableIds.count(img)) << (img ? img : "no img");
  }
  EXPECT_TRUE(found.count("finish"));
  EXPECT_TRUE(found.count("buy"));
}

}  // namespace
