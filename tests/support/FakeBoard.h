// A stand-in for the board in play: installed as the current board for its
// lifetime (the previous one restored after), it records what the kitchen,
// the gnomes and the customers ask of a board.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/cakes/CakeList.h"
#include "game/play/CurrentBoard.h"
#include "game/play/MoneyCounter.h"

namespace GameTest {

class FakeBoard : public CurrentBoard {
 public:
  FakeBoard() : previous_(CurrentBoard::Set(this)) {}
  ~FakeBoard() override { CurrentBoard::Set(previous_); }
  FakeBoard(const FakeBoard&) = delete;
  FakeBoard& operator=(const FakeBoard&) = delete;

  bool BlinkPhase() const override { return blink; }
  MoneyCounter& Money() override { return money; }
  void AddCakesLost(int amount) override {
    cakesLost += amount;
    lossCalls.push_back(amount);
  }
  CakeList& CakesInPlay() override { return cakes; }
  // Set kitchen before anything asks for it.
  KitchenEnvironment& Kitchen() override { return *kitchen; }
  void AwardHearts(int kind, const std::string& guid) override { hearts.emplace_back(kind, guid); }
  CustomerManager* Customers() override { return customers; }
  void RepeatMouseMove() override { ++mouseMoves; }

  bool blink = false;
  MoneyCounter money;
  int cakesLost = 0;
  std::vector<int> lossCalls;  // every AddCakesLost, in order
  CakeList cakes;
  KitchenEnvironment* kitchen = nullptr;
  std::vector<std::pair<int, std::string>> hearts;  // (kind, guid) per award
  CustomerManager* customers = nullptr;  // set before anything asks for it
  int mouseMoves = 0;  // RepeatMouseMove calls

 private:
  CurrentBoard* previous_;
};

}  // namespace GameTest
