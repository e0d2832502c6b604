// The first day's tutorial from the shipped files, played to its end by a
// player who clicks where each hint asks, and the tutorial started after the
// map has freed the menu's pictures.  scripts/shots.sh keeps the pictures
// (in $SHOTS_DIR, else shots/tutorial under the build folder):
// tutorial-hint.png (the first hint and its arrow at full strength over the
// customer), tutorial-arrow-dim.png (the same arrow at a dim blink phase) and
// tutorial-order.png (the customer's order bubble with the next hint).
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/TutorialBoard.h"
#include "game/customers/Customer.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceIds.h"

namespace {

class TutorialShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->hasFocus = true;
    app->SetActiveTime(1000);
    UsePlainConfiguration();
    FinishTitle();
    app->ProcessDeferredDeletions();
    ASSERT_TRUE(app->fatalErrors.empty());
    app->career.level = 0;
    app->career.subLevel = 1;
    app->career.AddPlayer("Tester");
    app->career.currentPlayerName = "Tester";
  }
  void Frame(uint32_t ms = 20) {
    app->Advance(ms);
    if (TutorialBoard* t = app->tutorialBoard; t && app->widgetManager->HasChild(t)) t->Update();
    Draw(scratch);
  }
  void Draw(Zuvi::MemoryImage& screen) {
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    Zuvi::WidgetManager* manager = app->widgetManager;
    Zuvi::PassFlags flags = manager->GetPassFlags();
    for (Zuvi::Widget* w : manager->mChildren) {
      if (!w->mVisible) continue;
      Zuvi::Graphics placed(g);
      placed.Translate(w->mX, w->mY);
      w->DrawAll(&flags, &placed);
    }
  }
  void Shot(const std::string& name) {
    Zuvi::MemoryImage screen;
    Draw(screen);
    WriteSheet(screen, ShotsDir("tutorial") + "/" + name);
  }
  static void Click(TutorialBoard* board, int x, int y) {
    board->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    board->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  // The hint of the id when it is fully shown.
  static const TutorialHint* Shown(TutorialBoard* board, int kind, int id) {
    for (const auto& h : board->hints)
      if (h->kind == kind && h->id == id && h->state == TutorialHint::Shown) return h.get();
    return nullptr;
  }

  Zuvi::MemoryImage scratch;
};

TEST_F(TutorialShots, TheFirstDayIsPlayedToItsEndByFollowingTheHints) {
  const int cash = app->career.CurrentPlayer().cash;
  app->SwitchLevelGroup(0);
  app->PlayCurrentSubLevel(false);
  TutorialBoard* board = app->tutorialBoard;
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->avatar->walkGraph.NodeCount(), 12);
  EXPECT_FALSE(board->customers.pathPoints.empty());
  EXPECT_EQ(board->fadeIn.musicName, "music\\level1.ogg");

  bool hintShot = false, orderShot = false;
  int clicks = 0;
  for (int i = 0; i < 20000 && !app->board; ++i) {
    Frame();
    if (!hintShot && Shown(board, TutorialHint::Arrow, 1) && Shown(board, TutorialHint::Text, 1)) {
      // The arrow at the top of its blink, then at a dim phase.
      for (int k = 0; k < 200 && board->blinkAlpha != 255; ++k) Frame();
      Shot("tutorial-hint.png");
      for (int k = 0; k < 200 && board->blinkAlpha > 100; ++k) Frame();
      Shot("tutorial-arrow-dim.png");
      hintShot = true;
    }
    if (!orderShot && Shown(board, TutorialHint::Text, 2)) {
      Shot("tutorial-order.png");
      orderShot = true;
    }
    // The player reads the hints before she clicks.
    bool reading = false;
    for (const auto& h : board->hints) reading |= h->state == TutorialHint::FadingIn;
    if (reading || board->advance || board->avatar->errand.walkState != AVATAR_IDLE) continue;
    if (board->waitW > 1) {
      Click(board, board->waitX + board->waitW / 2, board->waitY + board->waitH / 2);
      ++clicks;
    } else if (board->waitCustomer != -1) {
      for (const auto& c : board->customers.customers)
        if (c->id == board->waitCustomer) {
          Click(board, static_cast<int>(c->centreX), static_cast<int>(c->centreY));
          ++clicks;
        }
    }
  }
  EXPECT_TRUE(hintShot && orderShot);
  ASSERT_NE(app->board, nullptr) << "the tutorial ended and the first day began after " << clicks << " clicks";
  EXPECT_FALSE(app->widgetManager->HasChild(board));
  EXPECT_TRUE(app->widgetManager->HasChild(app->board));
  const PlayerProfile& player = app->career.CurrentPlayer();
  EXPECT_EQ(player.tutorialsSeen, std::vector<int32_t>{0});
  EXPECT_EQ(player.results[0][0], RESULT_OPEN);
  EXPECT_EQ(player.cash, cash) << "the tutorial's money is not the player's";

  // Seen: the next look-up goes straight to the day.
  app->board->levelName = "played";
  app->PlayCurrentSubLevel(false);
  ASSERT_NE(app->board, nullptr);
  EXPECT_NE(app->board->levelName, "played") << "a new day's board";
  EXPECT_EQ(app->tutorialBoard, board);
}

// The map frees the menu's pictures before a tutorial starts: the hidden
// pause button is made without them, and nothing reads a freed picture.
TEST_F(TutorialShots, StartsAfterTheMapFreedTheMenusPictures) {
  app->LoadMainMenuGroup();
  ASSERT_NE(IMAGE_BUTTON_HS_NORMAL, nullptr);
  app->resourceManager->FreeGroup("MainMenu");
  app->mainMenuGroupLoaded = false;
  EXPECT_EQ(IMAGE_BUTTON_HS_NORMAL, nullptr) << "a freed group's pictures read as none";
  EXPECT_NE(IMAGE_RECTANGLE, nullptr) << "other groups keep theirs";

  ASSERT_TRUE(app->StartDebugTutorial());
  TutorialBoard* board = app->tutorialBoard;
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->pauseButton, nullptr);
  EXPECT_EQ(board->pauseButton->mButtonImage, nullptr);
  EXPECT_FALSE(board->pauseButton->mVisible);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_FALSE(board->hints.empty()) << "the script runs";

  // Loaded again, the menu's pictures are bound again.
  app->LoadMainMenuGroup();
  EXPECT_NE(IMAGE_BUTTON_HS_NORMAL, nullptr);
}

}  // namespace
