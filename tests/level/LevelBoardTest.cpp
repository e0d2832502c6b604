// The level board's update order around closing time, the goal banner, the
// early end, pause, the level-end accounting and the board's lifetime.
#include <gtest/gtest.h>

#include <memory>

#include "BoardTestKit.h"
#include "framework/widgets/Dialog.h"
#include "game/play/CurrentBoard.h"
#include "game/board/ResultsPanel.h"

namespace {

using BoardTest::BoardWorld;

class Board : public BoardWorld {
 protected:
  // The level clock stands still (the application has no focus) at t.
  void FreezeClockAt(float t) {
    app.hasFocus = false;
    board->levelClock.elapsed = t;
  }
  void Draw() {
    GameTest::RecordingGraphics rec;
    board->Draw(&rec.g);
  }
  // A customer who never runs out of patience.
  Customer* PatientCustomer() {
    Customer* c = AddCustomer(1, 7);
    c->patience = 0;
    return c;
  }
};

TEST_F(Board, ClosingTimeStopsArrivalsAndEndsTheLevelOnceTheShopAndPopupsAreEmpty) {
  board->money->goal = 100;
  board->money->total = 50;
  PatientCustomer();
  board->money->AddPopup(10, 300, 300);
  StartPlaying();
  NoMoreScheduledCustomers();

  // Exactly at closing time the shop is still open.
  FreezeClockAt(60.0f);
  board->Update();
  Draw();
  EXPECT_TRUE(board->customers.arrivalsOn);
  EXPECT_FALSE(board->levelClock.closingSignStarted);
  EXPECT_EQ(Played(SOUND_CLOSED), 0);

  FreezeClockAt(60.5f);
  board->Update();
  Draw();
  Draw();
  EXPECT_FALSE(board->customers.arrivalsOn);
  EXPECT_TRUE(board->levelClock.closingSignStarted);
  EXPECT_EQ(Played(SOUND_CLOSED), 1);
  EXPECT_FALSE(board->resultsPanel);

  // The last customer leaves; the popup still rises.
  board->customers.customers.clear();
  board->Update();
  EXPECT_FALSE(board->resultsPanel);
  EXPECT_FALSE(board->customers.arrivalsOn);

  board->money->popups.clear();
  board->Update();
  ASSERT_TRUE(board->resultsPanel);
  EXPECT_EQ(board->resultsPanel->failed, 1);
  EXPECT_FALSE(board->customers.gnomesOn);
  board->Update();
  board->Update();
  EXPECT_EQ(Played(SOUND_LOSELIFE), 1);
  EXPECT_EQ(app.career.CurrentPlayer().points, 50) << "the money went to the player once";
}

TEST_F(Board, AGoalReachedAtClosingShowsTheBannerBeforeTheLevelEnds) {
  StartPlaying();
  NoMoreScheduledCustomers();
  board->money->goal = 100;
  board->money->total = 150;
  board->levelClock.elapsed = 61.0f;
  Tick(10);
  EXPECT_TRUE(board->goalBannerArmed);
  EXPECT_FALSE(board->resultsPanel);

  // The banner runs its 2 seconds of level time, with its sound once.
  for (int i = 0; i < 3; ++i) {
    Tick(500);
    EXPECT_FALSE(board->resultsPanel) << i;
  }
  EXPECT_EQ(Played(SOUND_BAKERGOALREACHED), 1);
  for (int i = 0; i < 10 && !board->resultsPanel; ++i) Tick(500);
  ASSERT_TRUE(board->resultsPanel);
  EXPECT_FALSE(board->goalBanner);
  EXPECT_EQ(board->resultsPanel->failed, 0);
  EXPECT_EQ(Played(SOUND_BAKERGOALREACHED), 1);
  EXPECT_EQ(Played(SOUND_WINLEVEL), 1);
}

TEST_F(Board, TheEarlyEndWaitsForPlayAndForTheScheduledCustomers) {
  board->money->goal = 100;
  // The shop is empty and no customer is scheduled: during the opening fade
  // the level does not end.

  NoMoreScheduledCustomers();
  for (int i = 0; i < 5; ++i) Tick(100);
  EXPECT_FALSE(board->resultsPanel);
  EXPECT_TRUE(board->playPending);

  // During play a scheduled customer still to come keeps the level going.
  board->customers.levels[0].timedArrivals = {{0, 5}};
  StartPlaying();
  for (int i = 0; i < 5; ++i) Tick(100);
  EXPECT_FALSE(board->resultsPanel);

  NoMoreScheduledCustomers();
  Tick(100);
  ASSERT_TRUE(board->resultsPanel);
  EXPECT_LT(board->levelClock.elapsed, board->endTime);
}

TEST_F(Board, EscapePausesOnlyDuringPlay) {
  enum When { Opening, Playing, PanelShown, DialogOpen };
  for (When when : {Opening, Playing, PanelShown, DialogOpen}) {
    SCOPED_TRACE(when);
    SetUp();
    if (when != Opening) StartPlaying();
    if (when == PanelShown) board->FinishLevel();
    Zuvi::Dialog* before = nullptr;
    if (when == DialogOpen) {
      board->KeyDown(27);
      before = app.FindDialog(9);
      ASSERT_NE(before, nullptr);
    }
    const int mutes = app.autoMuteCount;
    const float elapsed = board->levelClock.elapsed;

    board->KeyDown(27);
    if (when == Playing) {
      EXPECT_NE(app.FindDialog(9), nullptr);
      EXPECT_TRUE(board->pauseOpen);
      EXPECT_EQ(app.autoMuteCount, mutes + 1);
      Tick(500);
      EXPECT_EQ(board->levelClock.elapsed, elapsed) << "the clock stands while the dialog is open";
      // Resuming starts the clock from now: the paused half second is not
      // counted.
      board->EndPause();
      Tick(250);
      EXPECT_NEAR(board->levelClock.elapsed, elapsed + 0.25f, 0.02f);
      EXPECT_FALSE(board->pauseOpen);
    } else {
      EXPECT_EQ(app.FindDialog(9), before);
      EXPECT_EQ(app.autoMuteCount, mutes);
    }
    app.CloseDialogById(9);
    board.reset();
  }
}

// Behind the pause dialog the board is drawn once and then stands still
// until the dialog closes; in play, and behind the results panel (which
// pauses the clock too), it is drawn every update.
TEST_F(Board, BehindThePauseDialogTheBoardIsDrawnOnlyOnce) {
  StartPlaying();
  auto updateMarksDirty = [&] {
    board->mDirty = false;
    Tick(10);
    return board->mDirty;
  };
  EXPECT_TRUE(updateMarksDirty()) << "in play";
  board->KeyDown(27);
  ASSERT_NE(app.FindDialog(9), nullptr);
  EXPECT_TRUE(updateMarksDirty()) << "the first update behind the dialog draws it with the dim";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(updateMarksDirty()) << "update " << i << " behind the dialog";

  board->EndPause();
  app.CloseDialogById(9);
  EXPECT_TRUE(updateMarksDirty()) << "back in play";
  board->KeyDown(27);
  EXPECT_TRUE(updateMarksDirty()) << "a second pause draws the board once again";
  EXPECT_FALSE(updateMarksDirty());
  app.CloseDialogById(9);
  board->EndPause();

  board->FinishLevel();
  ASSERT_TRUE(board->resultsPanel);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(updateMarksDirty()) << "the results panel moves, update " << i;
}

TEST_F(Board, ALevelEndChargesTheCakesLeftAndTakesAFailedLevelsMoneyBackOnContinue) {
  StartPlaying();
  Froster* froster = AddElement<Froster>(2);
  froster->cake = NewCake({kLayerBase, kLayerFrost}, 10);
  board->money->goal = 500;
  board->money->total = 480;
  PlayerProfile& player = app.career.CurrentPlayer();
  player.points = 1000;
  player.cash = 200;

  board->FinishLevel();
  EXPECT_EQ(board->money->total, 440);
  EXPECT_EQ(board->results.cakesLost, 40);
  EXPECT_EQ(board->results.levelMoney, 440);
  EXPECT_EQ(board->results.totalMoney, 440);
  ASSERT_TRUE(board->resultsPanel);
  EXPECT_EQ(board->resultsPanel->failed, 1);
  EXPECT_EQ(board->resultsPanel->results, &board->results);
  EXPECT_EQ(Played(SOUND_LOSELIFE), 1);
  EXPECT_EQ(player.points, 1440);
  EXPECT_EQ(player.cash, 640);
  EXPECT_TRUE(board->pauseOpen);
  EXPECT_TRUE(board->levelClock.paused);

  board->ButtonClicked(1);
  EXPECT_FALSE(board->resultsPanel);
  EXPECT_TRUE(board->leaving);
  EXPECT_EQ(board->fadeOut.startAlpha, 125);
  EXPECT_EQ(player.points, 1000);
  EXPECT_EQ(player.cash, 200);
  // Leaving is started once: the money is not taken back twice.
  board->BeginExit(125);
  EXPECT_EQ(player.points, 1000);
}

TEST_F(Board, TheLastLifeLostAndTheCareerWonLeaveWithoutAPanel) {
  struct Case {
    const char* what;
    int lives, level, subLevel, total;
    int sound;
    int pointsAfter;
  } cases[] = {
      {"missed on the last life", 1, 0, 3, 80, SOUND_LOSELIFE, 0},
      {"twelfth sub-level of the last level won", 3, 3, 12, 120, SOUND_WINLEVEL, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    StartPlaying();
    app.career.CurrentPlayer().lives = c.lives;
    app.career.CurrentPlayer().points = 0;
    app.career.level = c.level;
    app.career.subLevel = c.subLevel;
    board->money->goal = 100;
    board->money->total = c.total;
    board->FinishLevel();
    EXPECT_FALSE(board->resultsPanel);
    EXPECT_TRUE(board->leaving);
    EXPECT_EQ(board->fadeOut.startAlpha, 0);
    EXPECT_EQ(Played(c.sound), 1);
    EXPECT_EQ(app.career.CurrentPlayer().points, c.pointsAfter);
    board.reset();
  }
}

TEST_F(Board, ADeletedBoardLeavesNoCurrentBoard) {
  EXPECT_EQ(LevelBoard::current, board.get());
  EXPECT_EQ(CurrentBoard::Get(), static_cast<CurrentBoard*>(board.get()));

  // A newer board stays current when an older one goes.
  auto newer = std::make_unique<LevelBoard>(&app);
  board.reset();
  EXPECT_EQ(LevelBoard::current, newer.get());
  EXPECT_EQ(CurrentBoard::Get(), static_cast<CurrentBoard*>(newer.get()));

  newer.reset();
  EXPECT_EQ(LevelBoard::current, nullptr);
  EXPECT_EQ(CurrentBoard::Get(), nullptr);
  // The heroine's arrival callback finds no board and does nothing.
  AvatarErrand errand;
  errand.action = AvatarAction::StartOven;
  LevelBoard::OnAvatarArrived(errand);
}

}  // namespace
