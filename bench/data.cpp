// Data container and XML parser throughput against their peers.
//
//   container-read-20MB: every entry of a 20 MB container through DataPack
//     (seek, read, RC4, inflate) against zlib's uncompress of the same
//     (already decrypted) blocks from memory.
//   xml-read-1MB: XMLParser reading a 1 MB file item by item against TinyXML
//     parsing the same file into its document.
#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "platform/FileSystem.h"

namespace {

struct Fixture {
  std::filesystem::path folder;
  std::string container;
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> zlibBlocks;  // decrypted blocks
  std::vector<uint32_t> realSizes;
  std::string xmlFile;

  Fixture() {
    folder = std::filesystem::temp_directory_path() / ("bench_data_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    BuildContainer();
    BuildXml();
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  // Entries that pack about 2:1, like the game's mix of XML, art and sound.
  void BuildContainer() {
    std::mt19937 rng(7);
    std::vector<std::string> contents;
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("root");
    doc.LinkEndChild(root);
    uint64_t position = 0;
    for (int i = 0; position < 20u * 1024 * 1024; ++i) {
      std::string s(400 * 1024 + (rng() % 400) * 1024, '\0');
      uint8_t value = 0;
      for (size_t k = 0; k < s.size(); ++k) {
        if (rng() % 3 == 0) value = uint8_t(rng());
        s[k] = char(value);
      }
      std::string name = "images/entry" + std::to_string(i) + ".png";
      uint32_t packed = Zuvi::PackedSize(s);
      auto* file = new TiXmlElement("file");
      file->SetAttribute("name", name.substr(7));
      file->SetAttribute("real_size", std::to_string(s.size()));
      file->SetAttribute("size", std::to_string(packed));
      file->SetAttribute("position", std::to_string(position));
      file->SetAttribute("path", "images/");
      root->LinkEndChild(file);
      position += packed;
      names.push_back(name);
      realSizes.push_back(uint32_t(s.size()));
      uLongf length = compressBound(s.size() + 1);
      std::vector<uint8_t> block(length);
      compress(block.data(), &length, reinterpret_cast<const Bytef*>(s.c_str()), s.size() + 1);
      block.resize(length);
      zlibBlocks.push_back(std::move(block));
      contents.push_back(std::move(s));
    }
    container = (folder / "images.dat").string();
    Zuvi::DataPack writer;
    if (!writer.Write(Zuvi::XmlDocumentToText(doc), contents, container)) std::abort();
  }

  void BuildXml() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ResourceManifest>\n";
    for (int g = 0; xml.size() < 1024 * 1024; ++g) {
      xml += "  <Resources id=\"Group" + std::to_string(g) + "\">\n";
      for (int i = 0; i < 20; ++i) {
        std::string n = std::to_string(g * 20 + i);
        xml += "    <Image id=\"IMAGE_CAKE_" + n + "\" path=\"images\\cakes\\cake" + n +
               "\" rows=\"2\" cols=\"4\" alphaimage=\"images\\cakes\\_cake" + n + "\"/>\n";
        xml += "    <Sound id=\"SOUND_" + n + "\" path=\"sounds\\ding" + n + "\">Ding &amp; dong " + n + "</Sound>\n";
      }
      xml += "  </Resources>\n";
    }
    xml += "</ResourceManifest>\n";
    xmlFile = (folder / "manifest.xml").string();
    if (!Platform::WriteFileAtomic(xmlFile, xml)) std::abort();
  }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void ContainerOurs(benchmark::State& state) {
  Fixture& f = Data();
  Zuvi::DataPack pack;
  if (!pack.Open(f.container)) std::abort();
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      char missing[] = "error";
      char* data = missing;
      int size = 0;
      pack.ReadEntry(data, size, name);
      if (data == missing) std::abort();
      benchmark::DoNotOptimize(data[size / 2]);
      bytes += size_t(size);
      std::free(data);
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}

void ContainerPeer(benchmark::State& state) {
  Fixture& f = Data();
  size_t bytes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < f.zlibBlocks.size(); ++i) {
      uLongf size = f.realSizes[i] + 1;
      auto* out = static_cast<Bytef*>(std::malloc(size));
      if (uncompress(out, &size, f.zlibBlocks[i].data(), f.zlibBlocks[i].size()) != Z_OK) std::abort();
      benchmark::DoNotOptimize(out[size / 2]);
      bytes += size;
      std::free(out);
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}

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

void XmlPeer(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) {
    TiXmlDocument doc;
    if (!doc.LoadFile(f.xmlFile.c_str())) std::abort();
    benchmark::DoNotOptimize(doc.RootElement());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("container-read-20MB:ours", ContainerOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("container-read-20MB:peer", ContainerPeer)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("xml-read-1MB:ours", XmlOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("xml-read-1MB:peer", XmlPeer)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
