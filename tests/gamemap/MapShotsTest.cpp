// The map screen as the game shell opens it on the packed pictures and the
// shipped map, road and level files: the career's position, the goals, the
// groups, the road Posy walks from candle to candle and on to the next
// level, and the hand-back that starts the day.  Then the map on each level
// for scripts/shots.sh.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/GameFixture.h"
#include "game/board/LevelBoard.h"
#include "game/kitchen/Avatar.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ShopScreen.h"

namespace {

class ShownMap : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->LoadMainMenuGroup();
    app->hasFocus = true;
    app->SetActiveTime(1000);
    UsePlainConfiguration();
    FinishTitle();
    ASSERT_EQ(app->career.levels.size(), 4u);
  }

  // Levels before `level` passed, `passed` sub-levels of it passed, the next
  // one open, the rest locked; the career stands on the level's first day.
  void CareerAt(int level, int passed) {
    PlayerProfile& player = app->career.CurrentPlayer();
    for (int i = 0; i < kCareerLevels; ++i)
      for (int j = 0; j < kSubLevelsPerLevel; ++j)
        player.results[i][j] = i < level || (i == level && j < passed) ? RESULT_PASSED
                               : i == level && j == passed          ? RESULT_OPEN
                                                                    : RESULT_LOCKED;
    app->career.level = level;
    app->career.subLevel = 1;
  }
  void Frame(MapScreen* map) {
    map->Draw(&scratch);
    app->Advance(10);
    map->Update();
  }
  // The screen and its play button into <name>, the open candle lit.
  void Shoot(MapScreen* map, const std::string& name) {
    Zuvi::MemoryImage image;
    image.Create(800, 600);
    Zuvi::Graphics g(&image);
    map->blinkCounter = 10;
    map->Draw(&g);
    for (Zuvi::ButtonWidget* b : map->buttons) {
      Zuvi::Graphics c(g);
      c.Translate(b->mX, b->mY);
      c.ClipRect(0, 0, b->mWidth, b->mHeight);
      b->Draw(&c);
    }
    WriteSheet(image, ShotsDir("map") + "/" + name);
  }

  Zuvi::MemoryImage scratchImage = [] {
    Zuvi::MemoryImage m;
    m.Create(800, 600);
    return m;
  }();
  Zuvi::Graphics scratch{&scratchImage};
};

TEST_F(ShownMap, OpensOnTheFirstOpenDayAndPlayLeadsToTheShop) {
  CareerAt(2, 4);
  app->career.CurrentPlayer().results[2][6] = RESULT_OPEN;  // a later one open too
  app->ShowMap();
  MapScreen* map = app->mapScreen;
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(map));
  EXPECT_EQ(app->widgetManager->mFocusWidget, map);
  EXPECT_FALSE(app->mainMenuGroupLoaded) << "the map frees the menu's group";
  EXPECT_TRUE(app->levelGroupLoaded[2]);
  EXPECT_EQ(app->career.subLevel, 5);
  EXPECT_EQ(map->subLevelIndex, 4);
  const SubLevelInfo& day5 = app->career.levels[2].subLevels[4];
  EXPECT_EQ(map->bakerGoal, day5.bakerGoal);
  EXPECT_EQ(map->masterBakerGoal, day5.masterBakerGoal);
  EXPECT_EQ(map->levelIndex, 2);
  ASSERT_EQ(map->levels.size(), 4u);
  EXPECT_FALSE(map->fadeIn.musicName.empty());

  // The day's card: its picture, the title naming the day, the goal shown.
  ASSERT_EQ(map->startImages.size(), 1u);
  EXPECT_NE(map->startImages[0].image, nullptr);
  ASSERT_GE(map->startTexts.size(), 2u);
  EXPECT_NE(map->startTexts[0].text.find("Day 5"), std::string::npos) << map->startTexts[0].text;
  EXPECT_NE(map->ShownText(map->startTexts[1].text).find(std::to_string(day5.bakerGoal)), std::string::npos);
  ASSERT_EQ(map->buttons.size(), 1u);
  EXPECT_FALSE(map->buttons[0]->mLabel.empty());
  // The button under the card, inside the screen.
  EXPECT_LE(map->buttons[0]->mX + map->buttons[0]->mWidth, 800);
  EXPECT_LE(map->buttons[0]->mY + map->buttons[0]->mHeight, 600);

  // Posy walks from the fourth candle to the fifth once the fade is done.
  const MapScreen::MapLevel& level = map->levels[2];
  EXPECT_EQ(map->heroine->x, static_cast<float>(level.candleX[3]));
  EXPECT_EQ(map->heroine->y, static_cast<float>(level.candleY[3]));
  for (int frames = 0; frames < 1000 && !(map->fadeIn.IsDone() && map->heroine->errand.walkState == 0); ++frames)
    Frame(map);
  EXPECT_EQ(map->heroine->x, static_cast<float>(level.candleX[4]));
  EXPECT_EQ(map->heroine->y, static_cast<float>(level.candleY[4]));

  map->ButtonClicked(MapScreen::kPlayButton);
  for (int frames = 0; frames < 300 && !map->HasHandedBack(); ++frames) Frame(map);
  ASSERT_TRUE(map->HasHandedBack());
  // Past level 1's first days the shop comes before the day.
  ASSERT_NE(app->shopScreen, nullptr) << "the shop opens";
  EXPECT_TRUE(app->widgetManager->HasChild(app->shopScreen));
  EXPECT_FALSE(app->widgetManager->HasChild(map));
  EXPECT_EQ(app->board, nullptr);
  EXPECT_EQ(app->career.subLevel, 5);
  EXPECT_EQ(app->mapScreen, map) << "the map stays with the application";
}

// The shipped map and road: every candle stands on a node of the road, and
// Posy can walk from each candle to the next, across to the next level too.
TEST_F(ShownMap, RoadLeadsFromEveryCandleToTheNext) {
  CareerAt(0, 0);
  app->ShowMap();
  MapScreen* map = app->mapScreen;
  ASSERT_EQ(map->levels.size(), 4u);
  const WalkGraph& road = map->heroine->walkGraph;
  std::vector<FloatPoint> candles;
  for (size_t i = 0; i < map->levels.size(); ++i) {
    EXPECT_EQ(map->levels[i].id, static_cast<int>(i));
    for (int j = 0; j < MapScreen::kCandles; ++j)
      candles.push_back({static_cast<float>(map->levels[i].candleX[j]), static_cast<float>(map->levels[i].candleY[j])});
  }
  auto node = [&](const FloatPoint& p) {
    for (int n = 0; n < road.NodeCount(); ++n)
      if (std::hypot(road.points[n].x - p.x, road.points[n].y - p.y) < 1.0f) return n;
    return -1;
  };
  for (size_t k = 0; k < candles.size(); ++k) {
    SCOPED_TRACE("candle " + std::to_string(k));
    ASSERT_GE(node(candles[k]), 0);
    if (k + 1 == candles.size()) continue;
    const FloatPoint& from = road.points[node(candles[k])];
    const FloatPoint& to = road.points[node(candles[k + 1])];
    EXPECT_TRUE(road.FindPath(from.x, from.y, to.x, to.y).has_value());
  }
}

TEST_F(ShownMap, SheetEachLevel) {
  const int passed[] = {0, 5, 11, 7};
  for (int level = 0; level < 4; ++level) {
    CareerAt(level, passed[level]);
    app->ShowMap();
    MapScreen* map = app->mapScreen;
    for (int frames = 0; frames < 80 && !map->fadeIn.IsDone(); ++frames) Frame(map);
    // Half way along her walk, then arrived.
    for (int frames = 0; frames < 40; ++frames) Frame(map);
    Shoot(map, "map-level" + std::to_string(level + 1) + "-walking.png");
    for (int frames = 0; frames < 1000 && map->heroine->errand.walkState != 0; ++frames) Frame(map);
    Shoot(map, "map-level" + std::to_string(level + 1) + ".png");
  }
}

}  // namespace
