// A whole career played by the career player over the real application:
// from the main menu's New Game through the comics, the map, the tutorials,
// the shop and all 48 days to the won game-over page, the high scores and
// back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "CareerPlayer.h"
#include "GameFixture.h"
#include "game/career/CareerData.h"
#include "game/scores/HighScoreTable.h"

namespace {

class CareerRun : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    FinishTitle();
    ASSERT_NE(app->mainMenu, nullptr);
    ASSERT_EQ(app->career.levels.size(), 4u);
  }
};

TEST_F(CareerRun, NewCareerIsWonWithinItsLives) {
  CareerPlay::Options options;
  options.playerName = "Tester";
  const CareerPlay::CareerResult r = CareerPlay::PlayCareer(*app, options);
  ASSERT_TRUE(r.failure.empty()) << r.failure << " after " << r.days.size() << " days";

  // Every day in career order, a day played again only after a miss, and
  // the last try of each passed; the lives a miss costs are the retries.
  // Retries are reported: the data aims at none (scripts/balance.sh).
  std::printf("career played with %d retries\n", r.retries);
  RecordProperty("retries", r.retries);
  ASSERT_FALSE(r.days.empty());
  const int lives = r.days.front().livesAfter + (r.days.front().passed ? 0 : 1);
  int points = 0, position = 0, retries = 0;
  for (size_t i = 0; i < r.days.size(); ++i) {
    const CareerPlay::DayRecord& d = r.days[i];
    SCOPED_TRACE("level " + std::to_string(d.level + 1) + " day " + std::to_string(d.subLevel));
    EXPECT_EQ(d.level * 12 + d.subLevel - 1, position);
    EXPECT_EQ(d.passed, d.money >= d.goal);
    if (d.passed) {
      EXPECT_GE(d.goalSeconds, 0.0f);
    }
    if (d.passed) {
      ++position;
      points += d.money;
    } else {
      ++retries;
      EXPECT_LT(i + 1, r.days.size()) << "the career ended on a miss";
    }
    const bool again = i > 0 && !r.days[i - 1].passed;
    EXPECT_EQ(d.attempt, again ? r.days[i - 1].attempt + 1 : 1);
    EXPECT_EQ(d.livesAfter, lives - retries);
  }
  EXPECT_EQ(position, 48);
  EXPECT_EQ(r.retries, retries);
  EXPECT_GT(lives - retries, 0);
  // The shop before day 2 of the first level is the first one; by the last
  // day the money has bought upgrades.
  EXPECT_EQ(r.days[0].bought, "");
  EXPECT_TRUE(std::any_of(r.days.begin(), r.days.end(), [](const auto& d) { return !d.bought.empty(); }));

  // The won page, the score reported as the day's money added up, and the
  // high scores, then the main menu again.
  EXPECT_TRUE(r.gameOverShown);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.reportedPoints, points);
  EXPECT_TRUE(r.highScoresShown);
  EXPECT_TRUE(r.backAtMainMenu);
  EXPECT_NE(app->mainMenu, nullptr);
  HighScoreTable table(app.get());
  ASSERT_TRUE(table.Load("saved/highscores.xml"));
  EXPECT_TRUE(std::any_of(table.entries.begin(), table.entries.end(),
                          [&](const HighScoreEntry& e) { return e.name == "Tester" && e.count == points; }));
  EXPECT_EQ(app->career.CurrentPlayer().points, 0) << "the reported points are cleared";
}

}  // namespace
