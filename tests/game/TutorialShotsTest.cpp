// The shipped tutorials, each played to its end by a player who clicks where
// each hint asks, and the tutorial started after the map has freed the
// menu's pictures.  scripts/shots.sh keeps the pictures (in $SHOTS_DIR, else
// shots/tutorial under the build folder): tutorial-hint.png (the first day's
// first hint and its arrow at full strength over the customer),
// tutorial-arrow-dim.png (the same arrow at a dim blink phase),
// tutorial-order.png (the customer's order bubble with the next hint), and
// for the second day tutorial-day02-order.png, -decoration.png and
// -pickup.png (the order, the hint at the decoration buttons and the one at
// the station), and the hint at the day's new machine for the third
// (tutorial-day03-cookie.png), fifth (-day05-tv.png) and seventh day
// (-day07-counter.png, and -day07-counter-back.png with the cake on it).
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/TutorialBoard.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeLayer.h"
#include "game/customers/Customer.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/TVSet.h"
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
  void Draw(Zuvi::MemoryImage& screen) { DrawScreen(screen); }
  void Shot(const std::string& name) { ShotOfScreen("tutorial", name); }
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

// A shipped script and the hints whose pictures are kept: each is taken
// when its frame and arrow are fully shown, at the top of the arrow's blink;
// dim (if named) is the same arrow again at a dim phase.
struct ShotOfHint {
  int id;
  const char* name;
  const char* dim;
};
// The day's new machine that the script must have put to work.
enum class Teaches { Basics, Cookie, Tv, Counter };
struct ShippedScript {
  int day;                       // of the first level; the tutorial's index is day - 1
  bool startsTheDay;             // no shop (nor its slides) comes between
  std::vector<ShotOfHint> shots;
  Teaches teaches = Teaches::Basics;
  friend void PrintTo(const ShippedScript& s, std::ostream* os) { *os << "day " << s.day; }
};

// Whether the machine's work shows on the board now: the customer eats a
// cookie that was seen in her hands with its picture, the TV runs a
// channel, the counter holds a cake.
bool MachineAtWork(TutorialBoard& board, Teaches teaches, bool& cookieShown) {
  if (teaches == Teaches::Cookie) {
    const Cake* carried = board.avatar->errand.carried;
    if (carried && carried->cookie && carried->layers.size() == 1 && carried->layers.front()->image)
      cookieShown = true;
    for (const auto& c : board.customers.customers)
      if (c->state == CUSTOMER_EATING) return cookieShown;
    return false;
  }
  for (const auto& e : board.kitchen.elements) {
    if (teaches == Teaches::Tv && e->kind == KitchenElementKind::TVSet && static_cast<TVSet&>(*e).Channel())
      return true;
    if (teaches == Teaches::Counter && e->kind == KitchenElementKind::Shelf && e->cake) return true;
  }
  return false;
}

class ShippedTutorial : public TutorialShots, public ::testing::WithParamInterface<ShippedScript> {};

TEST_P(ShippedTutorial, IsPlayedToItsEndByFollowingTheHints) {
  const ShippedScript& script = GetParam();
  const int index = script.day - 1;
  app->career.subLevel = script.day;
  const int cash = app->career.CurrentPlayer().cash;
  app->SwitchLevelGroup(0);
  app->PlayCurrentSubLevel(false);
  TutorialBoard* board = app->tutorialBoard;
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(app->widgetManager->HasChild(board));
  EXPECT_EQ(board->avatar->walkGraph.NodeCount(), 12);
  EXPECT_FALSE(board->customers.pathPoints.empty());
  EXPECT_EQ(board->fadeIn.musicName, "music\\level1.ogg");

  std::vector<bool> shot(script.shots.size(), false);
  int clicks = 0;
  bool served = false;
  bool machineWorked = script.teaches == Teaches::Basics;
  std::set<int> measured;
  bool cookieShown = false;
  for (int i = 0; i < 20000 && app->widgetManager->HasChild(board); ++i) {
    Frame();
    // She takes only the cake she ordered.
    for (const auto& c : board->customers.customers) served |= c->served;
    machineWorked = machineWorked || MachineAtWork(*board, script.teaches, cookieShown);
    // Every hint's words fit inside its frame's margins.
    for (const auto& h : board->hints) {
      if (h->kind != TutorialHint::Text || !measured.insert(h->id).second) continue;
      Zuvi::Graphics measure;
      measure.SetFont(FONT_DIALOG16);
      EXPECT_LE(measure.GetWrappedTextHeight(h->w - 14, h->text), h->h - 14) << "fits its frame: " << h->text;
    }
    for (size_t k = 0; k < script.shots.size(); ++k) {
      const ShotOfHint& s = script.shots[k];
      if (shot[k] || !Shown(board, TutorialHint::Text, s.id)) continue;
      bool arrow = false;
      for (const auto& h : board->hints) arrow |= h->kind == TutorialHint::Arrow && h->id == s.id;
      if (arrow && !Shown(board, TutorialHint::Arrow, s.id)) continue;
      if (arrow)
        for (int n = 0; n < 200 && board->blinkAlpha != 255; ++n) Frame();
      Shot(s.name);
      if (s.dim) {
        for (int n = 0; n < 200 && board->blinkAlpha > 100; ++n) Frame();
        Shot(s.dim);
      }
      shot[k] = true;
    }
    // The player reads the hints before she clicks.
    bool reading = false;
    for (const auto& h : board->hints) reading |= h->state == TutorialHint::FadingIn;
    if (reading || board->advance || board->avatar->errand.walkState != AVATAR_IDLE) continue;
    if (board->waitW > 1) {
      // A click anywhere in the awaited area must do what the hint asks: the
      // test takes its corners, top left and bottom right in turn, the points
      // farthest from what the hint points at.
      const bool topLeft = clicks % 2 == 0;
      Click(board, topLeft ? board->waitX + 1 : board->waitX + board->waitW - 2,
            topLeft ? board->waitY + 1 : board->waitY + board->waitH - 2);
      ++clicks;
    } else if (board->waitCustomer != -1) {
      for (const auto& c : board->customers.customers)
        if (c->id == board->waitCustomer) {
          Click(board, static_cast<int>(c->centreX), static_cast<int>(c->centreY));
          ++clicks;
        }
    }
  }
  for (size_t k = 0; k < script.shots.size(); ++k) EXPECT_TRUE(shot[k]) << script.shots[k].name;
  ASSERT_FALSE(app->widgetManager->HasChild(board)) << "the tutorial ended after " << clicks << " clicks";
  EXPECT_TRUE(served) << "the customer was served her order";
  EXPECT_TRUE(machineWorked) << "the day's new machine was put to work";
  const PlayerProfile& player = app->career.CurrentPlayer();
  EXPECT_EQ(player.tutorialsSeen, std::vector<int32_t>{index});
  EXPECT_NE(player.results[0][index], RESULT_PASSED) << "the tutorial passes no day";
  EXPECT_EQ(player.cash, cash) << "the tutorial's money is not the player's";

  if (script.startsTheDay) {
    ASSERT_NE(app->board, nullptr);
    EXPECT_TRUE(app->widgetManager->HasChild(app->board));
    app->board->levelName = "played";
  }

  // Seen: the next look-up starts no tutorial again.
  app->PlayCurrentSubLevel(false);
  EXPECT_EQ(app->tutorialBoard, board);
  EXPECT_FALSE(app->widgetManager->HasChild(board));
  if (script.startsTheDay) {
    ASSERT_NE(app->board, nullptr);
    EXPECT_NE(app->board->levelName, "played") << "a new day's board";
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, ShippedTutorial,
    ::testing::Values(ShippedScript{1, true,
                                    {{1, "tutorial-hint.png", "tutorial-arrow-dim.png"},
                                     {2, "tutorial-order.png", nullptr}}},
                      ShippedScript{2, false,
                                    {{2, "tutorial-day02-order.png", nullptr},
                                     {9, "tutorial-day02-decoration.png", nullptr},
                                     {10, "tutorial-day02-pickup.png", nullptr}}},
                      ShippedScript{3, false, {{11, "tutorial-day03-cookie.png", nullptr}}, Teaches::Cookie},
                      ShippedScript{5, false, {{13, "tutorial-day05-tv.png", nullptr}}, Teaches::Tv},
                      ShippedScript{7,
                                    false,
                                    {{15, "tutorial-day07-counter.png", nullptr},
                                     {16, "tutorial-day07-counter-back.png", nullptr}},
                                    Teaches::Counter}),
    [](const ::testing::TestParamInfo<ShippedScript>& info) { return "Day" + std::to_string(info.param.day); });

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
