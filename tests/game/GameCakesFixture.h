// The game as its content tests see it: the build's containers linked, the
// "Game" group loaded and bound, the cake catalogue read from the
// configuration container; with the helpers that build cakes from catalogue
// parts and write the sheets scripts/shots.sh collects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "game/level/Cake.h"
#include "game/level/CakeCatalogue.h"

class GameCakesTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    LinkAllContainers();
    app = std::make_unique<GameTest::TestGameApp>();
    app->Init();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    app->LoaderBody();
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
    catalogue.owner = app.get();
    ASSERT_TRUE(catalogue.Load("MainConfig\\cakes.xml")) << catalogue.loadError;
  }
  void TearDown() override {
    app.reset();
    GameFolderTest::TearDown();
  }

  // One layer as the machines make it from a catalogue part, stacked on the
  // cake.
  static void AddPart(Cake& cake, CakeLayerKind kind, const CakePart& part, bool small) {
    ASSERT_NE(part.image, nullptr);
    auto layer = std::make_unique<CakeLayer>(kind == kLayerCookie ? kLayerBase : kind);
    layer->kind = kind;
    layer->SetImage(small ? part.smallImage : part.image);
    layer->UpdateSizeFromImage();
    layer->step = small ? part.heightSm : part.height;
    layer->offsetY = small ? part.heightSmD : part.heightD;
    layer->xDec = static_cast<float>(part.xDec);
    ASSERT_TRUE(cake.AddLayer(layer));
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

  std::unique_ptr<GameTest::TestGameApp> app;
  CakeCatalogue catalogue;
};
