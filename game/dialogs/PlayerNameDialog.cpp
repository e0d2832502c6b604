/*
 * Prompts for a new player's name and hands an accepted one to the menu. The edit field is owned
 * here but joins and leaves the widget manager together with the dialog, and the first update
 * gives it the focus. The Ok button and the field's text-entered event both end in TryAccept,
 * which either leaves the prompt open or closes it and then adds the player.
 */
#include "game/dialogs/PlayerNameDialog.h"

#include "framework/app/ZuviAppBase.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/dialogs/PlayersMenu.h"
#include "game/resources/ResourceCatalogue.h"

PlayerNameDialog::PlayerNameDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string&,
                                   const std::string& text, GameHost* owner)
    : GameDialog(dialogImage, buttonImage, 1, text, "Ok", owner),
      nameEdit(std::make_unique<Zuvi::EditWidget>(NAME_EDIT_ID, this)),
      buttonImage_(buttonImage) {
  SetColor(0, Zuvi::Color::White);
  SetColor(1, kDialogRed);
  SetColor(2, kDialogRed);
  StyleGameButton(mYesButton, IMAGE_CONFIRM_BUTTON_OVER);
  // The placeholder is one of the names TryAccept refuses, so confirming an untouched field adds
  // nobody.
  nameEdit->mString = "...";
  nameEdit->SetFont(FONT_DEFAULT);
  nameEdit->SetColor(0, Zuvi::Color(0, 0, 0, 0));
  nameEdit->SetColor(1, Zuvi::Color(0, 0, 0, 0));
  nameEdit->SetColor(2, kDialogRed);
  nameEdit->SetColor(3, Zuvi::Color::White);
  nameEdit->mMaxChars = MAX_NAME_CHARS;
  nameEdit->Resize(242, 274, 306, 36);
}

PlayerNameDialog::~PlayerNameDialog() = default;

void PlayerNameDialog::OnAttached(Zuvi::WidgetManager* manager) {
  Dialog::OnAttached(manager);
  manager->AddWidget(nameEdit.get());
}

void PlayerNameDialog::OnDetached(Zuvi::WidgetManager* manager) {
  Dialog::OnDetached(manager);
  manager->RemoveWidget(nameEdit.get());
}

void PlayerNameDialog::Resize(int x, int y, int width, int height) {
  Dialog::Resize(x, y, width, height);
  const int w = WidthOf(buttonImage_), h = HeightOf(buttonImage_);
  // Centred on x 400 whatever the image width: an image 120 pixels wide gives x 340.
  mYesButton->Resize(400 - w / 2, 340, w, h);
}

// The first update starts the editing: the field takes the focus and gets a
// click at the screen's (400, 290), given in its own coordinates.
void PlayerNameDialog::Update() {
  Dialog::Update();
  if (firstUpdateDone_) return;
  firstUpdateDone_ = true;
  Zuvi::EditWidget* edit = nameEdit.get();
  edit->GotFocus();
  // With the field still at (242, 274) this is (158, 16), a point inside its 306 by 36 box.
  const int x = 400 - edit->mX, y = 290 - edit->mY;
  edit->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
  edit->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  if (mWidgetManager) mWidgetManager->SetFocus(edit);
}

void PlayerNameDialog::ButtonClicked(int id) {
  Dialog::ButtonClicked(id);
  PlaySelectSound();
  if (id == Zuvi::DIALOG_ID_YES) TryAccept();
}

void PlayerNameDialog::EditTextEntered(int, const std::string&) { TryAccept(); }

void PlayerNameDialog::TryAccept() {
  // Everything needed after CloseSelf is copied to locals first, so no member is read once the
  // dialog has closed.
  const std::string name = nameEdit->mString;
  if (name.empty() || name == "..." || name == "." || name == "..") return;
  GameHost* app = owner;
  PlayersMenu* target = menu;
  CloseSelf();
  if (target) target->AddNamedPlayer(name);
  FocusBoard(app);
}
