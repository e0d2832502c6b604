// A push button: a built-in bevelled look or up to four images (or parts of
// one image), a label, a hover look that can fade in and out, and the
// events of a ButtonListener carrying the button's id.
#pragma once

#include <string>

#include "framework/graphics/Rect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Zuvi {

class Font;
class Graphics;
class Image;

class ButtonWidget : public Widget {
 public:
  ButtonWidget(int id, ButtonListener* listener);
  ~ButtonWidget() override;

  void Update() override;
  void Draw(Graphics* g) override;
  void SetDisabled(bool disabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUpAt(int x, int y) override;

  // Draws a part of the button image when the source rectangle has a width,
  // else the whole given image; image dimming tints it.
  virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y);
  // Keeps a private copy of the font.
  virtual void SetFont(Font* font);
  virtual bool IsButtonDown();

  bool HasOverLook() const { return mOverImage || mOverRect.mWidth != 0; }
  bool HasDownLook() const { return mDownImage || mDownRect.mWidth != 0; }
  bool HasNormalLook() const { return mButtonImage || mNormalRect.mWidth != 0; }
  bool HasDisabledLook() const { return mDisabledImage || mDisabledRect.mWidth != 0; }

  int mId;
  std::string mLabel;
  int mLabelJustify = 0;  // 0 centred, 1 right, other left
  Font* mFont = nullptr;
  Image* mButtonImage = nullptr;
  Image* mOverImage = nullptr;
  Image* mDownImage = nullptr;
  Image* mDisabledImage = nullptr;
  Rect mNormalRect, mOverRect, mDownRect, mDisabledRect;
  bool mInverted = false;
  bool mBtnNoDraw = false;
  bool mFrameNoDraw = false;
  bool mLabelShadow = false;
  ButtonListener* mButtonListener;
  double mOverAlpha = 0.0;
  double mOverAlphaSpeed = 0.0;        // fade-out per update
  double mOverAlphaFadeInSpeed = 0.0;  // fade-in per update
  int mImageDimming = 255;

 protected:
  // Creates the default label font when none is set and the label is not
  // empty.
  void EnsureFont(const char* face, int pointSize, int charSet);
  // The label's left edge and baseline for the current font (justify: 0
  // centred, 1 right, other left).
  void LabelPosition(int justify, int ascentPadding, int* x, int* y);
  void InvalidateOnHoverChange();
};

}  // namespace Zuvi
