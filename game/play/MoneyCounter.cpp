/*
 * Keeps a money total and a list of floating amounts. Gains and losses append popups, StepPopups
 * ages them, and Draw drops the finished ones before painting the rest.
 */
#include "game/play/MoneyCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/cakes/Cake.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceIds.h"

// One unit of life is about one full sine turn: at 0.25 lived the text is 20 pixels right of x, at
// 0.75 it is 20 left.
float MoneyPopup::DrawnX() const {
  const float lived = static_cast<float>(totalLife) - life;
  return std::sin(lived * 6.28f) * 20.0f + static_cast<float>(x);
}

float MoneyPopup::DrawnY() const {
  const float lived = static_cast<float>(totalLife) - life;
  return static_cast<float>(y) - lived * 40.0f;
}

void MoneyCounter::AddPopup(int amount, int x, int y) {
  MoneyPopup popup;
  popup.x = x;
  popup.y = y;
  popup.amount = amount;
  popups.push_back(popup);
}

void MoneyCounter::AddMoney(int amount, int x, int y) {
  total += amount;
  AddPopup(amount, x, y);
  PlaySoundEffect(SOUND_CASH);
}

// With a total of 30 and a price of 50, 30 is taken and returned while the popup reads -$50.
int MoneyCounter::SubtractCakePrice(const Cake& cake, int x, int y) {
  const int32_t price = cake.Price();
  const int taken = Subtract(price);
  AddPopup(-price, x, y);
  return taken;
}

void MoneyCounter::ShowLoss(int amount, int x, int y) { AddPopup(amount, x, y); }

int MoneyCounter::Subtract(int amount) {
  const int32_t before = total;
  total = std::max(total - amount, 0);
  return before - total;
}

void MoneyCounter::StepPopups(float seconds) {
  for (MoneyPopup& popup : popups) {
    popup.timer += seconds;
    if (popup.timer > popup.step) {
      // The overshoot is dropped, so a single update of 0.05 seconds still costs 0.01 of life.
      popup.timer = 0.0f;
      popup.life -= popup.step;
    }
  }
}

// Widening to 64 bits before negating lets the smallest int be printed too.
std::string MoneyText(int amount) {
  // The sign goes before the dollar: -$50, not $-50.
  return (amount < 0 ? "-$" : "$") + std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount);
}

void MoneyCounter::Draw(Zuvi::Graphics* g) {
  popups.erase(std::remove_if(popups.begin(), popups.end(), [](const MoneyPopup& p) { return p.Finished(); }),
               popups.end());
  for (MoneyPopup& popup : popups) {
    // Finished popups are gone by now, so life is above 0 and alpha cannot be negative.
    popup.alpha = static_cast<int32_t>(popup.life * 255.0f / static_cast<float>(popup.totalLife));
    g->SetColor(popup.amount <= 0 ? Zuvi::Color(255, 0, 0, popup.alpha) : Zuvi::Color(189, 17, 183, popup.alpha));
    g->DrawString(MoneyText(popup.amount), static_cast<int>(popup.DrawnX()),
                  static_cast<int>(popup.DrawnY()));
  }
}
