// One saved career of a player, as the players file keeps it in a Slot
// element.  The per-sub-level results are not written: a slot keeps the
// number of sub-levels reached and the results are rebuilt from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/career/PlayerProfile.h"

class TiXmlElement;

class SaveSlot {
 public:
  std::string label;  // Windows-1252
  std::string owner;  // Windows-1252
  int32_t id = 0;     // 0..9
  std::vector<int32_t> tutorialsSeen;
  int32_t results[kCareerLevels][kSubLevelsPerLevel];
  int32_t lives = 0;
  int32_t careerLevel = 0;  // results not locked when stored
  int32_t points = 0;
  int32_t cash = 0;
  std::vector<UpgradeEntry> upgrades;

  SaveSlot();

  // The slot of a Slot element of the player named owner; false (and the
  // slot unchanged) when its id is not 0..9.
  static bool Read(const TiXmlElement& element, const std::string& owner, SaveSlot& slot);
  // The player's current career, stored under that id and label.
  static SaveSlot Store(const PlayerProfile& player, int32_t id, const std::string& label);

  // Results 0..careerLevel-1 (counted level by level) passed, the next one
  // open, the rest locked.
  void RebuildResults();
  // The Slot element's XML text, UTF-8.
  std::string ToXml() const;
};

// "%d," for every number.
std::string FormatIntList(const std::vector<int32_t>& values);
// "guid,%d;" for every entry.
std::string FormatUpgradeList(const std::vector<UpgradeEntry>& upgrades);
// One entry per ';'-ended piece; text after the last ';' is ignored.
std::vector<UpgradeEntry> ParseUpgradeList(const std::string& text);
// The text before the last ',' is the guid, the number after it the step.
UpgradeEntry ParseUpgradeEntry(const std::string& text);
