/*
 * Asks a question with two answers by adding a second button to the one-button game dialog. The
 * base supplies Ok, while No is a separate widget that joins and leaves the widget manager
 * together with the dialog. The opener sets the target and value before a click arrives; Ok then
 * closes the dialog and hands the value to the target.
 */
#include "game/dialogs/ConfirmDialog.h"

#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/PlayersMenu.h"
#include "game/resources/ResourceCatalogue.h"

ConfirmDialog::ConfirmDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string&,
                             const std::string& text, GameHost* owner)
    : GameDialog(dialogImage, buttonImage, 1, text, "Ok", owner),
      noButton(std::make_unique<Zuvi::DialogButton>(buttonImage, NO_BUTTON_ID, this)),
      buttonImage_(buttonImage) {
  mSpaceAfterHeader = 15;
  SetColor(0, Zuvi::Color::White);
  SetColor(1, kDialogRed);
  SetColor(2, kDialogRed);
  noButton->mLabel = "No";
  noButton->SetFont(FONT_DEFAULT);
  StyleGameButton(mYesButton, IMAGE_CONFIRM_BUTTON_OVER);
  StyleGameButton(noButton.get(), IMAGE_CONFIRM_BUTTON_OVER);
}

// Defined here, where DialogButton is a complete type, because noButton's deleter needs one and
// the header only forward-declares it.
ConfirmDialog::~ConfirmDialog() = default;

void ConfirmDialog::OnAttached(Zuvi::WidgetManager* manager) {
  Dialog::OnAttached(manager);
  manager->AddWidget(noButton.get());
}

void ConfirmDialog::OnDetached(Zuvi::WidgetManager* manager) {
  Dialog::OnDetached(manager);
  manager->RemoveWidget(noButton.get());
}

// The two buttons meet on the screen's middle, 10 pixels apart.
void ConfirmDialog::Resize(int x, int y, int width, int height) {
  Dialog::Resize(x, y, width, height);
  const int w = WidthOf(buttonImage_), h = HeightOf(buttonImage_);
  mYesButton->Resize(395 - w, 315, w, h);
  noButton->Resize(405, 315, w, h);
}

void ConfirmDialog::ButtonClicked(int id) {
  Dialog::ButtonClicked(id);
  PlaySelectSound();
  if (id == NO_BUTTON_ID) {
    CloseAndFocusBoard();
  } else if (id == Zuvi::DIALOG_ID_YES) {
    // Copied first because nothing of this dialog may be used once CloseSelf returns.
    GameHost* app = owner;
    PlayersMenu* target = confirmTarget;
    const int value = confirmValue;
    CloseSelf();
    // A question nobody filled in deletes nothing.
    if (target && value >= 0) target->DeletePlayerAt(value);
    FocusBoard(app);
  }
}
