// A customer's updates: patience counted down heart by heart, the caps of
// hearts and cookies, a customer who never loses patience, the menu's end,
// the messages to other customers, the sounds, and the row of hearts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeBoard.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/customers/Customer.h"
#include "game/common/GameRandom.h"
#include "game/customers/HeartsRow.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/resources/ResourceIds.h"

namespace {

constexpr int kPop = 901;
constexpr int kEat = 902;
constexpr int kAngry = 903;
constexpr int kHappy = 904;

// The game's application with recorded effects, a board, and the sound ids
// the customer and its hearts play bound to numbers of the test's own.
class CustomerBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPop = SOUND_POP;
    savedEat = SOUND_CUSTOMER_EAT;
    SOUND_POP = kPop;
    SOUND_CUSTOMER_EAT = kEat;
    board.kitchen = &kitchen;
  }
  void TearDown() override {
    SOUND_POP = savedPop;
    SOUND_CUSTOMER_EAT = savedEat;
  }

  int Plays(int id) const { return static_cast<int>(std::count(app.effects.begin(), app.effects.end(), id)); }
  // What the customer manager tests before letting a customer walk out.
  static bool WalksOut(const Customer& c) { return !c.served && static_cast<float>(c.patience) > c.remainingPatience; }
  // As the catalogue makes a type: remaining patience for startHearts + 1
  // hearts less a hundredth (100 a heart when patience is 0).
  static void MakeType(Customer& c, int startHearts, int maxHearts, int patience) {
    c.startHearts = startHearts;
    c.maxHearts = maxHearts;
    c.patience = patience;
    c.remainingPatience = static_cast<float>((startHearts + 1) * (patience != 0 ? patience : 100)) - 0.01f;
  }

  GameTest::TestGameApp app;
  KitchenEnvironment kitchen;
  GameTest::FakeBoard board;
  int savedPop = 0, savedEat = 0;
};

TEST_F(CustomerBehaviourTest, PatienceFallsHeartByHeartUntilTheCustomerWalksOut) {
  Customer c;
  MakeType(c, 3, 5, 20);
  c.angrySound = kAngry;
  // 100 updates a second, as the board runs; the hearts seen after each
  // number of updates.
  struct Check {
    int updates;
    int hearts;
    bool walksOut;
  };
  const std::vector<Check> checks = {{1, 3, false},    {1998, 3, false}, {2000, 2, false}, {3998, 2, false},
                                     {4000, 1, false}, {5998, 1, false}, {6000, 0, true}};
  int done = 0;
  for (const Check& check : checks) {
    for (; done < check.updates; ++done) c.Update(0.01f);
    EXPECT_EQ(c.heartCount, check.hearts) << "after " << check.updates << " updates";
    EXPECT_EQ(WalksOut(c), check.walksOut) << "after " << check.updates << " updates";
  }
  EXPECT_EQ(c.state, CUSTOMER_BORED) << "since one heart was left";
  EXPECT_EQ(Plays(kAngry), 1) << "the angry sound as the last heart but one goes";
  EXPECT_EQ(Plays(kPop), 3) << "a pop for each heart lost";
  EXPECT_EQ(c.heartsRow.shown, 0);
}

TEST_F(CustomerBehaviourTest, ServedCustomersKeepTheirPatienceAndTurnHappy) {
  Customer c;
  MakeType(c, 1, 3, 10);
  c.served = true;
  c.SetState(CUSTOMER_HAPPY);
  const float patience = c.remainingPatience;
  for (int i = 0; i < 150; ++i) c.Update(0.01f);
  EXPECT_EQ(c.remainingPatience, patience);
  EXPECT_FALSE(WalksOut(c));
  EXPECT_EQ(c.state, CUSTOMER_HAPPY) << "happy even with one heart";
  EXPECT_NEAR(c.serveCountdown, 0.5f, 1e-4f);
}

TEST_F(CustomerBehaviourTest, HeartsAndCookiesAreCappedAtTheMostHearts) {
  Customer c;
  c.patience = 30;
  c.maxHearts = 4;
  c.cookieHearts = 2;
  c.remainingPatience = 145.5f;
  EXPECT_EQ(c.HeartsFor(), 4);
  c.AddHearts(1);
  EXPECT_FLOAT_EQ(c.remainingPatience, 149.99f);
  c.frame = 3;
  c.frameTimer = 0.2f;
  c.ReceiveCookie();
  EXPECT_FLOAT_EQ(c.remainingPatience, 150.0f) << "a cookie fills the hearts to the brim";
  EXPECT_EQ(c.state, CUSTOMER_EATING);
  EXPECT_EQ(c.frame, 0);
  EXPECT_EQ(c.frameTimer, 0.0f);
  EXPECT_EQ(Plays(kEat), 1);

  c.remainingPatience = 40.0f;
  c.AddHearts(-1);
  EXPECT_FLOAT_EQ(c.remainingPatience, 10.0f) << "below the cap nothing is cut";
}

TEST_F(CustomerBehaviourTest, ACustomerWithoutPatienceKeepsItsHeartsAndStays) {
  Customer c;
  MakeType(c, 2, 3, 0);
  c.menuHearts = 1;
  c.cookieHearts = 2;
  // The menu errand: hearts for the menu, then the menu given.
  c.AddHearts(c.menuHearts);
  c.menuGiven = true;
  EXPECT_FLOAT_EQ(c.remainingPatience, 299.99f) << "nothing added, nothing capped";
  c.ReceiveCookie();
  EXPECT_FLOAT_EQ(c.remainingPatience, 299.99f);
  for (int i = 0; i < 10000; ++i) {
    c.Update(0.01f);
    ASSERT_FALSE(WalksOut(c)) << "update " << i;
  }
  EXPECT_EQ(c.heartCount, 2);

  Customer many;
  MakeType(many, 7, 3, 0);
  many.Update(0.01f);
  EXPECT_EQ(many.heartCount, 3) << "startHearts is held to maxHearts";
}

// The menu ends once its time has run out and the order exists; the order's
// layers are then revealed one a second.
TEST_F(CustomerBehaviourTest, TheMenuEndsWhenItsTimeIsUpAndTheOrderIsThere) {
  struct Case {
    float menuTime;
    float dt;
    int updatesInMenu;  // updates that end with the customer still reading
  };
  const std::vector<Case> cases = {
      {3.0f, 0.25f, 11},   // 3 s of reading
      {0.5f, 0.25f, 1},    // the time lands on 0 exactly
      {0.005f, 0.01f, 1},  // shorter than one update: waits for the order
  };
  CakeCatalogue cakes;
  KitchenTest::FillCatalogue(cakes);
  for (int t : {0, 1, 2, 3}) cakes.OfferCakeType(t);
  for (int f : {0, 1}) cakes.OfferFrost(f);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.menuTime);
    Customer c;
    MakeType(c, 3, 5, 20);
    c.menuTime = k.menuTime;
    c.scheduleEntry = std::make_unique<ScheduleCustomer>();
    c.scheduleEntry->maxLayers = 2;
    c.menuGiven = true;
    ScopedGameRand draws({99, 0});
    for (int i = 0; i < k.updatesInMenu; ++i) {
      c.Update(k.dt);
      EXPECT_EQ(c.state, CUSTOMER_MENU) << "update " << i;
      EXPECT_GT(c.menuTime, 0.0f) << "update " << i;
      // The manager builds the order after the first update with the menu.
      if (!c.order) c.BuildOrder(cakes);
    }
    c.Update(k.dt);
    EXPECT_EQ(c.menuTime, 0.0f);
    EXPECT_EQ(c.state, CUSTOMER_NORMAL);
    ASSERT_TRUE(c.order);
    EXPECT_FLOAT_EQ(c.bubble.revealTimer, 2.0f - k.dt) << "two layers, revealed from this update on";
    c.Update(k.dt);
    EXPECT_EQ(c.state, CUSTOMER_NORMAL) << "the menu does not come back";
  }
}

TEST_F(CustomerBehaviourTest, MessagesAwardHeartsThroughTheBoard) {
  struct Case {
    int messageTime;
    bool served;
    float seconds;  // updated in steps of 0.5 s
    int awards;
  };
  const std::vector<Case> cases = {
      {-2, true, 10.0f, 0},  // no message
      {-1, false, 3.0f, 1},  // once, at arrival
      {0, false, 3.0f, 0},   // when served, not before
      {0, true, 3.0f, 1},    // once when served
      {2, false, 5.0f, 2},   // every 2 s (after 2.5 and 5 s)
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.messageTime);
    board.hearts.clear();
    Customer c;
    MakeType(c, 3, 5, 20);
    c.guid = "granny";
    c.messageTime = k.messageTime;
    c.served = k.served;
    c.app = &app;
    for (float t = 0.0f; t < k.seconds; t += 0.5f) c.Update(0.5f);
    ASSERT_EQ(static_cast<int>(board.hearts.size()), k.awards);
    for (const auto& award : board.hearts) {
      EXPECT_EQ(award.first, static_cast<int>(ExtraHeartKind::CustomerMessage));
      EXPECT_EQ(award.second, "granny");
    }
  }

  board.hearts.clear();
  Customer unplaced;
  unplaced.messageTime = -1;
  unplaced.Update(0.5f);
  EXPECT_TRUE(board.hearts.empty()) << "a customer not on a board sends nothing";
}

TEST_F(CustomerBehaviourTest, HappySoundsFollowGainedHeartsAndTheAskedHappiness) {
  Customer c;
  MakeType(c, 2, 5, 20);
  c.happySound = kHappy;
  c.Update(0.01f);
  EXPECT_EQ(Plays(kHappy), 1) << "hearts shown on arrival";
  c.Update(0.01f);
  EXPECT_EQ(Plays(kHappy), 1);
  c.AddHearts(1);
  c.Update(0.01f);
  EXPECT_EQ(Plays(kHappy), 2) << "a heart gained";
  c.playHappy = true;
  c.Update(0.01f);
  EXPECT_EQ(Plays(kHappy), 3) << "asked for by an award";
  EXPECT_FALSE(c.playHappy);
}

TEST_F(CustomerBehaviourTest, TimersOfTheBubblePaymentHopAndPuff) {
  Customer c;
  c.bubble.blinkTimer = 0.05f;
  c.bubble.blinkCounter = 60;
  c.hopTime = 0.3f;
  c.leavingActive = true;
  c.leaving.cel = 4;
  c.bubble.wrapping = true;
  for (int i = 0; i < 11; ++i) c.Update(0.25f);
  EXPECT_EQ(c.bubble.blinkTimer, 0.0f) << "not below 0";
  EXPECT_EQ(c.bubble.blinkCounter, 0) << "starts again after 60";
  EXPECT_EQ(c.payment.blinkTimer, 0.5f) << "restarts above 0.7 s";
  EXPECT_LT(c.hopElapsed, 0.3f);
  EXPECT_LT(c.leaving.cel, 0) << "the puff has played out";
  EXPECT_EQ(c.bubble.wrapFrame, 11) << "a frame every 2/21 s";
}

// Hearts of 20 x 60 pixels: resting 1 cel, in 3, out 2, fly-in 2, fly-out 2.
class HeartsRowTest : public CustomerBehaviourTest {
 protected:
  void SetUp() override {
    CustomerBehaviourTest::SetUp();
    const int cels[5] = {1, 3, 2, 2, 2};
    for (int k = 0; k < 5; ++k) {
      row.animations[k].image = images.Bind(globals[k], 20, 60, cels[k]);
      row.animations[k].x = static_cast<float>(k);
      row.animations[k].y = static_cast<float>(-k);
    }
  }
  std::vector<HeartAnimationKind> Kinds() const {
    std::vector<HeartAnimationKind> kinds;
    for (const auto& e : row.entries) kinds.push_back(e.kind);
    return kinds;
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) row.Update(0.05f);
  }

  Zuvi::Image* globals[5] = {};
  KitchenTest::StandInImages images;
  HeartsRow row;
};

TEST_F(HeartsRowTest, HeartsComeInRestAndGoOut) {
  row.SetShown(3);
  ASSERT_EQ(row.entries.size(), 3u);
  EXPECT_EQ(row.entries[0].kind, HEART_IN);
  EXPECT_EQ(row.entries[0].cel, 3);
  EXPECT_EQ(row.entries[0].x, 1);
  EXPECT_EQ(row.entries[0].y, -1);
  EXPECT_EQ(Plays(kPop), 0);

  row.Update(0.09f);
  EXPECT_EQ(row.entries[0].cel, 3) << "a cel lasts more than 0.09 s";
  row.Update(0.01f);
  EXPECT_EQ(row.entries[0].cel, 2);
  Run(0.5f);
  for (const auto& e : row.entries) {
    EXPECT_EQ(e.kind, HEART_REST);
    EXPECT_EQ(e.image, row.animations[HEART_REST].image);
    EXPECT_EQ(e.cel, 0);
    EXPECT_EQ(e.x, 0);
  }

  row.SetShown(1);
  EXPECT_EQ(Plays(kPop), 1) << "one pop for two hearts";
  EXPECT_EQ(Kinds(), (std::vector<HeartAnimationKind>{HEART_REST, HEART_OUT, HEART_OUT}));
  EXPECT_EQ(row.entries[2].cel, 2);
  Run(0.5f);
  EXPECT_EQ(row.entries.size(), 1u);
  EXPECT_EQ(row.shown, 1);
}

TEST_F(HeartsRowTest, HeartsGoingOutAreNotTakenTwice) {
  row.SetShown(3);
  Run(0.5f);
  row.SetShown(2);
  row.SetShown(1);  // while the third is still going
  EXPECT_EQ(Kinds(), (std::vector<HeartAnimationKind>{HEART_REST, HEART_OUT, HEART_OUT}));
  Run(0.5f);
  EXPECT_EQ(row.entries.size(), 1u) << "as many hearts as shown";
}

TEST_F(HeartsRowTest, FlyingHeartsStayWithinTheRow) {
  row.SetShown(2);
  Run(0.5f);
  row.FlyHearts(2);
  EXPECT_EQ(row.shown, 4);
  EXPECT_EQ(Kinds(), (std::vector<HeartAnimationKind>{HEART_REST, HEART_REST, HEART_FLY_IN, HEART_FLY_IN}));
  EXPECT_EQ(row.entries[3].x, 3);
  Run(0.5f);
  EXPECT_EQ(Kinds(), std::vector<HeartAnimationKind>(4, HEART_REST));

  row.FlyHearts(-6);  // more than the row holds
  EXPECT_EQ(row.shown, 0);
  EXPECT_EQ(Kinds(), std::vector<HeartAnimationKind>(4, HEART_FLY_OUT));
  Run(0.5f);
  EXPECT_TRUE(row.entries.empty());
  row.SetShown(1);
  EXPECT_EQ(row.entries.size(), 1u) << "the row starts again from no heart";
}

TEST_F(HeartsRowTest, HeartsWithoutPicturesStillComeAndGo) {
  HeartsRow bare;
  bare.SetShown(2);
  bare.Update(0.1f);
  ASSERT_EQ(bare.entries.size(), 2u);
  EXPECT_EQ(bare.entries[0].kind, HEART_REST);
  bare.SetShown(0);
  bare.Update(0.1f);
  EXPECT_TRUE(bare.entries.empty());
}

TEST_F(HeartsRowTest, ANewCustomerShowsItsHeartsComingIn) {
  Customer c;
  MakeType(c, 3, 5, 20);
  c.heartsRow = row;
  c.Update(0.01f);
  EXPECT_EQ(c.heartsRow.shown, 3);
  EXPECT_EQ(Kinds(), std::vector<HeartAnimationKind>{}) << "the type's row is untouched";
  ASSERT_EQ(c.heartsRow.entries.size(), 3u);
  for (const auto& e : c.heartsRow.entries) EXPECT_EQ(e.kind, HEART_IN);
}

}  // namespace
