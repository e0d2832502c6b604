// The level utilities: click test, depth interpolation, direction and the
// terminator-based list parsers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "GameTestKit.h"
#include "game/common/GameRandom.h"
#include "game/common/LevelUtils.h"
#include "platform/DebugOutput.h"

namespace {

using GameTest::TestGameApp;
using Pairs = std::vector<std::pair<float, float>>;

// The four ints are left, top, width and height, so 10, 10, 20, 20 spans 10 to 30 on both axes.
// That is why 30.0 counts as inside and 30.01 and 9.99 do not.
TEST(LevelUtils, PointInRectIncludesBothEdgesAndNeedsTheFocus) {
  TestGameApp app;
  struct Case {
    float px, py;
    bool inside;
  } cases[] = {
      {30.0f, 30.0f, true},  {10.0f, 10.0f, true},   {30.01f, 30.0f, false},
      {9.99f, 20.0f, false}, {20.0f, 30.01f, false}, {20.0f, 20.0f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInRect(10, 10, 20, 20, c.px, c.py), c.inside) << c.px << "," << c.py;
  // Edges at the ends of the int range do not wrap round.
  EXPECT_TRUE(PointInRect(INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX, 2.2e9f, 2.2e9f));
  // The y of 5 lies within 0 to 10, so only x can fail here. A right edge computed in int would
  // overflow, as INT_MAX - 5 plus INT_MAX does not fit.
  EXPECT_FALSE(PointInRect(INT_MAX - 5, 0, INT_MAX, 10, 0.0f, 5.0f));
  // INT_MIN plus INT_MAX is -1, so the point sits exactly on the right and bottom edges and still
  // counts.
  EXPECT_TRUE(PointInRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, -1.0f, -1.0f));
  // The same point passed in the table above, so losing the focus alone turns the answer.
  app.hasFocus = false;
  EXPECT_FALSE(PointInRect(10, 10, 20, 20, 20.0f, 20.0f));
}

TEST(LevelUtils, ClampReadHoldsToTheBoundsAndLogsWhatItChanged) {
  std::string log;
  Platform::SetDebugOutputHook([&](const std::string& text) { log += text; });
  struct Case {
    int value, held;
    bool logged;
  } cases[] = {{5, 5, false}, {0, 0, false}, {10, 10, false}, {-1, 0, true}, {INT_MIN, 0, true}, {INT_MAX, 10, true}};
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(ClampRead(c.value, 0, 10, "n"), c.held) << c.value;
    EXPECT_EQ(!log.empty(), c.logged) << c.value << ": " << log;
  }
  // NaN has no order against either bound, so the rule tested is that it falls to the lower one.
  EXPECT_EQ(ClampRead(std::nanf(""), -1.0f, 1.0f, "f"), -1.0f);
  EXPECT_EQ(ClampRead(1e30f, -1.0f, 1.0f, "f"), 1.0f);
  EXPECT_EQ(ClampRead(-INFINITY, -1.0f, 1.0f, "f"), -1.0f);
  EXPECT_NE(log.find("f -inf is out of range"), std::string::npos) << log;
  // The hook holds a reference to the local log and must be gone before the test returns.
  Platform::SetDebugOutputHook(nullptr);
}

// The first two arguments are positions and the next two their values: 600 gives 0.6 and 0 gives
// 0.4. At 700 the line reaches 0.6333, rounded to 0.63, and at -150 it reaches 0.35, so x is not
// held to the range.
TEST(LevelUtils, LerpRoundedInterpolatesAndExtrapolates) {
  struct Case {
    float x, value;
  } cases[] = {{300, 0.5f}, {600, 0.6f}, {0, 0.4f}, {700, 0.63f}, {450, 0.55f}, {-150, 0.35f}};
  // Exactly the float nearest the rounded value, so that a truncated
  // s * 100 is 60 at 0.6, not 59.
  for (const Case& c : cases) EXPECT_EQ(LerpRounded(600, 0, 0.6f, 0.4f, c.x), c.value) << c.x;
  EXPECT_EQ(static_cast<int>(LerpRounded(600, 0, 0.6f, 0.4f, 600) * 100.0f), 60);
  // Half-up to two decimals: 0.125 -> 0.13.
  EXPECT_NEAR(LerpRounded(0, 1, 0.0f, 0.25f, 0.5f), 0.13f, 1e-5f);
}

// Angles are in degrees from +x towards +y and stay non-negative, so (1, -1) is 315 and not -45.
// The zero vector has no direction and gives -1.
TEST(LevelUtils, AngleOfCoversEveryQuadrant) {
  struct Case {
    float dx, dy, angle;
  } cases[] = {{1, 1, 45},   {-1, 0, 180}, {1, -1, 315}, {0, -3, 270}, {0, 0, -1},
               {0, 2, 90},   {3, 0, 0},    {-1, -1, 225}, {-1, 1, 135}};
  for (const Case& c : cases) EXPECT_NEAR(AngleOf(c.dx, c.dy), c.angle, 1e-3f) << c.dx << "," << c.dy;
}

// The last two fields count: "1,2,3" gives 2 and 3. A lone number is the second value with -1 as
// the first, text that is no number reads as 0, and 2.5 is cut to 2.
TEST(LevelUtils, PairParsers) {
  struct Case {
    const char* text;
    float first, second;
  } cases[] = {{"7", -1, 7}, {"1,2,3", 2, 3}, {"a,b", 0, 0}, {"2.5,3", 2, 3}, {" -4,+5", -4, 5}, {"", -1, 0}};
  for (const Case& c : cases) {
    auto pair = ParsePair(c.text);
    EXPECT_EQ(pair.first, c.first) << c.text;
    EXPECT_EQ(pair.second, c.second) << c.text;
  }
  // A number past the int range saturates instead of being undefined.
  EXPECT_EQ(ParsePair("1,99999999999").second, 2147483647.0f);

  // A pair counts only once its semicolon is reached, so an unterminated tail is dropped. An empty
  // item between two semicolons still yields the default pair -1, 0.
  EXPECT_EQ(ParsePairList("1,20;3,40;"), (Pairs{{1, 20}, {3, 40}}));
  EXPECT_EQ(ParsePairList("1,20;3,40"), (Pairs{{1, 20}}));
  EXPECT_EQ(ParsePairList("5,10;6,20;7,30"), (Pairs{{5, 10}, {6, 20}}));
  EXPECT_EQ(ParsePairList("1,2;;"), (Pairs{{1, 2}, {-1, 0}}));
  EXPECT_EQ(ParsePairList(""), Pairs{});
}

TEST(LevelUtils, IntListAndNamedNumber) {
  EXPECT_EQ(ParseIntList("3,5,"), (std::vector<int>{3, 5}));
  EXPECT_EQ(ParseIntList("3,5"), (std::vector<int>{3}));
  EXPECT_EQ(ParseIntList("12,"), (std::vector<int>{12}));
  EXPECT_EQ(ParseIntList("12"), std::vector<int>{});
  EXPECT_EQ(ParseIntList(""), std::vector<int>{});
  EXPECT_EQ(ParseIntList("0,13,"), (std::vector<int>{0, 13}));
  EXPECT_EQ(ParseIntList("x,-2,"), (std::vector<int>{0, -2}));

  // The tag is handed through unchanged; with no comma the whole text is the number and the name
  // stays empty.
  NamedNumber tv = ParseNamedNumber(4, "TVSet,2");
  EXPECT_EQ(tv.tag, 4);
  EXPECT_EQ(tv.name, "TVSet");
  EXPECT_EQ(tv.number, 2);
  NamedNumber bare = ParseNamedNumber(4, "9");
  EXPECT_EQ(bare.tag, 4);
  EXPECT_EQ(bare.name, "");
  EXPECT_EQ(bare.number, 9);
}

TEST(GameRandom, AScopedSourceFixesTheDrawsAndRestoresTheOldOne) {
  {
    ScopedGameRand fixed{30, 31, 99};
    EXPECT_EQ(GameRand(), 30);
    EXPECT_EQ(GameRand(), 31);
    EXPECT_EQ(GameRand(), 99);
    EXPECT_EQ(GameRand(), 30);  // cycles
    {
      ScopedGameRand inner{-5};
      EXPECT_EQ(GameRand(), 0);  // never negative
    }
    // The outer source keeps its place while the inner one is active: its fourth draw was 30, so
    // the fifth is 31.
    EXPECT_EQ(GameRand(), 31);
  }
  // With no scoped source left, the draw comes from std::rand, so seeding twice alike must give
  // the same first number.
  std::srand(7);
  const int expected = std::rand();
  std::srand(7);
  EXPECT_EQ(GameRand(), expected);
}

}  // namespace
