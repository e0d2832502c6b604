// Every kind of customer and gnome a level can show, read once from
// "MainConfig/customers.xml", and the arrival shares of the schedule level
// being played, from which random arrivals draw their type.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/customers/Customer.h"
#include "game/kitchen/Gnome.h"

class GameHost;
class TiXmlElement;

class CustomerCatalogue {
 public:
  // A type id and the running sum of the shares up to and including it.
  struct Share {
    int typeId = 0;
    int cumulative = 0;
  };

  GameHost* app = nullptr;
  std::vector<std::unique_ptr<Customer>> types;  // a type's id is its position
  std::vector<Share> percentages;
  // The order rules of the schedule level being played.
  std::vector<ScheduleCustomer> selectedEntries;
  std::vector<std::unique_ptr<Gnome>> gnomeTypes;

  // Reads the file (configuration container first, then the plain file).
  // A file that cannot be read or parsed leaves the catalogue as it was;
  // false then.
  bool Load(const std::string& fileName);

  // The (type id, percentage) pairs of a schedule level, in order.
  void SetPercentages(const std::vector<std::pair<int, int>>& pairs);

  // A copy of the type the shares pick with the next game draw; none for an
  // empty table or a type id that names no type.
  std::unique_ptr<Customer> CreateRandom() const;
  // A copy of the last type with that id; a default customer when there is
  // none (or the id is negative).
  std::unique_ptr<Customer> CreateByGuid(int id) const;
  // The id of the last type with exactly that guid, -1 when none.
  int FindIdByGuid(const std::string& guid) const;
  // The first type with that id, or null.
  const Customer* FindById(int id) const;

 private:
  void ReadHeartAnimation(const TiXmlElement& element);
  void ReadCustomer(const TiXmlElement& element);
  void ReadGnome(const TiXmlElement& element);

  // The heart animation the next customer types copy.
  HeartsRow hearts_;
};
