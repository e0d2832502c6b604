// What the heroine was sent to do: the boards fill the target and the action
// before they send her off; her arrival hook gets a copy.
#pragma once

#include "game/kitchen/AvatarAction.h"

class Cake;
class Customer;
class KitchenElement;

enum AvatarWalkState { AVATAR_IDLE = 0, AVATAR_WALKING = 1, AVATAR_ACTING = 2 };

struct AvatarErrand {
  // The cake or cookie in her hands.  The board's list of cakes in play owns
  // it; she only holds it.
  Cake* carried = nullptr;
  KitchenElement* targetElement = nullptr;
  Customer* targetCustomer = nullptr;
  // The serial of the customer she was sent to (0: none); the board checks it
  // is still in the shop before it touches targetCustomer.
  int targetCustomerSerial = 0;
  float targetX = -1.0f;
  float targetY = -1.0f;
  int walkState = AVATAR_IDLE;
  AvatarAction action = AvatarAction::None;
};
