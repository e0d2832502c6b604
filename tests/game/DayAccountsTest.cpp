// The results panel's money figures, read back from the texts it shows at
// the end of a day played with clicks, against the board's records: each
// figure is the record it names, and they add up to the day's takings, also
// when walk-outs come while the till is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "GameFixture.h"
#include "GreedyPlayer.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"

namespace {

class DayAccounts : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    UsePlainConfiguration();
    FinishTitle();
    ASSERT_EQ(app->career.levels.size(), 4u);
  }
};

// "Label: $12" lines of the panel, by label (a label of letters, blanks,
// apostrophes and dashes; a whole number, maybe negative).
std::map<std::string, int> Figures(const std::vector<std::string>& texts) {
  std::map<std::string, int> figures;
  for (const std::string& text : texts) {
    const size_t colon = text.find(": $");
    if (colon == std::string::npos || colon == 0) continue;
    const std::string label = text.substr(0, colon);
    const bool labelOk = std::all_of(label.begin(), label.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == ' ' || c == '\'' || c == '-';
    });
    std::string number = text.substr(colon + 3);
    const size_t digits = !number.empty() && number[0] == '-' ? 1 : 0;
    const bool numberOk = number.size() > digits && std::all_of(number.begin() + static_cast<long>(digits), number.end(),
                                                                [](char c) { return c >= '0' && c <= '9'; });
    if (labelOk && numberOk) figures[label] = std::stoi(number);
  }
  return figures;
}

TEST_F(DayAccounts, ThePanelsFiguresAreTheRecordsAndAddUpToTheTakings) {
  struct Case {
    const char* day;
    int decidingUpdates;  // -1: played to the end
    bool passed;
  };
  // The first day of the career, played through; and played for its first
  // half minute only, so that customers walk out on an empty till.
  const Case cases[] = {{"played through", -1, true}, {"left alone after 30 s", 3000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const Greedy::Outcome o = Greedy::PlaySubLevel(*app, 0, 1, {}, c.decidingUpdates);
    ASSERT_TRUE(o.finished);
    LevelBoard* board = app->board;
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->resultsPanel, nullptr);
    EXPECT_EQ(board->resultsPanel->failed == 0, c.passed);
    const LevelResults& r = board->results;

    std::map<std::string, int> f = Figures(board->resultsPanel->ShownTexts());
    ASSERT_EQ(f.count("Cakes sold") + f.count("Tips") + f.count("Lost to walk-outs") + f.count("Cakes wasted") +
                  f.count("Today's takings"),
              5u);
    EXPECT_EQ(f["Cakes sold"], r.cakesServed);
    EXPECT_EQ(f["Tips"], r.tips);
    EXPECT_EQ(f["Lost to walk-outs"], r.lostMoney);
    EXPECT_EQ(f["Cakes wasted"], r.cakesLost);
    EXPECT_EQ(f["Today's takings"], board->money->total);
    EXPECT_EQ(f["Cakes sold"] + f["Tips"] - f["Lost to walk-outs"] - f["Cakes wasted"], f["Today's takings"]);
    if (c.passed) {
      EXPECT_GT(f["Cakes sold"], 0);
      EXPECT_EQ(f["Money so far"], r.totalMoney);
    } else {
      // Some walk-outs found the till short of their whole cost.
      EXPECT_GT(r.customersLost, 0);
      EXPECT_LT(r.lostMoney, 50 * r.customersLost);
    }
  }
}

}  // namespace
