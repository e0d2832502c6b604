// The main menu's yes/no question (dialog 1): "Ok" and "No" side by side,
// meeting on the screen's middle; "Ok" deletes the player the menu named.
#pragma once

#include <memory>
#include <string>

#include "game/dialogs/GameDialog.h"

class PlayersMenu;

namespace Zuvi {
class DialogButton;
}

class ConfirmDialog : public GameDialog {
 public:
  enum { NO_BUTTON_ID = 0 };

  // The caption is not shown.
  ConfirmDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string& caption,
                const std::string& text, GameHost* owner);
  ~ConfirmDialog() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Resize(int x, int y, int width, int height) override;
  void ButtonClicked(int id) override;

  std::unique_ptr<Zuvi::DialogButton> noButton;
  PlayersMenu* confirmTarget = nullptr;  // set by the opener
  int confirmValue = -1;                 // the player's place, set by the opener

 private:
  Zuvi::Image* buttonImage_;
};
