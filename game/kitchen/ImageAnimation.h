// A decoration that moves over a background: an image that travels along a
// polyline while cycling through its frames ("curved"), or an image that
// swings to and fro about a pivot ("rotated").  Kitchens carry them on their
// background images and the game-over screen on its layout; the owner
// advances each once per update, draws it in its own draw and deletes it
// with itself.
//
// The element that describes one:
//   <ImageAnimation img="IMAGE_..." type="curved" count="4" timing="0.1"
//                   time="2" starttime="0" curve="0,0;100,0;"/>
// The frames are the rows of the image, played from the last row up to the
// first.  A "rotated" animation's curve is exactly three points: where the
// image is drawn, the rotation centre, and (swing amplitude, rest angle) in
// degrees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/common/FloatPoint.h"

namespace Zuvi {
class Graphics;
class Image;
struct XMLItem;
}  // namespace Zuvi

class ImageAnimation {
 public:
  ImageAnimation() = default;

  // Makes an animation from the start tag of an `ImageAnimation` element.
  // A missing number reads as 0; a count below 1 (absent included) is one
  // frame.  The image (shared with every other user of the resource) is
  // given 1 column and count rows.
  static std::unique_ptr<ImageAnimation> Create(const Zuvi::XMLItem& item);

  // Moves the cycle and the frame on; past the cycle's time it starts over
  // (the excess dropped), past the last frame it goes back to the first.
  void Advance(float seconds);
  // Draws the current frame at its place on the curve, or the swinging
  // image; nothing without an image or for an unknown type.
  void Draw(Zuvi::Graphics* g) const;

  // The total length of the curve; 0 below two points.
  static float CurveLength(const std::vector<FloatPoint>& curve);

  Zuvi::Image* image = nullptr;
  int count = 1;
  int frame = 0;
  float frameTimer = 0.0f;
  float timing = 0.0f;
  std::vector<FloatPoint> curve;
  float time = 0.0f;
  float elapsed = 0.0f;
  float length = 0.0f;
  std::string type;

 private:
  void DrawCurved(Zuvi::Graphics* g) const;
  void DrawRotated(Zuvi::Graphics* g) const;
};
