// The money counter: the total, never below zero, and the rising money texts.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "game/cakes/Cake.h"
#include "game/play/MoneyCounter.h"
#include "game/resources/ResourceIds.h"

namespace {

const Zuvi::Color kRed(255, 0, 0, 255);
const Zuvi::Color kPurple(189, 17, 183, 255);

struct Texts {
  GameTest::RecordingGraphics rec;
  GameTest::TestFont font;
  Texts() { rec.g.SetFont(&font); }
  std::vector<GameTest::TestFont::Text> Draw(MoneyCounter& counter) {
    font.log->clear();
    counter.Draw(&rec.g);
    return *font.log;
  }
};

Cake CakeOfPrice(std::initializer_list<int> prices) {
  Cake cake;
  for (int price : prices) {
    auto layer = std::make_unique<CakeLayer>(cake.layers.empty() ? kLayerBase : kLayerFrost);
    layer->price = price;
    EXPECT_TRUE(cake.AddLayer(layer));
  }
  return cake;
}

using MoneyCounterTest = GameFolderTest;

TEST_F(MoneyCounterTest, GainsAndLossesMoveTheTotalAndShowTheirAmount) {
  GameTest::TestGameApp app;
  const int oldCash = SOUND_CASH;
  SOUND_CASH = 42;  // as bound, distinct from every other sound
  MoneyCounter counter;
  counter.AddMoney(10, 100, 200);
  counter.SubtractCakePrice(CakeOfPrice({20, 5}), 300, 400);
  EXPECT_EQ(counter.total, 0) << "never below zero";
  counter.AddMoney(0, 10, 20);
  counter.AddMoney(12, 30, 40);
  counter.ShowLoss(-7, 50, 60);
  EXPECT_EQ(counter.total, 12) << "a shown loss is not taken";
  counter.Subtract(5);
  EXPECT_EQ(counter.total, 7);
  counter.Subtract(100);
  EXPECT_EQ(counter.total, 0);
  EXPECT_EQ(app.effects, std::vector<int>({42, 42, 42}));
  SOUND_CASH = oldCash;

  Texts texts;
  auto drawn = texts.Draw(counter);
  struct Want {
    const char* text;
    int x, y;
    Zuvi::Color color;
  } want[] = {
      {"$10", 100, 200, kPurple}, {"-$25", 300, 400, kRed}, {"$0", 10, 20, kRed},
      {"$12", 30, 40, kPurple},   {"-$7", 50, 60, kRed},
  };
  ASSERT_EQ(drawn.size(), 5u) << "Subtract shows nothing";
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(drawn[i].text, want[i].text);
    EXPECT_EQ(drawn[i].x, want[i].x) << want[i].text;
    EXPECT_EQ(drawn[i].y, want[i].y) << want[i].text;
    EXPECT_EQ(drawn[i].color, want[i].color) << want[i].text;
  }
}

TEST(MoneyPopups, LifeTicksOnlyWhenTheGatheredTimePassesTheStep) {
  MoneyCounter counter;
  counter.AddPopup(5, 100, 200);
  MoneyPopup& p = counter.popups[0];
  // Exact 10 ms steps: the first only reaches the step, the second passes it.
  counter.StepPopups(0.01f);
  EXPECT_EQ(p.life, 1.0f);
  counter.StepPopups(0.01f);
  EXPECT_FLOAT_EQ(p.life, 0.99f);
  EXPECT_EQ(p.timer, 0.0f) << "the rest is dropped";
  // A long step ticks once; a paused clock (0) never.
  counter.StepPopups(0.5f);
  EXPECT_FLOAT_EQ(p.life, 0.98f);
  for (int i = 0; i < 10; ++i) counter.StepPopups(0.0f);
  EXPECT_FLOAT_EQ(p.life, 0.98f);

  // At 100 updates a second a popup loses 0.01 every other update: after 50
  // updates a quarter of its life has gone, a quarter sway and 10 pixels up.
  MoneyCounter fresh;
  fresh.AddPopup(5, 100, 200);
  for (int i = 0; i < 50; ++i) fresh.StepPopups(0.01f);
  Texts texts;
  auto drawn = texts.Draw(fresh);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x, 119);
  EXPECT_EQ(drawn[0].y, 190);
  EXPECT_EQ(drawn[0].color, Zuvi::Color(189, 17, 183, 191));
  for (int i = 0; i < 50; ++i) fresh.StepPopups(0.01f);
  drawn = texts.Draw(fresh);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].y, 180);
  EXPECT_EQ(drawn[0].color.mAlpha, 127);
  // The hundredth tick leaves a float crumb of life: it ends on the 101st.
  for (int i = 0; i < 100; ++i) fresh.StepPopups(0.01f);
  EXPECT_EQ(texts.Draw(fresh).size(), 1u);
  fresh.StepPopups(0.01f);
  fresh.StepPopups(0.01f);
  EXPECT_TRUE(texts.Draw(fresh).empty());
  EXPECT_TRUE(fresh.popups.empty());
}

TEST(MoneyPopups, FinishedPopupsAreRemovedAndEveryLiveOneIsStillDrawn) {
  MoneyCounter counter;
  const float lives[] = {0.0f, -0.01f, 0.5f, 0.0f, 0.3f};
  for (int i = 0; i < 5; ++i) {
    counter.AddPopup(i + 1, 10 * i, 100);
    counter.popups.back().life = lives[i];
  }
  Texts texts;
  auto drawn = texts.Draw(counter);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "$3");
  EXPECT_EQ(drawn[1].text, "$5");
  EXPECT_EQ(counter.popups.size(), 2u);
}

}  // namespace
