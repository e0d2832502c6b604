// The level HUD, the goal banner and the clock gauge, drawn into the
// recording Graphics with sized stand-ins for the pictures.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "BoundResources.h"
#include "GameTestKit.h"
#include "game/common/GameTimer.h"
#include "game/board/GoalBanner.h"
#include "game/board/LevelBoard.h"
#include "game/resources/ResourceIds.h"

namespace {

using GameTest::DrawRecord;
using GameTest::TestFont;

// Only the size fields are written, with no pixels behind them. That is enough here, since the
// layout is worked out from width and height and the recording Graphics just notes the calls.
void Resize(Zuvi::Image* image, int w, int h) {
  image->mWidth = w;
  image->mHeight = h;
}

// A board with the art at its shipped sizes and a logging default font.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    Resize(IMAGE_HUD, 800, 60);
    Resize(IMAGE_HUD_STAR, 34, 100);
    Resize(IMAGE_BAKERGOAL, 440, 230);
    Resize(IMAGE_CLOCK, 124, 130);
    Resize(IMAGE_CLOCK_RULER, 10, 50);
    Resize(IMAGE_CLOSED, 100, 80);
    // The default font is a global that outlives the fixture while font is a member, so TearDown
    // must put the old pointer back or later tests would draw through a dead object.
    oldFont = FONT_DEFAULT;
    FONT_DEFAULT = &font;
  }
  void TearDown() override { FONT_DEFAULT = oldFont; }

  // The strings come in drawing order. Each HUD text is logged twice, shadow then face, so the
  // visible copy of text n sits at 2n + 1: index 5 is the third text, the goal.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const TestFont::Text& t : *font.log) out.push_back(t.text);
    return out;
  }

  GameTest::TestGameApp app;
  GameTest::BoundResources resources;
  TestFont font;
  Zuvi::Font* oldFont = nullptr;
  GameTest::RecordingGraphics rec;
};

TEST_F(Hud, BarTextsAreShadowedAndTheStarsFanOutAroundTheUprightOne) {
  struct Case {
    int lives;
    // Expected tilts in radians, left to right. Four stars stand 20 degrees apart and even about
    // the vertical: -30, -10, 10 and 30 degrees. A single star stands straight.
    std::vector<double> angles;
  } cases[] = {
      {1, {0.0}},
      {4, {-0.5235, -0.1745, 0.1745, 0.5235}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    app.career.CurrentPlayer().lives = c.lives;
    LevelBoard board(&app);
    board.levelName = "Day 3";
    board.money->total = 40;
    board.money->goal = 100;
    rec.screen.draws.clear();
    font.log->clear();
    board.DrawHud(&rec.g);

    auto bar = rec.screen.Of(IMAGE_HUD);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].dest, Zuvi::Rect(0, 540, 800, 60));

    auto stars = rec.screen.Of(IMAGE_HUD_STAR);
    ASSERT_EQ(stars.size(), c.angles.size());
    for (size_t i = 0; i < stars.size(); ++i) {
      EXPECT_EQ(stars[i].kind, "rotated");
      EXPECT_NEAR(stars[i].angle, c.angles[i], 1e-4) << i;
      EXPECT_EQ(stars[i].dest.mX, 720);
      // The stars turn about the bottom middle of their 34 x 100 picture (34 / 2 = 17, full height
      // 100). With the same x for each, the angle alone spreads them.
      EXPECT_EQ(stars[i].centerX, 17.0f);
      EXPECT_EQ(stars[i].centerY, 100.0f);
      // The star (17 px round its point 18 px down the picture) ends above
      // the word LIVES, whose capitals reach 12 px over its baseline at 590.
      const double starY = stars[i].dest.mY + 100.0 - (100.0 - 18.0) * std::cos(stars[i].angle);
      // The outermost star sets the limit, as tilting lowers it. Upright, its point is 100 - 82 =
      // 18 px below the picture's top; at 30 degrees it is 100 - 71 = 29 px below.
      EXPECT_LE(starY + 17.0, 590.0 - 12.0) << i;
    }

    const std::vector<std::string> texts = {"Day 3", "Cash $40", "Baker Goal $100", "LIVES"};
    const int xs[] = {150, 285, 430, 694};
    ASSERT_EQ(font.log->size(), 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      // The black copy has to come first, or it would cover the white one. It is set 1 px right
      // and 1 px down, hence 591 against 590.
      const TestFont::Text& shadow = (*font.log)[2 * i];
      const TestFont::Text& text = (*font.log)[2 * i + 1];
      EXPECT_EQ(shadow.text, texts[i]);
      EXPECT_EQ(text.text, texts[i]);
      EXPECT_EQ(shadow.color, Zuvi::Color(0, 0, 0)) << texts[i];
      EXPECT_EQ(text.color, Zuvi::Color(255, 255, 255)) << texts[i];
      EXPECT_EQ(shadow.x, xs[i] + 1);
      EXPECT_EQ(shadow.y, 591);
      EXPECT_EQ(text.x, xs[i]);
      EXPECT_EQ(text.y, 590);
    }
    EXPECT_FALSE(board.goalBannerArmed);
    EXPECT_TRUE(rec.screen.Of(IMAGE_BAKERGOAL).empty());
  }
}

TEST_F(Hud, ReachingTheGoalArmsTheBannerAndShowsItInTheSameFrame) {
  struct Case {
    int total;
    const char* goalText;
    bool armed;
  } cases[] = {
      {99, "Baker Goal $100", false},
      {100, "Baker Goal Complete!", true},
      {180, "Baker Goal Complete!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    LevelBoard board(&app);
    board.money->goal = 100;
    board.money->total = c.total;
    rec.screen.draws.clear();
    font.log->clear();
    board.DrawHud(&rec.g);
    EXPECT_EQ(board.goalBannerArmed, c.armed);
    EXPECT_EQ(Texts()[5], c.goalText);
    auto banner = rec.screen.Of(IMAGE_BAKERGOAL);
    // The assertion also guards the index below, which needs one recorded picture.
    ASSERT_EQ(banner.size(), c.armed ? 1u : 0u);
    // Armed in this frame, the banner's time is 0: it starts from nothing.
    if (c.armed) {
      EXPECT_EQ(banner[0].dest, Zuvi::Rect(400, 300, 0, 0));
    }
  }
}

// Arming latches, while the goal text is worked out afresh on each draw. After 60 - 30 = 30
// against a goal of 50 the text shows the amount again, yet the banner is still drawn.
TEST_F(Hud, AnArmedBannerStaysArmedWhenTheMoneyDropsAndIsNotDrawnOnceDeleted) {
  LevelBoard board(&app);
  board.money->goal = 50;
  board.money->total = 60;
  board.goalBanner->elapsed = 1.0f;
  board.DrawHud(&rec.g);
  board.money->Subtract(30);
  board.DrawHud(&rec.g);
  EXPECT_TRUE(board.goalBannerArmed);
  EXPECT_EQ(rec.screen.Of(IMAGE_BAKERGOAL).size(), 2u);
  // The log is not cleared between the two draws. The first fills entries 0 to 7, so the second
  // draw's goal text is at 8 + 5 = 13.
  EXPECT_EQ(Texts()[13], "Baker Goal $50");

  // Dropping the banner object does not touch the armed flag, so DrawHud has to check the pointer
  // as well before it draws.
  board.goalBanner.reset();
  rec.screen.draws.clear();
  board.DrawHud(&rec.g);
  EXPECT_TRUE(rec.screen.Of(IMAGE_BAKERGOAL).empty());
}

// The cases follow three phases: growing from the screen's centre until 0.25 s, standing at full
// size, then fading from 1.5 s to 2 s. Half grown, the picture is 220 x 115 at 400 - 110 = 290 and
// 300 - 57.5, cut to 242. At 1.6 s, 0.4 of the 0.5 s fade remains: 255 * 0.8 = 204.
TEST_F(Hud, BannerGrowsStandsAndFadesOverItsTwoSeconds) {
  struct Case {
    float t;
    const char* kind;
    Zuvi::Rect dest;
    int alpha;
    bool finished;
  } cases[] = {
      {0.0f, "stretch", {400, 300, 0, 0}, 255, false},
      {0.125f, "stretch", {290, 242, 220, 115}, 255, false},
      {0.25f, "blit", {180, 185, 440, 230}, 255, false},
      {1.0f, "blit", {180, 185, 440, 230}, 255, false},
      {1.6f, "blit", {180, 185, 440, 230}, 204, false},
      {2.0f, "blit", {180, 185, 440, 230}, 0, true},
      {2.5f, "blit", {180, 185, 440, 230}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    GoalBanner banner;
    banner.elapsed = c.t;
    rec.screen.draws.clear();
    banner.Draw(&rec.g);
    auto draws = rec.screen.Of(IMAGE_BAKERGOAL);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, c.kind);
    EXPECT_EQ(draws[0].dest, c.dest);
    EXPECT_NEAR(draws[0].color.mAlpha, c.alpha, 1);
    // Draw itself sets finished from elapsed, with 2 s already counting as over. A finished banner
    // still issues its picture, at alpha 0.
    EXPECT_EQ(banner.finished, c.finished);
    // The fade puts tinting off and the colour back to opaque white.
    EXPECT_FALSE(rec.g.GetTintImages());
    if (c.t >= 1.5f) {
      EXPECT_EQ(rec.g.GetColor(), Zuvi::Color::White);
    }
  }
}

class Gauge : public Hud {};

// The angle is minus a full turn times elapsed / duration: 30 of 60 s gives -3.1416. With
// needleStopped set, the elapsed time is ignored and the needle stays at 0.
TEST_F(Gauge, NeedleTurnsOnceOverTheClosingTimeAndStandsUprightBeforePlay) {
  struct Case {
    bool stopped;
    float elapsed;
    double angle;
  } cases[] = {
      {true, 30.0f, 0.0},
      {false, 0.0f, 0.0},
      {false, 30.0f, -3.1416},
      {false, 60.0f, -6.2832},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    GameTimer clock;
    clock.duration = 60.0f;
    clock.needleStopped = c.stopped;
    clock.elapsed = c.elapsed;
    rec.screen.draws.clear();
    clock.DrawClockGauge(&rec.g);
    auto face = rec.screen.Of(IMAGE_CLOCK);
    // The gauge rests at y -15, so 15 of the face's 130 rows are cut off and 115 remain, drawn
    // from y 0.
    ASSERT_EQ(face.size(), 1u);
    // Clipped at the top edge of the screen.
    EXPECT_EQ(face[0].dest, Zuvi::Rect(665, 0, 124, 115));
    auto needle = rec.screen.Of(IMAGE_CLOCK_RULER);
    ASSERT_EQ(needle.size(), 1u);
    EXPECT_NEAR(needle[0].angle, c.angle, 1e-4);
    // Its pivot sits on the middle of the face.
    EXPECT_EQ(needle[0].dest.mX, 724);
    EXPECT_EQ(needle[0].dest.mY, 19);
    // On screen the pivot is the destination plus this centre: 724 + 5 = 729 and 19 + 35 = 54. Of
    // the ruler's 50 px, 35 lie above the pivot and 15 below.
    EXPECT_EQ(needle[0].centerX, 5.0f);
    EXPECT_EQ(needle[0].centerY, 35.0f);
    EXPECT_TRUE(rec.screen.Of(IMAGE_CLOSED).empty());
  }
}

// The board's updates: 10 ms of active time, one clock step, one draw.
TEST_F(Gauge, ClosingSignComesDownAsTheGaugeSlidesUpAndEndsAtTheTopEdge) {
  app.SetActiveTime(5000);
  GameTimer clock;
  clock.Step();
  clock.StartClosingSign(0.5f);
  // The speed is the face's height over the sign's duration: 130 px / 0.5 s = 260 px a second.
  EXPECT_FLOAT_EQ(clock.closingSignSpeed, 260.0f);

  std::vector<int> gaugeY, signY;
  for (int update = 0; update < 100; ++update) {
    app.Advance(10);
    clock.Step();
    rec.screen.draws.clear();
    clock.DrawClockGauge(&rec.g);
    auto sign = rec.screen.Of(IMAGE_CLOSED);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0].kind, "stretch");
    EXPECT_EQ(sign[0].dest.mX, 665);
    EXPECT_EQ(sign[0].dest.mWidth, 100);
    EXPECT_EQ(sign[0].dest.mHeight, 80);
    gaugeY.push_back(clock.y);
    signY.push_back(sign[0].dest.mY);
  }
  for (size_t i = 1; i < signY.size(); ++i) {
    // The comparisons allow equal neighbours, because both pictures come to rest before the 100
    // updates, one second in all, are over.
    EXPECT_LE(gaugeY[i], gaugeY[i - 1]) << i;
    EXPECT_GE(signY[i], signY[i - 1]) << i;
  }
  // The sign is 80 px high, so above -80 it is wholly out of sight when it starts.
  EXPECT_LT(signY.front(), -100);
  EXPECT_TRUE(clock.closingSignDone);
  EXPECT_LT(clock.y, -150);
  EXPECT_EQ(signY.back(), 0);
  // Gone in well under a second (each step's move is truncated), then still.
  EXPECT_GT(gaugeY[50], -150);
  EXPECT_EQ(gaugeY[80], gaugeY.back());
}

// The speed is a height divided by a time, so a zero duration or a missing face leaves it at 0.
// The sign then counts as started but never as done, and a full second of steps does not move the
// gauge from -15.
TEST_F(Gauge, ClosingSignWithoutTimeOrFaceLeavesTheGaugeWhereItIs) {
  GameTimer instant;
  instant.StartClosingSign(0.0f);
  GameTimer faceless;
  faceless.faceImage = nullptr;
  faceless.StartClosingSign(0.5f);
  for (GameTimer* clock : {&instant, &faceless}) {
    EXPECT_TRUE(clock->closingSignStarted);
    EXPECT_EQ(clock->closingSignSpeed, 0.0f);
    for (int i = 0; i < 10; ++i) {
      app.Advance(100);
      clock->Step();
    }
    EXPECT_EQ(clock->y, -15);
    EXPECT_FALSE(clock->closingSignDone);
  }
  EXPECT_EQ(instant.closingSignDuration, 0.0f);
  EXPECT_EQ(faceless.closingSignDuration, 0.5f);
}

}  // namespace
