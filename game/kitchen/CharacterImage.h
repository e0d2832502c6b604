// One animated picture of a customer or gnome type: the image resource, where
// it sits relative to the figure's anchor, its scale, how long each run of
// frames lasts and the order in which the frames play.
#pragma once

#include <vector>

namespace Zuvi {
class Image;
}

// Frames frameStart up to (not including) frameEnd last secondsPerFrame each.
struct FrameTiming {
  int frameStart = 0;
  int frameEnd = 0;
  float secondsPerFrame = 0.0f;
};

struct CharacterImage {
  Zuvi::Image* image = nullptr;  // a resource, not owned
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float scale = 1.0f;
  std::vector<FrameTiming> timings;
  // The frames to play, stored last frame first: the drawing code indexes it
  // from the end.
  std::vector<int> sequence;
};

// Seconds the frame lasts: the last timing whose run holds it, 0.1 when none
// does.
inline float FrameSeconds(const CharacterImage& picture, int frame) {
  float seconds = 0.1f;
  for (const FrameTiming& t : picture.timings)
    if (t.frameStart <= frame && frame < t.frameEnd) seconds = t.secondsPerFrame;
  return seconds;
}

// The cell that frame shows of a strip of rows cells: the strip plays from
// its last cell upwards, through the sequence when there is one.  Outside
// the animation's frames the result is out of the strip (negative past its
// end), so nothing is drawn.
inline int CellOfFrame(const CharacterImage& picture, int rows, int frame) {
  const int length = static_cast<int>(picture.sequence.size());
  const int last = length > 0 ? length - 1 : rows - 1;
  const int n = last - frame;
  // The sequence is stored last frame first, so it is read from its end.
  if (length > 0 && n >= 0 && n <= last) return rows - 1 - picture.sequence[static_cast<size_t>(n)];
  return n;
}
