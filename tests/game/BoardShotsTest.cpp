// A real sub-level started by the developer's debug file from the plain
// configuration files, played on the test application's clock with mouse
// clicks, and drawn with its dialogs as the widget manager draws the tree.
// scripts/shots.sh keeps the pictures (in $SHOTS_DIR, else shots/board under
// the build folder): busy-shop.png (customers queueing with their bubbles
// and hearts, the heroine carrying a cake, the oven, the HUD and the clock), pause.png (the options dialog over the veiled
// board), queue.png (a full queue, neighbouring bubbles side by side, a
// bored and a hovered customer), board-won.png and board-lost.png (the
// results panel the board puts up at the end of a day played with clicks,
// with its figures) and board-save.png (the save-slot dialog over it);
// busy-level1..4.png (each theme's kitchen late in its level, busy).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "GreedyPlayer.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kitchen/Avatar.h"
#include "game/customers/Customer.h"
#include "game/kitchen/KitchenElement.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/resources/ResourceIds.h"
#include "game/shell/LoadingScreen.h"

namespace {

constexpr int kEscape = 27;

class BoardShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->hasFocus = true;
    app->SetActiveTime(1000);
  }

  // The debug file naming level and sub-level (both 0-based), read at the
  // end of the title from the plain configuration files.
  LevelBoard* StartByDebugFile(int level, int subLevel) {
    std::filesystem::create_directories(root / "MainConfig");
    std::ofstream(root / "MainConfig" / "debug_level.xml")
        << "<?xml version=\"1.0\"?>\n<DebugLevel>\n  <Level level=\"" << level << "\" sublevel=\"" << subLevel
        << "\" tutorial=\"-1\"/>\n</DebugLevel>\n";
    if (app->configPack) UsePlainConfiguration();
    FinishTitle();
    app->ProcessDeferredDeletions();
    EXPECT_TRUE(app->fatalErrors.empty());
    return app->board;
  }

  // One frame: the clock moves on, the board updates, the tree is drawn (the
  // fades and the panel's backdrop advance as they are drawn).
  void Frame(LevelBoard* board, uint32_t ms) {
    app->Advance(ms);
    board->Update();
    Draw(scratch);
  }
  // Frames until the opening fade is over and play has started.
  void PlayStarted(LevelBoard* board) {
    for (int i = 0; i < 500 && board->playPending; ++i) Frame(board, 20);
    ASSERT_FALSE(board->playPending);
  }
  // A left click as the widget manager hands it to the board.
  static void Click(LevelBoard* board, int x, int y) {
    board->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    board->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  // Starts the oven by its first button, waits for the cake and for her to
  // be free, and has her take it out.
  void BakeAndTakeOut(LevelBoard* board, KitchenElement* oven) {
    ASSERT_FALSE(oven->options.empty());
    const Form* button = oven->options.front();
    Click(board, oven->xGlobal + button->x + button->width / 2, oven->yGlobal + button->y + button->height / 2);
    for (int i = 0;
         i < 1000 && !(oven->cake && oven->timeLeft <= 0.0f && board->avatar->errand.walkState == AVATAR_IDLE); ++i)
      Frame(board, 20);
    ASSERT_NE(oven->cake, nullptr) << "the oven has baked";
    Click(board, oven->xGlobal + oven->widthGlobal / 2, oven->yGlobal + oven->heightGlobal - 5);
    for (int i = 0; i < 1000 && !board->avatar->errand.carried; ++i) Frame(board, 20);
    ASSERT_NE(board->avatar->errand.carried, nullptr) << "she carries the cake";
  }

  static KitchenElement* Find(LevelBoard* board, KitchenElementKind kind) {
    for (auto& e : board->kitchen.elements)
      if (e->kind == kind) return e.get();
    return nullptr;
  }
  // Every visible top-level widget of the tree, bottom first, into screen.
  void Draw(Zuvi::MemoryImage& screen) { DrawScreen(screen); }
  void Shot(const std::string& name) { ShotOfScreen("board", name); }

  // Frames of 100 ms until the board has put up its results panel.
  void PlayToTheEnd(LevelBoard* board) {
    for (int i = 0; i < 20000 && !board->resultsPanel && !board->leaving; ++i) Frame(board, 100);
    ASSERT_NE(board->resultsPanel, nullptr);
    for (int i = 0; i < 100 && board->resultsPanel->state == 0; ++i) Frame(board, 50);
    ASSERT_EQ(board->resultsPanel->state, 1) << "the backdrop has darkened";
  }

  Zuvi::MemoryImage scratch;
};

// busy-shop.png and pause.png: day 3 of the second level with the shop
// filling up.
TEST_F(BoardShots, BusyShopAndPause) {
  LevelBoard* board = StartByDebugFile(1, 2);
  ASSERT_NE(board, nullptr);
  ASSERT_NO_FATAL_FAILURE(PlayStarted(board));
  KitchenElement* oven = Find(board, KitchenElementKind::CakeOven);
  ASSERT_NE(oven, nullptr);

  // Customers come; each one is handed the menu as she is free.
  for (int i = 0; i < 600 && board->customers.customers.size() < 3; ++i) Frame(board, 50);
  ASSERT_GE(board->customers.customers.size(), 3u) << "the shop fills up";
  for (size_t n = 0; n < board->customers.customers.size(); ++n) {
    const Customer& c = *board->customers.customers[n];
    Click(board, static_cast<int>(c.centreX), static_cast<int>(c.centreY));
    for (int i = 0; i < 1000 && (i < 2 || board->avatar->errand.walkState != AVATAR_IDLE); ++i) Frame(board, 20);
  }
  int menus = 0;
  for (const auto& c : board->customers.customers) menus += c->menuGiven;
  EXPECT_GE(menus, 2) << "she handed out the menus";

  // A cake baked and taken out, a second one in the oven.
  ASSERT_NO_FATAL_FAILURE(BakeAndTakeOut(board, oven));
  ASSERT_NO_FATAL_FAILURE(Frame(board, 20));

  Shot("busy-shop.png");

  board->KeyDown(kEscape);
  EXPECT_NE(app->FindDialog(OptionsDialog::OPTIONS_DIALOG_ID), nullptr);
  EXPECT_EQ(OptionsDialog::OPTIONS_DIALOG_ID, 9);
  EXPECT_TRUE(board->levelClock.paused);
  const float elapsed = board->levelClock.elapsed;
  for (int i = 0; i < 5; ++i) Frame(board, 100);
  EXPECT_EQ(board->levelClock.elapsed, elapsed) << "the clock stands while the dialog is open";
  Shot("pause.png");
}

// queue.png: the first level's queue full, every customer with her order
// bubble and hearts, the neighbours' bubbles side by side; the one at the
// front down to her last heart, the second under the mouse.
TEST_F(BoardShots, FullQueueWithItsBubbles) {
  LevelBoard* board = StartByDebugFile(0, 3);
  ASSERT_NE(board, nullptr);
  ASSERT_NO_FATAL_FAILURE(PlayStarted(board));
  board->customers.arrivalsOn = false;
  while (board->customers.customers.size() < board->customers.pathPoints.size())
    board->customers.AddCustomer(*board->catalogue, -1);
  for (const auto& c : board->customers.customers) {
    c->menuGiven = true;
    c->menuTime = 0.01f;
  }
  for (int i = 0; i < 60; ++i) Frame(board, 50);  // the orders made and shown
  Customer& front = *board->customers.customers[0];
  front.remainingPatience = static_cast<float>(front.patience) * 1.5f;
  front.blinkTime = 0.2f;  // near the top of the pulse
  for (const auto& c : board->customers.customers) EXPECT_NE(c->order, nullptr);
  Frame(board, 20);
  EXPECT_EQ(front.state, CUSTOMER_BORED);
  const Customer& second = *board->customers.customers[1];
  board->MouseMove(static_cast<int>(second.centreX), static_cast<int>(second.centreY));
  EXPECT_TRUE(second.hovered);
  Shot("queue.png");
}

// board-won.png, board-lost.png and board-save.png: the career's first day
// played with clicks by the greedy player to its end, the goal met; and
// played for its first half minute only, the goal missed.
TEST_F(BoardShots, ResultsPanelAtTheEndAndTheSaveDialog) {
  UsePlainConfiguration();
  FinishTitle();
  for (int failed : {0, 1}) {
    SCOPED_TRACE(failed ? "missed" : "met");
    const int cashBefore = app->career.CurrentPlayer().cash;
    const Greedy::Outcome o = Greedy::PlaySubLevel(*app, 0, 1, {}, failed ? 3000 : -1);
    ASSERT_TRUE(o.finished);
    LevelBoard* board = app->board;
    ASSERT_NE(board, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayToTheEnd(board));
    EXPECT_EQ(board->resultsPanel->failed, failed);
    EXPECT_TRUE(board->levelClock.paused);
    EXPECT_EQ(app->career.CurrentPlayer().cash - cashBefore, board->money->total) << "the day's money is the player's";
    Shot(failed ? "board-lost.png" : "board-won.png");
    if (failed) continue;

    board->ButtonClicked(2);
    EXPECT_NE(app->FindDialog(0), nullptr) << "the save-slot dialog is open";
    Frame(board, 50);
    Shot("board-save.png");
  }
}

// busy-levelN.png: each theme's kitchen late in its level (day 10), every
// upgrade of the days before in place, the queue full of customers showing
// their orders, and the heroine carrying a cake from the oven.
class BusyThemeShots : public BoardShots, public ::testing::WithParamInterface<int> {};

TEST_P(BusyThemeShots, FullQueueAndTheHeroineAtWork) {
  const int level = GetParam();
  LevelBoard* board = StartByDebugFile(level, 9);
  ASSERT_NE(board, nullptr);
  ASSERT_NO_FATAL_FAILURE(PlayStarted(board));
  Zuvi::Image* const backWalls[] = {IMAGE_LEVEL1_BG1, IMAGE_LEVEL2_BG1, IMAGE_LEVEL3_BG1, IMAGE_LEVEL4_BG1};
  ASSERT_FALSE(board->kitchen.backgrounds.empty());
  EXPECT_EQ(board->kitchen.backgrounds.front()->image, backWalls[level]) << "the kitchen of the level's own theme";
  board->customers.arrivalsOn = false;
  while (board->customers.customers.size() < board->customers.pathPoints.size())
    board->customers.AddCustomer(*board->catalogue, -1);
  for (const auto& c : board->customers.customers) {
    c->menuGiven = true;
    c->menuTime = 0.01f;
  }
  KitchenElement* oven = Find(board, KitchenElementKind::CakeOven);
  ASSERT_NE(oven, nullptr);
  ASSERT_NO_FATAL_FAILURE(BakeAndTakeOut(board, oven));
  // A few updates more: she turns to carrying it before the picture.
  for (int i = 0; i < 10; ++i) Frame(board, 20);
  ASSERT_NE(board->avatar->errand.carried, nullptr);
  for (const auto& c : board->customers.customers) EXPECT_NE(c->order, nullptr);
  EXPECT_GE(board->customers.customers.size(), 3u) << "the queue stays busy";
  Shot("busy-level" + std::to_string(level + 1) + ".png");
}

INSTANTIATE_TEST_SUITE_P(EachTheme, BusyThemeShots, ::testing::Values(0, 1, 2, 3));

}  // namespace
