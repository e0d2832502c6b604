// The dialog of the current player's ten save slots.  Opened by the results
// panel after a won sub-level it stores the career into the chosen slot and
// rewrites the players file; opened by the main menu it copies the chosen
// slot back into the player's profile and the career position.  It reads
// every slot of every player when it opens, so that writing keeps them all.
#pragma once

#include <string>
#include <vector>

#include "game/career/SaveSlot.h"
#include "game/dialogs/GameDialog.h"

class GameHost;
class TiXmlDocument;

namespace Zuvi {
class DialogButton;
class Graphics;
class WidgetManager;
}  // namespace Zuvi

class SaveSlotDialog : public GameDialog {
 public:
  static constexpr int kSlotCount = 10;
  static constexpr int kReturnId = 1000;

  // Both texts are accepted and not shown.
  SaveSlotDialog(const std::string& caption, const std::string& text, GameHost* owner);
  ~SaveSlotDialog() override;

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Draw(Zuvi::Graphics* g) override;
  // The slot buttons stand in a column above "Return", 5 pixels apart.
  void Resize(int x, int y, int width, int height) override;
  void ButtonClicked(int id) override;

  // Reads every slot of the players file and labels the current player's
  // buttons.  When the file cannot be read the slots the profiles hold from
  // their last reading stand in, so that storing keeps them; false then.
  bool LoadSlots(const std::string& entryName);
  void OnSlotClicked(int id);
  // Fills the root "Players": the current player and every profile with its
  // slots from this dialog's list.
  void WritePlayers(TiXmlDocument& document) const;
  // Writes the players file from this dialog's list and refreshes the
  // current player's stored slots from it; false when it was not written.
  bool SavePlayers(const std::string& entryName);

  // The label of the career stored now: the sub-level it plays next, the
  // lives and the cash.
  std::string StoreLabel() const;

  Zuvi::DialogButton* slotButtons[kSlotCount] = {};
  bool storing = false;
  std::vector<SaveSlot> slots;
  // The main menu's command result, set by the menu that opens the dialog
  // to load a slot; loading acts only with it.
  int* mainMenuResult = nullptr;

 private:
  // The current player's slot with that id in the list, or none.
  SaveSlot* FindSlot(int id);
  void LoadChosenSlot(const SaveSlot& slot);
  void StoreIntoSlot(int id);
};
