/*
 * Turns a thumb's pixel position into a value and back: ThumbX places the thumb for mVal, and
 * MouseDrag solves the same relation for mVal. A press on the thumb starts a drag, and the release
 * ends it. The listener hears each change while dragging and the value again on release.
 */
#include "framework/widgets/Slider.h"

#include <algorithm>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Zuvi {

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage) {}

Slider::~Slider() = default;

void Slider::SetValue(double value) {
  mVal = value;
  InvalidateWithBelow();
}

int Slider::ThumbWidth() { return mThumbImage ? mThumbImage->mWidth : 0; }

int Slider::ThumbX() { return static_cast<int>((mWidth - ThumbWidth()) * mVal); }

bool Slider::OverThumb(int x) {
  int thumbX = ThumbX();
  return x >= thumbX && x < thumbX + ThumbWidth();
}

void Slider::SetAppCursor(int id) {
  if (gZuviApp) gZuviApp->SetCursor(id);
}

void Slider::Draw(Graphics* g) {
  if (mTrackImage) {
    int cell = mTrackImage->mWidth / 3;
    int trackHeight = mTrackImage->mHeight;
    int ty = (mHeight - trackHeight) / 2;
    // A track narrower than three pixels has no cells to repeat.
    if (cell > 0) {
      g->DrawImage(mTrackImage, 0, ty, Rect(0, 0, cell, trackHeight));
      Graphics middle(*g);
      middle.ClipRect(cell, ty, mWidth - 2 * cell, trackHeight);
      // Rounds up so that no gap is left before the right cap: width 105 with cells of 10 gives 9
      // repeats, reaching 100, and the clip cuts them at 95.
      int repeats = (mWidth - cell - 1) / cell;
      for (int i = 1; i <= repeats; ++i) middle.DrawImage(mTrackImage, i * cell, ty, Rect(cell, 0, cell, trackHeight));
      g->DrawImage(mTrackImage, mWidth - cell, ty, Rect(2 * cell, 0, cell, trackHeight));
    }
  }
  if (mThumbImage) g->DrawImage(mThumbImage, ThumbX(), (mHeight - mThumbImage->mHeight) / 2);
}

void Slider::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  if (!OverThumb(x)) return;
  SetAppCursor(CURSOR_DRAGGING);
  mDragging = true;
  // Keeps the grabbed point under the mouse; without it the thumb's left edge would jump there.
  mRelX = x - ThumbX();
}

void Slider::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  SetAppCursor(OverThumb(x) ? CURSOR_DRAGGING : CURSOR_ARROW);
}

void Slider::MouseDrag(int x, int y) {
  Widget::MouseDrag(x, y);
  if (!mDragging) return;
  double old = mVal;
  // A thumb as wide as the track leaves nowhere to move: the value stays.
  int travel = mWidth - ThumbWidth();
  if (travel <= 0) return;
  // With width 120, a 20-wide thumb, x 60 and mRelX 10, this is 50 / 100, or 0.5.
  mVal = std::clamp(static_cast<double>(x - mRelX) / travel, 0.0, 1.0);
  if (mVal != old) {
    if (mListener) mListener->SliderValueChanged(mId, mVal);
    InvalidateWithBelow();
  }
}

void Slider::MouseUpAt(int x, int y) {
  Widget::MouseUpAt(x, y);
  mDragging = false;
  SetAppCursor(CURSOR_ARROW);
  // Reported even when nothing changed or no drag was under way.
  if (mListener) mListener->SliderValueChanged(mId, mVal);
}

void Slider::MouseLeave() {
  Widget::MouseLeave();
  if (!mDragging) SetAppCursor(CURSOR_ARROW);
}

}  // namespace Zuvi
