// The row of patience hearts over a customer: five animations (a resting
// heart, a heart coming in, one going out, and hearts flying in and out),
// each with its offset, and the hearts being shown.  The customer catalogue
// builds one from its file and every customer type takes a copy.
#pragma once

#include <vector>

namespace Zuvi {
class Graphics;
class Image;
}  // namespace Zuvi

enum HeartAnimationKind { HEART_REST = 0, HEART_IN = 1, HEART_OUT = 2, HEART_FLY_IN = 3, HEART_FLY_OUT = 4 };

struct HeartAnimation {
  Zuvi::Image* image = nullptr;  // a resource, not owned
  float x = 0.0f;
  float y = 0.0f;
};

class HeartsRow {
 public:
  // Fewer hearts: the last ones play their going-out animation (SOUND_POP
  // once); more: new ones play their coming-in animation.
  void SetShown(int n);
  // Advances every animating entry; an ended in or fly-in becomes a resting
  // heart, an ended out or fly-out leaves the row.
  void Update(float dt);
  // n > 0: n hearts fly in; n < 0: the last -n fly out.
  void FlyHearts(int n);
  // Each entry's cel left to right from (originX, originY).
  void Draw(Zuvi::Graphics* g) const;

  struct Entry {
    HeartAnimationKind kind = HEART_REST;
    Zuvi::Image* image = nullptr;
    int cel = 0;
    int x = 0;
    int y = 0;
    float timer = 0.0f;
  };

  HeartAnimation animations[5];
  int originX = 0;
  int originY = 0;
  float spacing = 57.0f;  // three times the distance between two hearts
  int shown = 0;
  float secondsPerCel = 0.09f;
  std::vector<Entry> entries;

 private:
  // The entry plays the animation of that kind from its last cel.
  void Start(Entry& entry, HeartAnimationKind kind) const;
  // The last count entries not already going play the animation.
  void StartLast(int count, HeartAnimationKind kind);
};
