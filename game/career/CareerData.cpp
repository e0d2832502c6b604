
/*
 * Loads the career's cakes, customers and levels, keeps the player profiles and moves the career
 * from one sub-level to the next. LoadLevels reads an index and passes each entry to
 * LoadLevelFile, which appends to levels. AdvanceSubLevel walks that list and asks
 * FirstOpenSubLevel, which reads the current player's results, where to go on. The application
 * pointer must be set before loading, since the files are read through it.
 */
#include "framework/resources/XMLParser.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"

namespace {

// Walks the start tags of a data file (configuration container first, then
// the plain file) until its end or a parse error; false when the file
// cannot be read.
template <typename OnStart>
bool ReadStartTags(GameHost* app, const std::string& fileName, OnStart onStart) {
  std::string text;
  if (!app || !app->ReadDataFile(fileName, text)) return false;
  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  while (parser.ReadNext(item))
    if (item.type == Zuvi::XML_ITEM_START) onStart(item);
  // True means the file was read; after a parse error the tags already handed to onStart keep
  // their effect.
  return true;
}

}  // namespace

CareerData::CareerData() = default;
CareerData::~CareerData() = default;

bool CareerData::LoadCakes(const std::string& fileName) {
  cakes.owner = app;
  return cakes.Load(fileName);
}

bool CareerData::LoadCustomers(const std::string& fileName) {
  customers.app = app;
  return customers.Load(fileName);
}

// The result speaks for the index alone: a level file that cannot be read adds no level and does
// not change it.
bool CareerData::LoadLevels(const std::string& fileName) {
  return ReadStartTags(app, fileName, [this](const Zuvi::XMLItem& item) {
    if (item.value == "Level" && item.sectionPath == "Levels") LoadLevelFile(Attribute(item, "xml"));
  });
}

bool CareerData::LoadLevelFile(const std::string& fileName) {
  // Held outside the callback because they come from the Level tag and are copied into each
  // SubLevel tag that follows it.
  std::string heroineFile, pathsFile;
  return ReadStartTags(app, fileName, [&](const Zuvi::XMLItem& item) {
    if (item.value == "Level" && item.sectionPath == "Levels") {
      CareerLevel career;
      career.id = IntAttribute(item, "id");
      career.name = Attribute(item, "name");
      career.backgroundFile = Attribute(item, "name_xml_bkgrd");
      career.pathsFile = Attribute(item, "name_xml_pathes");
      career.textFile = Attribute(item, "name_xml_text");
      career.customersFile = Attribute(item, "name_xml_customers");
      career.upgradesFile = Attribute(item, "name_xml_upgrades");
      heroineFile = Attribute(item, "name_xml_avatar");
      // Must be copied before career is moved into the list on the next line.
      pathsFile = career.pathsFile;
      levels.push_back(std::move(career));
    } else if (item.value == "SubLevel" && item.sectionPath == "Levels/Level" && !levels.empty()) {
      SubLevelInfo sub;
      sub.id = IntAttribute(item, "id");
      sub.name = Attribute(item, "name");
      // A closing time past the longest day would never come.
      sub.endTime = ClampRead(IntAttribute(item, "end_time"), 0, kMaxContentSeconds, "SubLevel end_time");
      sub.bakerGoal = IntAttribute(item, "bk_goal");
      sub.cakesFile = Attribute(item, "name_xml_cakes");
      sub.kitchenFile = Attribute(item, "name_xml_stuff");
      sub.heroineFile = heroineFile;
      sub.pathsFile = pathsFile;
      sub.music = Attribute(item, "music");
      levels.back().subLevels.push_back(std::move(sub));
    }
  });
}

// Finds the current player or creates one, so callers need no null check. The search has ruled out
// a duplicate name, so AddPlayer succeeds and the new profile is the last. Profiles are allocated
// singly, so the reference survives adding players but not removing this one.
PlayerProfile& CareerData::CurrentPlayer() {
  if (currentPlayerName.empty()) currentPlayerName = "New Player";
  for (const auto& player : players)
    if (player->name == currentPlayerName) return *player;
  AddPlayer(currentPlayerName);
  return *players.back();
}

bool CareerData::AddPlayer(const std::string& name) {
  for (const auto& player : players)
    if (player->name == name) return false;
  players.push_back(std::make_unique<PlayerProfile>(name));
  return true;
}

void CareerData::RemovePlayer(const std::string& name) {
  for (auto it = players.begin(); it != players.end(); ++it)
    if ((*it)->name == name) {
      // Erasing invalidates the iterator, so the loop must end here; names are unique, so nothing
      // is left to find. currentPlayerName is not changed, and if it named this player,
      // CurrentPlayer makes a fresh profile under it.
      players.erase(it);
      return;
    }
}

std::vector<std::string> CareerData::PlayerNames() const {
  std::vector<std::string> names;
  for (const auto& player : players) names.push_back(player->name);
  return names;
}

void CareerData::StoreLevelInPlayer() { CurrentPlayer().level = level; }

// Takes a level counted from 0 and returns a sub-level index counted from 0. The loop runs to the
// end, so the highest open entry wins: open entries at 0 and 1 give 1. With none open, -1 means
// that a locked one remains or the level is out of range, and -2 that neither open nor locked ones
// are left.
int CareerData::FirstOpenSubLevel(int l) {
  // The results keep four levels: a level past them has not been reached.
  if (l < 0 || l >= kCareerLevels) return -1;
  const PlayerProfile& player = CurrentPlayer();
  int open = -1;
  bool sawLocked = false;
  for (int i = 0; i < kSubLevelsPerLevel; ++i) {
    if (player.results[l][i] == RESULT_OPEN) open = i;
    if (player.results[l][i] == RESULT_LOCKED) sawLocked = true;
  }
  if (open >= 0) return open;
  return sawLocked ? -1 : -2;
}

// The level counts from 0 but subLevel from 1, so subLevel 1 reads the first entry. Any other mode
// or a position out of range gives an empty record.
SubLevelInfo CareerData::CurrentSubLevel() const {
  if (mode != 0 || level < 0 || level >= static_cast<int>(levels.size())) return {};
  const std::vector<SubLevelInfo>& subs = levels[level].subLevels;
  if (subLevel < 1 || subLevel > static_cast<int>(subs.size())) return {};
  return subs[subLevel - 1];
}

// Outside mode 0 this only counts up. In mode 0 it stays in the level while sub-levels remain:
// with 10 of them, 9 becomes 10 and returns, but 10 becomes 11 and the search for a later level
// begins.
void CareerData::AdvanceSubLevel() {
  ++subLevel;
  if (mode != 0) return;
  const int count = static_cast<int>(levels.size());
  if (level >= 0 && level < count && subLevel <= static_cast<int>(levels[level].subLevels.size())) return;
  for (int next = level + 1; next < count; ++next) {
    const int s = FirstOpenSubLevel(next);
    // A level with nothing open or locked is passed over; one that gives -1 is still entered, at
    // its first sub-level.
    if (s == -2) continue;
    level = next;
    // Turns the index from 0 into a number from 1: index 2 becomes sub-level 3.
    subLevel = s >= 0 ? s + 1 : 1;
    return;
  }
  // Nothing later to play: the career stays on its last sub-level.
  if (count == 0) {
    // Without levels there is nowhere to go, so the increment at the top is undone.
    --subLevel;
    return;
  }
  level = count - 1;
  // As sub-levels count from 1, the size of the list is the number of the last one.
  subLevel = static_cast<int>(levels.back().subLevels.size());
}
