#include "game/dialogs/OptionsDialog.h"

#include "framework/audio/DSoundManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Checkbox.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/dialogs/PausedBoard.h"
#include "game/resources/ResourceCatalogue.h"

OptionsDialog::OptionsDialog(const std::string&, const std::string& text, GameHost* owner)
    : GameDialog(IMAGE_DIALOG_BOX, IMAGE_BUTTON_MMENU_NORMAL, OPTIONS_DIALOG_ID, text, "Resume", owner),
      musicSlider(std::make_unique<Zuvi::Slider>(IMAGE_SLIDER_TRACK, IMAGE_SLIDER_THUMB, MUSIC_SLIDER_ID, this)),
      soundSlider(std::make_unique<Zuvi::Slider>(IMAGE_SLIDER_TRACK, IMAGE_SLIDER_THUMB, SOUND_SLIDER_ID, this)),
      backButton(std::make_unique<Zuvi::DialogButton>(IMAGE_BUTTON_MMENU_NORMAL, BACK_BUTTON_ID, this)),
      fullScreenBox(std::make_unique<Zuvi::Checkbox>(IMAGE_CHECKBOX, IMAGE_CHECKBOX, FULL_SCREEN_BOX_ID, this)) {
  mContentBottom = 40;
  StyleGameButton(mYesButton, IMAGE_BUTTON_MMENU_OVER);
  SetColor(0, kDialogRed);
  SetColor(1, kDialogRed);
  if (owner) {
    musicSlider->SetValue(owner->GetMusicVolume());
    soundSlider->SetValue(owner->GetSfxVolume());
  }
  backButton->mLabel = "Back to Main Menu";
  backButton->SetFont(FONT_DEFAULT);
  StyleGameButton(backButton.get(), IMAGE_BUTTON_MMENU_OVER);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::OnAttached(Zuvi::WidgetManager* manager) {
  Dialog::OnAttached(manager);
  manager->AddWidget(musicSlider.get());
  manager->AddWidget(soundSlider.get());
  manager->AddWidget(backButton.get());
  // The box image holds the unchecked look on its left half and the checked
  // look on its right half.
  int w = WidthOf(IMAGE_CHECKBOX), h = HeightOf(IMAGE_CHECKBOX);
  fullScreenBox->mUncheckedRect = Zuvi::Rect(0, 0, w / 2, h);
  fullScreenBox->mCheckedRect = Zuvi::Rect(w / 2, 0, w / 2, h);
  fullScreenBox->SetChecked(owner && !owner->windowed, false);
  manager->AddWidget(fullScreenBox.get());
}

void OptionsDialog::OnDetached(Zuvi::WidgetManager* manager) {
  Dialog::OnDetached(manager);
  manager->RemoveWidget(musicSlider.get());
  manager->RemoveWidget(soundSlider.get());
  manager->RemoveWidget(backButton.get());
  manager->RemoveWidget(fullScreenBox.get());
}

void OptionsDialog::Resize(int x, int y, int width, int height) {
  Dialog::Resize(x, y, width, height);
  const int sliderWidth = width - mContentLeft - mContentRight;
  const int sliderHeight = HeightOf(IMAGE_SLIDER_THUMB);
  musicSlider->Resize(x + mContentLeft, y + 140, sliderWidth, sliderHeight);
  soundSlider->Resize(musicSlider->mX, musicSlider->mY + musicSlider->mHeight + 40, sliderWidth, sliderHeight);
  fullScreenBox->Resize(soundSlider->mX + 15, soundSlider->mY + soundSlider->mHeight + 20,
                        WidthOf(IMAGE_CHECKBOX) / 2, HeightOf(IMAGE_CHECKBOX));
  const Zuvi::DialogButton* resume = mYesButton;
  backButton->Resize(resume->mX, resume->mY - 5 - resume->mHeight, resume->mWidth, resume->mHeight);
}

namespace {
// How far a slider's label stands above the slider's top edge (its baseline).
constexpr int kLabelLift = 2;
}  // namespace

void OptionsDialog::Draw(Zuvi::Graphics* g) {
  Dialog::Draw(g);
  if (!FONT_DEFAULT) return;
  g->SetFont(FONT_DEFAULT);
  g->SetColor(kDialogRed);
  // The labels go by the widgets' screen positions, drawn in the dialog's:
  // each sits on the top edge of its slider, so that it reads with it and
  // the dialog's title keeps its room above.
  g->DrawString("Music volume:", musicSlider->mX - mX, musicSlider->mY - kLabelLift - mY);
  g->DrawString("Sound volume:", soundSlider->mX - mX, soundSlider->mY - kLabelLift - mY);
  g->DrawString("Full Screen", fullScreenBox->mX + fullScreenBox->mWidth + 20 - mX, fullScreenBox->mY + 17 - mY);
}

void OptionsDialog::ButtonHoverEnter(int) { PlayHoverSound(); }

void OptionsDialog::ButtonClicked(int id) {
  Dialog::ButtonClicked(id);
  if (id != BACK_BUTTON_ID && id != Zuvi::DIALOG_ID_YES) return;
  // What is still needed once this dialog is closed.
  GameHost* app = owner;
  PausedBoard* board = PausedBoardOf(app);
  if (id == BACK_BUTTON_ID) {
    if (app && app->soundManager) app->soundManager->StopAllInstances();
    CloseSelf();
    if (board) board->QuitFromPause();
    FocusBoard(app);
    if (app) app->Unmute(true);
    return;
  }
  const bool windowed = !fullScreenBox->IsChecked();
  if (app) app->ChangeDisplayMode(windowed, true, false);
  CloseSelf();
  if (board) board->EndPause();
  if (app) app->Unmute(true);
  FocusBoard(app);
}

void OptionsDialog::SliderValueChanged(int id, double value) {
  if (!owner) return;
  if (id == MUSIC_SLIDER_ID) {
    owner->SetMusicVolume(value);
  } else if (id == SOUND_SLIDER_ID) {
    owner->SetSfxVolume(value);
    // A sample at the new volume once the thumb is let go or the track is
    // clicked; none while it is being dragged.
    if (!soundSlider->mDragging) owner->PlayEffect(SOUND_TIMER);
  }
}

void OptionsDialog::CheckboxToggled(int id, bool checked) {
  if (id != FULL_SCREEN_BOX_ID || !owner) return;
  GameHost* app = owner;
  if (app->windowedUnavailable && !checked) {
    // The re-check comes back here checked and replaces this dialog, which
    // must not be used after it.  The message is shown after the new options
    // dialog, so that it stands in front of it and its button can be
    // clicked.
    fullScreenBox->SetChecked(true, true);
    app->ShowDialog(NO_WINDOWED_MODE_DIALOG_ID, true, "No Windowed Mode",
                    "Windowed mode is only available if your desktop is running in\n\t\t\teither 16 bit or 32 bit "
                    "color mode, which it is not.",
                    "OK", Zuvi::BUTTON_MODE_FOOTER_LABEL);
    return;
  }
  app->ChangeDisplayMode(!checked, true, false);
  CloseAndFocusBoard();
  // The new dialog reads the volumes and the display mode afresh.
  auto* fresh = new OptionsDialog("", "Pause", app);
  fresh->Resize(202, 91, 396, 417);
  app->AddDialogWithId(OPTIONS_DIALOG_ID, fresh);
}
