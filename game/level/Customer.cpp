// A customer's behaviour: patience and hearts, the menu, its order and its
// per-update timers.  Drawing and hit tests are in CustomerDraw.cpp.
#include "game/level/Customer.h"

Customer::Customer() = default;

Customer::~Customer() = default;

void Customer::CopyType(const Customer& type) {
  name = type.name;
  startHearts = type.startHearts;
  maxHearts = type.maxHearts;
  patience = type.patience;
  tip = type.tip;
  cookieHearts = type.cookieHearts;
  menuTime = type.menuTime;
  menuHearts = type.menuHearts;
  id = type.id;
  guid = type.guid;
  maxLayers = type.maxLayers;
  extraHearts = type.extraHearts;
  angrySound = type.angrySound;
  happySound = type.happySound;
  for (int i = 0; i < 5; ++i) images[i] = type.images[i];
  hopCurve = type.hopCurve;
  hopTime = type.hopTime;
  hopLength = type.hopLength;
  messageTime = type.messageTime;
  heartsRow = type.heartsRow;
  remainingPatience = type.remainingPatience;
}
