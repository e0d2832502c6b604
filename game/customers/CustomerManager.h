// The customers of one board: the queue they stand in, the schedule that
// makes them arrive, the gnome raids the schedule orders, and the questions
// the board's clicks ask of them.  The manager lives and dies with its board.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/customers/Customer.h"
#include "game/customers/ScheduleLevel.h"

class CakeCatalogue;
class CurrentBoard;
class CustomerCatalogue;
class GameHost;
class MoneyCounter;

namespace Zuvi {
class Graphics;
}

class CustomerManager {
 public:
  CustomerManager();
  ~CustomerManager();
  CustomerManager(const CustomerManager&) = delete;
  CustomerManager& operator=(const CustomerManager&) = delete;

  // Replaces the queue's points with the "CustomerPath" of the file (the
  // level's walk-graph file, which holds other elements too; configuration
  // container first, then the plain file).  True; an unreadable file leaves
  // no points, a point missing a coordinate is skipped (both logged).
  bool LoadPath(const std::string& fileName);
  // Appends the file's schedule levels.  True; an unreadable file adds none
  // (logged).
  bool LoadSchedule(const std::string& fileName);
  // Makes the schedule level with that id the one played: its shares and
  // order rules go to the catalogue, its first timed arrival and gnome raid
  // are waited for.  An id of no level selects nothing (logged).
  void SelectSchedule(int levelId);
  // Selects the last schedule level begun by that time (the first when none
  // has); returns when the level after the last begun one that has a
  // follower begins, -1 when no begun level has one.
  float SelectScheduleByTime(float time);

  // One board update: the customers, their leaving and walking out, the
  // arrivals and the gnomes.  Returns (customers lost, money lost).
  std::pair<float, float> Update(float dt, const CakeCatalogue& cakes, MoneyCounter* money);
  // A customer of the type (-1: drawn from the shares) with the order rules
  // of the catalogue's selected entries; an id of no type adds nobody.
  void AddCustomer(const CakeCatalogue& cakes, int typeId);
  // A customer of the type (-1: drawn from the shares) with a copy of the
  // entry's order rules; an id of no type adds nobody.
  void AddScheduledCustomer(const CakeCatalogue& cakes, int typeId, const ScheduleCustomer& entry);
  // Lets in a customer made elsewhere (a script's): it gets its serial and
  // the application, joins the end of the queue and the arrival sound
  // plays.  Returns it.
  Customer* AdmitScripted(std::unique_ptr<Customer> c);
  // Hearts to every customer whose extras name this TV channel or message.
  void AwardHearts(ExtraHeartKind kind, const std::string& name);

  // Places the customers on the queue, then draws them back to front.
  void DrawAll(Zuvi::Graphics* g);
  void PlaceOnPath();

  // Marks and returns the first customer under the point; none clears all.
  Customer* HoverAt(float px, float py);
  // The first served customer whose payment lies under the point.
  Customer* CustomerAt(float px, float py);
  // The customer a click with the carried item (a cake, a cookie, or none)
  // is meant for; a wrong cake makes its bubble blink and the search go on.
  Customer* CustomerTakingItemAt(Cake* item, float px, float py);

  // Whether the selected schedule level still has timed arrivals to come.
  bool TimedArrivalsLeft() const;

  std::vector<CustomerPathPoint> pathPoints;
  std::vector<std::unique_ptr<Customer>> customers;  // the list order is the queue
  CustomerCatalogue* catalogue = nullptr;  // not owned
  std::vector<ScheduleLevel> levels;
  float arrivalTimer = 0.0f;
  float nextArrival = 0.0f;
  bool arrivalsOn = false;
  int levelIndex = 0;
  GameHost* app = nullptr;  // not owned
  bool gnomesOn = false;
  int pendingGnomes[9] = {};  // by kitchen element kind (1..8)
  float gnomeTimer = 0.0f;
  float nextGnome = 0.0f;
  int timeSum = 0;  // used while reading the schedule file
  // The serial the last arrival was given: serials are never reused on a
  // board, so an errand's serial names one customer or none.
  int lastSerial = 0;

 private:
  // The data file through the application (configuration container first),
  // or the plain file when there is none.
  bool ReadFile(const std::string& fileName, std::string& text) const;
  void ReadScheduleCustomer(const std::map<std::string, std::string>& attributes, ScheduleLevel& level);
  void ReadScheduleGnome(const std::map<std::string, std::string>& attributes, ScheduleLevel& level);
  // The schedule level at levelIndex, or null when none is selected.
  ScheduleLevel* SelectedLevel();
  const ScheduleLevel* SelectedLevel() const;
  void StepArrivals(float dt, const CakeCatalogue& cakes, CurrentBoard* board);
  void StepGnomes(float dt, CurrentBoard* board);
  // Gives the new customer its serial and the application, and lets it in.
  // A new customer of the type (-1: drawn from the shares); none, logged,
  // for a type the catalogue does not have.
  std::unique_ptr<Customer> NewOfType(int typeId);
  void Admit(std::unique_ptr<Customer> c);
};
