// The errand the heroine carries out when she arrives: what the board does
// with the element or customer she was sent to.
#pragma once

enum class AvatarAction {
  None = 0,             // a walk without an errand; set again after every arrival
  ApplyAtMachine = 4,   // the froster or decoration station takes her cake and works on it
  PutDown = 5,          // her item goes into the element, the trash or a display slot
  Deliver = 6,          // the customer is served
  Take = 7,             // she takes the element's cake or the option's item
  HandMenu = 8,         // the customer gets the menu
  StartOven = 9,        // the cake oven starts
  GiveCookie = 10,      // the customer gets the cookie
  Stack = 11,           // her cake is stacked onto the element's cake
  ApplyToHeldCake = 12, // the option is applied to the machine's cake
  CollectPayment = 13,  // the payment with its tip is collected
  WalkToElement = 14,   // she goes to the machine a gnome sits on
};
