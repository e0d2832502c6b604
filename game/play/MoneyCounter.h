// The money of one sub-level and its goal, with every gain and loss shown as
// a money text that rises from where it was made, sways once and fades.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Cake;

namespace Zuvi {
class Graphics;
}

struct MoneyPopup {
  float life = 1.0f;   // counts down to 0
  float step = 0.01f;  // taken from life at each tick
  float timer = 0.0f;  // seconds gathered towards the next tick
  int32_t x = 0;
  int32_t y = 0;
  int32_t amount = 0;
  int32_t alpha = 255;  // recomputed at every draw
  int32_t totalLife = 1;

  bool Finished() const { return life <= 0.0f; }
  float DrawnX() const;
  float DrawnY() const;
};

class MoneyCounter {
 public:
  void AddPopup(int amount, int x, int y);
  // Adds to the total, shows the amount and plays the cash sound.
  void AddMoney(int amount, int x, int y);
  // Takes the cake's price off the total (never below 0) and shows the whole
  // price as a loss; returns what was taken.
  int SubtractCakePrice(const Cake& cake, int x, int y);
  // Shows an amount without touching the total.
  void ShowLoss(int amount, int x, int y);
  // Takes the amount off the total, never below 0; shows nothing.  Returns
  // what was taken: less than the amount when the total ran out.
  int Subtract(int amount);

  // Advances every popup by the level clock's step: a popup loses one step
  // of life on an update whose gathered time has passed its step.
  void StepPopups(float seconds);
  // Removes the finished popups and draws the live ones as "$<amount>" in
  // the current font: red for 0 and losses, purple for gains.
  void Draw(Zuvi::Graphics* g);

  std::vector<MoneyPopup> popups;  // oldest first
  int32_t total = 0;
  int32_t goal = 0;
};

// An amount of money as the game writes it: $25, -$50.
std::string MoneyText(int amount);
