/*
 * Keeps one checked flag, flipped by a press or set by SetChecked, and draws the matching image.
 * Both paths store the new state before telling the listener, then ask for a redraw.
 */
#include "framework/widgets/Checkbox.h"

#include "framework/graphics/Graphics.h"

namespace Zuvi {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : mListener(listener), mId(id), mUncheckedImage(uncheckedImage), mCheckedImage(checkedImage) {
  mWantsHandCursor = true;
}

Checkbox::~Checkbox() = default;

void Checkbox::SetChecked(bool checked, bool notify) {
  mChecked = checked;
  if (notify && mListener) mListener->CheckboxToggled(mId, mChecked);
  Invalidate();
}

bool Checkbox::IsChecked() { return mChecked; }

void Checkbox::Draw(Graphics* g) {
  // The checked rectangle's width alone selects the mode with both states cut from the unchecked
  // image.
  if (mCheckedRect.mWidth != 0) {
    if (mUncheckedImage) g->DrawImage(mUncheckedImage, 0, 0, mChecked ? mCheckedRect : mUncheckedRect);
  } else {
    Image* image = mChecked ? mCheckedImage : mUncheckedImage;
    if (image) g->DrawImage(image, 0, 0);
  }
}

void Checkbox::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  // Does not pass through SetChecked, so an override of that misses presses.
  mChecked = !mChecked;
  if (mListener) mListener->CheckboxToggled(mId, mChecked);
  Invalidate();
}

}  // namespace Zuvi
