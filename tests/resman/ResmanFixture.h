// Shared set-up of the resource manager tests: an application that records
// its fatal-error boxes, a scratch folder the test works in, and small
// containers and pictures built on the spot.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/ZuviAppBase.h"
#include "framework/audio/DSoundManager.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/resources/ResourceManager.h"
#include "platform/FileSystem.h"
#include "platform/audio/AudioDevice.h"

class RecordingApp : public Zuvi::ZuviAppBase {
 public:
  void ShowFatalError(const std::string& text) override { errors.push_back(text); }
  void LoaderBody() override {
    if (loaderBody) loaderBody();
  }
  std::vector<std::string> errors;
  std::function<void()> loaderBody;  // runs on the loading thread
};

// Entry name (with '/' folders) and its bytes.
using PackFiles = std::vector<std::pair<std::string, std::string>>;

class ResmanFixture : public ::testing::Test {
 protected:
  // Stands for the main window: a sound manager with a window has a device.
  static constexpr Platform::WindowHandle kWindow = 1;

  void SetUp() override {
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    root_ = std::filesystem::path(TEST_HOME_DIR) / ("resman_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data");
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    app = std::make_unique<RecordingApp>();
    manager = app->resourceManager;
    // Sounds decode into a device that plays nowhere.
    Platform::SetAudioOutput(Platform::AudioOutput::Null);
    app->soundManager = new Zuvi::DSoundManager(kWindow, false);
  }
  void TearDown() override {
    // The manager leaves loaded objects to whoever frees the groups.
    manager->FreeGroup("");
    app.reset();
    Platform::SetAudioOutput(Platform::AudioOutput::System);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::filesystem::remove_all(root_);
  }

  // A PNG whose pixel (x, y) is color(x, y) (0xAARRGGBB).
  static std::string Png(int width, int height, const std::function<uint32_t(int, int)>& color) {
    Zuvi::ImageLib::Image image;
    image.width = width;
    image.height = height;
    image.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(width) * size_t(height)));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.pixels[y * width + x] = color(x, y);
    std::string path = std::filesystem::temp_directory_path() / ("resman_png_" + std::to_string(::getpid()));
    std::string bytes;
    EXPECT_TRUE(Zuvi::ImageLib::WritePng(path, &image));
    EXPECT_TRUE(Platform::ReadWholeFile(path, bytes));
    std::filesystem::remove(path);
    return bytes;
  }
  static std::string Solid(int width, int height, uint32_t color) {
    return Png(width, height, [color](int, int) { return color; });
  }

  // The container "data/images.dat" holding the files.
  static void WritePack(const PackFiles& files, const std::string& container = "data/images.dat") {
    std::vector<std::string> names, contents;
    for (const auto& [name, bytes] : files) {
      names.push_back(name);
      contents.push_back(bytes);
    }
    std::string error;
    std::string index = Zuvi::MakeIndexText(names, contents, error);
    ASSERT_FALSE(index.empty()) << error;
    Zuvi::DataPack writer;
    ASSERT_TRUE(writer.Write(index, contents, container)) << writer.GetLastError();
  }

  static std::string OggTone() {
    std::string bytes;
    EXPECT_TRUE(Platform::ReadWholeFile(std::string(PROJECT_SOURCE_DIR) + "/tests/audio/data/tone_mono.ogg", bytes));
    return bytes;
  }

  static std::string Manifest(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "</ResourceManifest>\n";
  }

  // Writes the files into the container, opens it and reads the manifest
  // from it as "properties\resources.xml".
  void OpenPackWithManifest(PackFiles files, const std::string& manifestBody) {
    files.emplace_back("properties/resources.xml", Manifest(manifestBody));
    WritePack(files);
    manager->OpenImagePack();
    ASSERT_NE(manager->imagePack, nullptr);
    ASSERT_TRUE(manager->ParseManifest("properties\\resources.xml")) << manager->GetErrorText();
  }

  template <class Res>
  Res* Record(const Zuvi::ResourceManager::ResMap& table, const std::string& id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : static_cast<Res*>(it->second.get());
  }
  Zuvi::ResourceManager::ImageRes* ImageRecord(const std::string& id) {
    return Record<Zuvi::ResourceManager::ImageRes>(manager->Images(), id);
  }
  Zuvi::ResourceManager::SoundRes* SoundRecord(const std::string& id) {
    return Record<Zuvi::ResourceManager::SoundRes>(manager->Sounds(), id);
  }
  Zuvi::ResourceManager::FontRes* FontRecord(const std::string& id) {
    return Record<Zuvi::ResourceManager::FontRes>(manager->Fonts(), id);
  }

  std::unique_ptr<RecordingApp> app;
  Zuvi::ResourceManager* manager = nullptr;

 private:
  std::filesystem::path root_;
  std::string oldDir_;
};
