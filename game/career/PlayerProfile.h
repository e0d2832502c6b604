// A player's live career (lives, points, cash, results, tutorials seen,
// bought upgrades) and the saved slots read from the players file.  Only
// the name and the slots outlive the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/kitchen/UpgradeEntry.h"

// Per-sub-level results, indexed by level 0..3 and sub-level - 1.
enum SubLevelResult { RESULT_LOCKED = -1, RESULT_OPEN = 0, RESULT_PASSED = 1 };
constexpr int kCareerLevels = 4;
constexpr int kSubLevelsPerLevel = 12;

class PlayerProfile {
 public:
  PlayerProfile();
  explicit PlayerProfile(std::string name);

  std::string name;  // Windows-1252
  std::vector<int32_t> tutorialsSeen;
  int32_t results[kCareerLevels][kSubLevelsPerLevel];
  int32_t lives = 4;
  int32_t level = 0;
  int32_t points = 0;
  int32_t cash = 0;
  std::vector<UpgradeEntry> upgrades;
  // The player's Slot elements as read from the players file, each as its
  // XML text.
  std::vector<std::string> storedSlots;
};
