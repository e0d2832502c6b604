// Resource group loading against its peer.
//
//   group-load-300-png: the resource manager loading a group of 300 sprite
//     PNGs (32 to 160 pixels square, soft-edged, many colours) from the image
//     container into display images and freeing them again, against libpng
//     decoding the same PNG files from memory into ARGB pixels.  Both hold
//     all 300 pictures until the end of the pass, as a loaded group does.
//     Ours also reads each entry out of the container (RC4 and inflate),
//     looks for the alpha companion file and tries the palette form, as the
//     game's loads do.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "framework/graphics/DDImage.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kImages = 300;
constexpr int kSizes[] = {32, 48, 64, 96, 128, 160};

// The id of sprite i ("s" + i, built by appending: the operator+ form trips a
// false overlap warning of the compiler).
std::string SpriteId(int i) {
  std::string id("s");
  id += std::to_string(i);
  return id;
}

struct Fixture {
  std::filesystem::path folder;
  std::string container;
  std::vector<std::string> pngs;  // the files' bytes

  Fixture() {
    folder = std::filesystem::temp_directory_path() / ("bench_resources_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> names, contents;
    std::string manifest = "<ResourceManifest>\n<Resources id=\"Sprites\">\n<SetDefaults path=\"sprites\"/>\n";
    const std::string scratch = (folder / "sprite.png").string();
    for (int i = 0; i < kImages; ++i) {
      int size = kSizes[i % std::size(kSizes)];
      std::vector<uint32_t> px = Bench::MakeSprite(size);
      // Each sprite a little different, as a game's are.
      for (uint32_t& p : px) p ^= uint32_t(i * 0x010203) & 0x00FFFFFFu;
      Zuvi::ImageLib::Image image;
      image.width = image.height = size;
      image.pixels = static_cast<uint32_t*>(std::malloc(px.size() * 4));
      std::memcpy(image.pixels, px.data(), px.size() * 4);
      std::string bytes;
      if (!Zuvi::ImageLib::WritePng(scratch, &image) || !Platform::ReadWholeFile(scratch, bytes)) std::abort();
      std::string name = SpriteId(i) + ".png";
      pngs.push_back(bytes);
      names.push_back("sprites/" + name);
      contents.push_back(std::move(bytes));
      manifest += "<Image path=\"" + name + "\"/>\n";
    }
    manifest += "</Resources>\n</ResourceManifest>\n";
    names.push_back("properties/resources.xml");
    contents.push_back(manifest);
    container = (folder / "images.dat").string();
    std::string error;
    std::string index = Zuvi::MakeIndexText(names, contents, error);
    Zuvi::DataPack writer;
    if (index.empty() || !writer.Write(index, contents, container)) std::abort();
  }
  ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// libpng's decoding of one sprite file.
std::unique_ptr<uint32_t[]> DecodePeer(const std::string& bytes, int& width, size_t& count) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) std::abort();
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on this machine
  count = size_t(image.width) * image.height;
  auto pixels = std::make_unique_for_overwrite<uint32_t[]>(count);
  if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) std::abort();
  width = int(image.width);
  return pixels;
}

// A manager on the fixture's container with its manifest read.
std::unique_ptr<Zuvi::ResourceManager> OpenManager() {
  Fixture& f = Data();
  auto manager = std::make_unique<Zuvi::ResourceManager>(nullptr);
  manager->imagePack = new Zuvi::DataPack();
  if (!manager->imagePack->Open(f.container) || !manager->ParseManifest("properties\\resources.xml")) std::abort();
  return manager;
}

void GroupLoadOurs(benchmark::State& state) {
  std::unique_ptr<Zuvi::ResourceManager> manager = OpenManager();
  for (auto _ : state) {
    if (!manager->LoadGroup("Sprites")) std::abort();
    manager->FreeGroup("Sprites");
  }
}

// The same output on both sides: every sprite of the loaded group has the
// size and the very pixels libpng decodes from its file.
bool GroupLoadCheck(std::string& why) {
  Fixture& f = Data();
  std::unique_ptr<Zuvi::ResourceManager> manager = OpenManager();
  if (!manager->LoadGroup("Sprites")) {
    why = "the group did not load";
    return false;
  }
  bool same = true;
  for (int i = 0; i < kImages && same; ++i) {
    auto* image = static_cast<Zuvi::DDImage*>(manager->RequireImage(SpriteId(i)));
    int width = 0;
    size_t count = 0;
    std::unique_ptr<uint32_t[]> peer = DecodePeer(f.pngs[i], width, count);
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    same = bits && image->mWidth == width && size_t(image->mWidth) * image->mHeight == count &&
           std::memcmp(bits, peer.get(), count * 4) == 0;
    if (!same) why = "sprite " + SpriteId(i) + " differs from libpng's decoding";
  }
  manager->FreeGroup("Sprites");
  return same;
}

// The same output as a group load: all the pictures at once, freed together
// at the end of each pass, as FreeGroup frees ours.
void GroupLoadPeer(benchmark::State& state) {
  Fixture& f = Data();
  std::vector<std::unique_ptr<uint32_t[]>> pictures(kImages);
  for (auto _ : state) {
    for (int i = 0; i < kImages; ++i) {
      int width = 0;
      size_t count = 0;
      pictures[i] = DecodePeer(f.pngs[i], width, count);
      benchmark::DoNotOptimize(pictures[i][size_t(width)]);
    }
    for (auto& picture : pictures) picture.reset();
  }
}

const bool registered = Bench::RegisterPairs({{"group-load-300-png", GroupLoadOurs, GroupLoadPeer, GroupLoadCheck}});

}  // namespace

int main(int argc, char** argv) { return Bench::Main(argc, argv); }
