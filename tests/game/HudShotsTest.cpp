// The level HUD, the goal banner, the clock gauge and the closing sign drawn
// from the packed pictures and font, written by scripts/shots.sh (to
// $SHOTS_DIR, else shots/hud under the build folder) so that they can be
// looked at as the game draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ImageLib.h"
#include "game/board/LevelBoard.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

constexpr uint32_t kBackdrop = 0xC8D8B0u;

class HudShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    ASSERT_NE(FONT_DEFAULT, nullptr);
  }

  // A screen of plain backdrop, as the kitchen would be under the HUD.
  void Clear(Zuvi::MemoryImage& screen) {
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    g.SetColor(Zuvi::Color(static_cast<int>(kBackdrop >> 16), (kBackdrop >> 8) & 0xFF, kBackdrop & 0xFF));
    g.FillRect(0, 0, 800, 600);
  }
  // Pixels of the rectangle that differ from the backdrop.
  static int Painted(Zuvi::MemoryImage& screen, int x0, int y0, int w, int h) {
    const uint32_t* bits = screen.GetBits();
    int painted = 0;
    for (int y = std::max(0, y0); y < std::min(600, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(800, x0 + w); ++x)
        if ((bits[y * 800 + x] & 0xFFFFFFu) != kBackdrop) ++painted;
    return painted;
  }
};

// hud-1-life.png: the HUD below the goal, the gauge before play.
// hud-4-lives.png: the goal reached with the banner at full size, the needle
// a quarter turn on.
TEST_F(HudShots, HudWithOneAndFourLivesAndTheBanner) {
  for (int lives : {1, 4}) {
    app->career.CurrentPlayer().lives = lives;
    LevelBoard board(app.get());
    board.levelName = "Day 1";
    board.money->goal = 250;
    board.money->total = lives == 1 ? 120 : 260;
    board.goalBanner->elapsed = 0.5f;
    board.levelClock.duration = 120.0f;
    if (lives == 4) {
      board.levelClock.needleStopped = false;
      board.levelClock.elapsed = 30.0f;
    }
    Zuvi::MemoryImage screen;
    Clear(screen);
    Zuvi::Graphics g(&screen);
    board.DrawHud(&g);
    board.levelClock.DrawClockGauge(&g);
    // The bar and the gauge show; the banner only once the goal is reached.
    EXPECT_GT(Painted(screen, 0, 560, 800, 40), 800 * 40 / 2);
    EXPECT_GT(Painted(screen, 665, 0, 124, 115), 124 * 115 / 2);
    EXPECT_EQ(Painted(screen, 180, 185, 440, 230) > 440 * 230 / 5, lives == 4);
    WriteSheet(screen, ShotsDir("hud") + (lives == 1 ? "/hud-1-life.png" : "/hud-4-lives.png"));
  }
}

// closing.png: the gauge half gone, the sign on its way down; closed.png:
// the sign at the top edge.
TEST_F(HudShots, ClosingSignOnItsWayAndDown) {
  LevelBoard board(app.get());
  GameTimer& clock = board.levelClock;
  clock.StartClosingSign(0.5f);
  for (const char* name : {"closing.png", "closed.png"}) {
    clock.y = std::strcmp(name, "closed.png") == 0 ? -151 : -80;
    clock.closingSignDone = clock.y < -150;
    Zuvi::MemoryImage screen;
    Clear(screen);
    Zuvi::Graphics g(&screen);
    clock.DrawClockGauge(&g);
    const int signY = clock.closingSignDone ? 0 : -153 - clock.y;
    EXPECT_GT(Painted(screen, 665, signY, 100, 80), 0) << name;
    WriteSheet(screen, ShotsDir("hud") + "/" + name);
  }
}

}  // namespace
