// What the game's own dialogs share: a modal framework dialog with a blank
// header, the lines text and one footer button (id 1000), all in the game's
// default font, the game's insets, and the way they close.
//
// A dialog closes itself through CloseAndFocusBoard: it takes itself out of
// the application's dialogs only while the application still shows it under
// its id (a later dialog of the same id is never closed in its place), and
// uses nothing of itself afterwards, so callers copy what they still need
// before they close.
#pragma once

#include <string>

#include "framework/graphics/Color.h"
#include "framework/widgets/Dialog.h"

class GameHost;
class PausedBoard;

namespace Zuvi {
class ButtonWidget;
class Image;
}  // namespace Zuvi

class GameDialog : public Zuvi::Dialog {
 public:
  // The game buttons' label colour and their label colour under the mouse.
  static const Zuvi::Color kButtonLabel;
  static const Zuvi::Color kButtonLabelOver;
  // The dark red of the dialogs' texts.
  static const Zuvi::Color kDialogRed;

  // A modal dialog of that id with header " ", the text as its lines and one
  // button labelled with the footer; insets 23, 20, 23, 20, 30 pixels below
  // the header, every text in FONT_DEFAULT.
  GameDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, int id, const std::string& text,
             const std::string& footer, GameHost* owner);

  // Gives the keyboard focus back to the application's current board (to
  // none when that board has left the widget tree).
  static void FocusBoard(GameHost* app);
  // The application's current board as the options dialog pauses it, or none.
  static PausedBoard* PausedBoardOf(GameHost* app);
  // The over image and the game button colours.
  static void StyleGameButton(Zuvi::ButtonWidget* button, Zuvi::Image* overImage);
  // An image's size, 0 for a missing one.
  static int WidthOf(Zuvi::Image* image);
  static int HeightOf(Zuvi::Image* image);

  GameHost* owner;

 protected:
  // Closes this dialog (see above), then FocusBoard on the owner.  The
  // dialog itself must not be used after this call.
  void CloseAndFocusBoard();
  // Only the close.
  void CloseSelf();
  // SOUND_SELECT through the owner.
  void PlaySelectSound();
};
