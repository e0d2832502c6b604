// The main menu's name prompt for a new player (dialog 1): an edit field of
// at most 8 characters that takes the focus at once, and "Ok".  A name that
// is empty or only the empty-slot dots is refused and the prompt stays.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/EditListener.h"
#include "game/dialogs/GameDialog.h"

class PlayersMenu;

namespace Zuvi {
class EditWidget;
}

class PlayerNameDialog : public GameDialog, public Zuvi::EditListener {
 public:
  enum { NAME_EDIT_ID = 1, MAX_NAME_CHARS = 8 };

  // The caption is not shown.
  PlayerNameDialog(Zuvi::Image* dialogImage, Zuvi::Image* buttonImage, const std::string& caption,
                   const std::string& text, GameHost* owner);
  ~PlayerNameDialog() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Resize(int x, int y, int width, int height) override;
  void ButtonClicked(int id) override;

  void EditTextEntered(int id, const std::string& text) override;
  bool AcceptKey(int, int) override { return true; }
  bool AcceptChar(int, char) override { return true; }
  bool AcceptText(int, const std::string&) override { return true; }

  // Refuses a name that is empty, "...", "." or ".." (the prompt stays);
  // otherwise closes the prompt and hands the name to the menu.
  void TryAccept();

  std::unique_ptr<Zuvi::EditWidget> nameEdit;
  PlayersMenu* menu = nullptr;  // set by the opener

 private:
  Zuvi::Image* buttonImage_;
  bool firstUpdateDone_ = false;
};
