// A scratch folder for the game's start-up tests: the working folder, the
// settings and the user's data folder all live in it, and the containers
// the build packed can be linked into its data/ folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/ImageLib.h"
#include "framework/widgets/WidgetManager.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/shell/LoadingScreen.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

// Clears every image and font global of the resource catalogue for its
// lifetime: a group freed by an earlier test leaves them naming released
// images and fonts, which readers of the game's data would otherwise write
// into and screens would copy their button fonts from.
class UnboundImages {
 public:
  UnboundImages() {
    for (const ResourceEntry& entry : gResourceTable)
      if (entry.kind == ResourceKind::Image)
        Clear(static_cast<Zuvi::Image**>(entry.global), images_);
      else if (entry.kind == ResourceKind::Font)
        Clear(static_cast<Zuvi::Font**>(entry.global), fonts_);
  }
  ~UnboundImages() {
    for (auto& [slot, image] : images_) *slot = image;
    for (auto& [slot, font] : fonts_) *slot = font;
  }

 private:
  template <typename T>
  static void Clear(T** slot, std::vector<std::pair<T**, T*>>& saved) {
    saved.push_back({slot, *slot});
    *slot = nullptr;
  }
  std::vector<std::pair<Zuvi::Image**, Zuvi::Image*>> images_;
  std::vector<std::pair<Zuvi::Font**, Zuvi::Font*>> fonts_;
};

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    root = std::filesystem::path(TEST_HOME_DIR) /
           ("game_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories(root / "share");
    ASSERT_EQ(::chdir(root.c_str()), 0);
    oldConfig_ = Env("XDG_CONFIG_HOME");
    oldData_ = Env("XDG_DATA_HOME");
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::filesystem::remove_all(root);
  }

  // Links the build's packed container into data/.
  void LinkContainer(const std::string& name) {
    std::filesystem::create_symlink(std::filesystem::path(TEST_BINARY_DIR) / "data" / name, root / "data" / name);
  }
  // Writes data/config_eng.dat with those entries and opens it: a container
  // for a game's configPack (the caller owns it); null when it fails.
  Zuvi::DataPack* WriteConfigPack(const std::vector<std::string>& names, const std::vector<std::string>& contents) {
    std::string error;
    Zuvi::DataPack writer;
    if (!writer.Write(Zuvi::MakeIndexText(names, contents, error), contents, "data/config_eng.dat")) return nullptr;
    auto* pack = new Zuvi::DataPack();
    if (!pack->Open("data/config_eng.dat")) {
      delete pack;
      return nullptr;
    }
    return pack;
  }
  void LinkAllContainers() {
    for (const char* name : {"images.dat", "config_eng.dat", "music.dat"}) LinkContainer(name);
  }

  std::filesystem::path root;

 private:
  static std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
  }
  std::string oldDir_, oldConfig_, oldData_;
};

// The scratch folder with its save folder made, and what the program logs
// while a test runs collected in log.
class SaveFolderTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    std::filesystem::create_directories(root / "save");
    Platform::SetDebugOutputHook([this](const std::string& text) { log += text; });
  }
  void TearDown() override {
    Platform::SetFileFaultHook(nullptr);
    Platform::SetDebugOutputHook(nullptr);
    GameFolderTest::TearDown();
  }

  std::string log;
  // Boxes the game shows are answered and kept, never shown.
  Platform::MessageBoxCapture boxes;
};

// The game's built containers in the scratch folder and a test application
// started on them (Init); StartApp(true) also runs the loader, so that the
// title's groups are loaded and bound.
class StartedGameTest : public GameFolderTest {
 protected:
  void StartApp(bool load) {
    LinkAllContainers();
    app = std::make_unique<GameTest::TestGameApp>();
    app->Init();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    if (!load) return;
    app->LoaderBody();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
  }
  void TearDown() override {
    app.reset();
    GameFolderTest::TearDown();
  }

  // The end of the title as its fade brings it: the loading screen leaves the
  // tree and is deleted later, then the application takes over.
  void FinishTitle() {
    if (Zuvi::Widget* title = app->loadingScreen; title && app->widgetManager->HasChild(title)) {
      app->widgetManager->RemoveWidget(title);
      app->DeleteWidgetLater(title);
    }
    app->TitleFinished();
  }

  // The configuration files as plain files of the working folder, as a game
  // built without containers finds them; the application's configuration
  // container is closed.
  void UsePlainConfiguration() {
    delete app->configPack;
    app->configPack = nullptr;
    const std::filesystem::path config = std::filesystem::path(PROJECT_SOURCE_DIR) / "content" / "config";
    for (const auto& entry : std::filesystem::directory_iterator(config))
      if (entry.is_directory() && entry.path().filename() != "MainConfig")
        std::filesystem::create_directory_symlink(entry.path(), root / entry.path().filename());
    std::filesystem::create_directories(root / "MainConfig");
    for (const char* name : {"cakes.xml", "customers.xml", "levels_career.xml"})
      std::filesystem::create_symlink(config / "MainConfig" / name, root / "MainConfig" / name);
  }

  // $SHOTS_DIR, else shots/<name> under the build folder; made when missing.
  static std::string ShotsDir(const std::string& name) {
    const char* dir = std::getenv("SHOTS_DIR");
    std::string path = dir && *dir ? dir : std::string(TEST_BINARY_DIR) + "/shots/" + name;
    std::filesystem::create_directories(path);
    return path;
  }

  // Writes the sheet as a PNG file.
  static void WriteSheet(Zuvi::MemoryImage& sheet, const std::string& path) {
    Zuvi::ImageLib::Image out;
    out.width = sheet.GetWidth();
    out.height = sheet.GetHeight();
    out.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * out.width * out.height));
    std::memcpy(out.pixels, sheet.GetBits(), sizeof(uint32_t) * out.width * out.height);
    EXPECT_TRUE(Zuvi::ImageLib::WritePng(path, &out)) << path;
  }

  // Every visible top-level widget of the application's tree, bottom first,
  // into an 800x600 screen.
  void DrawScreen(Zuvi::MemoryImage& screen) {
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    GameTest::DrawWidgetTree(app->widgetManager, g);
  }
  // The screen as drawn, written as shots/<area>/<name>.
  void ShotOfScreen(const std::string& area, const std::string& name) {
    Zuvi::MemoryImage screen;
    DrawScreen(screen);
    WriteSheet(screen, ShotsDir(area) + "/" + name);
  }

  std::unique_ptr<GameTest::TestGameApp> app;
};
