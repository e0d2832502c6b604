// A horizontal slider: a track drawn from three cells (left cap, middle,
// right cap) and a thumb dragged along it; its value runs 0.0 to 1.0.
#pragma once

#include "framework/widgets/SliderListener.h"
#include "framework/widgets/Widget.h"

namespace Zuvi {

class Image;

class Slider : public Widget {
 public:
  Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);
  ~Slider() override;

  void Draw(Graphics* g) override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUpAt(int x, int y) override;
  void MouseDrag(int x, int y) override;

  // Stores the value as given (no clamping) without telling the listener.
  virtual void SetValue(double value);
  virtual bool HasTransparencies() { return true; }

  // Left edge of the thumb for the current value.
  int ThumbX();

  SliderListener* mListener;
  double mVal = 0.0;
  int mId;
  Image* mTrackImage;
  Image* mThumbImage;
  bool mDragging = false;
  int mRelX = 0;

 private:
  int ThumbWidth();
  bool OverThumb(int x);
  void SetAppCursor(int id);
};

}  // namespace Zuvi
