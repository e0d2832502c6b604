// A customer of the shop.  The customer catalogue keeps one complete record
// per kind of customer, read from its file; a customer on the board is a copy
// of one.  This record holds the values a type carries.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/level/CharacterImage.h"
#include "game/level/HeartsRow.h"

enum CustomerState { CUSTOMER_NORMAL = 0, CUSTOMER_MENU = 1, CUSTOMER_HAPPY = 2, CUSTOMER_BORED = 3, CUSTOMER_EATING = 4 };

enum class ExtraHeartKind { Tv = 0, CustomerMessage = 1 };

// Hearts a customer gains (or loses, when negative) from the named TV show
// or from another customer's message.
struct ExtraHeartEntry {
  ExtraHeartKind kind = ExtraHeartKind::Tv;
  std::string name;
  int hearts = 0;
};

class Customer {
 public:
  std::string name = "None";
  int startHearts = 0;
  int maxHearts = 1;
  int patience = 0;  // seconds per heart; 0: never loses patience
  int tip = 0;       // money per remaining heart
  int cookieHearts = 0;
  float menuTime = 3.0f;
  int menuHearts = 0;
  int id = -1;
  std::string guid;
  int maxLayers = 2;
  std::vector<ExtraHeartEntry> extraHearts;
  int angrySound = -1;
  int happySound = -1;
  CharacterImage images[5];  // by CustomerState
  std::vector<std::pair<float, float>> hopCurve;
  float hopTime = 0.0f;
  float hopLength = 0.0f;
  int messageTime = -2;  // -2 none, -1 at arrival, 0 when served, n every n seconds
  HeartsRow heartsRow;
  float remainingPatience = 0.0f;
};
