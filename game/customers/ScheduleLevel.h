// A level's customer schedule as read from its schedule file: per schedule
// level the arrival shares, the timed arrivals, the gnome raids and the order
// rules of its customers; and the points of the queue customers stand on.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The order rules of one customer.  The lists hold (id, percentage) pairs.
struct ScheduleCustomer {
  int maxLayers = 5;   // the size of the order: 2, 3, 4 or 5 layers
  int getDisplay = 20;  // a display-case order is tried when a draw of 0..99 is at most this
  std::vector<std::pair<float, float>> cake;
  std::vector<std::pair<float, float>> frost;
  std::vector<std::pair<float, float>> decor;
  int typeId = -1;
};

// Gnomes sent to the machines of one kind.
struct ScheduleGnome {
  int time = 0;  // seconds after the previous gnome raid
  std::string guid;  // "froster", "decorator" or "cakeoven"
  int num = 0;
};

struct ScheduleLevel {
  float minTime = 0.0f;  // seconds between random arrivals: min..max
  float maxTime = 0.0f;
  int maxOnLevel = 0;    // the most customers in the shop at once
  std::vector<std::pair<int, int>> percentages;  // (type id, share) in file order
  // The next three are stored last first: the next one to use is back().
  std::vector<std::pair<int, int>> timedArrivals;  // (type id, seconds)
  std::vector<ScheduleGnome> gnomes;
  int time = 0;  // the level clock time at which this schedule level begins
  int id = 0;
  std::vector<ScheduleCustomer> entries;
};

// A place in the queue: where a customer stands (bottom centre of its
// sprite) and where its payment is left.
struct CustomerPathPoint {
  int x = 0;
  int y = 0;
  int xMoney = 0;
  int yMoney = 0;
};
