// One score of a list.
#pragma once

#include <cstdint>
#include <string>

namespace Vlmsvc {

struct ScoreRecord {
  std::string name;
  int64_t value = 0;
  int32_t mode = 0;
  std::string description;

  void Set(const std::string& n, int64_t v, int32_t m, const std::string& d) {
    name = n;
    value = v;
    mode = m;
    description = d;
  }
};

}  // namespace Vlmsvc
