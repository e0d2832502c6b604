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
  void Draw(Zuvi::MemoryImage& screen) {
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    Zuvi::PassFlags flags = app->widgetManager->GetPassFlags();
    for (Zuvi::Widget* w : app->widgetManager->mChildren) {
      if (!w->mVisible) continue;
      Zuvi::Graphics placed(g);
      placed.Translate(w->mX, w->mY);
      w->DrawAll(&flags, &placed);
    }
  }
  void Shot(const std::string& name) {
    Zuvi::MemoryImage screen;
    Draw(screen);
    WriteSheet(screen, ShotsDir("story") + "/" + name);
  }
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
