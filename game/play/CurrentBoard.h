// What the kitchen's elements, the gnomes and the customers ask of the board
// in play: its blink phase, its money, its accounting of lost cakes, its cakes
// and its customers.  The game application answers with the board it runs
// (none between boards); tests install a fake.
#pragma once

#include <string>

class CakeList;
class CustomerManager;
class KitchenEnvironment;
class MoneyCounter;

class CurrentBoard {
 public:
  virtual ~CurrentBoard() = default;

  // On while flashing elements, buttons and customers are hidden.
  virtual bool BlinkPhase() const = 0;
  // The level's money counter.
  virtual MoneyCounter& Money() = 0;
  // Adds to the results' money lost on cakes (a burnt or trashed cake's price).
  virtual void AddCakesLost(int amount) = 0;
  // Every cake and cookie that exists on the board.
  virtual CakeList& CakesInPlay() = 0;
  // The board's kitchen.
  virtual KitchenEnvironment& Kitchen() = 0;
  // The customer manager's award of hearts to the customers who want the
  // extra named by guid (a TV channel's, or a customer's message).
  // kind is an ExtraHeartKind: 0 a TV channel, 1 a customer's message.
  virtual void AwardHearts(int kind, const std::string& guid) = 0;
  // The board's customers; none on a board without them.
  virtual CustomerManager* Customers() = 0;
  // Handles the last mouse position again, so that hover highlights take in
  // what has just arrived (a customer, a gnome).
  virtual void RepeatMouseMove() = 0;

  // The board in play, or none.
  static CurrentBoard* Get();
  // Set by a board while it lives (and by tests); the previous value is
  // returned so that a fake can restore it.
  static CurrentBoard* Set(CurrentBoard* board);
};
