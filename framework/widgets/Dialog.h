// The framework's message box: a framed panel with a header, word-wrapped
// lines, a footer and zero, one or two buttons, optionally modal.  It hears
// its own buttons and reports them to its DialogListener (the application
// object).  The application keeps dialogs by id; the game's own dialogs
// derive from this class and override its drawing and layout.
#pragma once

#include <climits>
#include <memory>
#include <string>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/Widget.h"

namespace Zuvi {

class DialogButton;
class Font;
class Image;

enum { DIALOG_ID_YES = 1000, DIALOG_ID_NO = 1001 };

enum {
  BUTTON_MODE_NONE = 0,
  BUTTON_MODE_YES_NO = 1,
  BUTTON_MODE_OK_CANCEL = 2,
  BUTTON_MODE_FOOTER_LABEL = 3
};

class Dialog : public Widget, public ButtonListener {
 public:
  // The result while no button was clicked.
  static constexpr int kNoResult = INT_MAX;

  // The four button labels, shared by every dialog of the process.
  static std::string sYesLabel, sNoLabel, sOkLabel, sCancelLabel;

  Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal, const std::string& header,
         const std::string& lines, const std::string& footer, int buttonMode);
  ~Dialog() override;

  void OnAttached(WidgetManager* manager) override;
  void OnDetached(WidgetManager* manager) override;
  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(int index, const Color& color) override;
  void Resize(int x, int y, int width, int height) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUpAt(int x, int y) override;
  void MouseDrag(int x, int y) override;

  virtual void SetButtonFont(Font* font);
  virtual void SetHeaderFont(Font* font);
  virtual void SetLinesFont(Font* font);
  virtual int GetPreferredHeight(int width);
  virtual bool IsModal();
  // Runs the main loop until a button is clicked, the dialog leaves the
  // widget manager or the loop stops; returns the clicked button's id, or
  // kNoResult.
  virtual int WaitForResult(bool closeWhenDone);

  void ButtonPressed(int id) override;
  void ButtonClicked(int id) override;

  // Makes the default header and lines fonts where none is set.
  void EnsureFonts();

  DialogListener* mDialogListener;
  Image* mComponentImage;
  DialogButton* mYesButton = nullptr;
  DialogButton* mNoButton = nullptr;
  std::string mDialogHeader, mDialogFooter, mDialogLines;
  int mButtonMode;
  Font* mHeaderFont = nullptr;
  Font* mLinesFont = nullptr;
  int mTextAlign = 0;
  int mLineSpacingOffset = 0;
  int mButtonHeight;
  int mFrameLeft = 0, mFrameTop = 0, mFrameRight = 0, mFrameBottom = 0;
  int mContentLeft = 24, mContentTop = 24, mContentRight = 24, mContentBottom = 24;
  int mSpaceAfterHeader = 10;
  bool mDragging = false;
  int mDragMouseX = 0, mDragMouseY = 0;
  int mId;
  bool mIsModal;
  int mResult = kNoResult;
  int mButtonHorzSpacing = 8;
  int mButtonSidePadding = 0;

 private:
  // What a running WaitForResult watches.  The waiting frame shares it, so
  // the wait ends safely even when the dialog is deleted during the loop.
  struct WaitState {
    int result = kNoResult;
    bool attached = true;
    bool deleted = false;
  };
  std::shared_ptr<WaitState> mWaitState;
};

}  // namespace Zuvi
