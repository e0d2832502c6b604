/*
 * Turns raw animation settings into a consistent step count, frame map and total time.
 */
#include "framework/graphics/AnimationInfo.h"

namespace Zuvi {

void AnimationInfo::Clear() {
  mPerFrameDelay.clear();
  mFrameMap.clear();
}

void AnimationInfo::Compute(int numCels, int beginFrameTime, int endFrameTime) {
  mNumFrames = numCels > 0 ? numCels : 1;
  if (mFrameDelay <= 0) mFrameDelay = 1;

  if (mAnimType == ANIM_PINGPONG && mNumFrames > 1) {
    mFrameMap.clear();
    for (int i = 0; i < mNumFrames; ++i) mFrameMap.push_back(i);
    // The way back skips both end cells, so a repeating animation shows neither twice in a row: 4
    // cells give 0 1 2 3 2 1, six steps.
    for (int i = mNumFrames - 2; i >= 1; --i) mFrameMap.push_back(i);
  }
  if (!mFrameMap.empty()) mNumFrames = static_cast<int>(mFrameMap.size());

  if (beginFrameTime > 0) {
    if (mPerFrameDelay.empty()) mPerFrameDelay.push_back(0);
    mPerFrameDelay[0] = beginFrameTime;
  }
  if (endFrameTime > 0) {
    // Delays are indexed by step, not by cell, so the map must have settled mNumFrames first;
    // zeros added here become mFrameDelay below.
    if (static_cast<int>(mPerFrameDelay.size()) < mNumFrames) mPerFrameDelay.resize(mNumFrames, 0);
    mPerFrameDelay[mNumFrames - 1] = endFrameTime;
  }

  if (!mPerFrameDelay.empty()) {
    mPerFrameDelay.resize(mNumFrames, 0);
    mTotalAnimTime = 0;
    for (int& d : mPerFrameDelay) {
      if (d < 1) d = mFrameDelay;
      mTotalAnimTime += d;
    }
  } else {
    mTotalAnimTime = mNumFrames * mFrameDelay;
  }

  if (!mFrameMap.empty()) mFrameMap.resize(mNumFrames);
}

}  // namespace Zuvi
