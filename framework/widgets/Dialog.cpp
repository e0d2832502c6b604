/*
 * Shows a header, wrapped lines, a footer and up to two buttons, and reports the answer to a
 * listener, at first the application. The buttons are separate widgets of the same manager, so
 * attaching, detaching, reordering and resizing the dialog each carry them along. A click stores
 * its id in mResult and in the shared wait state, which ends the loop in WaitForResult. That state
 * is held by shared pointer because the dialog can be deleted while its own wait is still running.
 */
#include "framework/widgets/Dialog.h"

#include <algorithm>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/SysFont.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"

namespace Zuvi {

// Read only by the constructor, so a changed label shows in dialogs created later.
std::string Dialog::sYesLabel = "YES";
std::string Dialog::sNoLabel = "NO";
std::string Dialog::sOkLabel = "OK";
std::string Dialog::sCancelLabel = "CANCEL";

namespace {

// The colours every new dialog starts with: header, lines, footer, button
// label, hovered button label, built-in background, built-in outline.
int gDialogColors[7][3] = {{255, 255, 255}, {255, 255, 0},  {255, 255, 255}, {255, 255, 255},
                           {255, 255, 255}, {80, 80, 80},   {255, 255, 255}};

}  // namespace

Dialog::Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const std::string& header,
               const std::string& lines, const std::string& footer, int buttonMode)
    : mDialogListener(gZuviApp),
      mComponentImage(componentImage),
      mDialogHeader(header),
      mDialogFooter(footer),
      mDialogLines(lines),
      mButtonMode(buttonMode),
      mButtonHeight(buttonComponentImage ? buttonComponentImage->mHeight : 24),
      mId(id),
      mIsModal(isModal) {
  mHasTransparencies = true;
  mHasAlpha = true;
  mPriority = 1;
  // The buttons are created here but reach the manager only in OnAttached. OK and Cancel use the
  // ids of Yes and No, so listeners and WaitForResult see the same two values in both modes.
  if (buttonMode == BUTTON_MODE_YES_NO || buttonMode == BUTTON_MODE_OK_CANCEL) {
    mYesButton = new DialogButton(buttonComponentImage, DIALOG_ID_YES, this);
    mNoButton = new DialogButton(buttonComponentImage, DIALOG_ID_NO, this);
    mYesButton->mLabel = buttonMode == BUTTON_MODE_YES_NO ? sYesLabel : sOkLabel;
    mNoButton->mLabel = buttonMode == BUTTON_MODE_YES_NO ? sNoLabel : sCancelLabel;
  } else if (buttonMode == BUTTON_MODE_FOOTER_LABEL) {
    mYesButton = new DialogButton(buttonComponentImage, DIALOG_ID_YES, this);
    // In this mode the footer text becomes the button's label, which is why measuring and drawing
    // skip it as a footer.
    mYesButton->mLabel = footer;
  }
  // The built-in button look has a light face: its labels turn black, for
  // this dialog and every later one.
  if (!buttonComponentImage) {
    for (int row : {3, 4})
      for (int& component : gDialogColors[row]) component = 0;
  }
  SetColorsRgb(gDialogColors, 7);
}

Dialog::~Dialog() {
  // Tells a running WaitForResult that it must not touch the dialog's members any more.
  if (mWaitState) mWaitState->deleted = true;
  delete mYesButton;
  delete mNoButton;
  delete mHeaderFont;
  delete mLinesFont;
}

void Dialog::SetColor(int index, const Color& color) {
  Widget::SetColor(index, color);
  // Dialog colours 3 and 4 are the buttons' colours 0 and 1, the plain and the hovered label.
  if (index == 3 || index == 4) {
    for (DialogButton* button : {mYesButton, mNoButton})
      if (button) button->SetColor(index - 3, color);
  }
}

void Dialog::SetButtonFont(Font* font) {
  for (DialogButton* button : {mYesButton, mNoButton})
    if (button) button->SetFont(font);
}

void Dialog::SetHeaderFont(Font* font) {
  delete mHeaderFont;
  mHeaderFont = font ? font->Duplicate() : nullptr;
}

void Dialog::SetLinesFont(Font* font) {
  delete mLinesFont;
  mLinesFont = font ? font->Duplicate() : nullptr;
}

void Dialog::EnsureFonts() {
  if (!mHeaderFont) mHeaderFont = new SysFont(gZuviApp, "SansSerif", 14, 0);
  if (!mLinesFont) mLinesFont = new SysFont(gZuviApp, "SansSerif", 12, 0);
}

void Dialog::OnAttached(WidgetManager* manager) {
  Widget::OnAttached(manager);
  for (DialogButton* button : {mYesButton, mNoButton})
    if (button) manager->AddWidget(button);
}

void Dialog::OnDetached(WidgetManager* manager) {
  Widget::OnDetached(manager);
  // Ends a running wait even if no button was clicked; the result is then still kNoResult.
  if (mWaitState) mWaitState->attached = false;
  for (DialogButton* button : {mYesButton, mNoButton})
    if (button) manager->RemoveWidget(button);
}

void Dialog::OrderChanged() {
  if (!mWidgetManager) return;
  // The buttons stay directly in front of the dialog wherever it moves.
  if (mYesButton) mWidgetManager->MoveAbove(mYesButton, this);
  if (mNoButton) mWidgetManager->MoveAbove(mNoButton, this);
}

// Adds up the same steps Draw takes, so a change to spacing or insets in one belongs in the other
// too. The wrapping width in particular, with its 4 pixels of margin, must match or the line count
// would differ.
int Dialog::GetPreferredHeight(int width) {
  EnsureFonts();
  int h = mContentTop + mContentBottom + mFrameBottom + mFrameTop;
  bool text = false;
  if (!mDialogHeader.empty()) {
    h += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding();
    text = true;
  }
  if (!mDialogLines.empty()) {
    if (text) h += mSpaceAfterHeader;
    Graphics g;
    g.SetFont(mLinesFont);
    h += GetWrappedTextHeight(&g, width - mContentRight - mContentLeft - mFrameRight - mFrameLeft - 4, mDialogLines,
                              mLinesFont->GetLineSpacing() + mLineSpacingOffset);
    text = true;
  }
  if (!mDialogFooter.empty() && mButtonMode != BUTTON_MODE_FOOTER_LABEL) {
    h += (text ? 8 : 0) + mHeaderFont->GetLineSpacing();
    text = true;
  }
  // Below text, a 24 high button adds 8 + 24 + 8 = 40; without text it adds 32.
  if (mYesButton) h += (text ? 8 : 0) + mButtonHeight + 8;
  return h;
}

void Dialog::Draw(Graphics* g) {
  EnsureFonts();
  Rect frame(mFrameLeft, mFrameTop, mWidth - mFrameRight - mFrameLeft, mHeight - mFrameBottom - mFrameTop);
  if (mComponentImage) {
    g->DrawNinePartBox(frame, mComponentImage);
  } else {
    g->SetColor(GetColorOr(6, Color(255, 255, 255)));
    // The built-in box keeps 12 pixels free on every side; the half-transparent bars on the right
    // and bottom edges, starting 24 in, make its shadow.
    g->DrawRect(12, 12, mWidth - 25, mHeight - 25);
    g->SetColor(GetColorOr(5, Color(80, 80, 80)));
    g->FillRect(13, 13, mWidth - 26, mHeight - 26);
    g->SetColor(Color(0, 0, 0, 128));
    g->FillRect(mWidth - 12, 24, 12, mHeight - 36);
    g->FillRect(24, mHeight - 12, mWidth - 24, 12);
  }

  int y = mContentTop + mFrameTop;
  if (!mDialogHeader.empty()) {
    // Text is placed by its baseline, so y first goes down by the ascent and afterwards by the
    // rest of the height. Both steps together make height minus padding, as measured in
    // GetPreferredHeight.
    y += mHeaderFont->GetAscent() - mHeaderFont->GetAscentPadding();
    g->SetFont(mHeaderFont);
    g->SetColor(GetColor(0));
    DrawCenteredText(g, y, mDialogHeader);
    y += mHeaderFont->GetHeight() - mHeaderFont->GetAscent() + mSpaceAfterHeader;
  }

  g->SetFont(mLinesFont);
  g->SetColor(GetColor(1));
  y += DrawWrappedText(g,
                       Rect(mFrameLeft + mContentLeft + 2, y,
                            mWidth - mContentRight - mFrameLeft - mContentLeft - mFrameRight - 4, 0),
                       mDialogLines, mLinesFont->GetLineSpacing() + mLineSpacingOffset, mTextAlign);

  if (!mDialogFooter.empty() && mButtonMode != BUTTON_MODE_FOOTER_LABEL) {
    y += mHeaderFont->GetLineSpacing() + 8;
    g->SetFont(mHeaderFont);
    g->SetColor(GetColor(2));
    DrawCenteredText(g, y, mDialogFooter);
  }
}

void Dialog::Resize(int x, int y, int width, int height) {
  Widget::Resize(x, y, width, height);
  // The buttons are placed in the dialog's parent coordinates, hence the added x and y, and hang
  // from the bottom edge whatever the text above needs.
  int bottom = y + height - mContentBottom - mFrameBottom - mButtonHeight;
  if (mYesButton && mNoButton) {
    // With 260 pixels left after insets and side padding and a spacing of 10, each button is 125
    // wide and the second starts 135 after the first. A lone button ignores the side padding.
    int bw = (width - 2 * mButtonSidePadding - mContentRight - mFrameRight - mFrameLeft - mContentLeft -
              mButtonHorzSpacing) /
             2;
    int yesX = x + mFrameLeft + mContentLeft + mButtonSidePadding;
    mYesButton->Resize(yesX, bottom, bw, mButtonHeight);
    mNoButton->Resize(yesX + bw + mButtonHorzSpacing, bottom, bw, mButtonHeight);
  } else if (mYesButton) {
    mYesButton->Resize(x + mFrameLeft + mContentLeft, bottom,
                       width - mContentRight - mFrameRight - mFrameLeft - mContentLeft, mButtonHeight);
  }
}

void Dialog::MouseDown(int x, int y, int clickCode) {
  if (mDragging && clickCode == CLICK_CODE_LEFT) {
    mDragMouseX = x;
    mDragMouseY = y;
  }
  Widget::MouseDown(x, y, clickCode);
}

void Dialog::MouseDrag(int x, int y) {
  Widget::MouseDrag(x, y);
  if (!mDragging || !mWidgetManager) return;
  int wantX = mX + x - mDragMouseX;
  int wantY = mY + y - mDragMouseY;
  // The dialog may stick out by 8 pixels: 200 wide on an 800 wide screen, x runs from -8 to 608.
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow, when the dialog is larger than the screen.
  int newX = std::clamp(wantX, -8, std::max(-8, mWidgetManager->mScreenWidth - mWidth + 8));
  int newY = std::clamp(wantY, -8, std::max(-8, mWidgetManager->mScreenHeight - mHeight + 8));
  // Moves the grab point by what the clamp cut off: wanting 620 but stopping at 608 shifts it by
  // 12, so the dialog follows at once when the pointer turns back.
  mDragMouseX = std::clamp(mDragMouseX + wantX - newX, 8, std::max(8, mWidth - 9));
  mDragMouseY = std::clamp(mDragMouseY + wantY - newY, 8, std::max(8, mHeight - 9));
  Move(newX, newY);
}

void Dialog::MouseUpAt(int x, int y) {
  Widget::MouseUpAt(x, y);
  if (mDragging) {
    if (gZuviApp) gZuviApp->SetCursor(CURSOR_ARROW);
    mDragging = false;
  }
}

bool Dialog::IsModal() { return mIsModal; }

// Runs the application's loop from inside this call until a click, a detach or the loop's own end.
// An answer already stored, or a dialog not attached, returns without a single step.
int Dialog::WaitForResult(bool closeWhenDone) {
  ZuviAppBase* app = mWidgetManager ? mWidgetManager->mApp : gZuviApp;
  if (!app) return mResult;
  auto state = std::make_shared<WaitState>();
  state->result = mResult;
  state->attached = mWidgetManager != nullptr;
  std::shared_ptr<WaitState> outer = mWaitState;
  mWaitState = state;
  // Copied because mId may be gone after the loop, where only locals and the state can be relied
  // on.
  int id = mId;
  bool updated = false;
  while (state->attached && state->result == kNoResult && app->RunLoopStep(updated)) {
  }
  // Restored before closing, so that the detach or deletion caused by the close is noted in the
  // outer wait's state.
  if (!state->deleted) mWaitState = outer;
  // Clicks reached only the innermost state; copying it lets the outer loop end with the same
  // answer.
  if (outer) *outer = *state;  // a wait on the same dialog further out
  if (closeWhenDone) app->CloseDialogById(id);
  return state->result;
}

void Dialog::ButtonPressed(int id) {
  if ((id == DIALOG_ID_YES || id == DIALOG_ID_NO) && mDialogListener) mDialogListener->DialogButtonPressed(mId, id);
}

void Dialog::ButtonClicked(int id) {
  if (id != DIALOG_ID_YES && id != DIALOG_ID_NO) return;
  mResult = id;
  // Recorded before the listener runs, so the wait returns this answer even if the listener takes
  // the dialog down.
  if (mWaitState) mWaitState->result = id;
  if (mDialogListener) mDialogListener->DialogButtonClicked(mId, id);
}

}  // namespace Zuvi
