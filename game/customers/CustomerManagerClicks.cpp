// What the board's mouse asks of the customers: who is under the pointer,
// whose payment was clicked, and who a click with the carried item is for.
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Image.h"
#include "game/common/GameSounds.h"
#include "game/common/LevelUtils.h"
#include "game/customers/CustomerManager.h"
#include "game/resources/ResourceIds.h"

Customer* CustomerManager::HoverAt(float px, float py) {
  for (const auto& c : customers) c->hovered = false;
  for (const auto& c : customers)
    if (c->HitTest(px, py)) {
      c->hovered = true;
      return c.get();
    }
  return nullptr;
}

Customer* CustomerManager::CustomerAt(float px, float py) {
  if (!IMAGE_MONEY) return nullptr;
  const float w = static_cast<float>(IMAGE_MONEY->GetWidth());
  const float h = static_cast<float>(IMAGE_MONEY->GetHeight());
  for (const auto& c : customers) {
    if (!c->served) continue;
    const int x = static_cast<int>(static_cast<float>(c->payment.moneyX) - w / 2 + 21);
    const int y = static_cast<int>(static_cast<float>(c->payment.moneyY) - h / 2);
    if (PointInRect(x, y, static_cast<int>(w), static_cast<int>(h), px, py)) return c.get();
  }
  return nullptr;
}

Customer* CustomerManager::CustomerTakingItemAt(Cake* item, float px, float py) {
  const bool cookie = item && item->cookie != 0;
  for (const auto& customer : customers) {
    Customer& c = *customer;
    if (cookie && c.HitTest(px, py)) return &c;
    // Wanting the menu needs no item.
    if (c.menuTime > 0 && !c.menuGiven && c.HitTest(px, py)) return &c;
    if (!c.order || c.menuTime > 0 || !c.HitTest(px, py)) continue;
    if (!item) return nullptr;
    if (SameOrder(*item, *c.order)) return &c;
    PlaySoundEffect(SOUND_WRONG_CAKE);
    c.bubble.blinkTimer = 1.5f;
  }
  return nullptr;
}
