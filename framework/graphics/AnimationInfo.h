// How the cells of an image form an animation.  The description only travels
// with the image; whoever animates it maps time to steps.
#pragma once

#include <vector>

namespace Zuvi {

enum AnimType {
  ANIM_NONE = 0,
  ANIM_ONCE = 1,
  ANIM_PINGPONG = 2,
  ANIM_LOOP = 3,
};

class AnimationInfo {
 public:
  int mAnimType = ANIM_NONE;
  int mFrameDelay = 1;  // per step when no per-frame delay is given
  int mNumFrames = 1;   // number of steps
  std::vector<int> mPerFrameDelay;
  std::vector<int> mFrameMap;  // cell shown at each step
  int mTotalAnimTime = 0;

  AnimationInfo() = default;
  AnimationInfo(const AnimationInfo&) = default;
  AnimationInfo& operator=(const AnimationInfo&) = default;
  ~AnimationInfo() { Clear(); }

  void Clear();
  // Settles the step count, the ping-pong frame map, the begin and end delays
  // and the total time once type, delays and map are stored.
  void Compute(int numCels, int beginFrameTime, int endFrameTime);
};

}  // namespace Zuvi
