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
