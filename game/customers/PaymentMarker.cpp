// The money a served customer leaves behind.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/customers/Customer.h"
#include "game/resources/ResourceIds.h"

PaymentMarker::PaymentMarker() : money(IMAGE_MONEY), flash(IMAGE_MONEY_FL) {}

void PaymentMarker::Draw(Zuvi::Graphics* g) const {
  if (!money) return;
  Zuvi::Image* shown = blinkTimer > 0.35f || !flash ? money : flash;
  // Placed by the money picture's size, kept in floats until the end.
  const float left = static_cast<float>(moneyX) - static_cast<float>(money->GetWidth()) / 2.0f + 21.0f;
  const float top = static_cast<float>(moneyY) - static_cast<float>(money->GetHeight()) / 2.0f;
  g->DrawImage(shown, static_cast<int>(left), static_cast<int>(top), 40, 40);
}
