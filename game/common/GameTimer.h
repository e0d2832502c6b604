// The step timer: turns the application's active time into per-update steps
// in seconds.  It is the level clock of the boards and the time base of every
// screen fade.  Time spent minimised or without the focus never reaches it,
// because the active-time counter leaves that time out and a step taken then
// is 0.
//
// The last seven fields belong to the level's clock gauge; only its upward
// slide at closing time is advanced here.
#pragma once

#include <cstdint>

namespace Zuvi {
class Graphics;
class Image;
}  // namespace Zuvi

class GameTimer {
 public:
  // startTick is the application's active time now; the gauge's images are
  // the loaded clock face and needle.
  GameTimer();

  // Advances the timer by one step and returns it: 0 while paused (nothing
  // changes), else the time since the previous step clamped to 0.001..1.0 s,
  // and 0 while the application is minimised or without the focus.
  float Step();
  // elapsed 0, running, counting from the active time now.
  void Restart();

  // The clock gauge in the top right corner: the face, the needle turned
  // once over the duration (upright while stopped) and, once the closing
  // sign has started, the sign coming down as the gauge slides up.
  void DrawClockGauge(Zuvi::Graphics* g);
  // Starts the gauge's slide out of the screen: it moves up by its face
  // height in the given time, advanced by each step.
  void StartClosingSign(float seconds);

  float elapsed = 0.0f;
  float duration = 60.0f;
  float lastTime = 0.0f;
  uint32_t startTick = 0;
  bool paused = false;
  Zuvi::Image* needleImage = nullptr;
  Zuvi::Image* faceImage = nullptr;
  int32_t x = 665;
  int32_t y = -15;
  bool needleStopped = false;
  float closingSignDuration = 0.0f;
  float closingSignSpeed = 0.0f;
  bool closingSignStarted = false;
  bool closingSignDone = false;
};

// The application's active-time counter in milliseconds (0 without an
// application).
uint32_t ActiveTimeNow();
