// The step timer on the fake active-time clock.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "game/common/GameTimer.h"

namespace {

using GameTest::TestGameApp;

// Every case first takes a plain 0.1 s step, then one step after its gap and flags. The step has a
// floor and a ceiling: 0 ms gives 0.001 s and 3000 ms gives 1 s.
TEST(GameTimer, StepsFollowTheActiveTime) {
  struct Case {
    const char* what;
    uint32_t gapMs;
    bool focus, minimised, paused;
    float step;
  } cases[] = {
      {"same millisecond", 0, true, false, false, 0.001f},
      {"a quarter second", 250, true, false, false, 0.25f},
      {"3 s without a call", 3000, true, false, false, 1.0f},
      {"without the focus", 50, false, false, false, 0.0f},
      {"minimised", 50, true, true, false, 0.0f},
      {"paused", 50, true, false, true, 0.0f},
  };
  for (const Case& c : cases) {
    TestGameApp app;
    // Set before the timer is built, which takes its startTick from the clock.
    app.SetActiveTime(5000);
    GameTimer timer;
    EXPECT_EQ(timer.startTick, 5000u) << c.what;
    app.Advance(100);
    EXPECT_NEAR(timer.Step(), 0.1f, 1e-5f) << c.what;
    app.Advance(c.gapMs);
    app.hasFocus = c.focus;
    app.minimized = c.minimised;
    timer.paused = c.paused;
    EXPECT_NEAR(timer.Step(), c.step, 1e-5f) << c.what;
    // elapsed adds up the limited steps while lastTime follows the clock: after the 3000 ms gap
    // they are 1.1 and 3.1.
    EXPECT_NEAR(timer.elapsed, 0.1f + c.step, 1e-5f) << c.what;
    // A paused timer keeps its last time; the others have moved on.
    EXPECT_NEAR(timer.lastTime, c.paused ? 0.1f : 0.1f + c.gapMs * 0.001f, 1e-5f) << c.what;
  }
}

TEST(GameTimer, FirstStepAfterARestartCountsFromTheRestart) {
  TestGameApp app;
  app.SetActiveTime(1000);
  GameTimer timer;
  app.Advance(800);
  timer.Step();
  timer.Restart();
  app.Advance(200);
  // lastTime (0.8) lies after the new time (0.2): it starts over from 0.
  EXPECT_NEAR(timer.Step(), 0.2f, 1e-5f);
  // The 0.8 s stepped before the restart no longer counts.
  EXPECT_NEAR(timer.elapsed, 0.2f, 1e-5f);
}

TEST(GameTimer, ActiveTimeWrapsAroundAsUnsigned) {
  TestGameApp app;
  app.SetActiveTime(0xFFFFFF00u);
  GameTimer timer;
  app.Advance(0x100 + 400);  // past the wrap
  // The clock now reads 400, and 400 - 0xFFFFFF00 is 656 in unsigned 32-bit arithmetic. That stays
  // below the 1 s ceiling, which would otherwise hide a wrong difference.
  EXPECT_NEAR(timer.Step(), 0.656f, 1e-5f);
}

TEST(GameTimer, ClosingSignSlidesUpUntilPastTheTop) {
  TestGameApp app;
  GameTimer timer;
  timer.closingSignSpeed = 100.0f;
  app.Advance(500);
  timer.Step();
  EXPECT_EQ(timer.y, -15) << "not started: the gauge stays";
  timer.closingSignStarted = true;
  // Half a second at speed 100 moves y by 50: -15, -65, -115, -165.
  int expected[] = {-65, -115, -165};
  for (int y : expected) {
    app.Advance(500);
    timer.Step();
    EXPECT_NEAR(timer.y, y, 1) << "truncated towards zero";
  }
  EXPECT_TRUE(timer.closingSignDone);
  // Read back rather than taken as -165, since the check above allows a difference of one.
  int last = timer.y;
  app.Advance(500);
  timer.Step();
  EXPECT_EQ(timer.y, last) << "done: no further slide";
}

}  // namespace
