/*
 * Runs the shop where the player spends cash on the next step of kitchen machines or of the
 * heroine. Two kitchens are kept side by side: one shows what is owned, the other holds the next
 * step of each thing as an offer. LoadShopFile must come before PrepareOffers, which copies the
 * kitchen's place and scale from the layout. The pointer sets the hovered offer, which the windows
 * and the preview show, while a click sets the selected one, which Purchase buys. A purchase moves
 * both kitchens on and updates the profile, so the following step can be bought at once.
 */
#include "game/screens/ShopScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/app/GameServices.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/Rect.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/career/PlayerProfile.h"
#include "game/common/GameHost.h"
#include "game/common/ItemAttributes.h"
#include "game/dialogs/MessageDialog.h"
#include "game/kitchen/KitchenElement.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

namespace {

// Where the offer's icon turns in its sunburst, and where Posy stands.
constexpr int kSunX = 125, kSunY = 350;
// The icon is centred on the sunburst: 50 + 150 / 2 = 125 and 275 + 150 / 2 = 350, the values of
// kSunX and kSunY. Change them together.
constexpr int kIconX = 50, kIconY = 275, kIconSize = 150;
constexpr int kPosySunX = 429, kPosySunY = 362;
constexpr float kPosyX = 430.0f, kPosyY = 350.0f;
constexpr float kNextPosyY = 400.0f;
constexpr float kHeroineDepthScale = 0.8f;
constexpr int kMessageDialogId = 1;
constexpr float kSignFrameStep = 0.4f;

const Zuvi::Color kLabel(253, 1, 6);
const Zuvi::Color kLabelOver(254, 254, 254);
const Zuvi::Color kLabelDisabled(77, 72, 174);

// A font that is not an ImageFont, or no font at all, is left as it is, because the cast then
// yields null.
void SetFontScale(Zuvi::Font* font, double scale) {
  if (auto* imageFont = dynamic_cast<Zuvi::ImageFont*>(font)) imageFont->SetScale(scale);
}

// The image a layout names by its resource id name; none for another kind
// of resource or an unknown name.
Zuvi::Image* NamedImage(const std::string& name) {
  if (name.empty()) return nullptr;
  const ResourceId id = GetResourceIdByName(name.c_str());
  // The range test guards the table index, and the kind test guards the unchecked cast that
  // follows.
  if (id >= RESOURCE_ID_MAX || gResourceTable[id].kind != ResourceKind::Image) return nullptr;
  return static_cast<Zuvi::Image*>(GetResourceById(id));
}

// The order of the names must match the indices kDescription to kMoney: LoadShopFile stores a
// window under the position found here, and DrawWindows reads it back by those constants. An
// unknown name gives -1 and its window is skipped.
int WindowIndexOf(const std::string& guid) {
  static const char* const kGuids[ShopScreen::kWindowCount] = {"description", "name", "price",
                                                                "lives",       "count", "money"};
  for (int i = 0; i < ShopScreen::kWindowCount; ++i)
    if (guid == kGuids[i]) return i;
  return -1;
}

// The number follows the text directly, so a separating space has to be in the layout's text:
// "Price: " and 250 give "Price: 250". Sixteen characters hold any 32-bit number, the longest
// taking 11 and the closing zero.
std::string WithNumber(const std::string& text, int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", number);
  return text + buffer;
}

}  // namespace

// The two button slots start empty and are indexed by button id, so kFinish and kBuy must both
// stay below 2. The heroine and her offer get the same scale for near and far.
ShopScreen::ShopScreen(GameHost* owner) : GameScreen(owner, Deletion::ByOwner), buttons(2, nullptr) {
  kitchen.application = owner;
  offerKitchen.application = owner;
  for (auto* avatar : {&heroine, &nextHeroine}) {
    *avatar = std::make_unique<Avatar>();
    (*avatar)->app = owner;
    (*avatar)->nearScale = kHeroineDepthScale;
    (*avatar)->farScale = kHeroineDepthScale;
  }
}

ShopScreen::~ShopScreen() {
  for (Zuvi::ButtonWidget*& button : buttons) {
    // The manager must let go of a button before it is deleted, or it would keep a pointer to
    // freed memory.
    if (button && button->mWidgetManager) button->mWidgetManager->RemoveWidget(button);
    delete button;
    button = nullptr;
  }
  // The kitchens hold the heroines without owning them.
  kitchen.heroine = nullptr;
  offerKitchen.heroine = nullptr;
}

// Reads the layout item by item and takes the elements directly inside RenderBackground. False
// means the file could not be read. A parse error further on is logged but still gives true, and
// whatever was read before it stays in use.
bool ShopScreen::LoadShopFile(const std::string& fileName) {
  std::string text;
  if (!ReadGameDataFile(app, fileName, text)) {
    Zuvi::DebugLog("Shop layout " + fileName, "not found");
    return false;
  }
  Zuvi::XMLParser parser;
  parser.OpenText(text);
  Zuvi::XMLItem item;
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START) continue;
    const std::string guid = Attribute(item, "guid");
    if (item.value == "RenderBackground") {
      kitchenX = IntAttribute(item, "x");
      kitchenY = IntAttribute(item, "y");
      kitchenScaleX = FloatAttribute(item, "scale_x");
      kitchenScaleY = FloatAttribute(item, "scale_y");
      fadeIn.SetMusic(app, Attribute(item, "music"));
      fadeOut.owner = app;
    } else if (item.sectionPath != "RenderBackground") {
      // An element nested deeper, or outside RenderBackground, is ignored.
      continue;
    } else if (item.value == "Image") {
      Zuvi::Image* image = NamedImage(Attribute(item, "img"));
      // An image that cannot be resolved leaves the earlier picture in place, which may be none.
      // Draw and DrawSign test for that.
      if (!image) continue;
      if (guid == "background") {
        backgroundImage = image;
        backgroundX = IntAttribute(item, "x");
        backgroundY = IntAttribute(item, "y");
      } else if (guid == "sign") {
        signImage = image;
        // A strip needs at least one cell each way.
        signImage->mNumCols = std::max(1, IntAttribute(item, "wc"));
        signImage->mNumRows = std::max(1, IntAttribute(item, "hc"));
      } else if (guid == "background_upgr") {
        upgradeBackgroundImage = image;
        upgradeBackgroundX = IntAttribute(item, "x");
        upgradeBackgroundY = IntAttribute(item, "y");
      }
    } else if (item.value == "Window") {
      const int index = WindowIndexOf(guid);
      if (index < 0) continue;
      windows[static_cast<size_t>(index)] = {IntAttribute(item, "x"),  IntAttribute(item, "y"),
                                             IntAttribute(item, "w"),  IntAttribute(item, "h"),
                                             Zuvi::Utf8ToCp1252(Attribute(item, "text")), IntAttribute(item, "spacing")};
    } else if (item.value == "Button") {
      // The guid picks the slot, so a second button with the same guid replaces the first in
      // CreateButton.
      const int id = guid == "finish" ? kFinish : guid == "buy" ? kBuy : -1;
      if (id < 0) continue;
      CreateButton(id, Zuvi::Utf8ToCp1252(Attribute(item, "text")), NamedImage(Attribute(item, "img")),
                   NamedImage(Attribute(item, "img_over")), NamedImage(Attribute(item, "img_dis")),
                   IntAttribute(item, "x"), IntAttribute(item, "y"), IntAttribute(item, "w"), IntAttribute(item, "h"));
    }
  }
  if (parser.HasFailed)
    Zuvi::DebugLog("Shop layout " + fileName, parser.GetErrorText() + " (line " + std::to_string(parser.lineNumber) + ")");
  return true;
}

void ShopScreen::CreateButton(int id, const std::string& label, Zuvi::Image* image, Zuvi::Image* overImage,
                              Zuvi::Image* disabledImage, int x, int y, int w, int h) {
  // The id doubles as the index into the list, so one outside it is refused before anything is
  // allocated.
  if (id < 0 || id >= static_cast<int>(buttons.size())) return;
  Zuvi::ButtonWidget*& button = buttons[static_cast<size_t>(id)];
  if (button && button->mWidgetManager) button->mWidgetManager->RemoveWidget(button);
  delete button;
  button = new Zuvi::ButtonWidget(id, this);
  // The button keeps its own copy of the font, taken at the larger scale;
  // the game's own scale is put back afterwards.
  SetFontScale(FONT_DEFAULT, 1.1);
  // The font has to be set between the two scale changes, since the button takes its copy at this
  // moment. Moved below the next line, the label would come out at 0.95 instead of 1.1.
  if (FONT_DEFAULT) button->SetFont(FONT_DEFAULT);
  SetFontScale(FONT_DEFAULT, 0.95);
  button->mLabel = label;
  button->SetColor(0, kLabel);
  button->SetColor(1, kLabelOver);
  button->SetColor(2, kLabelDisabled);
  button->mLabelShadow = true;
  if (overImage) {
    button->mOverImage = overImage;
    button->mDownImage = overImage;
  }
  if (disabledImage) button->mDisabledImage = disabledImage;
  if (image) button->mButtonImage = image;
  button->mWantsHandCursor = true;
  button->Resize(x, y, w, h);
  // On a screen that is already attached the button joins the manager now. Otherwise OnAttached
  // adds it later.
  if (mWidgetManager) mWidgetManager->AddWidget(button);
}

// Finds the next step of a pictured machine by its guid, in the offer kitchen. With the machine at
// step 1, an element at step 2 is an offer, while one still at step 1 is not and the result is
// null. If several qualify, the last in the list wins.
KitchenElement* ShopScreen::OfferFor(const KitchenElement& current) {
  KitchenElement* offer = nullptr;
  for (const auto& e : offerKitchen.elements)
    if (e->guid == current.guid && e->upgradeStep > current.upgradeStep) offer = e.get();
  return offer;
}

// Brings the offer kitchen one step ahead of the pictured one. It is needed after every change to
// the pictured kitchen, as Purchase does, because the offers are worked out from the steps found
// there.
void ShopScreen::PrepareOffers() {
  kitchen.offsetX = kitchenX;
  kitchen.offsetY = kitchenY;
  kitchen.scaleX = kitchenScaleX;
  kitchen.scaleY = kitchenScaleY;
  std::vector<UpgradeEntry> next;
  for (const auto& e : kitchen.elements) {
    // A machine at step 0 is pictured dimmed, and its offer is step 1.
    e->dimmed = e->upgradeStep == 0;
    next.push_back({e->guid, e->upgradeStep + 1});
  }
  if (heroine) next.push_back({heroine->guid, heroine->upgradeLevel + 1});
  // The heroine's offer must be hooked in before the upgrades are applied, as its level is
  // compared with hers right afterwards.
  offerKitchen.heroine = nextHeroine.get();
  offerKitchen.ApplyUpgrades(next, false);
  // When the offer has not got past her present level there is nothing more to sell for her. All
  // pointers to it are cleared before it is destroyed, since hover, selection and the offer
  // kitchen refer to it without owning it. From then on a null nextHeroine means she has no offer.
  if (nextHeroine && heroine && nextHeroine->upgradeLevel <= heroine->upgradeLevel) {
    if (hoveredHeroineOffer == nextHeroine.get()) hoveredHeroineOffer = nullptr;
    if (selectedHeroineOffer == nextHeroine.get()) selectedHeroineOffer = nullptr;
    offerKitchen.heroine = nullptr;
    nextHeroine.reset();
  }
}

// A machine offer goes before a heroine offer, and -1 means nothing is selected. A price of 0 is
// therefore a real price.
int ShopScreen::SelectedPrice() const {
  if (selectedOffer) return selectedOffer->purchasePoints;
  if (selectedHeroineOffer) return selectedHeroineOffer->purchasePoints;
  return -1;
}

void ShopScreen::UpdateBuyButton() {
  if (!BuyButton()) return;
  const int price = SelectedPrice();
  // Cash equal to the price is enough: at a price of 300 the button works with 300 and is disabled
  // with 299.
  BuyButton()->SetDisabled(price < 0 || price > app->Career().CurrentPlayer().cash);
}

// Keeps the profile at one entry per guid by overwriting the step of an existing one. The screen's
// purchases list differs: it gets a new entry for each purchase, so one guid can appear there
// several times.
void ShopScreen::RecordUpgrade(const UpgradeEntry& entry) {
  std::vector<UpgradeEntry>& owned = app->Career().CurrentPlayer().upgrades;
  bool found = false;
  for (UpgradeEntry& e : owned)
    if (e.guid == entry.guid) {
      e.step = entry.step;
      found = true;
    }
  if (!found) owned.push_back(entry);
}

// Buys the selected offer. The cash falls first, then the pictured kitchen takes the purchase,
// then the offers are worked out anew from it, and the profile is written last. PrepareOffers must
// follow ApplyUpgrades, or the old step would be offered again.
void ShopScreen::Purchase() {
  PlayerProfile& player = app->Career().CurrentPlayer();
  const int price = SelectedPrice();
  if (price < 0 || price > player.cash) return;

  Zuvi::Image* icon = nullptr;
  std::string name, text;
  UpgradeEntry entry;
  // Everything the message and the records need is copied now, because PrepareOffers moves the
  // offers on and may destroy the heroine's.
  if (selectedOffer) {
    icon = selectedOffer->icon;
    name = selectedOffer->name;
    text = selectedOffer->extDescription;
    entry = {selectedOffer->guid, selectedOffer->upgradeStep};
  } else {
    icon = selectedHeroineOffer->upgradeIcon;
    name = selectedHeroineOffer->name;
    text = selectedHeroineOffer->extDescription;
    entry = {selectedHeroineOffer->guid, selectedHeroineOffer->upgradeLevel};
  }
  player.cash -= price;
  purchases.push_back(entry);
  kitchen.ApplyUpgrades(purchases, false);
  PrepareOffers();
  RecordUpgrade(entry);

  if (selectedOffer) {
    // The pictured machine has caught up with the offer: no further step.
    if (selectedCurrent && selectedOffer->upgradeStep <= selectedCurrent->upgradeStep) {
      hoveredOffer = selectedOffer = selectedCurrent = nullptr;
      app->SetCursor(0);
    }
  } else if (!nextHeroine) {
    // PrepareOffers has already cleared the pointers to her offer. This one points to the heroine
    // herself, and clearing it takes the sign away from her.
    selectedHeroineCurrent = nullptr;
    app->SetCursor(0);
  }
  UpdateBuyButton();
  ShowPurchaseMessage(icon, name, text);
  app->PlayEffect(SOUND_LEVEL_BUY);
}

void ShopScreen::ShowPurchaseMessage(Zuvi::Image* icon, const std::string& header, const std::string& text) {
  auto* message = new MessageDialog(IMAGE_SHOPSCREEN_DIALOG, IMAGE_SHOPSCREEN_BUTTON_BUY, header, "", app);
  message->mYesButton->mOverImage = IMAGE_SHOPSCREEN_BUTTON_BUY_OVER;
  const int w = GameDialog::WidthOf(IMAGE_SHOPSCREEN_DIALOG), h = GameDialog::HeightOf(IMAGE_SHOPSCREEN_DIALOG);
  // Centres the dialog on the point 400, 300: a picture 300 wide and 200 high is placed at 250,
  // 200.
  message->Resize(400 - w / 2, 300 - h / 2, w, h);
  message->picture = icon;
  message->description = text;
  app->AddDialogWithId(kMessageDialogId, message);
}

void ShopScreen::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  // Buttons made before the screen was attached join the manager here. A slot the layout did not
  // fill is passed over.
  for (Zuvi::ButtonWidget* button : buttons)
    if (button) manager->AddWidget(button);
}

void ShopScreen::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  for (Zuvi::ButtonWidget* button : buttons)
    if (button && button->mWidgetManager == manager) manager->RemoveWidget(button);
}

void ShopScreen::HandBack() { app->StartCareerLevel(); }

void ShopScreen::Update() {
  GameScreen::Update();
  // The base update may have handed the screen back, and then nothing more is done here.
  if (HasHandedBack()) return;
  sunAngle += sunTimer.Step();
  // Checked on each update, so the button follows changes of cash or selection made anywhere. Once
  // the screen is finishing it is left alone.
  if (!finishing()) UpdateBuyButton();
}

void ShopScreen::MouseMove(int x, int y) {
  Widget::MouseMove(x, y);
  if (!TakesClicks() || !app->hasFocus) {
    app->SetCursor(0);
    return;
  }
  // Hovering starts from the selection, so when the pointer is over nothing on offer the windows
  // go back to the selected item.
  hoveredOffer = selectedOffer;
  hoveredHeroineOffer = selectedHeroineOffer;
  bool found = false;
  // A machine under the pointer keeps the heroine from being tested, even if that machine has no
  // offer. The selection then stays shown with the plain cursor.
  if (KitchenElement* current = kitchen.ElementAt(static_cast<float>(x), static_cast<float>(y))) {
    if (KitchenElement* offer = OfferFor(*current)) {
      hoveredOffer = offer;
      hoveredHeroineOffer = nullptr;
      found = true;
    }
  } else if (nextHeroine && nextHeroine->HitTest(static_cast<float>(x), static_cast<float>(y))) {
    hoveredOffer = nullptr;
    hoveredHeroineOffer = nextHeroine.get();
    found = true;
  }
  app->SetCursor(found ? 1 : 0);
}

void ShopScreen::MouseDown(int x, int y, int clickCode) {
  Widget::MouseDown(x, y, clickCode);
  // Click codes of 0 or less, and 3, select nothing.
  if (!TakesClicks() || !app->hasFocus || clickCode <= 0 || clickCode == 3) return;
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  if (KitchenElement* current = kitchen.ElementAt(px, py)) {
    if (KitchenElement* offer = OfferFor(*current)) {
      selectedOffer = offer;
      selectedHeroineOffer = nullptr;
      selectedHeroineCurrent = nullptr;
      // The pictured machine is remembered beside its offer: DrawSign places the sign over it, and
      // Purchase compares its step with the offer's.
      for (const auto& e : kitchen.elements)
        if (e->guid == offer->guid) selectedCurrent = e.get();
    }
  }
  // Tested after the machines and without an else, so where both are hit the heroine wins and the
  // machine's selection is dropped. A click that hits neither leaves the selection as it was.
  if (nextHeroine && heroine && heroine->HitTest(px, py)) {
    selectedCurrent = nullptr;
    selectedOffer = nullptr;
    selectedHeroineCurrent = heroine.get();
    selectedHeroineOffer = nextHeroine.get();
  }
  UpdateBuyButton();
}

void ShopScreen::MouseUp(int x, int y, int clickCode) {
  // Refreshes hover and cursor after the press, which may have changed the selection, without
  // waiting for the pointer to move.
  MouseMove(x, y);
  Widget::MouseUp(x, y, clickCode);
}

void ShopScreen::ButtonClicked(int id) {
  app->PlayEffect(SOUND_SELECT);
  if (id == kFinish)
    Close();
  else if (id == kBuy)
    Purchase();
}

// Draws the animated sign over the selected machine or heroine, and nothing when neither is
// selected. The frame advances here, so the animation runs with the drawings and rests while no
// sign is shown.
void ShopScreen::DrawSign(Zuvi::Graphics* g) {
  if (!signImage || (!selectedCurrent && !selectedHeroineCurrent)) return;
  const int columns = std::max(1, signImage->GetColumns()), rows = std::max(1, signImage->GetRows());
  const int cellW = signImage->GetWidth() / columns, cellH = signImage->GetHeight() / rows;
  int sx = 0, sy = 0;
  if (selectedCurrent) {
    const KitchenElement& e = *selectedCurrent;
    const bool tv = e.kind == KitchenElementKind::TVSet;
    // The sign is centred across the machine, with its lower edge at the machine's middle height.
    // For a machine at 100 with width 60, the middle is 130. At scale 0.5, kitchenX 20 and a cell
    // 40 wide, sx is 65 + 20 - 20 = 65. A TVSet is measured by its global size instead of its main
    // size.
    const float px = static_cast<float>(e.xGlobal) + static_cast<float>(tv ? e.widthGlobal : e.mainWidth) / 2.0f;
    const float py = static_cast<float>(e.yGlobal) + static_cast<float>(tv ? e.heightGlobal : e.mainHeight) / 2.0f;
    sx = static_cast<int>(px * kitchenScaleX + static_cast<float>(kitchenX) - static_cast<float>(cellW) / 2.0f);
    sy = static_cast<int>(py * kitchenScaleY + static_cast<float>(kitchenY) - static_cast<float>(cellH));
  } else {
    const Avatar& her = *selectedHeroineCurrent;
    const AvatarAnimation* a = her.CurrentAnimation();
    // Cell counts below 1 are turned away because the next lines divide by them.
    if (!a || !a->image || a->image->GetColumns() < 1 || a->image->GetRows() < 1) return;
    const float cw = static_cast<float>(a->image->GetWidth() / a->image->GetColumns());
    const float ch = static_cast<float>(a->image->GetHeight() / a->image->GetRows());
    const float s = her.DepthScale();
    // Half her scaled cell is taken off to reach its left edge, then 10 is added. With x 430, a
    // cell 100 wide, scale 0.8 and xDec 0, that is 430 - 40 + 10 = 400.
    sx = static_cast<int>(static_cast<float>(static_cast<int>(her.x)) - cw * s / 2.0f + a->xDec) + 10;
    sy = static_cast<int>(static_cast<float>(static_cast<int>(her.y)) - ch * s + a->yDec) + 80;
  }
  g->DrawImageCell(signImage, Zuvi::Rect(sx, sy, cellW, cellH), static_cast<int>(signFrame));
  signFrame += kSignFrameStep;
  // The counter wraps at the number of rows. With one row it runs 0, 0.4, 0.8 and starts again, as
  // 1.2 is past the end.
  if (signFrame >= static_cast<float>(rows)) signFrame = 0.0f;
}

// Gathers the six texts first and then draws them in one loop. With nothing hovered, description,
// name and price stay empty and are skipped, while lives, points and cash are shown regardless.
void ShopScreen::DrawWindows(Zuvi::Graphics* g) {
  const PlayerProfile& player = app->Career().CurrentPlayer();
  std::array<std::string, kWindowCount> texts;
  if (hoveredOffer) {
    texts[kDescription] = hoveredOffer->description;
    texts[kName] = hoveredOffer->name;
    texts[kPrice] = WithNumber(windows[kPrice].text, hoveredOffer->purchasePoints);
  } else if (hoveredHeroineOffer) {
    texts[kDescription] = hoveredHeroineOffer->description;
    texts[kName] = hoveredHeroineOffer->name;
    texts[kPrice] = WithNumber(windows[kPrice].text, hoveredHeroineOffer->purchasePoints);
  }
  texts[kLives] = WithNumber(windows[kLives].text, player.lives);
  texts[kCount] = WithNumber(windows[kCount].text, player.points);
  texts[kMoney] = WithNumber(windows[kMoney].text, player.cash);

  for (int i = 0; i < kWindowCount; ++i) {
    const std::string& text = texts[static_cast<size_t>(i)];
    Zuvi::Font* font = i == kDescription ? FONT_DIALOG16 : FONT_DEFAULT;
    if (text.empty() || !font) continue;
    const Window& w = windows[static_cast<size_t>(i)];
    g->SetFont(font);
    g->SetColor(Zuvi::Color::White);
    // The spacing belongs to the font object shared with other users, so it is put back after each
    // window.
    const int savedSpacing = font->mLineSpacingOffset;
    font->mLineSpacingOffset = w.spacing;
    int y = w.y;
    // The description is centred in its window's height: at y 100 and height 80, a text 30 high
    // starts at 100 + 40 - 15 = 125.
    if (i == kDescription) y = w.y + w.h / 2 - GetWrappedTextHeight(g, w.w, text, -1) / 2;
    DrawWrappedText(g, Zuvi::Rect(w.x, y, w.w, w.h), text, -1, 0);
    font->mLineSpacingOffset = savedSpacing;
  }
}

// Paints from back to front: kitchen, offer preview, heroine, sign, the layout's background
// picture and the window texts, with the fade last so that it lies over everything. It also sets
// the heroines' places and moves her animation on, so it does more than paint.
void ShopScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);
  g->SetColor(Zuvi::Color::White);

  kitchen.DrawBackground(*g, {});
  if (upgradeBackgroundImage) g->DrawImage(upgradeBackgroundImage, upgradeBackgroundX, upgradeBackgroundY);

  if (hoveredOffer || hoveredHeroineOffer) {
    // Tinting lets the colour's alpha thin the pictures, 122 of 255 for the suns and 150 for the
    // offer's preview. It must be switched off again, or later pictures would be tinted too.
    g->SetTintImages(true);
    g->SetColor(Zuvi::Color(255, 255, 255, 122));
    for (auto [image, angle] : {std::pair{IMAGE_SHOPSCREEN_SUN2, -sunAngle}, std::pair{IMAGE_SHOPSCREEN_SUN1, sunAngle}})
      if (image)
        g->DrawImageRotated(image, kSunX - image->GetWidth() / 2, kSunY - image->GetHeight() / 2, angle);
    if (hoveredOffer) {
      g->SetColor(Zuvi::Color(255, 255, 255, 150));
      // The offer is drawn with the same offset and scale as the pictured kitchen, so it appears
      // in its place there.
      hoveredOffer->Draw(*g, kitchenX, kitchenY, kitchenScaleX, kitchenScaleY);
    }
    g->SetTintImages(false);
    g->SetColor(Zuvi::Color::White);
  }

  Zuvi::Image* icon = hoveredOffer ? hoveredOffer->icon : hoveredHeroineOffer ? hoveredHeroineOffer->upgradeIcon : nullptr;
  if (icon) g->DrawImage(icon, kIconX, kIconY, kIconSize, kIconSize);

  if (heroine) {
    if (Zuvi::Image* sun = IMAGE_SHOPSCREEN_SUN_POSY) {
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, 122));
      g->DrawImageRotated(sun, kPosySunX - sun->GetWidth() / 2, kPosySunY - sun->GetHeight() / 2, -sunAngle);
      g->SetTintImages(false);
      g->SetColor(Zuvi::Color::White);
    }
    if (Zuvi::Image* under = IMAGE_POSY_ICON_UNDER)
      g->DrawImage(under, kPosySunX - under->GetWidth() / 2, kPosySunY - under->GetHeight() / 2);
    heroine->x = kPosyX;
    heroine->y = kPosyY;
    heroine->Draw(*g);
    heroine->Update(0.01f);
  }
  if (nextHeroine) {
    // Never drawn: only where the pointer finds the heroine offer.
    nextHeroine->x = kPosyX;
    nextHeroine->y = kNextPosyY;
  }

  DrawSign(g);
  // The buttons the layout made fade with the screen.
  std::vector<Zuvi::ButtonWidget*> present;
  // Empty slots are left out, so the fades get no null buttons.
  for (Zuvi::ButtonWidget* button : buttons)
    if (button) present.push_back(button);
  if (!finishing() && !fadeIn.IsDone()) fadeIn.Draw(g, &present);
  if (backgroundImage) g->DrawImage(backgroundImage, backgroundX, backgroundY);
  DrawWindows(g);
  g->SetColor(Zuvi::Color::White);
  if (finishing())
    fadeOut.Draw(g, &present);
  else if (!fadeIn.IsDone())
    fadeIn.Draw(g, &present);
}
