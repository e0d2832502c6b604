/*
 * Shows a text with an optional picture beside it and closes on Ok. The opener sets both after
 * construction, and Draw paints them over the base dialog. The button's place comes from image
 * sizes, not from the position passed to Resize.
 */
#include "game/dialogs/MessageDialog.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Rect.h"
#include "framework/widgets/DialogButton.h"
#include "game/resources/ResourceCatalogue.h"

MessageDialog::MessageDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string&,
                             const std::string& text, GameHost* owner)
    : GameDialog(dialogImage, buttonImage, 1, text, "Ok", owner), buttonImage_(buttonImage) {
  SetColor(0, Zuvi::Color::White);
  SetColor(1, Zuvi::Color::White);
  mYesButton->SetColor(0, Zuvi::Color(253, 1, 6));
  mYesButton->SetColor(1, Zuvi::Color(254, 254, 254));
  mYesButton->mLabelShadow = true;
}

MessageDialog::~MessageDialog() = default;

// The button goes by the sizes of the images, on the dialog centred on the
// screen.
void MessageDialog::Resize(int x, int y, int width, int height) {
  Dialog::Resize(x, y, width, height);
  const int dialogW = WidthOf(mComponentImage), dialogH = HeightOf(mComponentImage);
  const int w = WidthOf(buttonImage_), h = HeightOf(buttonImage_);
  // A 400 by 300 dialog image with a 120 by 40 button image gives x 490, y 360, width 60 and
  // height 40.
  mYesButton->Resize(dialogW / 2 - w / 2 + 350, dialogH / 2 - h + 250, static_cast<int>(w * 0.5), h);
}

void MessageDialog::Draw(Zuvi::Graphics* g) {
  Dialog::Draw(g);
  if (picture) g->DrawImage(picture, 50, HeightOf(mComponentImage) / 2 - 75);
  // Without this font the picture still appears, but the description is left out.
  if (!FONT_DIALOG16) return;
  g->SetFont(FONT_DIALOG16);
  g->SetColor(Zuvi::Color::White);
  DrawWrappedText(g, Zuvi::Rect(200, 100, 300, 190), description, -1, -1);
}

void MessageDialog::ButtonClicked(int id) {
  Dialog::ButtonClicked(id);
  PlaySelectSound();
  if (id == Zuvi::DIALOG_ID_YES) CloseAndFocusBoard();
}
