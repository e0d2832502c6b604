/*
 * Shows ten slot buttons and either stores the current career into the chosen slot or loads it
 * back. LoadSlots gathers the slots of all players into one list and must run before storing,
 * because SavePlayers rebuilds the whole file from that list. A click goes through OnSlotClicked,
 * where the storing flag picks the direction. Slots are matched by owner name and id together.
 * After a failed write the current player's slots stay in the profile, from which LoadSlots can
 * recover them.
 */
#include "game/dialogs/SaveSlotDialog.h"

#include <tinyxml.h>

#include <cstdio>
#include <unordered_set>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/dialogs/PausedBoard.h"
#include "game/resources/ResourceIds.h"

namespace {

const char kEmptyLabel[] = "Empty slot";

}  // namespace

SaveSlotDialog::SaveSlotDialog(const std::string&, const std::string&, GameHost* app)
    : GameDialog(IMAGE_DIALOG_BOX, IMAGE_BUTTON_MMENU_NORMAL, 0, "", "Return", app) {
  mDialogHeader.clear();
  mContentBottom = 40;
  mSpaceAfterHeader = 0;
  SetColor(0, Zuvi::Color(0, 0, 255));
  SetColor(1, Zuvi::Color(255, 255, 255));
  for (int id = 0; id < kSlotCount; ++id) {
    // The button id is its index in slotButtons, so a click id from 0 to 9 names the slot directly
    // and cannot collide with kReturnId, 1000.
    auto* button = new Zuvi::DialogButton(IMAGE_BUTTON_MMENU_NORMAL, id, this);
    button->mDownImage = IMAGE_BUTTON_MMENU_OVER;
    button->mLabel = kEmptyLabel;
    button->SetFont(FONT_DEFAULT);
    StyleGameButton(button, IMAGE_BUTTON_MMENU_OVER);
    slotButtons[id] = button;
  }
  if (mYesButton) {
    mYesButton->mDownImage = IMAGE_BUTTON_MMENU_OVER;
    StyleGameButton(mYesButton, IMAGE_BUTTON_MMENU_OVER);
  }
}

SaveSlotDialog::~SaveSlotDialog() {
  for (Zuvi::DialogButton*& button : slotButtons) {
    delete button;
    button = nullptr;
  }
}

void SaveSlotDialog::OnAttached(Zuvi::WidgetManager* manager) {
  Zuvi::Dialog::OnAttached(manager);
  // The slot buttons are widgets of their own, so the manager has to receive them with the dialog
  // and lose them again in OnDetached, before the destructor frees them.
  for (Zuvi::DialogButton* button : slotButtons) manager->AddWidget(button);
}

void SaveSlotDialog::OnDetached(Zuvi::WidgetManager* manager) {
  Zuvi::Dialog::OnDetached(manager);
  for (Zuvi::DialogButton* button : slotButtons) manager->RemoveWidget(button);
}

void SaveSlotDialog::Draw(Zuvi::Graphics* g) {
  Zuvi::Dialog::Draw(g);
  // The heading, centred in the room above the top slot.
  Zuvi::Font* font = FONT_DEFAULT;
  if (!font || !slotButtons[0]) return;
  const std::string heading = storing ? "Save your game in a slot" : "Load a saved game";
  // Button and dialog share one coordinate space, so the difference is the button's top inside the
  // dialog. With the button at 180, the dialog at 100 and an ascent of 20, the baseline falls at
  // 80 / 2 + 20 / 2 = 50.
  const int top = slotButtons[0]->mY - mY;
  g->SetFont(font);
  g->SetColor(kDialogRed);
  g->DrawString(heading, (mWidth - font->StringWidth(heading)) / 2, top / 2 + font->GetAscent() / 2);
}

void SaveSlotDialog::Resize(int x, int y, int width, int height) {
  Zuvi::Dialog::Resize(x, y, width, height);
  if (!mYesButton) return;
  const int h = mYesButton->mHeight;
  // The base Resize has to place the Return button first, as the column is built upwards from it.
  // With Return at y 500 and 30 high, slot 9 lands at 465 and slot 0 at 150.
  int top = mYesButton->mY;
  for (int id = kSlotCount - 1; id >= 0; --id) {
    top -= 5 + h;
    slotButtons[id]->Resize(mYesButton->mX, top, mYesButton->mWidth, h);
  }
}

void SaveSlotDialog::ButtonClicked(int id) { OnSlotClicked(id); }

bool SaveSlotDialog::LoadSlots(const std::string& entryName) {
  slots.clear();
  for (Zuvi::DialogButton* button : slotButtons) button->mLabel = kEmptyLabel;
  if (!owner) return false;
  CareerData& career = owner->Career();
  const std::string current = career.CurrentPlayer().name;

  TiXmlDocument document;
  const bool read = career.ReadPlayers(entryName, document);
  if (read) {
    const TiXmlElement* root = document.FirstChildElement("Players");
    for (const TiXmlElement* player = root->FirstChildElement("Player"); player;
         player = player->NextSiblingElement("Player")) {
      const char* name = player->Attribute("name");
      // The file holds UTF-8 and the profiles hold CP1252; without the conversion an accented name
      // would match no owner below.
      const std::string ownerName = Zuvi::Utf8ToCp1252(name ? name : "");
      for (const TiXmlElement* element = player->FirstChildElement("Slot"); element;
           element = element->NextSiblingElement("Slot")) {
        SaveSlot slot;
        if (SaveSlot::Read(*element, ownerName, slot)) slots.push_back(std::move(slot));
      }
    }
  } else {
    // The slots the profiles hold from the last good reading stand in, so
    // that storing does not write the file with the new slot alone.
    Zuvi::DebugLog("The players file " + entryName +
                   " cannot be read; the save slots known from its last reading are shown.");
    // Each stored text is one slot's XML, parsed alone; a text that does not parse or that
    // SaveSlot::Read rejects is passed over.
    for (const auto& player : career.players)
      for (const std::string& text : player->storedSlots) {
        TiXmlDocument slotDocument;
        slotDocument.Parse(text.c_str());
        SaveSlot slot;
        if (!slotDocument.Error() && slotDocument.RootElement() &&
            SaveSlot::Read(*slotDocument.RootElement(), player->name, slot))
          slots.push_back(std::move(slot));
      }
  }
  for (const SaveSlot& slot : slots)
    if (slot.owner == current) slotButtons[slot.id]->mLabel = slot.label;
  return read;
}

SaveSlot* SaveSlotDialog::FindSlot(int id) {
  if (!owner) return nullptr;
  const std::string& current = owner->Career().CurrentPlayer().name;
  // The returned pointer goes into the vector, so it holds only until slots is next changed.
  for (SaveSlot& slot : slots)
    if (slot.owner == current && slot.id == id) return &slot;
  return nullptr;
}

void SaveSlotDialog::OnSlotClicked(int id) {
  // Kept in a local because the board is looked up after the dialog has closed.
  GameHost* app = owner;
  PlaySelectSound();
  Zuvi::Dialog::ButtonClicked(id);
  if (id == kReturnId) {
    CloseAndFocusBoard();
    return;
  }
  if (id < 0 || id >= kSlotCount || !app) return;
  if (storing) {
    StoreIntoSlot(id);
    CloseAndFocusBoard();
    // Storing also leaves the results panel and the board.
    if (PausedBoard* board = app->BoardInPlay()) board->BeginExit(125);
    return;
  }
  const SaveSlot* slot = FindSlot(id);
  if (!slot) return;  // an empty slot: the dialog stays
  if (mainMenuResult) {
    LoadChosenSlot(*slot);
    *mainMenuResult = 0;
  }
  CloseAndFocusBoard();
}

void SaveSlotDialog::LoadChosenSlot(const SaveSlot& slot) {
  CareerData& career = owner->Career();
  PlayerProfile& player = career.CurrentPlayer();
  for (int level = 0; level < kCareerLevels; ++level)
    for (int sub = 0; sub < kSubLevelsPerLevel; ++sub) player.results[level][sub] = slot.results[level][sub];
  player.cash = slot.cash;
  player.tutorialsSeen = slot.tutorialsSeen;
  player.points = slot.points;
  player.lives = slot.lives;
  player.upgrades = slot.upgrades;
  career.mode = 0;
  // The career goes on at the open sub-level of the highest level that has
  // one; a slot with everything passed leaves the position as it was.
  for (int level = 0; level < kCareerLevels; ++level)
    for (int sub = 0; sub < kSubLevelsPerLevel; ++sub)
      if (player.results[level][sub] == RESULT_OPEN) {
        career.level = level;
        career.subLevel = sub + 1;
        // This leaves only the inner loop, so a hit on a higher level overwrites a lower one. Open
        // entries at results[1][7] and results[2][4] end with level 2 and subLevel 5.
        break;
      }
}

std::string SaveSlotDialog::StoreLabel() const {
  if (!owner) return std::string();
  CareerData& career = owner->Career();
  const int level = career.level;
  const int subLevel = career.subLevel;
  // The sub-level the stored career plays next (number 1..12 of its level).
  int nextLevel = -1, nextSub = 0;
  // Level 1 with subLevel 5 gives level 1, number 6; level 1 with subLevel 12 rolls over to level
  // 2, number 1. On level 3 with subLevel 12 nothing follows, so nextLevel stays -1 and both names
  // stay empty.
  if (subLevel >= 12) {
    if (level + 1 <= 3 && subLevel - 12 >= 0 && subLevel - 12 <= 11) {
      nextLevel = level + 1;
      nextSub = subLevel - 12 + 1;
    }
  } else if (level <= 3) {
    nextLevel = level;
    nextSub = subLevel + 1;
  }
  std::string levelName, subName;
  if (nextLevel >= 0 && nextLevel < static_cast<int>(career.levels.size())) {
    const CareerLevel& found = career.levels[nextLevel];
    levelName = found.name;
    if (nextSub >= 1 && nextSub <= static_cast<int>(found.subLevels.size())) subName = found.subLevels[nextSub - 1].name;
  }
  const PlayerProfile& player = career.CurrentPlayer();
  const char* format = player.lives == 1 ? "%s, %s, %d Live, $%d" : "%s, %s, %d Lives, $%d";
  // The first call only measures, the second writes. The extra byte passed to the second is for
  // the terminator, which lands on the string's own closing zero.
  const int size = std::snprintf(nullptr, 0, format, levelName.c_str(), subName.c_str(), player.lives, player.cash);
  std::string label(static_cast<size_t>(size), '\0');
  std::snprintf(label.data(), label.size() + 1, format, levelName.c_str(), subName.c_str(), player.lives,
                player.cash);
  return label;
}

void SaveSlotDialog::StoreIntoSlot(int id) {
  const PlayerProfile& player = owner->Career().CurrentPlayer();
  SaveSlot stored = SaveSlot::Store(player, id, StoreLabel());
  // Replacing in place keeps storing from adding a second entry with the same player and id to the
  // list and the file.
  if (SaveSlot* existing = FindSlot(id))
    *existing = std::move(stored);
  else
    slots.push_back(std::move(stored));
  SavePlayers("saved/playerslots.xml");
}

void SaveSlotDialog::WritePlayers(TiXmlDocument& document) const {
  TiXmlElement* root = document.RootElement();
  if (!root) return;
  root->SetAttribute("current", owner ? Zuvi::Cp1252ToUtf8(owner->Career().CurrentPlayer().name) : std::string());
  if (!owner) return;
  // Each name once: a name held twice would carry its slots twice.
  std::unordered_set<std::string> written;
  for (const auto& player : owner->Career().players) {
    if (!written.insert(player->name).second) continue;
    TiXmlElement element("Player");
    element.SetAttribute("name", Zuvi::Cp1252ToUtf8(player->name));
    for (const SaveSlot& slot : slots) {
      if (slot.owner != player->name) continue;
      // InsertEndChild stores a copy of the node, so the temporary document may go out of scope.
      TiXmlDocument slotDocument;
      slotDocument.Parse(slot.ToXml().c_str());
      if (!slotDocument.Error() && slotDocument.RootElement()) element.InsertEndChild(*slotDocument.RootElement());
    }
    root->InsertEndChild(element);
  }
}

bool SaveSlotDialog::SavePlayers(const std::string& entryName) {
  if (!owner) return false;
  TiXmlDocument document;
  // The empty root must exist beforehand: WritePlayers returns without writing anything when the
  // document has none.
  document.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Players></Players>");
  WritePlayers(document);
  CareerData& career = owner->Career();
  if (career.WritePlayersDocument(entryName, document)) {
    career.ReloadPlayerSlots(entryName);
    return true;
  }
  // Not written: the current player keeps the slots in memory, so that the
  // next write of the players file carries them.
  Zuvi::DebugLog("The players file " + entryName + " could not be written; the save is kept for now.");
  PlayerProfile& player = career.CurrentPlayer();
  // Cleared first so that repeated failed writes do not pile up copies. Only the current player's
  // texts need replacing, as storing changes no other player's slots.
  player.storedSlots.clear();
  for (const SaveSlot& slot : slots)
    if (slot.owner == player.name) player.storedSlots.push_back(slot.ToXml());
  return false;
}
