/*
 * Turns elapsed work time into a strip cell: AnimationFrame builds a time-to-frame table when
 * needed, then truncates the value InterpolateFrame reads from it.
 */
#include "game/kitchen/WorkAnimationTable.h"

#include <cmath>

int WorkAnimationTable::AnimationFrame(float elapsed, float total, int frames, int startFrames, int endFrames,
                                       bool pingPong, float frameTime) {
  if (frames < 1) return 0;
  const int last = frames - 1;
  if (!(elapsed > 0.0f && elapsed < total) || total == 0.0f) return last;

  // Only a new total triggers a rebuild; after changing the frame counts, pingPong or frameTime
  // under the same total, clear points first.
  if (total != builtFor || points.empty()) {
    points.clear();
    points.push_back({0.0f, 0.0f});
    const float perFrame = frameTime / static_cast<float>(frames);
    const int middle = (frames - startFrames - endFrames) * (pingPong ? 2 : 1);
    const float loopsFrom = perFrame * static_cast<float>(startFrames);
    const float loopsTo = total - perFrame * static_cast<float>(endFrames);
    const float minLoop = perFrame * static_cast<float>(middle);
    if (startFrames >= 0 && endFrames >= 0 && middle >= 1 && minLoop > 0.0f && loopsFrom >= 0.0f && std::isfinite(loopsTo) &&
        loopsFrom < loopsTo) {
      // With 10 frames, 2 opening, 2 closing, frameTime 1, total 1.9 and no ping-pong, the loops
      // fill 0.2 to 1.7 and one needs 0.6; fit is 2.5, so 2 loops of 0.75 run from frame 2 to 7.
      float fit = (loopsTo - loopsFrom) / minLoop;
      // Room for less than one loop still plays the middle frames once,
      // quicker.
      int loops = fit < 1.0f ? 1 : (fit > kMaxLoops ? kMaxLoops : static_cast<int>(fit));
      const float loopTime = (loopsTo - loopsFrom) / static_cast<float>(loops);
      const float top = static_cast<float>(frames - endFrames - 1);
      for (int k = 0; k < loops; ++k) {
        const float t = loopsFrom + loopTime * static_cast<float>(k);
        points.push_back({t, static_cast<float>(startFrames)});
        points.push_back({pingPong ? t + loopTime / 2 : t + loopTime, top});
      }
    }
    points.push_back({total, static_cast<float>(last)});
    builtFor = total;
  }

  int frame = static_cast<int>(InterpolateFrame(elapsed));
  return frame >= frames ? last : frame;
}

float WorkAnimationTable::InterpolateFrame(float t) const {
  if (points.size() < 2) return 0.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    const FloatPoint& a = points[i - 1];
    const FloatPoint& b = points[i];
    // Forward loops place two points at one time to jump back to the first middle frame; handling
    // them apart avoids dividing by zero.
    if (a.x == b.x) {
      if (t == a.x) return a.y;
    } else if (a.x <= t && t <= b.x) {
      return a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
    }
  }
  return 0.0f;
}
