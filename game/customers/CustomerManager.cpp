// The customer manager: reading the schedule and the queue, arrivals by the
// selected schedule level, the customers' per-update round (orders, leaving,
// walking out, removal), extra hearts, the gnome raids and the drawing of the
// queue.  The click questions are in CustomerManagerClicks.cpp.
#include "game/customers/CustomerManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <map>

#include "framework/app/GameServices.h"
#include "framework/app/MersenneRandom.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Image.h"
#include "framework/resources/DataPack.h"
#include "framework/resources/XMLParser.h"
#include "game/common/GameHost.h"
#include "game/common/GameSounds.h"
#include "game/common/ItemAttributes.h"
#include "game/common/LevelUtils.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/kitchen/Gnome.h"
#include "game/kitchen/KitchenElement.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/play/CurrentBoard.h"
#include "game/play/MoneyCounter.h"
#include "game/resources/ResourceIds.h"

namespace {

// The puff a leaving customer vanishes in, centred on its sprite.
void StartPuff(Customer& c, Zuvi::Image* image) {
  // Without an image both sizes stay 0, so the puff sits exactly on the customer's centre, but the
  // leaving state still starts and the customer can still be removed.
  int width = 0, height = 0;
  if (image) {
    // The sheet is split into five rows, one per cel. A tenth of the full sheet height is
    // therefore half a row: a sheet 500 high has rows of 100 and is moved up by 50.
    image->mNumRows = 5;
    width = image->GetWidth();
    height = image->GetHeight();
  }
  c.leaving.image = image;
  // The cels count down from 4, and Update takes a value below 0 as the end of the puff.
  c.leaving.cel = 4;
  c.leaving.x = static_cast<int>(c.centreX - width * 0.5f);
  c.leaving.y = static_cast<int>(c.centreY - static_cast<float>(height / 10));
  c.leaving.secondsPerCel = 0.1f;
  c.leaving.timer = 0.0f;
  // This flag is the latch for the whole departure: once it is set, Update starts no second puff
  // and counts no further loss for the customer.
  c.leavingActive = true;
}

}  // namespace

CustomerManager::CustomerManager() = default;

CustomerManager::~CustomerManager() = default;

bool CustomerManager::ReadFile(const std::string& fileName, std::string& text) const {
  GameHost* source = app ? app : dynamic_cast<GameHost*>(Zuvi::gZuviApp);
  return ReadGameDataFile(source, fileName, text);
}

// The old points go before anything is read, so every failure below leaves the list empty.
// PlaceOnPath then moves nobody. The result is true on every path, so success shows only in
// pathPoints and the log.
bool CustomerManager::LoadPath(const std::string& fileName) {
  pathPoints.clear();
  std::string text;
  if (!ReadFile(fileName, text)) {
    Zuvi::DebugLog("Customers path " + fileName, "cannot be read");
    return true;
  }
  // The walk-graph file carries the queue beside the graph's own elements.
  TiXmlDocument document;
  ParseDocumentText(document, text);
  if (document.Error()) {
    Zuvi::DebugLog("Customers path " + fileName, std::string(document.ErrorDesc()) + " (line " + std::to_string(document.ErrorRow()) + ")");
    return true;
  }
  const TiXmlElement* path = document.FirstChildElement("CustomerPath");
  if (!path) {
    Zuvi::DebugLog("Customers path " + fileName, "no CustomerPath");
    return true;
  }
  // The order in the file is the order of the queue: point i is the place of customers[i]. A
  // skipped point leaves no gap, as the later ones move up by one.
  for (const TiXmlElement* p = path->FirstChildElement("Point"); p; p = p->NextSiblingElement("Point")) {
    CustomerPathPoint point;
    if (p->QueryIntAttribute("x", &point.x) != TIXML_SUCCESS || p->QueryIntAttribute("y", &point.y) != TIXML_SUCCESS ||
        p->QueryIntAttribute("x_money", &point.xMoney) != TIXML_SUCCESS ||
        p->QueryIntAttribute("y_money", &point.yMoney) != TIXML_SUCCESS) {
      Zuvi::DebugLog("Customers path " + fileName, "Point " + std::to_string(pathPoints.size()) + " lacks x, y, x_money or y_money, skipped");
      continue;
    }
    const std::string what = "Customers path " + fileName + " Point " + std::to_string(pathPoints.size());
    for (int* v : {&point.x, &point.y, &point.xMoney, &point.yMoney})
      *v = ClampRead(*v, -kMaxContentCoordinate, kMaxContentCoordinate, what);
    pathPoints.push_back(point);
  }
  return true;
}

bool CustomerManager::LoadSchedule(const std::string& fileName) {
  std::string text;
  if (!ReadFile(fileName, text)) {
    Zuvi::DebugLog("Customers schedule " + fileName, "cannot be read");
    return true;
  }
  TiXmlDocument document;
  ParseDocumentText(document, text);
  if (document.Error()) {
    Zuvi::DebugLog("Customers schedule " + fileName,
        std::string(document.ErrorDesc()) + " (line " + std::to_string(document.ErrorRow()) + ")");
    return true;
  }
  const TiXmlElement* root = document.FirstChildElement("Levels");
  if (!root) {
    Zuvi::DebugLog("Customers schedule " + fileName, "no Levels");
    return true;
  }
  for (const TiXmlElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
    ScheduleLevel level;
    // The position in the list is the id until the attribute replaces it, which matches how
    // SelectSchedule uses ids as positions.
    level.id = static_cast<int>(levels.size());
    double minTime = 0, maxTime = 0;
    // The chain stops at the first attribute that fails, so those after it keep their initial
    // values. Unlike a bad path point, the level is still added, which keeps the positions of the
    // levels after it unchanged.
    if (e->QueryIntAttribute("id", &level.id) != TIXML_SUCCESS ||
        e->QueryIntAttribute("time", &level.time) != TIXML_SUCCESS ||
        e->QueryDoubleAttribute("min_time_toarrive", &minTime) != TIXML_SUCCESS ||
        e->QueryDoubleAttribute("max_time_toarrive", &maxTime) != TIXML_SUCCESS ||
        e->QueryIntAttribute("max_on_level", &level.maxOnLevel) != TIXML_SUCCESS)
      Zuvi::DebugLog("Customers schedule " + fileName, "Level " + std::to_string(levels.size()) +
                                      " lacks id, time, min_time_toarrive, max_time_toarrive or max_on_level");
    // Times past a day's longest would never come, and a spread past the int
    // range could not be drawn from.
    const std::string what = "Customers schedule " + fileName + " Level " + std::to_string(levels.size());
    const float longest = static_cast<float>(kMaxContentSeconds);
    level.time = ClampRead(level.time, 0, kMaxContentSeconds, what + " time");
    level.minTime = ClampRead(static_cast<float>(minTime), 0.0f, longest, what + " min_time_toarrive");
    level.maxTime = ClampRead(static_cast<float>(maxTime), 0.0f, longest, what + " max_time_toarrive");
    level.maxOnLevel = ClampRead(level.maxOnLevel, 0, kMaxContentCount, what + " max_on_level");
    // The sum is a running value shared by the two readers below. It starts again for each level,
    // so the first raid is timed from the customers of its own level only.
    timeSum = 0;
    // The children must be handled in file order, because a raid's delay depends on the timed
    // customers listed before it. Elements of other names are ignored.
    for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const std::string kind = child->ValueStr();
      if (kind == "Customer")
        ReadScheduleCustomer(OwnAttributes(*child), level);
      else if (kind == "Gnome")
        ReadScheduleGnome(OwnAttributes(*child), level);
    }
    // The lists are turned round so that the next item is at the back, where StepArrivals and
    // StepGnomes take it with pop_back. Timed arrivals and entries are consumed together, so they
    // must keep the same direction. AddCustomer also relies on this order.
    std::reverse(level.timedArrivals.begin(), level.timedArrivals.end());
    std::reverse(level.gnomes.begin(), level.gnomes.end());
    std::reverse(level.entries.begin(), level.entries.end());
    levels.push_back(std::move(level));
  }
  return true;
}

// The type has to be settled first, since the percentage, the default layer count and the timed
// arrival all use it. A guid is read after the id and overrides it when there is a catalogue.
void CustomerManager::ReadScheduleCustomer(const std::map<std::string, std::string>& attributes, ScheduleLevel& level) {
  ScheduleCustomer entry;
  if (const std::string* v = Present(attributes, "id")) entry.typeId = ParseInt(*v);
  if (const std::string* v = Present(attributes, "guid"); v && catalogue) entry.typeId = catalogue->FindIdByGuid(*v);
  if (const std::string* v = Present(attributes, "percentage"))
    level.percentages.emplace_back(entry.typeId,
                                   ClampRead(ParseInt(*v), 0, kMaxContentCount, "Customers schedule percentage"));
  if (const std::string* v = Present(attributes, "cake")) entry.cake = ParsePairList(*v);
  if (const std::string* v = Present(attributes, "frost")) entry.frost = ParsePairList(*v);
  if (const std::string* v = Present(attributes, "decor")) entry.decor = ParsePairList(*v);
  if (const std::string* v = Present(attributes, "get_display")) entry.getDisplay = ParseInt(*v);
  // The layer limit comes from the entry itself, else from the customer type, else it is 5.
  if (const std::string* v = Present(attributes, "max_layers")) {
    entry.maxLayers = ParseInt(*v);
  } else {
    const Customer* type = catalogue ? catalogue->FindById(entry.typeId) : nullptr;
    entry.maxLayers = type ? type->maxLayers : 5;
  }
  // Every customer element gives an entry, timed or not, because untimed ones still supply order
  // rules to AddCustomer.
  level.entries.push_back(entry);
  if (const std::string* v = Present(attributes, "time")) {
    const int time = ClampRead(ParseInt(*v), 0, kMaxContentSeconds, "Customers schedule Customer time");
    level.timedArrivals.emplace_back(entry.typeId, time);
    // The time is also added to the delay of the next raid in the file, held at the content limit
    // so that a long list cannot make it grow without end.
    timeSum = std::min(timeSum + time, kMaxContentSeconds);
  }
}

// Turns the delay since the previous raid into one number. With timed customers of 10 and 15
// seconds before a gnome of time 5, the raid gets 10 + 15 + 5 = 30. A gnome without a time still
// waits for the 25 seconds of the customers.
void CustomerManager::ReadScheduleGnome(const std::map<std::string, std::string>& attributes, ScheduleLevel& level) {
  ScheduleGnome gnome;
  if (const std::string* v = Present(attributes, "guid")) gnome.guid = *v;
  if (const std::string* v = Present(attributes, "time"))
    timeSum = std::min(timeSum + ClampRead(ParseInt(*v), 0, kMaxContentSeconds, "Customers schedule Gnome time"),
                       kMaxContentSeconds);
  if (const std::string* v = Present(attributes, "num"))
    gnome.num = ClampRead(ParseInt(*v), 0, kMaxContentCount, "Customers schedule Gnome num");
  // A raid comes that long after the previous one, the timed customers
  // between them included.
  gnome.time = timeSum;
  // The next raid is measured from this one, just as StepGnomes restarts its timer after each
  // raid.
  timeSum = 0;
  level.gnomes.push_back(gnome);
}

// The range check is what lets a levelIndex of -1 mean that nothing is selected. The pointer leads
// into the levels vector, so it must not be kept across a LoadSchedule, which may move the
// elements.
ScheduleLevel* CustomerManager::SelectedLevel() {
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<size_t>(levelIndex)];
}

const ScheduleLevel* CustomerManager::SelectedLevel() const {
  // The cast only shares the range check with the other overload; nothing is modified, and the
  // caller gets a pointer to const.
  return const_cast<CustomerManager*>(this)->SelectedLevel();
}

void CustomerManager::SelectSchedule(int levelId) {
  bool found = false;
  for (const ScheduleLevel& p : levels) {
    if (p.id != levelId) continue;
    found = true;
    // The id is stored as an index, so ids are expected to equal positions counted from 0. In a
    // schedule of five levels, an id of 7 is found here but lies outside the list, and the code
    // after the loop clears the selection.
    levelIndex = levelId;
    if (!catalogue) continue;
    catalogue->SetPercentages(p.percentages);
    catalogue->selectedEntries = p.entries;
    if (const ScheduleLevel* level = SelectedLevel()) {
      // The back of the reversed list is the first arrival in the file. A level without timed
      // arrivals leaves nextArrival as it was.
      if (!level->timedArrivals.empty()) nextArrival = static_cast<float>(level->timedArrivals.back().second);
      if (!level->gnomes.empty()) nextGnome = static_cast<float>(level->gnomes.back().time);
    }
  }
  if (found && SelectedLevel()) return;
  // Nothing to play: no shares, no order rules, no arrivals.
  Zuvi::DebugLog("Customers schedule", found ? "level id " + std::to_string(levelId) + " is not at its position " +
                              std::to_string(levelId) + " among " + std::to_string(levels.size()) + " levels"
                        : "no schedule level has id " + std::to_string(levelId));
  // With this index SelectedLevel returns null, so the arrival and gnome steps only advance their
  // timers.
  levelIndex = -1;
  if (catalogue) {
    catalogue->SetPercentages({});
    catalogue->selectedEntries.clear();
  }
}

// The loop never stops early, so the last level already begun wins. With levels at 0, 60 and 120,
// a time of 70 selects index 1 and returns 120. A time of 130 selects index 2 but still returns
// 120, left over from index 1. The arrival and raid waits are not touched here.
float CustomerManager::SelectScheduleByTime(float time) {
  float result = -1.0f;
  for (size_t i = 0; i < levels.size(); ++i) {
    const ScheduleLevel& p = levels[i];
    if (!(time >= static_cast<float>(p.time) || i == 0)) continue;
    levelIndex = static_cast<int>(i);
    if (catalogue) {
      catalogue->SetPercentages(p.percentages);
      catalogue->selectedEntries = p.entries;
    }
    if (i + 1 < levels.size()) result = static_cast<float>(levels[i + 1].time);
  }
  return result;
}

// The answer turns false once StepArrivals has taken the last timed arrival. It is also false with
// no level selected or with a level that only draws its customers.
bool CustomerManager::TimedArrivalsLeft() const {
  const ScheduleLevel* level = SelectedLevel();
  return level && !level->timedArrivals.empty();
}

// Customers are handled before arrivals, so someone removed in this update already frees a place
// for a newcomer. The returned losses cover this call alone and have to be added up by the caller.
std::pair<float, float> CustomerManager::Update(float dt, const CakeCatalogue& cakes, MoneyCounter* money) {
  float lost = 0.0f;
  float lostMoney = 0.0f;
  CurrentBoard* board = CurrentBoard::Get();

  bool queueMoved = false;
  for (size_t i = 0; i < customers.size();) {
    Customer& c = *customers[i];
    c.Update(dt);
    c.StepBlink(dt);
    // The order is built once, on the first update after the menu is given. The displayed cakes
    // are lent to the customer just for that call and cleared afterwards, so no outdated list
    // stays behind.
    if (c.menuGiven && !c.order) {
      if (board) c.displayCandidates = board->Kitchen().DisplayedCakes();
      c.BuildOrder(cakes);
      c.displayCandidates.clear();
    }
    // This test comes before the walk-out test, so a customer whose serving ends now is latched as
    // leaving and cannot be counted as lost in the same pass.
    if (c.serveCountdown <= 0.0f && !c.leavingActive) {
      StartPuff(c, IMAGE_CUST_PUFF_HAPPY);
      PlaySoundEffect(SOUND_CUSTOMER_HAPPYLEAVING);
    }
    // A customer of patience 0 never runs out of it.
    if (!c.served && c.patience != 0 && static_cast<float>(c.patience) > c.remainingPatience && !c.leavingActive) {
      PlaySoundEffect(SOUND_CUSTOMER_LOST);
      lost += 1.0f;
      // A lost order costs 25 per layer, so three layers cost 75. A customer who has not ordered
      // yet costs a flat 50.
      const int cost = c.order ? 25 * static_cast<int>(c.order->layers.size()) : 50;
      lostMoney += static_cast<float>(cost);
      if (money) money->ShowLoss(-cost, static_cast<int>(c.centreX), static_cast<int>(c.centreY));
      StartPuff(c, IMAGE_CUST_PUFF_ANGRY);
    }
    // A served customer waits, invisible but for its money, until it is
    // paid; one that walked out goes with its puff.  Only a walk-out leaves
    // unserved.
    if (c.leavingActive && c.leaving.cel < 0 && (c.paid || !c.served)) {
      // Erasing destroys the customer, so c must not be used after this line. The next customer
      // slides into index i, which is why the loop goes on without advancing it.
      customers.erase(customers.begin() + static_cast<std::ptrdiff_t>(i));
      queueMoved = true;
      continue;
    }
    ++i;
  }
  // The customers behind have moved up: the one under the mouse is found
  // again at the new places, so the highlight shows whom a click reaches.
  if (queueMoved) {
    PlaceOnPath();
    if (board) board->RepeatMouseMove();
  }

  if (arrivalsOn) StepArrivals(dt, cakes, board);
  if (gnomesOn) StepGnomes(dt, board);
  return {lost, lostMoney};
}

// Lets in at most one customer per update, either the next timed one or, when none is left, one
// drawn from the shares.
void CustomerManager::StepArrivals(float dt, const CakeCatalogue& cakes, CurrentBoard* board) {
  arrivalTimer += dt;
  ScheduleLevel* level = SelectedLevel();
  if (!level || !(arrivalTimer > nextArrival)) return;
  // Since the timer is not reset here, a customer who is already due enters on the first update
  // with a free place. A limit of 0 admits nobody.
  if (static_cast<int>(customers.size()) >= level->maxOnLevel) return;  // the timer runs on while the shop is full

  const float spread = level->maxTime - level->minTime;
  // At least one whole second is needed, as the remainder by a spread cut down to 0 would be
  // undefined. With times 5 and 8 the spread is 3 and the wait is 5, 6 or 7, so the maximum itself
  // is not drawn. Equal or reversed times use the maximum.
  if (spread >= 1.0f)
    nextArrival = level->minTime + static_cast<float>(Zuvi::RandomNext() % static_cast<int>(spread));
  else if (spread > 0.0f)
    nextArrival = level->minTime;  // less than a whole second to draw from
  else
    nextArrival = level->maxTime;

  // The wait drawn above counts only when no timed arrival follows this one; otherwise the next
  // one's own time replaces it below.
  if (!level->timedArrivals.empty()) {
    const int typeId = level->timedArrivals.back().first;
    level->timedArrivals.pop_back();
    if (level->entries.empty()) {
      Zuvi::DebugLog("Customers schedule", "a timed arrival of type " + std::to_string(typeId) + " has no entry left, skipped");
    } else {
      ScheduleCustomer entry = std::move(level->entries.back());
      // The entry leaves together with its arrival, even if the type turns out to be unknown, so a
      // skipped customer does not shift the rules of those behind it.
      level->entries.pop_back();
      // The catalogue's order rules are those of the entries still to come.
      if (catalogue) catalogue->selectedEntries = level->entries;
      if (!catalogue || !catalogue->FindById(typeId))
        Zuvi::DebugLog("Customers schedule", "a timed arrival names no customer type " + std::to_string(typeId) + ", skipped");
      else
        AddScheduledCustomer(cakes, typeId, entry);
    }
    if (!level->timedArrivals.empty()) nextArrival = static_cast<float>(level->timedArrivals.back().second);
  } else {
    // This is the normal arrival for a level without timed customers, and also what follows once
    // the timed ones are used up.
    AddCustomer(cakes, -1);
  }
  // The places must be set before the mouse move is repeated, or the newcomer would be tested at a
  // position it does not have yet.
  PlaceOnPath();
  if (board) board->RepeatMouseMove();
  // The timer restarts from zero even when nobody could be added, so each wait is counted from the
  // previous attempt and any overshoot is dropped.
  arrivalTimer = 0.0f;
}

// Works in two stages: a due raid only raises the pending counts, and every update then hands
// pending gnomes to machines that can take one. Raids thus wait as long as needed for a suitable
// machine.
void CustomerManager::StepGnomes(float dt, CurrentBoard* board) {
  gnomeTimer += dt;
  ScheduleLevel* level = SelectedLevel();
  if (level && gnomeTimer > nextGnome) {
    if (!level->gnomes.empty()) {
      // This is a copy, because pop_back destroys the element while its number and guid are still
      // needed.
      const ScheduleGnome raid = level->gnomes.back();
      level->gnomes.pop_back();
      // Raids waiting for a machine pile up no higher than one raid can be.
      auto add = [&](int kind) { pendingGnomes[kind] = std::min(pendingGnomes[kind] + raid.num, kMaxContentCount); };
      // The numbers are kitchen element kinds, the same values that index pendingGnomes in the
      // loop below. A raid with any other guid is used up without adding gnomes.
      if (raid.guid == "froster")
        add(1);
      else if (raid.guid == "decorator")
        add(2);
      else if (raid.guid == "cakeoven")
        add(6);
      if (!level->gnomes.empty()) nextGnome = static_cast<float>(level->gnomes.back().time);
    }
    gnomeTimer = 0.0f;
  }

  if (!board || !catalogue) return;
  for (const auto& element : board->Kitchen().elements) {
    KitchenElement& e = *element;
    const int kind = static_cast<int>(e.kind);
    // The kind is used as an array index next, so kinds outside the array are passed over.
    if (kind < 0 || kind >= static_cast<int>(std::size(pendingGnomes))) continue;
    // A machine qualifies only while it holds a cake and has no gnome. If a raid of 3 finds one
    // such machine, one gnome attaches now and two stay pending.
    if (pendingGnomes[kind] <= 0 || e.gnome || !e.cake) continue;
    const Gnome* type = nullptr;
    for (const auto& candidate : catalogue->gnomeTypes)
      if (candidate->kind == kind) {
        type = candidate.get();
        break;
      }
    // The count is left alone when the catalogue has no gnome of this kind, so those gnomes remain
    // pending.
    if (!type) continue;
    auto* gnome = new Gnome(*type);
    gnome->AttachTo(&e);  // the machine owns it from now on
    pendingGnomes[kind] -= 1;
    board->RepeatMouseMove();
  }
}

// The single place where customers are made for arrivals. The value -1 asks for a random draw, and
// any other id is checked first. Despite its name, CreateByGuid is given the numeric id here.
// Callers must be ready for null.
std::unique_ptr<Customer> CustomerManager::NewOfType(int typeId) {
  if (!catalogue) return nullptr;
  if (typeId == -1) return catalogue->CreateRandom();
  if (catalogue->FindById(typeId)) return catalogue->CreateByGuid(typeId);
  Zuvi::DebugLog("Customers arrival", "no customer type " + std::to_string(typeId));
  return nullptr;
}

void CustomerManager::AddCustomer(const CakeCatalogue&, int typeId) {
  std::unique_ptr<Customer> c = NewOfType(typeId);
  if (!c) return;
  // The catalogue needs no check of its own here: NewOfType returns null without one, and that
  // case has already left the method.
  const std::vector<ScheduleCustomer>& entries = catalogue->selectedEntries;
  // The entries are stored in reverse, so walking from the back finds the first matching one in
  // file order. A customer whose type has no entry arrives without schedule rules.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->typeId == c->id) {
      // The customer gets its own copy, since StepArrivals and the schedule selection replace the
      // catalogue's list while customers are still in the shop.
      c->scheduleEntry = std::make_unique<ScheduleCustomer>(*it);
      break;
    }
  Admit(std::move(c));
}

// The entry is passed in rather than looked up by type, so two timed customers of the same type
// can each have their own order rules.
void CustomerManager::AddScheduledCustomer(const CakeCatalogue&, int typeId, const ScheduleCustomer& entry) {
  std::unique_ptr<Customer> c = NewOfType(typeId);
  if (!c) return;
  c->scheduleEntry = std::make_unique<ScheduleCustomer>(entry);
  Admit(std::move(c));
}

Customer* CustomerManager::AdmitScripted(std::unique_ptr<Customer> c) {
  if (!c) return nullptr;
  // The pointer is taken before ownership moves to the queue. It stays valid only until Update
  // removes the customer, so the serial is the better thing to remember for longer.
  Customer* raw = c.get();
  Admit(std::move(c));
  return raw;
}

// Every way into the queue ends here, which keeps the serials unique; the first one given is 1.
// The customer must not be null, and the callers check that. Placing it on the path is left to the
// caller or to the next draw.
void CustomerManager::Admit(std::unique_ptr<Customer> c) {
  c->app = app;
  c->serial = ++lastSerial;
  customers.push_back(std::move(c));
  PlaySoundEffect(SOUND_CUSTOMER_ARRIVES);
}

void CustomerManager::AwardHearts(ExtraHeartKind kind, const std::string& name) {
  for (const auto& customer : customers) {
    Customer& c = *customer;
    // The search does not stop at a match, so several extras with the same kind and name add up.
    for (const ExtraHeartEntry& x : c.extraHearts) {
      if (x.kind != kind || x.name != name) continue;
      // Patience is the amount one heart is worth. With patience 20 and 5 maximum hearts, the cap
      // is 6 * 20 - 0.01 = 119.99, just short of a sixth full heart above the last one, below
      // which Update makes the customer walk out.
      const float perHeart = static_cast<float>(c.patience);
      c.remainingPatience += static_cast<float>(x.hearts) * perHeart;
      // Patience 0 has no cap: the cap would be below zero and make the
      // customer walk out.
      if (c.patience != 0) c.remainingPatience = std::min(c.remainingPatience, (c.maxHearts + 1) * perHeart - 0.01f);
      // An entry with zero or negative hearts still changes the remaining patience, but brings no
      // happy state or sound.
      if (x.hearts > 0) {
        c.SetState(CUSTOMER_HAPPY);
        PlaySoundEffect(SOUND_CUSTOMER_HAPPY);
        c.playHappy = true;
      }
      if (kind == ExtraHeartKind::CustomerMessage) c.heartsRow.FlyHearts(x.hearts);
    }
  }
}

// Customers take places by list position, so this has to run after any change to the queue. With
// four points whose money places run from 400 to 100, the step is 300 / 4 = 75 and the heart
// shifts are 0, 75, 150 and 225.
void CustomerManager::PlaceOnPath() {
  const int n = static_cast<int>(pathPoints.size());
  // The hearts of customers further down the queue move left; a queue whose
  // money places run the other way moves them right (never an unsigned wrap).
  const int step = n > 0 ? (pathPoints.front().xMoney - pathPoints.back().xMoney) / n : 0;
  // Customers beyond the last point are not moved and keep the coordinates they had.
  for (int i = 0; i < n && i < static_cast<int>(customers.size()); ++i) {
    Customer& c = *customers[static_cast<size_t>(i)];
    const CustomerPathPoint& point = pathPoints[static_cast<size_t>(i)];
    c.x = static_cast<float>(point.x);
    c.y = static_cast<float>(point.y);
    c.payment.moneyX = point.xMoney;
    c.payment.moneyY = point.yMoney;
    c.heartsShift = step * i;
    c.PlaceSprite();
  }
}

void CustomerManager::DrawAll(Zuvi::Graphics* g) {
  PlaceOnPath();
  // Drawing in reverse puts the first customer in the queue on top of those behind it.
  for (auto it = customers.rbegin(); it != customers.rend(); ++it) (*it)->Draw(g);
}
