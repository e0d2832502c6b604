// The career's balance as the greedy player meets it: the first day passes
// with the starting kitchen, and a later day needs the upgrades its level's
// earlier money buys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GreedyPlayer.h"

namespace {

class GreedyBalance : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    UsePlainConfiguration();
    FinishTitle();
    ASSERT_EQ(app->career.levels.size(), 4u);
  }
  static std::string UpgradeFile(int level) {
    return std::string(PROJECT_SOURCE_DIR) + "/content/config/Level" + std::to_string(level) + "/upgrades.xml";
  }
};

TEST_F(GreedyBalance, FirstDayPassesWithTheStartingKitchen) {
  const Greedy::Outcome o = Greedy::PlaySubLevel(*app, 0, 1, {});
  ASSERT_TRUE(o.finished) << "the day never ended";
  EXPECT_EQ(o.goal, app->career.levels[0].subLevels[0].bakerGoal);
  EXPECT_GE(o.total, o.goal);
  EXPECT_TRUE(o.passed) << "the results panel shows a failure";
  EXPECT_EQ(o.boardLevelMoney, o.total) << "the board's accounting differs from the counter";
  EXPECT_GT(o.served, 0);
  EXPECT_EQ(o.lost, 0);
}

TEST_F(GreedyBalance, LaterDayNeedsTheUpgradesItsMoneyBuys) {
  // Level 2, day 12: days 1-11 played with what their money bought earn
  // the player 10230 (scripts/balance.sh), enough for the whole list.
  const std::vector<Greedy::UpgradeOffer> offers = Greedy::ReadUpgradeOffers(UpgradeFile(2));
  ASSERT_FALSE(offers.empty());
  int cash = 10230;
  const std::vector<UpgradeEntry> bought = Greedy::BuyInOrder(offers, cash);
  ASSERT_FALSE(bought.empty());

  const Greedy::Outcome plain = Greedy::PlaySubLevel(*app, 1, 12, {});
  ASSERT_TRUE(plain.finished);
  EXPECT_LT(plain.total, plain.goal);
  EXPECT_FALSE(plain.passed);

  const Greedy::Outcome upgraded = Greedy::PlaySubLevel(*app, 1, 12, bought);
  ASSERT_TRUE(upgraded.finished);
  EXPECT_GE(upgraded.total, upgraded.goal);
  EXPECT_TRUE(upgraded.passed);
  EXPECT_EQ(upgraded.boardLevelMoney, upgraded.total);
}

TEST(GreedyUpgrades, BoughtInFileOrderUntilTheCashRunsOut) {
  const std::vector<Greedy::UpgradeOffer> offers = {
      {"oven", 2, 100}, {"froster", 2, 50}, {"oven", 3, 200}, {"froster", 3, 10}};
  struct Case {
    int cash;
    std::vector<UpgradeEntry> want;
    int left;
  };
  const Case cases[] = {
      {99, {}, 99},
      {150, {{"oven", 2}, {"froster", 2}}, 0},
      {349, {{"oven", 2}, {"froster", 2}}, 199},  // the third is dearer: the cheap fourth waits
      {360, {{"oven", 3}, {"froster", 3}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cash);
    int cash = c.cash;
    EXPECT_EQ(Greedy::BuyInOrder(offers, cash), c.want);
    EXPECT_EQ(cash, c.left);
  }
}

}  // namespace
