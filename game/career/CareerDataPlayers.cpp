// The players file: every player's name and saved slots, and the current
// player.  With the data containers in use it is the one entry of the save
// container "players.sav" in the per-machine data folder, else the plain
// file "saved/playerslots.xml".  Names and slot labels are Windows-1252 in
// the game and UTF-8 in the file.
//
// A file that is there but cannot be read or parsed is never written over:
// it is moved aside under a fresh name and the game goes on as on a first
// run.
#include <tinyxml.h>

#include <cstdlib>
#include <unordered_map>

#include "framework/app/GameServices.h"
#include "framework/app/StringHelpers.h"
#include "framework/resources/DataPack.h"
#include "game/career/CareerData.h"
#include "game/common/ItemAttributes.h"
#include "game/common/GameHost.h"

namespace {

const char kPlayersContainer[] = "players.sav";

// Moves the file to the first free "<path>.damaged-N"; false when it could
// not be moved.
bool MoveAside(const std::string& path) {
  std::string aside;
  if (Zuvi::KeepFileAside(path, "damaged", aside)) {
    Zuvi::DebugLog("The players file " + path + " cannot be read; it is kept as " + aside +
                   " and a new one is started.");
    return true;
  }
  Zuvi::DebugLog("The players file " + path +
                   " cannot be read and cannot be moved aside; it is left untouched and not written.");
  return false;
}

// The player element's Slot elements, each as its XML text.
std::vector<std::string> SlotTexts(const TiXmlElement& player) {
  std::vector<std::string> texts;
  for (const TiXmlElement* slot = player.FirstChildElement("Slot"); slot; slot = slot->NextSiblingElement("Slot"))
    texts.push_back(Zuvi::XmlNodeToText(*slot));
  return texts;
}

}  // namespace

std::string CareerData::SaveFolder() const { return app ? app->SaveFolder() : std::string(); }

bool CareerData::UsesContainers() const { return app && app->UsesContainers(); }

std::string CareerData::PlayersFilePath(const std::string& entryName) const {
  if (!UsesContainers()) return entryName;
  std::string folder = SaveFolder();
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + kPlayersContainer;
}

bool CareerData::LoadDefaultPlayers() { return LoadPlayers("saved/playerslots.xml"); }

bool CareerData::SavePlayers(const std::string& entryName) {
  const std::string path = PlayersFilePath(entryName);
  if (playersFileKept_) {
    Zuvi::DebugLog("The players file " + path + " is not written: it could not be read.");
    TellNotWritten();
    return false;
  }
  TiXmlDocument document;
  document.Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Players></Players>");
  WritePlayersElement(document);
  return WritePlayersDocument(entryName, document);
}

void CareerData::TellNotWritten() {
  if (toldNotWritten_) return;
  toldNotWritten_ = true;
  if (app)
    app->ShowMessageBox("Your progress cannot be saved: the players file could not be written (the disk may be "
                        "full or write-protected).  You can play on, but nothing will be kept when the game ends.",
                        "Cannot save", Zuvi::ZuviAppBase::MESSAGE_BOX_OK);
}

bool CareerData::WritePlayersDocument(const std::string& entryName, const TiXmlDocument& document) {
  const bool written = WritePlayersText(entryName, document);
  if (!written) TellNotWritten();
  return written;
}

bool CareerData::WritePlayersText(const std::string& entryName, const TiXmlDocument& document) {
  const std::string path = PlayersFilePath(entryName);
  // A file that went bad since it was read is kept for whoever can mend it.
  TiXmlDocument current;
  bool present = false;
  if (!ReadPlayersFile(entryName, current, present) && present && !MoveAside(path)) return false;
  const std::string text = Zuvi::XmlDocumentToText(document);
  if (!UsesContainers()) {
    const std::string folder = Zuvi::DirectoryOfPath(path);
    if (!folder.empty()) Zuvi::MakeFolders(folder);
    if (Zuvi::WriteFileAtomic(path, text)) return true;
    Zuvi::DebugLog("The players file " + path + " cannot be written.");
    return false;
  }
  if (Zuvi::WriteSingleEntryPack(path, entryName, "", text)) return true;
  Zuvi::DebugLog("The players file " + path + " cannot be written.");
  return false;
}

void CareerData::WritePlayersElement(TiXmlDocument& document) const {
  TiXmlElement* root = document.RootElement();
  if (!root) return;
  root->SetAttribute("current", Zuvi::Cp1252ToUtf8(currentPlayerName));
  for (const auto& player : players) {
    if (player->name.empty()) continue;
    TiXmlElement element("Player");
    element.SetAttribute("name", Zuvi::Cp1252ToUtf8(player->name));
    for (const std::string& slotText : player->storedSlots) {
      TiXmlDocument slot;
      slot.Parse(slotText.c_str());
      if (!slot.Error() && slot.RootElement()) element.InsertEndChild(*slot.RootElement());
    }
    root->InsertEndChild(element);
  }
}

bool CareerData::ReadPlayersFile(const std::string& entryName, TiXmlDocument& document, bool& present) {
  const std::string path = PlayersFilePath(entryName);
  present = Zuvi::FileExists(path);
  if (!present) return false;
  std::string text;
  if (UsesContainers()) {
    Zuvi::DataPack pack;
    if (!pack.Open(path)) return false;
    static char kMissing[] = "error";
    char* data = kMissing;
    int size = 5;
    pack.ReadEntry(data, size, entryName);
    if (data == kMissing) return false;
    text.assign(data, static_cast<size_t>(size));
    std::free(data);
  } else if (!Zuvi::ReadWholeFile(path, text)) {
    return false;
  }
  document.Clear();
  ParseDocumentText(document, text);
  return !document.Error() && document.FirstChildElement("Players");
}

bool CareerData::ReadPlayers(const std::string& entryName, TiXmlDocument& document) {
  bool present = false;
  return ReadPlayersFile(entryName, document, present);
}

bool CareerData::ReadPlayersDocument(const std::string& entryName, TiXmlDocument& document) {
  bool present = false;
  if (ReadPlayersFile(entryName, document, present)) return true;
  if (present && !MoveAside(PlayersFilePath(entryName))) {
    playersFileKept_ = true;
    TellNotWritten();
    return false;
  }
  // A first run: the file is made from what is in memory and read again.
  if (!SavePlayers(entryName)) return false;
  return ReadPlayersFile(entryName, document, present);
}

bool CareerData::LoadPlayers(const std::string& entryName) {
  players.clear();
  currentPlayerName.clear();
  TiXmlDocument document;
  if (!ReadPlayersDocument(entryName, document)) {
    // Nothing could be read or made: the game goes on as on a first run,
    // from memory alone.
    noCurrentPlayer = true;
    return false;
  }
  const char* current = document.RootElement()->Attribute("current");
  currentPlayerName = Zuvi::Utf8ToCp1252(current ? current : "");
  if (currentPlayerName.empty()) noCurrentPlayer = true;
  // Players whose names are the same in the game (written twice, or two
  // names that differ only in characters Windows-1252 lacks) are one player
  // holding the slots of all of them, so that a save writes each slot once.
  std::unordered_map<std::string, PlayerProfile*> byName;
  const TiXmlElement* root = document.FirstChildElement("Players");
  for (const TiXmlElement* element = root->FirstChildElement("Player"); element;
       element = element->NextSiblingElement("Player")) {
    const char* name = element->Attribute("name");
    std::string gameName = Zuvi::Utf8ToCp1252(name ? name : "");
    std::vector<std::string> slots = SlotTexts(*element);
    auto [at, added] = byName.emplace(gameName, nullptr);
    if (added) {
      players.push_back(std::make_unique<PlayerProfile>(std::move(gameName)));
      at->second = players.back().get();
      at->second->storedSlots = std::move(slots);
    } else {
      std::vector<std::string>& kept = at->second->storedSlots;
      kept.insert(kept.end(), std::make_move_iterator(slots.begin()), std::make_move_iterator(slots.end()));
    }
  }
  level = CurrentPlayer().level;
  return true;
}

bool CareerData::ReloadPlayerSlots(const std::string& entryName) {
  TiXmlDocument document;
  if (!ReadPlayersDocument(entryName, document)) return false;
  PlayerProfile& player = CurrentPlayer();
  player.storedSlots.clear();
  const TiXmlElement* root = document.FirstChildElement("Players");
  for (const TiXmlElement* element = root->FirstChildElement("Player"); element;
       element = element->NextSiblingElement("Player")) {
    const char* name = element->Attribute("name");
    if (Zuvi::Utf8ToCp1252(name ? name : "") != player.name) continue;
    std::vector<std::string> slots = SlotTexts(*element);
    player.storedSlots.insert(player.storedSlots.end(), std::make_move_iterator(slots.begin()),
                              std::make_move_iterator(slots.end()));
  }
  return true;
}
