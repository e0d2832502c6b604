// The money accounting of one sub-level, shown by the results panel.
#pragma once

#include <cstdint>

struct LevelResults {
  int32_t customersLost = 0;  // customers who walked out
  int32_t lostMoney = 0;      // money they cost
  int32_t cakesServed = 0;    // sum of the prices of the cakes paid for
  int32_t cakesLost = 0;      // cakes thrown away at their price, left at the end at twice it
  int32_t tips = 0;
  int32_t totalMoney = 0;     // the money counter's total at the end
  int32_t levelMoney = 0;     // likewise
};
