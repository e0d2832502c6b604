// The banner that pops up once when the money reaches the baker goal: it
// grows from nothing to its size in the first eighth of its time, stands,
// and fades out over its last quarter.  The level board owns it, arms it,
// advances its time and deletes it once it is over.
#pragma once

namespace Zuvi {
class Graphics;
class Image;
}  // namespace Zuvi

class GoalBanner {
 public:
  // The banner image is the loaded baker-goal picture unless given.
  explicit GoalBanner(float duration = 2.0f, Zuvi::Image* image = nullptr);

  // Draws the banner centred on the middle of the screen at its current
  // time; sets finished once the time has reached the duration.
  void Draw(Zuvi::Graphics* g);
  // True while the banner exists, is armed and its time has not passed its
  // duration: the level cannot end then.
  static bool Blocks(const GoalBanner* banner, bool armed);

  bool soundPlayed = false;
  bool finished = false;
  float duration = 2.0f;
  float elapsed = 0.0f;
  Zuvi::Image* image = nullptr;
};
