// The comics, the game-over screen and the shop tutorial in the started game,
// on the packed content and the shipped layouts: the game shell opening each
// (the game over from the end of a career sub-level), and the pictures that
// scripts/shots.sh keeps (in $SHOTS_DIR, else shots/story under the build
// folder): comics-1..3.png, gameover-lost.png, gameover-flash.png,
// gameover-won.png and slide-1..3.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ComicsScreen.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/MapScreen.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopTutorialScreen.h"

namespace {

class StoryShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->hasFocus = true;
    app->SetActiveTime(1000);
    app->LoadMainMenuGroup();
    app->SwitchLevelGroup(0);
    ASSERT_TRUE(app->fatalErrors.empty()) << app->fatalErrors[0];
  }

  // One frame as the main loop runs it: the tree drawn, the clock, an update.
  void Frame(GameScreen* s, uint32_t ms = 20) {
    Zuvi::MemoryImage scratch;
    Draw(scratch);
    app->Advance(ms);
    s->Update();
  }
  void Frames(GameScreen* s, int count) {
    for (int i = 0; i < count; ++i) Frame(s);
  }
  void Draw(Zuvi::MemoryImage& screen) { DrawScreen(screen); }
  void Shot(const std::string& name) { ShotOfScreen("story", name); }
};

TEST_F(StoryShots, ComicsPages) {
  app->ShowComics(0);
  ComicsScreen* s = app->comicsScreen;
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(app->widgetManager->HasChild(s));
  ASSERT_EQ(s->pages.size(), 3u);
  EXPECT_EQ(s->pages[0], IMAGE_COMICS_TUTORIAL_1);
  EXPECT_EQ(s->fadeIn.musicName, "music\\comics.ogg");
  EXPECT_EQ(s->fadeIn.owner, app.get());
  EXPECT_EQ(s->fadeOut.owner, app.get());
  Frames(s, 60);
  ASSERT_TRUE(s->fadeIn.IsDone());
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) {
      s->MouseDown(400, 300, Zuvi::CLICK_CODE_LEFT);
      Frames(s, 30);
    }
    ASSERT_EQ(s->pageFade, 0.0f);
    Shot("comics-" + std::to_string(page) + ".png");
  }
  ComicsScreen* first = s;
  app->ShowComics(0);
  EXPECT_NE(app->comicsScreen, nullptr);
  EXPECT_FALSE(app->widgetManager->HasChild(first)) << "the previous comics left the tree";
}

// A career sub-level ending on the last life, or with the last sub-level of
// the last level passed, opens the game-over screen on its page; a sub-level
// passed with lives left does not.
TEST_F(StoryShots, CareerEndOpensTheGameOverScreen) {
  UsePlainConfiguration();
  FinishTitle();  // the career's files
  struct Case {
    int level, subLevel;  // 0-based, as the debug file names them
    int lives;
    bool passed;
    int won;  // -1: no game over
  } cases[] = {{0, 2, 1, false, 0}, {3, 11, 3, true, 1}, {1, 4, 1, true, -1}, {3, 11, 2, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.subLevel));
    std::filesystem::create_directories(root / "MainConfig");
    std::ofstream(root / "MainConfig" / "debug_level.xml")
        << "<DebugLevel><Level level=\"" << c.level << "\" sublevel=\"" << c.subLevel << "\" tutorial=\"-1\"/></DebugLevel>";
    ASSERT_TRUE(app->StartDebugLevel("MainConfig/debug_level.xml"));
    LevelBoard* board = app->board;
    ASSERT_NE(board, nullptr);
    app->career.CurrentPlayer().lives = c.lives;
    const int goal = app->career.CurrentSubLevel().bakerGoal;
    board->money->total = c.passed ? goal : goal - 1;
    GameOverScreen* before = app->gameOverScreen;
    // The map frees the menu's group; the game over loads it again.
    app->resourceManager->FreeGroup("MainMenu");
    app->mainMenuGroupLoaded = false;
    app->OnLevelEnd();
    app->ProcessDeferredDeletions();
    if (c.won < 0) {
      EXPECT_EQ(app->gameOverScreen, before);
      // The career goes on on the map.
      ASSERT_NE(app->mapScreen, nullptr);
      EXPECT_TRUE(app->widgetManager->HasChild(app->mapScreen));
      app->widgetManager->RemoveWidget(app->mapScreen);
      continue;
    }
    ASSERT_NE(app->gameOverScreen, nullptr);
    ASSERT_NE(app->gameOverScreen, before);
    EXPECT_TRUE(app->mainMenuGroupLoaded);
    EXPECT_EQ(app->gameOverScreen->won, c.won);
    EXPECT_EQ(app->gameOverScreen->pages.size(), 2u);
    EXPECT_EQ(app->gameOverScreen->animations.size(), 5u);
    EXPECT_TRUE(app->widgetManager->HasChild(app->gameOverScreen));
    EXPECT_TRUE(app->fatalErrors.empty());
    app->widgetManager->RemoveWidget(app->gameOverScreen);
  }
}

// The screens hand on to each other: a new career opens with the comics, the
// comics lead to the map; before the board, level 1's second day shows the
// slides and then the shop, later days the shop at once.  After every step
// exactly one screen is in the tree.
TEST_F(StoryShots, NewCareerAndTheDaysBeforeTheBoardFollowEachOther) {
  UsePlainConfiguration();
  FinishTitle();  // the career's files, then the main menu
  ASSERT_NE(app->mainMenu, nullptr);
  ASSERT_TRUE(app->career.AddPlayer("Tess"));
  app->mainMenu->currentPlayer = "Tess";
  auto onlyScreen = [&](Zuvi::Widget* screen) {
    EXPECT_TRUE(app->widgetManager->HasChild(screen));
    int screens = 0;
    for (Zuvi::Widget* w : app->widgetManager->mChildren)
      if (dynamic_cast<GameScreen*>(w)) ++screens;
    EXPECT_EQ(screens, 1);
  };

  // The menu leaves as its closing fade ends: out of the tree, deleted later.
  app->widgetManager->RemoveWidget(app->mainMenu);
  app->DeleteWidgetLater(app->mainMenu);
  app->OnMainMenuCommand(MainMenuScreen::kNewCareer);
  app->ProcessDeferredDeletions();
  EXPECT_EQ(app->career.currentPlayerName, "Tess");
  EXPECT_EQ(app->career.level, 0);
  EXPECT_EQ(app->career.subLevel, 1);
  ASSERT_NE(app->comicsScreen, nullptr);
  onlyScreen(app->comicsScreen);

  app->widgetManager->RemoveWidget(app->comicsScreen);
  app->ComicsFinished();
  ASSERT_NE(app->mapScreen, nullptr);
  onlyScreen(app->mapScreen);

  struct Case {
    int level, subLevel;
    bool slides;  // the shop tutorial first
  } cases[] = {{0, 2, true}, {0, 3, false}, {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.subLevel));
    PlayerProfile& player = app->career.CurrentPlayer();
    for (int s = 0; s < 12; ++s) player.results[c.level][s] = s + 1 < c.subLevel ? 1 : (s + 1 == c.subLevel ? 0 : -1);
    // Every tutorial counts as seen: the shop's part of the flow alone.
    player.tutorialsSeen.clear();
    for (int i = 0; i < 48; ++i) player.tutorialsSeen.push_back(i);
    app->career.level = c.level;
    app->career.subLevel = c.subLevel;
    app->SwitchLevelGroup(c.level);
    app->widgetManager->RemoveWidget(app->mapScreen);
    app->PlayCurrentSubLevel(false);
    if (c.slides) {
      ASSERT_NE(app->shopTutorialScreen, nullptr);
      onlyScreen(app->shopTutorialScreen);
      app->widgetManager->RemoveWidget(app->shopTutorialScreen);
      app->ShowShop();
    }
    ASSERT_NE(app->shopScreen, nullptr);
    onlyScreen(app->shopScreen);
    EXPECT_EQ(app->career.subLevel, c.subLevel);
    app->widgetManager->RemoveWidget(app->shopScreen);
    app->ShowMap();
  }
  EXPECT_TRUE(app->fatalErrors.empty());
}

TEST_F(StoryShots, GameOverPages) {
  app->ShowGameOver(0);
  GameOverScreen* lost = app->gameOverScreen;
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->fadeIn.musicName, "music\\gameover.ogg");
  // The clouds drift, between the flashes and during one.
  Frames(lost, 200);
  ASSERT_EQ(lost->flashRemaining, 0.0f);
  Shot("gameover-lost.png");
  while (lost->flashElapsed > 0.5f) Frame(lost, 100);
  Frames(lost, 4);
  ASSERT_GT(lost->flashAlpha, 200);
  Shot("gameover-flash.png");
  EXPECT_GE(std::count(app->effects.begin(), app->effects.end(), SOUND_THUNDER), 1);

  app->ShowGameOver(1);
  GameOverScreen* won = app->gameOverScreen;
  EXPECT_FALSE(app->widgetManager->HasChild(lost));
  Frames(won, 60);
  ASSERT_TRUE(won->fadeIn.IsDone());
  Shot("gameover-won.png");
}

TEST_F(StoryShots, ShopTutorialSlides) {
  app->ShowShopTutorial();
  ShopTutorialScreen* s = app->shopTutorialScreen;
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->slides.size(), 3u);
  for (const TutorialSlide& slide : s->slides) {
    ASSERT_FALSE(slide.images.empty());
    EXPECT_EQ(slide.images[0].image, IMAGE_SHOP_TUTORIAL_BG) << "each slide opens with the background";
    EXPECT_EQ(slide.texts.size(), 2u);
  }
  Frames(s, 60);
  for (int slide = 1; slide <= 3; ++slide) {
    if (slide > 1) s->ButtonClicked(ShopTutorialScreen::kNext);
    Shot("slide-" + std::to_string(slide) + ".png");
  }
}

}  // namespace
