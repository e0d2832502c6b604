// The round bubble over a waiting customer that shows the cake it wants, and
// later the wrapping of the delivered cake into its box.
#pragma once

class Cake;

namespace Zuvi {
class Graphics;
class Image;
}  // namespace Zuvi

class OrderBubble {
 public:
  // Takes IMAGE_CIRCLE(_HL), IMAGE_BOX_TOP (made 21 columns by 1 row) and
  // IMAGE_BOX_BOTTOM from the resources when they are there.
  OrderBubble();

  void Draw(Zuvi::Graphics* g);
  // Inside the drawn circle.
  bool HitTest(float px, float py) const;

  float anchorX = 0.0f;  // the top-left corner of the customer's sprite as last drawn
  float anchorY = 0.0f;
  float centreX = 0.0f;  // the bubble's centre: the customer's payment position
  float centreY = 0.0f;
  Zuvi::Image* circle = nullptr;
  Zuvi::Image* circleHighlight = nullptr;
  float scale = 0.45f;
  int blinkCounter = 0;     // 0..60: red for 31 of every 61 updates while blinking
  float blinkTimer = 0.0f;  // seconds of red blinking left (a refused cake)
  float revealTimer = 0.0f;  // trunc() of it: top layers of the order still hidden
  bool displayOrder = false;  // the order is a cake from the display case
  bool highlighted = false;
  bool wrapping = false;
  Cake* cake = nullptr;  // the customer's order, not owned
  Zuvi::Image* boxTop = nullptr;
  Zuvi::Image* boxBottom = nullptr;
  bool wrapSoundPlayed = false;
  float wrapSecondsPerFrame = 2.0f / 21.0f;
  float wrapTimer = 0.0f;
  int wrapFrame = 0;
};
