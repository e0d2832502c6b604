// A dialog's button: the plain button look, or a nine-part box drawn from
// its component image (or from parts of it) that shifts while pressed.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Zuvi {

class DialogButton : public ButtonWidget {
 public:
  DialogButton(Image* componentImage, int id, ButtonListener* listener);
  ~DialogButton() override;

  void Draw(Graphics* g) override;

  Image* mComponentImage;
  int mTranslateX = 1, mTranslateY = 1;  // shift while pressed
  int mTextOffsetX = 0, mTextOffsetY = 0;
};

}  // namespace Zuvi
