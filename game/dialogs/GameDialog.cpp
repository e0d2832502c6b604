/*
 * Gives the game's dialogs their shared look and routes their closing, focus and sounds through
 * the owner. The owner may be null: the helpers that use it check first and then do nothing or
 * return null. Work that must follow a close goes through the static helpers, which need no dialog
 * object.
 */
#include "game/dialogs/GameDialog.h"

#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/dialogs/PausedBoard.h"
#include "game/resources/ResourceCatalogue.h"

const Zuvi::Color GameDialog::kButtonLabel(249, 239, 102);
const Zuvi::Color GameDialog::kButtonLabelOver(255, 252, 255);
const Zuvi::Color GameDialog::kDialogRed(195, 32, 38);

GameDialog::GameDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, int id, const std::string& text,
                       const std::string& footer, GameHost* owner)
    : Zuvi::Dialog(dialogImage, buttonImage, id, true, " ", text, footer, Zuvi::BUTTON_MODE_FOOTER_LABEL),
      owner(owner) {
  SetHeaderFont(FONT_DEFAULT);
  SetLinesFont(FONT_DEFAULT);
  SetButtonFont(FONT_DEFAULT);
  mContentLeft = 23;
  mContentTop = 20;
  mContentRight = 23;
  mContentBottom = 20;
  mSpaceAfterHeader = 30;
}

void GameDialog::FocusBoard(GameHost* app) {
  if (app) app->FocusBoard();
}

PausedBoard* GameDialog::PausedBoardOf(GameHost* app) { return app ? app->BoardInPlay() : nullptr; }

void GameDialog::StyleGameButton(Zuvi::ButtonWidget* button, Zuvi::Image* overImage) {
  button->mOverImage = overImage;
  button->SetColor(0, kButtonLabel);
  button->SetColor(1, kButtonLabelOver);
}

// Counting a missing image as 0 lets layout code compute sizes without testing each pointer.
int GameDialog::WidthOf(Zuvi::Image* image) { return image ? image->GetWidth() : 0; }

int GameDialog::HeightOf(Zuvi::Image* image) { return image ? image->GetHeight() : 0; }

void GameDialog::CloseSelf() {
  // Several dialogs share id 1, so finding one under this id is not enough; it must be this very
  // object.
  if (owner && owner->FindDialog(mId) == this) owner->CloseDialog(this);
}

void GameDialog::CloseAndFocusBoard() {
  // Read before the close, since owner is a member of the dialog that is being closed.
  GameHost* app = owner;
  CloseSelf();
  FocusBoard(app);
}

void GameDialog::PlaySelectSound() {
  if (owner) owner->PlayEffect(SOUND_SELECT);
}
