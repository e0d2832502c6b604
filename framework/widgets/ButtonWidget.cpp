/*
 * Draws a push button and turns mouse events into listener calls. The mouse handlers run Widget's
 * own first, then report with mId. Draw picks the look from mIsDown, mIsOver and mDisabled, and
 * mOverAlpha sets how strongly the hover look covers the normal one; Update moves that value one
 * step per call. The font is the button's own copy and is deleted with it, while images and
 * listener are only pointed to and must stay valid as long as they are set.
 */
#include "framework/widgets/ButtonWidget.h"

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi {

namespace {
const Color kFace(212, 212, 212);
const Color kShade(132, 132, 132);
}  // namespace

ButtonWidget::ButtonWidget(int id, ButtonListener* listener) : mId(id), mButtonListener(listener) {
  mHasAlpha = true;
  static const int kColors[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  // Colour 0 is the released label, 1 the hovered or pressed one, 2 the disabled one. The -1
  // components put into colour 2 below are the marker Draw reads as "none".
  SetColorsRgb(kColors, 3);
  // No disabled label colour.
  SetColor(2, Color(-1, -1, -1, 255));
}

ButtonWidget::~ButtonWidget() { delete mFont; }

void ButtonWidget::SetFont(Font* font) {
  delete mFont;
  mFont = font ? font->Duplicate() : nullptr;
}

// Dragging off a held button shows it released without ending the press; coming back shows it
// pressed again.
bool ButtonWidget::IsButtonDown() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::EnsureFont(const char* face, int pointSize, int charSet) {
  if (!mFont && !mLabel.empty()) mFont = new SysFont(gZuviApp, face, pointSize, charSet);
}

// With width 100 and a 40 wide label, x is 30 centred and 60 right-aligned. With height 30, ascent
// 12 and no padding, the baseline is (30 - 2 + 12 - 1) / 2 = 19. Without a font both stay 0.
void ButtonWidget::LabelPosition(int justify, int ascentPadding, int* x, int* y) {
  *x = *y = 0;
  if (!mFont) return;
  int textWidth = mFont->StringWidth(mLabel);
  if (justify == 0)
    *x = (mWidth - textWidth) / 2;
  else if (justify == 1)
    *x = mWidth - textWidth;
  int ascent = mFont->GetAscent();
  *y = (mHeight - ascent / 6 - ascentPadding + ascent - 1) / 2;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y) {
  bool dim = mImageDimming != 255;
  if (dim) {
    int v = 255 - mImageDimming;
    g->SetTintImages(true);
    g->SetColor(Color(v, v, v, v));
  }
  if (srcRect.mWidth != 0)
    g->DrawImage(mButtonImage, x, y, srcRect);
  else
    g->DrawImage(image, x, y);
  if (dim) {
    g->SetTintImages(false);
    g->SetColor(Color::White);
  }
}

void ButtonWidget::Draw(Graphics* g) {
  if (mBtnNoDraw) return;
  EnsureFont("SansSerif", 10, 0);
  // The != works as exclusive or: an inverted button looks pressed at rest and released while
  // held.
  bool down = IsButtonDown() != mInverted;
  int x = 0, y = 0;
  LabelPosition(mLabelJustify, 0, &x, &y);
  g->SetFont(mFont);

  auto label = [&](const Color& color, int lx, int ly) {
    g->SetColor(color);
    g->DrawString(mLabel, lx, ly);
  };

  // Only the normal and down images count here: a button with just an over or disabled image still
  // gets the bevel.
  if (!mButtonImage && !mDownImage) {
    if (!mFrameNoDraw) {
      g->SetColor(kFace);
      g->FillRect(0, 0, mWidth, mHeight);
    }
    Color topLeft = down ? Color::Black : Color::White;
    Color bottomRight = down ? Color::White : Color::Black;
    if (!mFrameNoDraw) {
      g->SetColor(topLeft);
      g->FillRect(0, 0, mWidth - 1, 1);
      g->FillRect(0, 0, 1, mHeight - 1);
      g->SetColor(bottomRight);
      g->FillRect(0, mHeight - 1, mWidth, 1);
      g->FillRect(mWidth - 1, 0, 1, mHeight);
      g->SetColor(kShade);
      if (down) {
        g->FillRect(1, 1, mWidth - 3, 1);
        g->FillRect(1, 1, 1, mHeight - 3);
      } else {
        g->FillRect(1, mHeight - 2, mWidth - 2, 1);
        g->FillRect(mWidth - 2, 1, 1, mHeight - 2);
      }
    }
    if (down) {
      if (mLabelShadow) {
        label(Color::Black, x + 2, y + 2);
        label(Color::White, x + 1, y + 1);
      } else {
        label(Color::Black, x + 1, y + 1);
      }
      return;
    }
  } else if (down) {
    // Without a down look the over or normal one stands in, shifted by one pixel so that the press
    // still shows.
    if (HasDownLook())
      DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    else if (HasOverLook())
      DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    else
      DrawButtonImage(g, mButtonImage, mNormalRect, 1, 1);
    if (mLabelShadow) label(Color::Black, x + 2, y + 2);
    label(GetColor(1), x + 1, y + 1);
    return;
  } else if (mDisabled && HasDisabledLook()) {
    DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
  } else if (mOverAlpha > 0 && HasOverLook()) {
    // The normal look goes underneath because the over look is blended: mOverAlpha 0.5 gives alpha
    // 127.
    if (HasNormalLook()) DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
    g->SetTintImages(true);
    g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
    DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
    g->SetTintImages(false);
  } else if ((mIsOver || mIsDown) && HasOverLook()) {
    DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
  } else if (HasNormalLook()) {
    DrawButtonImage(g, mButtonImage, mNormalRect, 0, 0);
  }

  // The released label.
  if (mLabelShadow) label(Color::Black, x + 1, y + 1);
  Color disabledColor = GetColor(2);
  bool hasDisabledColor = !(disabledColor.mRed == -1 && disabledColor.mGreen == -1 && disabledColor.mBlue == -1);
  if (mIsOver)
    label(GetColor(1), x, y);
  else if (mDisabled && hasDisabledColor)
    label(disabledColor, x, y);
  else
    label(GetColor(0), x, y);
}

void ButtonWidget::SetDisabled(bool disabled) {
  Widget::SetDisabled(disabled);
  if (mDisabledImage || mDisabledRect.mWidth != 0) Invalidate();
}

void ButtonWidget::Update() {
  Widget::Update();
  if (mIsDown && mIsOver && mButtonListener) mButtonListener->ButtonHeldTick(mId);
  // Fades in while hovered and out once neither hovered nor held; a press held outside the button
  // freezes the value. A fade-in speed of 0.4 gives 0.4, 0.8, then 1.0 after the cap.
  if (mIsOver || !mIsDown) {
    if (mIsOver) {
      if (mOverAlphaFadeInSpeed > 0 && mOverAlpha < 1.0) {
        mOverAlpha += mOverAlphaFadeInSpeed;
        if (mOverAlpha > 1.0) mOverAlpha = 1.0;
        Invalidate();
      }
    } else if (mOverAlpha > 0) {
      if (mOverAlphaSpeed > 0)
        mOverAlpha -= mOverAlphaSpeed;
      else
        mOverAlpha = 0;
      if (mOverAlpha < 0) mOverAlpha = 0;
      Invalidate();
    }
  }
}

void ButtonWidget::InvalidateOnHoverChange() {
  if (mIsDown || HasOverLook() || GetColor(1) != GetColor(0)) Invalidate();
}

void ButtonWidget::MouseEnter() {
  Widget::MouseEnter();
  // A rest of an unfinished fade-out must go: without a fade-in speed Update would never raise it,
  // and Draw would keep the over look half transparent.
  if (mOverAlphaFadeInSpeed == 0 && mOverAlpha > 0) mOverAlpha = 0;
  InvalidateOnHoverChange();
  if (mButtonListener) mButtonListener->ButtonHoverEnter(mId);
}

void ButtonWidget::MouseLeave() {
  Widget::MouseLeave();
  // A fade-in cut short at 0.6 fades out from 0.6, not from full.
  if (mOverAlphaSpeed == 0 && mOverAlpha > 0)
    mOverAlpha = 0;
  else if (mOverAlphaSpeed > 0 && mOverAlpha == 0)
    mOverAlpha = 1.0;  // the fade-out starts from full
  InvalidateOnHoverChange();
  if (mButtonListener) mButtonListener->ButtonHoverLeave(mId);
}

void ButtonWidget::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  if (mButtonListener) mButtonListener->ButtonHoverMove(mId, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  // The listener must leave the button alive, since Invalidate still runs on it afterwards.
  if (mButtonListener) mButtonListener->ButtonPressedWithCount(mId, clickCode);
  Invalidate();
}

void ButtonWidget::MouseUpAt(int x, int y) {
  Widget::MouseUpAt(x, y);
  if (gZuviApp) gZuviApp->SetCursor(CURSOR_HAND);
  // Releasing outside the button, or while the manager lacks the focus, cancels the click.
  if (mIsOver && mWidgetManager && mWidgetManager->mHasFocus && mButtonListener) mButtonListener->ButtonClicked(mId);
  Invalidate();
}

}  // namespace Zuvi
