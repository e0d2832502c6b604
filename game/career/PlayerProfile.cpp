/*
 * Every new profile starts with all its sub-level results locked, whichever constructor runs.
 */
#include "game/career/PlayerProfile.h"

#include <utility>

PlayerProfile::PlayerProfile() : PlayerProfile(std::string()) {}

PlayerProfile::PlayerProfile(std::string name) : name(std::move(name)) {
  for (auto& level : results)
    for (int32_t& result : level) result = RESULT_LOCKED;
}
