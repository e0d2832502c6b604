// The screen on which one sub-level is played.  For now it holds what its
// HUD reads: the money, the sub-level's name, the goal banner and the level
// clock that carries the clock gauge.
#pragma once

#include <memory>
#include <string>

#include "game/level/GameTimer.h"
#include "game/level/GoalBanner.h"
#include "game/level/MoneyCounter.h"

class GameApp;

namespace Zuvi {
class Graphics;
}

class LevelBoard {
 public:
  // The level clock's needle stands still until play starts; the money
  // counter starts empty and the goal banner lasts 2 seconds.
  explicit LevelBoard(GameApp* app);
  LevelBoard(const LevelBoard&) = delete;
  LevelBoard& operator=(const LevelBoard&) = delete;

  // The HUD bar along the bottom: the sub-level's name, the money, the goal
  // or its completion and the current player's lives as a fan of stars.  It
  // arms the goal banner once the money has reached the goal and draws the
  // banner while it is armed.
  void DrawHud(Zuvi::Graphics* g);

  GameApp* app = nullptr;
  GameTimer levelClock;
  std::unique_ptr<MoneyCounter> money;
  std::unique_ptr<GoalBanner> goalBanner;
  std::string levelName;
  bool goalBannerArmed = false;

 private:
  // The current player's lives; none without an application.
  int CurrentLives() const;
};
