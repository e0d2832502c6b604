// The shop between two career sub-levels: the player's kitchen as the player
// owns it, with the machines still for sale dimmed, and Posy beside it.
//
// Pointing at a machine or at Posy shows her or its next upgrade step in the
// shop's six windows (description, name, price, lives, points, cash), a
// translucent preview of the next step over the kitchen and the step's icon
// in a turning sunburst; a click chooses the offer and a sign marks it; the
// buy button buys the chosen offer when the cash covers its price.  A
// purchase takes the price from the player's cash, records the step in the
// player's upgrades, changes the pictured kitchen at once and shows the
// shop's message box.  The finish button closes the shop, and the game shell
// starts the sub-level (GameHost::StartCareerLevel).
//
// The buy button, the purchase and its message all follow the chosen offer,
// never the one under the pointer: pointing at a cheap machine on the way to
// the button cannot buy a dear chosen one, and a purchase whose price is
// above the cash is refused.
//
// The layout file ("ShopCareerScreen/shop_env.xml"):
//   <RenderBackground x="0" y="0" scale_x="1" scale_y="1" music="music\shop.ogg">
//     <Image guid="background" img="IMAGE_..." x="0" y="0"/>
//     <Image guid="background_upgr" img="IMAGE_..." x="0" y="0"/>
//     <Image guid="sign" img="IMAGE_..." wc="1" hc="8"/>
//     <Window guid="description|name|price|lives|count|money" x y w h text spacing/>
//     <Button guid="finish|buy" text img img_over img_dis x y w h/>
//   </RenderBackground>
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "game/common/GameTimer.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/UpgradeEntry.h"
#include "game/screens/GameScreen.h"

namespace Zuvi {
class ButtonWidget;
class Graphics;
class Image;
class WidgetManager;
}  // namespace Zuvi

class ShopScreen : public GameScreen, public Zuvi::ButtonListener {
 public:
  enum ButtonId { kFinish = 0, kBuy = 1 };
  enum WindowIndex { kDescription = 0, kName, kPrice, kLives, kCount, kMoney, kWindowCount };

  struct Window {
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
    int spacing = 0;
  };

  explicit ShopScreen(GameHost* app);
  ~ShopScreen() override;

  // Reads the layout; false (nothing read) when the file is nowhere or
  // damaged.
  bool LoadShopFile(const std::string& fileName);
  // Makes the finish (0) or buy (1) button from a layout's Button element.
  void CreateButton(int id, const std::string& label, Zuvi::Image* image, Zuvi::Image* overImage,
                    Zuvi::Image* disabledImage, int x, int y, int w, int h);
  // Places and dims the pictured kitchen (unbought machines: step 0) and
  // moves every machine of the offer kitchen, and the offered heroine, to
  // its next step; the heroine offer goes once she has no further step.
  void PrepareOffers();
  // Buys the chosen offer (see above).
  void Purchase();
  // The shop's message box (dialog 1) with the bought step's icon and text.
  void ShowPurchaseMessage(Zuvi::Image* icon, const std::string& header, const std::string& text);
  // The price of the chosen offer, or -1 with none.
  int SelectedPrice() const;
  // The buy button is enabled exactly while an offer is chosen and the cash
  // covers its price.
  void UpdateBuyButton();

  void OnAttached(Zuvi::WidgetManager* manager) override;
  void OnDetached(Zuvi::WidgetManager* manager) override;
  void Update() override;
  void Draw(Zuvi::Graphics* g) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int clickCode) override;
  void MouseUp(int x, int y, int clickCode) override;
  void ButtonClicked(int id) override;

  bool finishing() const { return IsClosing(); }

  KitchenEnvironment kitchen;
  KitchenEnvironment offerKitchen;
  std::unique_ptr<Avatar> heroine;
  std::unique_ptr<Avatar> nextHeroine;
  std::vector<UpgradeEntry> purchases;
  float signFrame = 0.0f;
  KitchenElement* hoveredOffer = nullptr;
  KitchenElement* selectedOffer = nullptr;
  KitchenElement* selectedCurrent = nullptr;
  Avatar* hoveredHeroineOffer = nullptr;
  Avatar* selectedHeroineOffer = nullptr;
  Avatar* selectedHeroineCurrent = nullptr;
  float sunAngle = 0.0f;
  Zuvi::Image* backgroundImage = nullptr;
  int backgroundX = 0, backgroundY = 0;
  Zuvi::Image* upgradeBackgroundImage = nullptr;
  int upgradeBackgroundX = 0, upgradeBackgroundY = 0;
  Zuvi::Image* signImage = nullptr;
  std::vector<Zuvi::ButtonWidget*> buttons;  // by id, owned; none where the layout has none
  std::array<Window, kWindowCount> windows;
  int kitchenX = 0, kitchenY = 0;
  float kitchenScaleX = 1.0f, kitchenScaleY = 1.0f;
  GameTimer sunTimer;

 protected:
  void HandBack() override;

 private:
  // The offer kitchen's element of the guid when it stands at a higher step
  // than the pictured one, or none.
  KitchenElement* OfferFor(const KitchenElement& current);
  // Records the bought step in the player's upgrades.
  void RecordUpgrade(const UpgradeEntry& entry);
  void DrawSign(Zuvi::Graphics* g);
  void DrawWindows(Zuvi::Graphics* g);
  Zuvi::ButtonWidget* BuyButton() const { return buttons[kBuy]; }
};
