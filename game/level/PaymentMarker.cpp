// The money a served customer leaves behind.
#include "game/level/Customer.h"
#include "game/resources/ResourceIds.h"

PaymentMarker::PaymentMarker() : money(IMAGE_MONEY), flash(IMAGE_MONEY_FL) {}
