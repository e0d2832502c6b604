// The work animation of a machine's option button: which cell of the
// button's animation strip shows while the machine works.  It plays the
// start frames once, loops the middle frames (forwards, or forwards and back
// with ping-pong) a whole number of times, and ends on the end frames,
// reaching the last frame exactly at the end of the work.
//
// The timing is kept as a table of (time, frame) points, built for one total
// work time and rebuilt when the total changes; a frame is read off it by
// linear interpolation.
#pragma once

#include <vector>

#include "game/common/FloatPoint.h"

class WorkAnimationTable {
 public:
  // The most whole loops of the middle frames one table holds.
  static constexpr int kMaxLoops = 1000;

  // The frame at `elapsed` seconds of a work of `total` seconds, for a strip
  // of `frames` cells of which `startFrames` open and `endFrames` close the
  // work, played at `frameTime` seconds for the whole strip.  Outside the
  // work (elapsed 0 or less, at or past the total, or a total of 0) it is
  // the last frame.  Where the strip has no middle frames or the work has
  // no room for a loop, the frames run straight from the first to the last.
  int AnimationFrame(float elapsed, float total, int frames, int startFrames, int endFrames, bool pingPong,
                     float frameTime);
  // The frame at time t: the first segment of the table that holds t,
  // interpolated; 0 below two points or when no segment holds t.
  float InterpolateFrame(float t) const;

  float builtFor = 0.0f;
  std::vector<FloatPoint> points;  // (time, frame)
};
