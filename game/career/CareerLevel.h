// One level of the career as read from its level file, and one of its
// sub-levels as handed to a board.
#pragma once

#include <string>
#include <vector>

struct SubLevelInfo {
  int id = 0;  // the schedule level the board selects
  std::string name;
  int endTime = 0;    // closing time, seconds
  int bakerGoal = 0;  // money goal
  int masterBakerGoal = 0;
  std::string cakesFile;
  std::string kitchenFile;
  std::string heroineFile;  // the level's
  std::string pathsFile;    // the level's walk graph
  std::string music;        // empty: no music
};

struct CareerLevel {
  int id = 0;
  std::string name;
  std::string backgroundFile;
  std::string pathsFile;
  std::string textFile;
  std::string customersFile;
  std::string upgradesFile;
  std::vector<SubLevelInfo> subLevels;  // sub-level n is element n - 1
};
