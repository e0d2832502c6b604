// The game's record of the career: the players with their profiles, the
// current player, the cake and customer catalogues, the career levels read
// from the level files and the current position (level and sub-level).  The game's
// application holds the one instance.  The level files and the career's moves are in
// CareerData.cpp, the players file in CareerDataPlayers.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cakes/CakeCatalogue.h"
#include "game/career/CareerLevel.h"
#include "game/career/PlayerProfile.h"
#include "game/customers/CustomerCatalogue.h"

class GameHost;
class TiXmlDocument;

class CareerData {
 public:
  CareerData();
  ~CareerData();
  CareerData(const CareerData&) = delete;
  CareerData& operator=(const CareerData&) = delete;

  std::string currentPlayerName;  // Windows-1252
  std::vector<std::unique_ptr<PlayerProfile>> players;
  CakeCatalogue cakes;
  CustomerCatalogue customers;
  std::vector<CareerLevel> levels;
  bool noCurrentPlayer = false;
  GameHost* app = nullptr;
  int level = 0;     // 0..3
  int subLevel = 0;  // 1..12; 0: the career has not been started
  int mode = 0;      // 0: career

  // --- data files --------------------------------------------------------------------
  bool LoadCakes(const std::string& fileName);
  bool LoadCustomers(const std::string& fileName);
  // Reads the career list and every level file it names, in order; false
  // when the list cannot be read.
  bool LoadLevels(const std::string& fileName);
  // Appends the levels of one level file; false when it cannot be read.
  bool LoadLevelFile(const std::string& fileName);

  // --- players -------------------------------------------------------------------------
  // The current player's profile, created when missing ("New Player" when
  // no name is current).
  PlayerProfile& CurrentPlayer();
  bool AddPlayer(const std::string& name);
  void RemovePlayer(const std::string& name);
  std::vector<std::string> PlayerNames() const;
  void StoreLevelInPlayer();

  // --- the career's position -------------------------------------------------------------
  // Over the current player's results of that level: the index of the last
  // open sub-level; else -1 when one is locked; else -2 (all passed).
  int FirstOpenSubLevel(int level);
  // A copy of the current sub-level's record; the default record outside
  // the tables.
  SubLevelInfo CurrentSubLevel() const;
  // Moves to the next sub-level, on to the next level with something to
  // play; with none left it stays on the last level's last sub-level.
  void AdvanceSubLevel();

  // --- the players file ------------------------------------------------------------------
  // The per-machine data folder where the save containers lie; empty
  // without an application.
  std::string SaveFolder() const;
  bool LoadDefaultPlayers();
  bool LoadPlayers(const std::string& entryName);
  // Writes the players document; false when it could not be written (the
  // old file is then untouched).
  bool SavePlayers(const std::string& entryName);
  void WritePlayersElement(TiXmlDocument& document) const;
  // Replaces the current player's stored slots with those of the file.
  bool ReloadPlayerSlots(const std::string& entryName);
  // Reads the players file as it is, never making or moving it: false when
  // it is missing, damaged or unreadable.
  bool ReadPlayers(const std::string& entryName, TiXmlDocument& document);
  // Writes a whole players document.  A file there that can no longer be
  // read is moved aside first and kept; false when it could not be moved or
  // the write failed (the old file is then untouched).  The first failure of
  // the run is told to the player.
  bool WritePlayersDocument(const std::string& entryName, const TiXmlDocument& document);

 private:
  // Opens and parses the players file, making it on a first run; a file
  // that is there but cannot be read or parsed is moved aside first.
  bool ReadPlayersDocument(const std::string& entryName, TiXmlDocument& document);
  // Reads the file as it is: false when it is missing, damaged or
  // unreadable; present tells whether it is there at all.
  bool ReadPlayersFile(const std::string& entryName, TiXmlDocument& document, bool& present);
  bool WritePlayersText(const std::string& entryName, const TiXmlDocument& document);
  // Tells the player, once a run, that the players file cannot be written.
  void TellNotWritten();
  bool UsesContainers() const;
  std::string PlayersFilePath(const std::string& entryName) const;

  // Set when a damaged players file could not be moved aside: it is never
  // written over.
  bool playersFileKept_ = false;
  bool toldNotWritten_ = false;
};
