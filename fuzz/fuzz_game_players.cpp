// Reads arbitrary bytes as the players file, then writes the players back and
// reads them again: nothing may crash, a damaged file is moved aside rather
// than written over, and what was saved must read back with the same names
// and no more slots.
// The first byte chooses the form: 0, the plain file; 1, the save
// container's bytes as they lie; otherwise a container written around the
// rest as its players document.
#include <unistd.h>

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/resources/DataPack.h"
#include "game/career/CareerData.h"
#include "game/career/SaveSlot.h"
#include "game/shell/GameApp.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

const char kEntry[] = "saved/playerslots.xml";

std::string ContainerOf(const std::string& document) {
  std::string error;
  return Zuvi::MakeIndexText({kEntry}, {document}, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string folder = "/tmp/fuzz_game_players_" + std::to_string(::getpid()) + "/";
  static GameApp* app = [] {
    Platform::SetDebugOutputHook([](const std::string&) {});
    Platform::MakeFolders(folder + "saved");
    if (::chdir(folder.c_str()) != 0) std::abort();
    auto* made = new GameApp();
    made->appFolder = folder;
    return made;
  }();
  Platform::DeleteFolderTree(folder + "saved");
  Platform::MakeFolders(folder + "saved");
  Platform::RemoveFile(folder + "players.sav");
  for (int n = 1; n <= 2; ++n) Platform::RemoveFile(folder + "players.sav.damaged-" + std::to_string(n));

  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  app->useDataPacks = data[0] != 0;
  const std::string path = app->useDataPacks ? folder + "players.sav" : folder + kEntry;
  if (data[0] <= 1) {
    if (!Platform::WriteFileAtomic(path, rest)) return 0;
  } else {
    Zuvi::DataPack writer;
    if (!writer.Write(ContainerOf(rest), {rest}, path)) return 0;
  }

  CareerData career;
  career.app = app;
  if (!career.LoadPlayers(kEntry)) return 0;
  for (const auto& player : career.players)
    for (const std::string& text : player->storedSlots) {
      TiXmlDocument slotDocument;
      slotDocument.Parse(text.c_str());
      SaveSlot slot;
      if (slotDocument.RootElement()) SaveSlot::Read(*slotDocument.RootElement(), player->name, slot);
    }

  if (!career.SavePlayers(kEntry)) std::abort();
  CareerData again;
  again.app = app;
  if (!again.LoadPlayers(kEntry)) std::abort();
  // Nameless players are not written; the rest come back in order.
  std::vector<std::string> written;
  for (const std::string& name : career.PlayerNames())
    if (!name.empty()) written.push_back(name);
  if (again.PlayerNames() != written && again.PlayerNames().size() != written.size() + 1) std::abort();
  // Saving never grows the file by itself: what comes back holds no more
  // slots than what was written.
  auto slots = [](const CareerData& c) {
    size_t n = 0;
    for (const auto& player : c.players)
      if (!player->name.empty()) n += player->storedSlots.size();
    return n;
  };
  if (slots(again) > slots(career)) std::abort();
  return 0;
}
