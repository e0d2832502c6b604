/*
 * Measures time as the difference between successive readings of the active-time counter, both
 * taken relative to startTick. Step adds the same clamped step to elapsed, which turns the needle,
 * and uses it to move y, which carries the gauge up. DrawClockGauge only reads that state, so
 * nothing on the gauge moves unless Step is called.
 */
#include "game/common/GameTimer.h"

#include <algorithm>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Graphics.h"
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
  // The unsigned subtraction stays right even when the millisecond counter wraps past its maximum.
  float now = static_cast<float>(static_cast<uint32_t>(ActiveTimeNow() - startTick)) * 0.001f;
  // Restart leaves lastTime at the old run's reading; a smaller now shows that, and the step then
  // counts from the new start.
  if (lastTime > now) lastTime = 0.0f;
  float step = now - lastTime;
  if (step < 0.001f) step = 0.001f;
  if (step > 1.0f) step = 1.0f;
  Zuvi::ZuviAppBase* app = Zuvi::gZuviApp;
  // lastTime still moves on below, so a step dropped here is not made up later.
  if (app && (app->minimized || !app->hasFocus)) step = 0.0f;
  elapsed += step;
  lastTime = now;
  if (closingSignStarted && !closingSignDone) {
    y = static_cast<int32_t>(static_cast<float>(y) - step * closingSignSpeed);
  }
  if (y < -150) closingSignDone = true;
  return step;
}

void GameTimer::StartClosingSign(float seconds) {
  closingSignDuration = seconds;
  closingSignStarted = true;
  // A face 140 pixels high and 2 seconds give 70 pixels per second; zero seconds leave the speed
  // unchanged instead of dividing by zero.
  if (faceImage && seconds != 0.0f) closingSignSpeed = static_cast<float>(faceImage->GetHeight()) / seconds;
}

void GameTimer::DrawClockGauge(Zuvi::Graphics* g) {
  if (faceImage) g->DrawImage(faceImage, x, y);
  // A clock without a duration keeps its needle upright.
  const double angle = needleStopped || duration <= 0.0f ? 0.0 : -(elapsed * 6.2832 / duration);
  if (faceImage && needleImage) {
    const int faceW = faceImage->GetWidth(), faceH = faceImage->GetHeight();
    const int needleW = needleImage->GetWidth(), needleH = needleImage->GetHeight();
    const int needleX = static_cast<int>((faceW - needleW) * 0.5 + x + 2.0);
    // Subtracting the negative half adds it: y -15, a face 100 high and a needle 40 high give -15
    // + 50 - 40 + 19 = 14.
    const int needleY = y - static_cast<int>(faceH * -0.5) - needleH + 19;
    g->DrawImageRotated(needleImage, needleX, needleY, angle, 5, 35);
  }
  if (closingSignStarted && IMAGE_CLOSED) {
    // The sign comes down as the gauge goes up; once the gauge is gone it
    // hangs from the top edge, whatever step the slide ended on.
    const int signY = closingSignDone ? 0 : std::min(0, -153 - y);
    g->DrawImage(IMAGE_CLOSED, x, signY, 100, 80);
  }
}
