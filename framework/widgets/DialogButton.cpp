/*
 * Paints a dialog's button and leaves clicks and state to ButtonWidget. Without a component image
 * the base class does the drawing; otherwise Draw puts down a nine-part box chosen by the button's
 * state, then the centred label over it.
 */
#include "framework/widgets/DialogButton.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Zuvi {

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage) {
  mWantsHandCursor = true;
  static const int kColors[3][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0}};
  SetColorsRgb(kColors, 3);
}

DialogButton::~DialogButton() = default;

void DialogButton::Draw(Graphics* g) {
  if (!mComponentImage) {
    ButtonWidget::Draw(g);
    return;
  }
  EnsureFont("SansSerif", 12, 1);
  bool pressed = IsButtonDown();
  Rect whole(0, 0, mWidth, mHeight);
  // An empty mNormalRect means whole images are used, and the shift comes before the box, so box
  // and label move together. With source rects the shift follows the box, so the label alone
  // moves.
  if (mNormalRect.mWidth == 0) {
    if (pressed) g->Translate(mTranslateX, mTranslateY);
    Image* image = mComponentImage;
    if (pressed && mDownImage)
      image = mDownImage;
    else if (mIsOver && mOverImage)
      image = mOverImage;
    g->DrawNinePartBox(whole, image);
  } else {
    const Rect& source = pressed ? mDownRect : mIsOver ? mOverRect : mNormalRect;
    g->DrawNinePartBox(source, whole, mComponentImage);
    if (pressed) g->Translate(mTranslateX, mTranslateY);
  }

  g->SetTintImages(true);
  if (mFont) {
    g->SetFont(mFont);
    int x = 0, y = 0;
    LabelPosition(0, mFont->GetAscentPadding(), &x, &y);  // always centred
    x += mTextOffsetX;
    y += mTextOffsetY;
    if (mLabelShadow) {
      g->SetColor(Color::Black);
      g->DrawString(mLabel, x + 1, y + 1);
    }
    g->SetColor(mIsOver ? GetColor(1) : GetColor(0));
    g->DrawString(mLabel, x, y);
  }
  g->SetTintImages(false);
}

}  // namespace Zuvi
