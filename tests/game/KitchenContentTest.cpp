// The shipped kitchens and upgrade files read by the game's kitchen reader
// from the packed containers, with the theme's pictures bound: every name
// resolves, every upgrade definition finds its element, and every element
// stands on a walk-graph node the heroine reaches from node 0.  Then the
// pictures of each theme's kitchen that scripts/shots.sh writes (to
// $SHOTS_DIR, else shots/kitchens under the build folder): the first day's
// kitchen as the career starts and the last day's with every upgrade bought.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameCakesFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/cakes/CakeList.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/WalkGraph.h"
#include "game/resources/ResourceCatalogue.h"
#include "platform/DebugOutput.h"

namespace {

class GameKitchens : public GameCakesTest {
 protected:
  void SetUp() override {
    GameCakesTest::SetUp();
    ASSERT_TRUE(app->career.LoadLevels("MainConfig/levels_career.xml"));
    ASSERT_EQ(app->career.levels.size(), 4u);
    Platform::SetDebugOutputHook([this](const std::string& text) { log.push_back(text); });
  }
  void TearDown() override {
    Platform::SetDebugOutputHook(nullptr);
    GameCakesTest::TearDown();
  }

  // The level's theme bound and the kitchen of its sub-level loaded as the
  // game shell loads it.
  std::unique_ptr<KitchenEnvironment> Kitchen(int level, int subLevel) {
    app->SwitchLevelGroup(level);
    app->career.level = level;
    app->career.subLevel = subLevel;
    auto kitchen = std::make_unique<KitchenEnvironment>();
    kitchen->application = app.get();
    kitchen->catalogue = &catalogue;
    EXPECT_TRUE(kitchen->Load(app->career.CurrentSubLevel().kitchenFile, true));
    return kitchen;
  }
  // Every step up to 5 of every guid the kitchen holds.
  static std::vector<UpgradeEntry> EveryUpgrade(const KitchenEnvironment& kitchen) {
    std::set<std::string> guids;
    for (const auto& e : kitchen.elements) guids.insert(e->guid);
    std::vector<UpgradeEntry> entries;
    for (const std::string& guid : guids) entries.push_back({guid, 5});
    return entries;
  }
  std::string Logged() const {
    std::string all;
    for (const std::string& line : log) all += line;
    return all;
  }

  std::vector<std::string> log;
};

TEST_F(GameKitchens, EveryKitchenAndUpgradeFileReadsWithItsNamesAndNodes) {
  for (int level = 0; level < 4; ++level) {
    WalkGraph graph;
    graph.app = app.get();
    ASSERT_TRUE(graph.Load(app->career.levels[static_cast<size_t>(level)].pathsFile));
    for (int subLevel = 1; subLevel <= 12; ++subLevel) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " day " + std::to_string(subLevel));
      log.clear();
      auto kitchen = Kitchen(level, subLevel);
      ASSERT_GE(kitchen->backgrounds.size(), 2u);
      for (const auto& background : kitchen->backgrounds) EXPECT_NE(background->image, nullptr);
      EXPECT_FALSE(catalogue.offeredCakeTypes.empty());
      EXPECT_FALSE(catalogue.offeredFrosts.empty());

      // Bought to the last step, every definition finds its element of its
      // own kind and every name resolves.
      kitchen->ApplyUpgrades(EveryUpgrade(*kitchen), true);
      kitchen->DropUnboughtElements();
      EXPECT_EQ(Logged(), "");
      std::set<std::string> guids;
      for (const auto& e : kitchen->elements) {
        SCOPED_TRACE(e->name);
        EXPECT_TRUE(guids.insert(e->guid).second) << "guid " << e->guid << " twice";
        // A shelf may be part of the picture behind it.
        if (e->kind != KitchenElementKind::Shelf) {
          EXPECT_NE(e->mainImage, nullptr);
        }
        EXPECT_GE(e->layerIndex, 0);
        EXPECT_LT(e->layerIndex, static_cast<int>(kitchen->backgrounds.size()));
        // The heroine stands on a node she can walk to from node 0.
        ASSERT_GE(e->associatePoint, 0);
        ASSERT_LT(e->associatePoint, graph.NodeCount());
        const FloatPoint start = graph.points[0];
        const FloatPoint at = graph.points[static_cast<size_t>(e->associatePoint)];
        EXPECT_TRUE(e->associatePoint == 0 || graph.FindPath(start.x, start.y, at.x, at.y).has_value());
      }
    }
  }
}

// Each theme's first day as the career starts (nothing bought) and its last
// day with everything bought, drawn by the kitchen over the 800x600 board.
TEST_F(GameKitchens, SheetOfEachThemesKitchen) {
  for (int level = 0; level < 4; ++level) {
    for (int subLevel : {1, 12}) {
      SCOPED_TRACE("level " + std::to_string(level + 1) + " day " + std::to_string(subLevel));
      auto kitchen = Kitchen(level, subLevel);
      kitchen->ApplyUpgrades(subLevel == 1 ? std::vector<UpgradeEntry>{} : EveryUpgrade(*kitchen), true);
      kitchen->DropUnboughtElements();
      kitchen->PromoteCasesAndTrash();
      kitchen->EnableAll();
      CakeList cakes;
      kitchen->Update(0.5f, cakes);

      Zuvi::MemoryImage board;
      board.Create(800, 600);
      Zuvi::Graphics g(&board);
      int layers = 0;
      kitchen->DrawBackground(g, [&layers](int, Zuvi::Graphics&) { ++layers; });
      kitchen->DrawTop(g);
      EXPECT_EQ(layers, static_cast<int>(kitchen->backgrounds.size()));

      // The board is covered: no pixel is left transparent.
      const uint32_t* bits = board.GetBits();
      ASSERT_NE(bits, nullptr);
      int bare = 0;
      for (int i = 0; i < 800 * 600; ++i) bare += (bits[i] >> 24) == 0;
      EXPECT_EQ(bare, 0);

      const std::string path = ShotsDir("kitchens") + "/level" + std::to_string(level + 1) +
                               (subLevel == 1 ? "-start.png" : "-full.png");
      WriteSheet(board, path);
      cakes.Clear();
    }
  }
}

}  // namespace
