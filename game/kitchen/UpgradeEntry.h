// One bought kitchen upgrade: the upgrade's guid and the step bought.  The
// player's profile keeps the list; the kitchen applies it.
#pragma once

#include <cstdint>
#include <string>

struct UpgradeEntry {
  std::string guid;
  int32_t step = 0;

  bool operator==(const UpgradeEntry&) const = default;
};
