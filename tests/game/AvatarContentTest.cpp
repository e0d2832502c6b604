// The heroine as the game draws her from the packed pictures: the sheet that
// scripts/shots.sh writes (to $SHOTS_DIR, else shots/heroine under the build
// folder), one frame of every facing, empty-handed and carrying a cake.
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
#include "game/level/Avatar.h"
#include "game/level/Cake.h"
#include "game/level/CakeCatalogue.h"
#include "game/resources/ResourceCatalogue.h"
#include "platform/FileSystem.h"

namespace {

// The game's containers with the "Game" group loaded and bound, and the cake
// catalogue read.
class GameHeroine : public GameFolderTest {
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
  std::unique_ptr<GameTest::TestGameApp> app;
  CakeCatalogue catalogue;
};

std::string ShotsDir() {
  const char* dir = std::getenv("SHOTS_DIR");
  std::string path = dir && *dir ? dir : std::string(TEST_BINARY_DIR) + "/shots/heroine";
  std::filesystem::create_directories(path);
  return path;
}

// One layer as the machines make it from a catalogue part.
void AddPart(Cake& cake, CakeLayerKind kind, const CakePart& part, bool small) {
  auto layer = std::make_unique<CakeLayer>(kind);
  layer->SetImage(small ? part.smallImage : part.image);
  layer->UpdateSizeFromImage();
  layer->step = small ? part.heightSm : part.height;
  layer->offsetY = small ? part.heightSmD : part.heightD;
  layer->xDec = static_cast<float>(part.xDec);
  ASSERT_TRUE(cake.AddLayer(layer));
}

// The nine facings of each set in the order up, down, left, right,
// down-left, down-right, up-left, up-right, standing, and where the carried
// cake stands in each carrying strip (content/images/posy/cake-points.md).
struct Facing {
  const char* image;
  const char* cakeImage;
  float xCake, yCake;
  bool inFront;
};
const Facing kFacings[9] = {
    {"IMAGE_POSY_NORTH", "IMAGE_POSY_NORTH_CAKE", 48, 98, true},
    {"IMAGE_POSY_SOUTH", "IMAGE_POSY_SOUTH_CAKE", 48, 105, false},
    {"IMAGE_POSY_WEST", "IMAGE_POSY_WEST_CAKE", 31, 101, false},
    {"IMAGE_POSY_EAST", "IMAGE_POSY_EAST_CAKE", 65, 101, false},
    {"IMAGE_POSY_SOUTH_WEST", "IMAGE_POSY_SOUTH_WEST_CAKE", 36, 104, false},
    {"IMAGE_POSY_SOUTH_EAST", "IMAGE_POSY_SOUTH_EAST_CAKE", 60, 104, false},
    {"IMAGE_POSY_NORTH_WEST", "IMAGE_POSY_NORTH_WEST_CAKE", 36, 99, true},
    {"IMAGE_POSY_NORTH_EAST", "IMAGE_POSY_NORTH_EAST_CAKE", 60, 99, true},
    {"IMAGE_POSY_NONE", "IMAGE_POSY_NONE_CAKE", 54, 105, false},
};

// Row 1 empty-handed, row 2 carrying a two-tier decorated cake, one column
// per facing, at the scale of the bottom of the screen (1.0; the cake 0.42).
TEST_F(GameHeroine, SheetOfEveryFacingEmptyHandedAndCarrying) {
  std::string xml = R"(<Avatar speed="4.2" cakelines="9">)";
  for (int set = 0; set < 2; ++set)
    for (const Facing& f : kFacings)
      xml += std::string("<Animation image=\"") + (set ? f.cakeImage : f.image) +
             "\" scale=\"1\" count=\"8\" is_vertical=\"1\" speed=\"2.5\" y_dec=\"4\" x_cake=\"" +
             std::to_string(static_cast<int>(f.xCake)) + "\" y_cake=\"" + std::to_string(static_cast<int>(f.yCake)) +
             "\" render=\"" + (set && f.inFront ? "1" : "0") + "\"/>";
  xml += "</Avatar>";
  ASSERT_TRUE(Platform::WriteFileAtomic("avatar.xml", xml));
  ASSERT_TRUE(Platform::WriteFileAtomic("graph.xml", R"(<Nodes count="1"><Point id="0" x="0" y="600"/></Nodes>)"));
  Avatar posy;
  ASSERT_TRUE(posy.Load("avatar.xml", "graph.xml"));
  for (const AvatarAnimation& a : posy.animations) ASSERT_NE(a.image, nullptr);

  for (int i = 0; i < 4; ++i) catalogue.OfferFrost(i);
  for (int i = 0; i < 8; ++i) catalogue.OfferDecoration(i);
  Cake cake;
  const CakePart base = catalogue.PartImage(3, kLayerBase, 0);
  AddPart(cake, kLayerBase, base, false);
  AddPart(cake, kLayerFrost, catalogue.PartImage(3, kLayerFrost, 1), false);
  AddPart(cake, kLayerBase, base, true);
  AddPart(cake, kLayerFrost, catalogue.PartImage(3, kLayerFrost, 2), true);
  AddPart(cake, kLayerDecoration, catalogue.PartImage(3, kLayerDecoration, 4), true);
  // Her scale and the cake's as at the bottom of the screen, on every row.
  posy.nearScale = posy.farScale = 1.0f;
  cake.nearScale = cake.farScale = 0.6f;

  const int cellW = 120, cellH = 200;
  Zuvi::MemoryImage sheet;
  sheet.Create(9 * cellW, 2 * cellH);
  Zuvi::Graphics g(&sheet);
  g.SetColor(Zuvi::Color(0xEA, 0xF4, 0xF7));
  g.FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
  g.SetColor(Zuvi::Color::White);
  for (int set = 0; set < 2; ++set) {
    posy.errand.carried = set ? &cake : nullptr;
    for (int f = 0; f < 9; ++f) {
      posy.facing = set * 9 + f;
      posy.animScale = posy.animations[posy.facing].scale;
      posy.frame = 3;  // mid-stride
      posy.x = static_cast<float>(f * cellW + cellW / 2);
      posy.y = static_cast<float>((set + 1) * cellH - 12);
      posy.Draw(g);
    }
  }

  // Every cell shows her: its middle column is not all background.
  const uint32_t* bits = sheet.GetBits();
  ASSERT_NE(bits, nullptr);
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 9; ++column) {
      int painted = 0;
      const int x = column * cellW + cellW / 2;
      for (int y = row * cellH; y < (row + 1) * cellH; ++y)
        if ((bits[y * sheet.GetWidth() + x] & 0xFFFFFFu) != 0xEAF4F7u) ++painted;
      EXPECT_GT(painted, cellH / 4) << "row " << row << " column " << column;
    }

  Zuvi::ImageLib::Image out;
  out.width = sheet.GetWidth();
  out.height = sheet.GetHeight();
  out.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * out.width * out.height));
  std::memcpy(out.pixels, bits, sizeof(uint32_t) * out.width * out.height);
  const std::string path = ShotsDir() + "/heroine.png";
  EXPECT_TRUE(Zuvi::ImageLib::WritePng(path, &out)) << path;
}

}  // namespace
