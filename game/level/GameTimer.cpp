/*
 * Measures game time in seconds per Step call, adds it to elapsed and moves the closing sign by
 * the same step.
 */
#include "game/level/GameTimer.h"

#include "framework/app/ZuviAppBase.h"
#include "game/resources/ResourceIds.h"

uint32_t ActiveTimeNow() { return Zuvi::gZuviApp ? Zuvi::gZuviApp->activeTime : 0; }

GameTimer::GameTimer() : startTick(ActiveTimeNow()), needleImage(IMAGE_CLOCK_RULER), faceImage(IMAGE_CLOCK) {}

void GameTimer::Restart() {
  elapsed = 0.0f;
  paused = false;
  startTick = ActiveTimeNow();
}

float GameTimer::Step() {
  if (paused) return 0.0f;
  // Unsigned subtraction keeps the difference right when the tick counter wraps past 32 bits.
  float now = static_cast<float>(static_cast<uint32_t>(ActiveTimeNow() - startTick)) * 0.001f;
  if (lastTime > now) lastTime = 0.0f;
  float step = now - lastTime;
  if (step < 0.001f) step = 0.001f;
  if (step > 1.0f) step = 1.0f;
  Zuvi::ZuviAppBase* app = Zuvi::gZuviApp;
  // Zeroed after the clamping, while lastTime still advances below, so time spent minimized or
  // without focus is not made up later.
  if (app && (app->minimized || !app->hasFocus)) step = 0.0f;
  elapsed += step;
  lastTime = now;
  if (closingSignStarted && !closingSignDone) {
    y = static_cast<int32_t>(static_cast<float>(y) - step * closingSignSpeed);
  }
  if (y < -150) closingSignDone = true;
  return step;
}
