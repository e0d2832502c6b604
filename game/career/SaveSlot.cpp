/*
 * Turns a player's career into a Slot element and back. Store copies the live profile into a slot
 * and ToXml writes it out; Read takes the element's attributes and has RebuildResults derive the
 * results table, which the XML does not hold, from the stored count. The list functions define the
 * text inside the upgrades and tutorial attributes, so a change to a separator must be made on
 * both the writing and the reading side.
 */
#include "game/career/SaveSlot.h"

#include <tinyxml.h>


#include "framework/app/GameServices.h"
#include "framework/resources/DataPack.h"
#include "game/common/LevelUtils.h"

namespace {

int IntAttribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? ParseInt(value) : 0;
}

std::string TextAttribute(const TiXmlElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

}  // namespace

SaveSlot::SaveSlot() {
  for (auto& level : results)
    for (int32_t& result : level) result = RESULT_LOCKED;
}

bool SaveSlot::Read(const TiXmlElement& element, const std::string& owner, SaveSlot& slot) {
  const int id = IntAttribute(element, "id");
  // A missing id has been read as 0 and so passes as slot 0.
  if (id < 0 || id > 9) return false;
  SaveSlot read;
  read.id = id;
  read.label = Zuvi::Utf8ToCp1252(TextAttribute(element, "name"));
  read.owner = owner;
  read.careerLevel = IntAttribute(element, "career_level");
  read.lives = IntAttribute(element, "lives");
  read.cash = IntAttribute(element, "cash");
  read.points = IntAttribute(element, "points");
  read.tutorialsSeen = ParseIntList(TextAttribute(element, "tutorial"));
  read.upgrades = ParseUpgradeList(TextAttribute(element, "upgrades"));
  // Must come after careerLevel is set, since the results are derived from it.
  read.RebuildResults();
  slot = std::move(read);
  return true;
}

SaveSlot SaveSlot::Store(const PlayerProfile& player, int32_t id, const std::string& label) {
  SaveSlot slot;
  slot.label = label;
  slot.owner = player.name;
  slot.id = id;
  slot.tutorialsSeen = player.tutorialsSeen;
  slot.lives = player.lives;
  slot.points = player.points;
  slot.cash = player.cash;
  slot.upgrades = player.upgrades;
  for (int level = 0; level < kCareerLevels; ++level)
    for (int sub = 0; sub < kSubLevelsPerLevel; ++sub) {
      slot.results[level][sub] = player.results[level][sub];
      if (player.results[level][sub] == RESULT_OPEN || player.results[level][sub] == RESULT_PASSED)
        ++slot.careerLevel;
    }
  return slot;
}

// k counts the sub-levels across all levels: with careerLevel 14, k 0 to 13 are passed, k 14 is
// results[1][2] and open, and the rest stay locked. From 48 on everything is passed and nothing is
// open.
void SaveSlot::RebuildResults() {
  for (int k = 0; k < kCareerLevels * kSubLevelsPerLevel; ++k)
    results[k / kSubLevelsPerLevel][k % kSubLevelsPerLevel] =
        k < careerLevel ? RESULT_PASSED : k == careerLevel ? RESULT_OPEN : RESULT_LOCKED;
}

std::string SaveSlot::ToXml() const {
  TiXmlElement element("Slot");
  element.SetAttribute("id", id);
  element.SetAttribute("name", Zuvi::Cp1252ToUtf8(label));
  element.SetAttribute("cash", cash);
  element.SetAttribute("lives", lives);
  element.SetAttribute("career_level", careerLevel);
  element.SetAttribute("points", points);
  element.SetAttribute("tutorial", FormatIntList(tutorialsSeen));
  element.SetAttribute("upgrades", FormatUpgradeList(upgrades));
  return Zuvi::XmlNodeToText(element);
}

std::string FormatIntList(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t value : values) text += std::to_string(value) + ",";
  return text;
}

// The last entry needs its ';' too, because ParseUpgradeList drops an unended piece: a with step 1
// and b with step 2 give "a,1;b,2;".
std::string FormatUpgradeList(const std::vector<UpgradeEntry>& upgrades) {
  std::string text;
  for (const UpgradeEntry& upgrade : upgrades) text += upgrade.guid + "," + std::to_string(upgrade.step) + ";";
  return text;
}

std::vector<UpgradeEntry> ParseUpgradeList(const std::string& text) {
  std::vector<UpgradeEntry> entries;
  std::string collected;
  for (char c : text) {
    if (c == ';') {
      entries.push_back(ParseUpgradeEntry(collected));
      collected.clear();
    } else {
      collected += c;
    }
  }
  return entries;
}

// Each ',' overwrites guid with the piece just before it, and what follows the last one becomes
// the step: "a,3" gives guid a and step 3. Without a ',' guid keeps its default.
UpgradeEntry ParseUpgradeEntry(const std::string& text) {
  UpgradeEntry entry;
  std::string collected;
  for (char c : text) {
    if (c == ',') {
      entry.guid = collected;
      collected.clear();
    } else {
      collected += c;
    }
  }
  entry.step = ParseInt(collected.c_str());
  return entry;
}
