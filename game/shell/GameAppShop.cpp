// GameApp's shop: opening it before a career sub-level.
#include "framework/widgets/WidgetManager.h"
#include "game/screens/ShopScreen.h"
#include "game/screens/ShopTutorialScreen.h"
#include "game/shell/GameApp.h"

namespace {

const char kShopLayout[] = "ShopCareerScreen/shop_env.xml";

}  // namespace

void GameApp::ShowShop() {
  if (shopTutorialScreen) widgetManager->RemoveWidget(shopTutorialScreen);
  OpenShop();
}

void GameApp::ShowShopOrStartLevel() {
  if (career.level == 0 && career.subLevel == 1) {
    // No shop before the first sub-level.
    StartCareerLevel();
    return;
  }
  // The slides that show how the shop works come before level 1's second
  // sub-level, on every attempt.
  if (career.level == 0 && career.subLevel == 2) {
    ShowShopTutorial();
    return;
  }
  OpenShop();
}

void GameApp::OpenShop() {
  ReplaceScreen(shopScreen, new ShopScreen(this));
  shopScreen->LoadShopFile(kShopLayout);

  // The first open sub-level of the level becomes the current one.
  if (career.level >= 0 && career.level < kCareerLevels) {
    const PlayerProfile& player = career.CurrentPlayer();
    for (int s = 0; s < kSubLevelsPerLevel; ++s)
      if (player.results[career.level][s] == 0) {
        career.subLevel = s + 1;
        break;
      }
  }

  const SubLevelInfo record = career.CurrentSubLevel();
  shopScreen->heroine->Load(record.heroineFile, "");
  shopScreen->nextHeroine->Load(record.heroineFile, "");
  shopScreen->kitchen.heroine = shopScreen->heroine.get();
  shopScreen->kitchen.catalogue = &career.cakes;
  shopScreen->kitchen.Load(record.kitchenFile, true);
  shopScreen->kitchen.ApplyUpgrades(career.CurrentPlayer().upgrades, true);
  shopScreen->offerKitchen.Load(record.kitchenFile, false);
  shopScreen->PrepareOffers();
  shopScreen->UpdateBuyButton();

  shopScreen->Resize(0, 0, width, height);
  ShowScreen(shopScreen);
}
