// A check box drawn from two images (or two parts of the unchecked image);
// any press toggles it and tells the listener.
#pragma once

#include "framework/graphics/Rect.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/Widget.h"

namespace Zuvi {

class Image;

class Checkbox : public Widget {
 public:
  Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);
  ~Checkbox() override;

  void Draw(Graphics* g) override;
  void MouseDown(int x, int y, int clickCode) override;

  virtual void SetChecked(bool checked, bool notify = true);
  virtual bool IsChecked();

  CheckboxListener* mListener;
  int mId;
  bool mChecked = false;
  Image* mUncheckedImage;
  Image* mCheckedImage;
  Rect mCheckedRect, mUncheckedRect;  // parts of the unchecked image, when set
};

}  // namespace Zuvi
