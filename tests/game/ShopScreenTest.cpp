// The shop on the game's test kit, over a small career of its own: an oven
// with two further steps, a TV set not yet bought, a display case with no
// further step, and Posy with two steps.  Its layout file, the offers the
// game shell opens it with, what the pointer and clicks choose, the buy
// button, the purchases and their message, and the way out to the board.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/dialogs/MessageDialog.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ShopScreen.h"

namespace {

namespace fs = std::filesystem;
using GameTest::RecordingGraphics;
using GameTest::SizedImage;
using GameTest::TestFont;

const char kLayout[] = R"(<RenderBackground x="10" y="20" scale_x="0.5" scale_y="0.75" music="music\shop.ogg">
  <Image guid="background" img="IMAGE_SHOPSCREEN_BK_CAREER" x="1" y="2"/>
  <Image guid="background_upgr" img="IMAGE_SHOPSCREEN_BK_UPGR" x="3" y="4"/>
  <Image guid="sign" img="IMAGE_ROTATED_ARROW" wc="1" hc="8"/>
  <Image guid="other" img="IMAGE_SHOPSCREEN_SUN1"/>
  <Window guid="description" x="600" y="100" w="180" h="120" text="unshown" spacing="2"/>
  <Window guid="name" x="600" y="60" w="180" h="30"/>
  <Window guid="price" x="600" y="240" w="180" h="30" text="Price: "/>
  <Window guid="lives" x="600" y="300" w="180" h="30" text="Lives: "/>
  <Window guid="count" x="600" y="340" w="180" h="30" text="Points: "/>
  <Window guid="money" x="600" y="380" w="180" h="30" text="Cash: " spacing="-3"/>
  <Window guid="weather" x="1" y="1" w="1" h="1" text="ignored"/>
  <Button guid="finish" text="Open the shop" img="IMAGE_SHOPSCREEN_BUTTON_BUY" x="600" y="520" w="180" h="50"/>
  <Button guid="buy" text="Buy" img="IMAGE_SHOPSCREEN_BUTTON_BUY" img_over="IMAGE_SHOPSCREEN_BUTTON_BUY_OVER"
          img_dis="IMAGE_SHOPSCREEN_BUTTON_BUY_DIS" x="600" y="450" w="180" h="50"/>
  <Button guid="sell" text="no such button" x="0" y="0" w="1" h="1"/>
</RenderBackground>
)";

// The kitchen at scale 1 (the shop's layout in these tests places it so).
const char kPlainLayout[] =
    R"(<RenderBackground x="0" y="0" scale_x="1" scale_y="1"><Image guid="sign" img="IMAGE_ROTATED_ARROW" wc="1" hc="8"/>
<Button guid="finish" text="Go" x="600" y="520" w="180" h="50"/><Button guid="buy" text="Buy" x="600" y="450" w="180" h="50"/>
</RenderBackground>)";

const char kKitchen[] = R"(<Kitchen>
  <RenderBackground><Image img="IMAGE_LEVEL1_BG1" x="0" y="0"/></RenderBackground>
  <CakeOvens><CakeOven guid="oven" upgr_step="1" name="Oven" x_global="100" y_global="100" width_global="100"
    height_global="100" x_main="100" y_main="100" width_main="80" height_main="60"/></CakeOvens>
  <OtherStuff>
    <TVSet guid="tv" upgr_step="0" name="TV" x_global="300" y_global="100" width_global="100" height_global="100"/>
    <DisplayCase guid="case" upgr_step="1" x_global="100" y_global="300" width_global="100" height_global="100"/>
  </OtherStuff>
</Kitchen>)";

const char kUpgrades[] = R"(<LevelAddEnv>
  <CakeOven guid="oven" upgr_step="2" name="Oven two" description="Faster" ext_description="The oven is faster now"
    purchase_points="300" icon="IMAGE_CAKEOVEN_UPGR1"/>
  <CakeOven guid="oven" upgr_step="3" name="Oven three" ext_description="The oven is fastest now" purchase_points="500"/>
  <TVSet guid="tv" upgr_step="1" name="TV one" ext_description="A TV for the customers" purchase_points="301"/>
  <Avatar guid="posy" upgr_step="1" name="Sneakers" ext_description="New sneakers" purchase_points="50"
    icon="IMAGE_POSY_UPGR1"/>
  <Avatar guid="posy" upgr_step="2" name="Skates" ext_description="Skates!" purchase_points="80"/>
</LevelAddEnv>)";

std::string HeroineFile() {
  std::string text = "<Avatar speed=\"4\" cakelines=\"9\">";
  for (int i = 0; i < 18; ++i) text += "<Animation image=\"IMAGE_POSY_SOUTH\" scale=\"1\" count=\"1\" is_vertical=\"1\"/>";
  return text + "</Avatar>";
}

const char kPaths[] = R"(<Nodes count="1"><Point id="0" x="430" y="350"/></Nodes><Connections/>)";

template <typename T>
class Bound {
 public:
  Bound(T*& slot, T* value) : slot_(slot), saved_(slot) { slot = value; }
  ~Bound() { slot_ = saved_; }
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;

 private:
  T*& slot_;
  T* saved_;
};

// Distinct sound ids for the test's length.
class SoundIds {
 public:
  SoundIds() : saved_{SOUND_SELECT, SOUND_LEVEL_BUY} {
    SOUND_SELECT = 11;
    SOUND_LEVEL_BUY = 12;
  }
  ~SoundIds() {
    SOUND_SELECT = saved_[0];
    SOUND_LEVEL_BUY = saved_[1];
  }

 private:
  int saved_[2];
};

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(TEST_HOME_DIR) /
           ("shop_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    Write("layout.xml", kLayout);
    Write("plain.xml", kPlainLayout);
    Write("kitchen.xml", kKitchen);
    Write("upgrades.xml", kUpgrades);
    Write("avatar.xml", HeroineFile());
    Write("paths.xml", kPaths);

    app = std::make_unique<GameTest::TestGameApp>();
    CareerLevel level;
    level.upgradesFile = Path("upgrades.xml");
    level.pathsFile = Path("paths.xml");
    for (int s = 0; s < kSubLevelsPerLevel; ++s) {
      SubLevelInfo sub;
      sub.id = s;
      sub.name = "Day " + std::to_string(s + 1);
      sub.endTime = 100;
      sub.kitchenFile = Path("kitchen.xml");
      sub.heroineFile = Path("avatar.xml");
      sub.pathsFile = Path("paths.xml");
      level.subLevels.push_back(sub);
    }
    app->career.levels.push_back(level);
    app->career.level = 0;
    app->career.subLevel = 1;
    PlayerProfile& player = app->career.CurrentPlayer();
    for (auto& row : player.results)
      for (int32_t& result : row) result = -1;
    player.results[0][0] = 1;
    player.results[0][1] = 1;
    player.results[0][2] = 0;
    player.cash = 1000;
  }
  void TearDown() override {
    if (shop) {
      if (app->widgetManager->HasChild(shop)) app->widgetManager->RemoveWidget(shop);
      delete shop;
    }
    app.reset();
    fs::remove_all(root);
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name, std::ios::binary) << text; }
  std::string Path(const std::string& name) const { return (root / name).string(); }
  PlayerProfile& Player() { return app->career.CurrentPlayer(); }

  // The shop as the game shell opens it, over the plain layout, with its
  // opening fade done.
  ShopScreen* Open(const std::string& layout = "plain.xml") {
    shop = new ShopScreen(app.get());
    shop->LoadShopFile(Path(layout));
    shop->heroine->Load(Path("avatar.xml"), "");
    shop->nextHeroine->Load(Path("avatar.xml"), "");
    shop->kitchen.heroine = shop->heroine.get();
    shop->kitchen.Load(Path("kitchen.xml"), false);
    shop->kitchen.ApplyUpgrades(Player().upgrades, false);
    shop->offerKitchen.Load(Path("kitchen.xml"), false);
    shop->PrepareOffers();
    shop->Resize(0, 0, 800, 600);
    app->widgetManager->AddWidget(shop);
    for (int frames = 0; frames < 300 && !shop->fadeIn.IsDone(); ++frames) Frame();
    EXPECT_TRUE(shop->fadeIn.IsDone());
    return shop;
  }
  void Frame() {
    RecordingGraphics rg;
    shop->Draw(&rg.g);
    app->Advance(10);
    shop->Update();
  }
  KitchenElement* Current(const std::string& guid) {
    for (const auto& e : shop->kitchen.elements)
      if (e->guid == guid) return e.get();
    return nullptr;
  }
  KitchenElement* Offer(const std::string& guid) {
    for (const auto& e : shop->offerKitchen.elements)
      if (e->guid == guid) return e.get();
    return nullptr;
  }
  // A click where the pointer is, as the framework delivers it.
  void Click(int x, int y) {
    shop->MouseMove(x, y);
    shop->MouseDown(x, y, 1);
    shop->MouseUp(x, y, 1);
  }
  // Chooses an offer, then presses the buy button with the pointer on it.
  void Buy(int x, int y) {
    Click(x, y);
    shop->MouseMove(650, 470);
    shop->Update();
    shop->ButtonClicked(ShopScreen::kBuy);
  }
  bool BuyEnabled() { return !shop->buttons[ShopScreen::kBuy]->mDisabled; }
  MessageDialog* Message() { return dynamic_cast<MessageDialog*>(app->FindDialog(1)); }
  int Count(int sound) const {
    int n = 0;
    for (int s : app->effects) n += s == sound;
    return n;
  }

  fs::path root;
  std::unique_ptr<GameTest::TestGameApp> app;
  ShopScreen* shop = nullptr;
  // Pictures an earlier test's freed group left behind are none here.
  UnboundImages unbound;
  SizedImage background{800, 600}, posy{60, 100}, arrow{40, 320}, box{560, 400}, button{220, 44}, icon{150, 150};
  Bound<Zuvi::Image> boundBackground{IMAGE_LEVEL1_BG1, &background}, boundPosy{IMAGE_POSY_SOUTH, &posy},
      boundArrow{IMAGE_ROTATED_ARROW, &arrow}, boundBox{IMAGE_SHOPSCREEN_DIALOG, &box},
      boundButton{IMAGE_SHOPSCREEN_BUTTON_BUY, &button}, boundIcon{IMAGE_CAKEOVEN_UPGR1, &icon};
  TestFont font;
  SoundIds sounds;
  Bound<Zuvi::Font> boundDefault{FONT_DEFAULT, &font}, boundDialog{FONT_DIALOG16, &font};
};

// Where the pointer finds them: the oven, the TV set, the display case and
// Posy (the offered heroine stands 50 px below the drawn one).
constexpr int kOvenX = 150, kOvenY = 150, kTvX = 350, kTvY = 150, kCaseX = 150, kCaseY = 350;
constexpr int kPosyX = 430, kPosyY = 340;

TEST_F(ShopTest, LayoutFilePlacesKitchenWindowsImagesAndButtons) {
  SizedImage frame(800, 600), upgrade(300, 300), buy(180, 50), over(180, 50), off(180, 50);
  Bound<Zuvi::Image> b1(IMAGE_SHOPSCREEN_BK_CAREER, &frame), b2(IMAGE_SHOPSCREEN_BK_UPGR, &upgrade),
      b3(IMAGE_SHOPSCREEN_BUTTON_BUY, &buy), b4(IMAGE_SHOPSCREEN_BUTTON_BUY_OVER, &over),
      b5(IMAGE_SHOPSCREEN_BUTTON_BUY_DIS, &off);
  shop = new ShopScreen(app.get());
  ASSERT_TRUE(shop->LoadShopFile(Path("layout.xml")));
  EXPECT_EQ(std::vector<float>({float(shop->kitchenX), float(shop->kitchenY), shop->kitchenScaleX, shop->kitchenScaleY}),
            std::vector<float>({10, 20, 0.5f, 0.75f}));
  EXPECT_EQ(shop->fadeIn.musicName, "music\\shop.ogg");
  EXPECT_EQ(shop->backgroundImage, &frame);
  EXPECT_EQ(std::vector<int>({shop->backgroundX, shop->backgroundY, shop->upgradeBackgroundX, shop->upgradeBackgroundY}),
            std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(shop->upgradeBackgroundImage, &upgrade);
  ASSERT_EQ(shop->signImage, &arrow);
  EXPECT_EQ(arrow.GetRows(), 8);
  EXPECT_EQ(arrow.GetColumns(), 1);

  const std::vector<std::string> texts = {"unshown", "", "Price: ", "Lives: ", "Points: ", "Cash: "};
  const std::vector<int> ys = {100, 60, 240, 300, 340, 380}, spacings = {2, 0, 0, 0, 0, -3};
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shop->windows[i].text, texts[i]);
    EXPECT_EQ(shop->windows[i].y, ys[i]);
    EXPECT_EQ(shop->windows[i].spacing, spacings[i]);
  }

  Zuvi::ButtonWidget* finish = shop->buttons[ShopScreen::kFinish];
  Zuvi::ButtonWidget* buyButton = shop->buttons[ShopScreen::kBuy];
  ASSERT_TRUE(finish && buyButton);
  EXPECT_EQ(finish->mId, 0);
  EXPECT_EQ(finish->mLabel, "Open the shop");
  EXPECT_EQ(finish->mOverImage, nullptr);
  EXPECT_EQ(buyButton->mId, 1);
  EXPECT_EQ(buyButton->mLabel, "Buy");
  EXPECT_EQ(std::vector<Zuvi::Image*>({buyButton->mButtonImage, buyButton->mOverImage, buyButton->mDisabledImage}),
            std::vector<Zuvi::Image*>({&buy, &over, &off}));
  EXPECT_EQ(std::vector<int>({buyButton->mX, buyButton->mY, buyButton->mWidth, buyButton->mHeight}),
            std::vector<int>({600, 450, 180, 50}));
  EXPECT_TRUE(buyButton->mWantsHandCursor);
  delete shop;

  // Without the file: no frame, sign, windows or buttons.
  shop = new ShopScreen(app.get());
  EXPECT_FALSE(shop->LoadShopFile(Path("none.xml")));
  EXPECT_EQ(shop->backgroundImage, nullptr);
  EXPECT_EQ(shop->signImage, nullptr);
  EXPECT_EQ(shop->buttons[0], nullptr);
  EXPECT_EQ(shop->buttons[1], nullptr);
}

// The game shell makes the first open sub-level current and opens the shop
// on the player's kitchen: unbought machines dimmed, each offer at the next
// step, Posy's offer gone once she has her last step.
TEST_F(ShopTest, ShowShopOffersTheNextStepOfEveryMachineAndOfPosy) {
  struct Case {
    std::vector<UpgradeEntry> owned;
    int ovenOffer, tvOffer;
    int posyOffer;  // -1: no offer
  };
  const std::vector<Case> cases = {
      {{}, 2, 1, 1},
      {{{"oven", 2}, {"posy", 1}}, 3, 1, 2},
      {{{"oven", 3}, {"tv", 1}, {"posy", 2}}, 3, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ovenOffer * 10 + c.posyOffer);
    Player().upgrades = c.owned;
    app->career.subLevel = 1;
    app->ShowShop();
    shop = app->shopScreen;
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(app->career.subLevel, 3);
    EXPECT_TRUE(app->widgetManager->HasChild(shop));
    EXPECT_EQ(app->widgetManager->mFocusWidget, shop);

    EXPECT_EQ(Offer("oven")->upgradeStep, c.ovenOffer);
    EXPECT_EQ(Offer("tv")->upgradeStep, c.tvOffer);
    EXPECT_EQ(Offer("case")->upgradeStep, 1);
    for (const auto& e : shop->kitchen.elements) EXPECT_EQ(e->dimmed, e->upgradeStep == 0) << e->guid;
    if (c.posyOffer < 0) {
      EXPECT_EQ(shop->nextHeroine, nullptr);
    } else {
      ASSERT_NE(shop->nextHeroine, nullptr);
      EXPECT_EQ(shop->nextHeroine->upgradeLevel, c.posyOffer);
    }
    shop = nullptr;  // the application deletes it with the next one
  }
}

// Pointing shows an offer and a click chooses it; the display case (no
// further step) is no offer.  Only the chosen offer's price against the
// cash enables the buy button.
TEST_F(ShopTest, BuyButtonFollowsTheChosenOfferAndTheCash) {
  Open();
  shop->MouseMove(kOvenX, kOvenY);
  EXPECT_EQ(shop->hoveredOffer, Offer("oven"));
  EXPECT_EQ(app->cursorId, 1);
  shop->Update();
  EXPECT_FALSE(BuyEnabled()) << "nothing chosen yet";
  Click(kCaseX, kCaseY);
  EXPECT_EQ(shop->hoveredOffer, nullptr);
  EXPECT_EQ(shop->selectedOffer, nullptr);
  EXPECT_EQ(app->cursorId, 0);

  struct Case {
    int x, y, cash;
    bool enabled;
  };
  for (const Case& c : {Case{kOvenX, kOvenY, 300, true}, Case{kOvenX, kOvenY, 299, false},
                        Case{kTvX, kTvY, 300, false}, Case{kTvX, kTvY, 301, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + " cash " + std::to_string(c.cash));
    Player().cash = c.cash;
    Click(c.x, c.y);
    shop->Update();
    EXPECT_EQ(BuyEnabled(), c.enabled);
  }
}

// The regression: a dear chosen offer and a cheap one under the pointer on
// the way to the button.  Nothing is bought.
TEST_F(ShopTest, UnaffordableChoiceIsNotBoughtWhilePointingAtACheaperOne) {
  Open();
  Player().cash = 300;
  Click(kTvX, kTvY);  // 301
  shop->MouseMove(kOvenX, kOvenY);  // 300, affordable
  shop->Update();
  EXPECT_FALSE(BuyEnabled());
  shop->ButtonClicked(ShopScreen::kBuy);
  EXPECT_EQ(Player().cash, 300);
  EXPECT_TRUE(Player().upgrades.empty());
  EXPECT_EQ(Message(), nullptr);
  EXPECT_EQ(Count(SOUND_LEVEL_BUY), 0);
  EXPECT_EQ(Current("tv")->upgradeStep, 0);
}

TEST_F(ShopTest, PurchasesTakeTheCashRecordTheStepAndShowTheChosenOffer) {
  Open();
  Player().upgrades = {{"case", 1}};
  // The oven twice: its step is listed once, at the higher step; the
  // selection stays while a further step exists.
  Buy(kOvenX, kOvenY);
  EXPECT_EQ(Player().cash, 700);
  EXPECT_EQ(Current("oven")->upgradeStep, 2);
  EXPECT_EQ(shop->selectedOffer, Offer("oven"));
  EXPECT_EQ(Offer("oven")->upgradeStep, 3);
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->description, "The oven is faster now");
  EXPECT_EQ(Message()->picture, &icon);
  EXPECT_EQ(std::vector<int>({Message()->mX, Message()->mY}), std::vector<int>({120, 100}));
  app->CloseDialogById(1);

  // Pointing at the TV set on the way to the button changes nothing.
  Click(kOvenX, kOvenY);
  shop->MouseMove(kTvX, kTvY);
  shop->Update();
  shop->ButtonClicked(ShopScreen::kBuy);
  EXPECT_EQ(Player().cash, 200);
  ASSERT_NE(Message(), nullptr);
  EXPECT_EQ(Message()->description, "The oven is fastest now");
  EXPECT_EQ(Player().upgrades, (std::vector<UpgradeEntry>{{"case", 1}, {"oven", 3}}));
  // The last step: the selection goes, the sign with it, and buying is off.
  EXPECT_EQ(shop->selectedOffer, nullptr);
  EXPECT_EQ(shop->selectedCurrent, nullptr);
  EXPECT_EQ(shop->hoveredOffer, nullptr);
  EXPECT_FALSE(BuyEnabled());
  EXPECT_EQ(Count(SOUND_LEVEL_BUY), 2);

  // A machine not yet bought is undimmed once bought.
  EXPECT_TRUE(Current("tv")->dimmed);
  Player().cash = 301;
  Buy(kTvX, kTvY);
  EXPECT_FALSE(Current("tv")->dimmed);
  EXPECT_EQ(Player().cash, 0);
}

TEST_F(ShopTest, BuyingPosysLastStepEndsHerOffer) {
  Open();
  Frame();  // places Posy and her offer
  shop->MouseMove(kPosyX, kPosyY);
  EXPECT_EQ(shop->hoveredHeroineOffer, shop->nextHeroine.get());
  Buy(kPosyX, kPosyY);
  EXPECT_EQ(Player().cash, 950);
  EXPECT_EQ(shop->heroine->upgradeLevel, 1);
  ASSERT_NE(shop->nextHeroine, nullptr);
  EXPECT_EQ(shop->selectedHeroineOffer, shop->nextHeroine.get()) << "her next step stays chosen";
  EXPECT_EQ(Message()->description, "New sneakers");
  Frame();
  shop->MouseMove(650, 470);
  shop->Update();
  shop->ButtonClicked(ShopScreen::kBuy);
  EXPECT_EQ(Player().cash, 870);
  EXPECT_EQ(Message()->description, "Skates!");
  EXPECT_EQ(shop->nextHeroine, nullptr);
  EXPECT_EQ(shop->selectedHeroineOffer, nullptr);
  EXPECT_EQ(shop->selectedHeroineCurrent, nullptr);
  EXPECT_FALSE(BuyEnabled());
  Frame();
  shop->MouseMove(kPosyX, kPosyY);
  EXPECT_EQ(shop->hoveredHeroineOffer, nullptr);
  EXPECT_EQ(app->cursorId, 0);
  EXPECT_EQ(Player().upgrades, (std::vector<UpgradeEntry>{{"posy", 2}}));
}

// The hovered offer turns in its sunburst with its icon and its texts in the
// windows; the sign stands over the chosen machine.
TEST_F(ShopTest, DrawShowsTheHoveredOfferAndTheSign) {
  SizedImage sun1(200, 200), sun2(220, 220);
  Bound<Zuvi::Image> b1(IMAGE_SHOPSCREEN_SUN1, &sun1), b2(IMAGE_SHOPSCREEN_SUN2, &sun2);
  Open("layout.xml");
  // The layout's kitchen is at (10, 20), half wide and three quarters high.
  Click(10 + kOvenX / 2, 20 + kOvenY * 3 / 4);
  font.log->clear();
  RecordingGraphics rg;
  shop->Draw(&rg.g);
  ASSERT_EQ(rg.screen.Of(&sun1).size(), 1u);
  EXPECT_EQ(rg.screen.Of(&sun1)[0].dest.mX, 25);
  EXPECT_EQ(rg.screen.Of(&sun2)[0].dest.mY, 240);
  ASSERT_EQ(rg.screen.Of(&icon).size(), 1u);
  EXPECT_EQ(rg.screen.Of(&icon)[0].dest, Zuvi::Rect(50, 275, 150, 150));
  // The sign: its foot on the centre of the oven's main rectangle from its
  // global corner, in the kitchen's place.
  const KitchenElement* oven = Current("oven");
  const float px = float(oven->xGlobal) + float(oven->mainWidth) / 2, py = float(oven->yGlobal) + float(oven->mainHeight) / 2;
  ASSERT_EQ(rg.screen.Of(&arrow).size(), 1u);
  EXPECT_EQ(rg.screen.Of(&arrow)[0].dest, Zuvi::Rect(int(px * 0.5f + 10 - 20), int(py * 0.75f + 20 - 40), 40, 40));
  std::vector<std::string> texts;
  for (const TestFont::Text& t : *font.log) texts.push_back(t.text);
  for (const char* expected : {"Faster", "Oven two", "Price: 300", "Lives: 4", "Points: 0", "Cash: 1000"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

// The finish button closes the shop; once its fade is done the board of the
// current sub-level starts.
TEST_F(ShopTest, FinishLeavesForTheBoard) {
  app->ShowShop();
  shop = app->shopScreen;
  for (int frames = 0; frames < 300 && !shop->fadeIn.IsDone(); ++frames) Frame();
  shop->ButtonClicked(ShopScreen::kFinish);
  EXPECT_EQ(Count(SOUND_SELECT), 1);
  EXPECT_TRUE(shop->finishing());
  shop->MouseDown(kOvenX, kOvenY, 1);
  EXPECT_EQ(shop->selectedOffer, nullptr) << "no choice while leaving";
  for (int frames = 0; frames < 300 && !shop->HasHandedBack(); ++frames) Frame();
  EXPECT_TRUE(shop->HasHandedBack());
  EXPECT_FALSE(app->widgetManager->HasChild(shop));
  ASSERT_NE(app->board, nullptr);
  EXPECT_EQ(app->board->levelName, "Day 3");
  shop = nullptr;
}

// No shop before the first day of the career; before any other day the
// shop opens on the first open day.
TEST_F(ShopTest, ShopOrBoardBeforeADay) {
  Player().results[0][0] = 0;
  app->career.subLevel = 1;
  app->ShowShopOrStartLevel();
  EXPECT_EQ(app->shopScreen, nullptr);
  ASSERT_NE(app->board, nullptr);
  EXPECT_EQ(app->board->levelName, "Day 1");

  Player().results[0][0] = 1;
  Player().results[0][1] = 0;
  app->career.subLevel = 5;
  app->ShowShopOrStartLevel();
  ASSERT_NE(app->shopScreen, nullptr);
  EXPECT_EQ(app->career.subLevel, 2);
}

// --- the shop as the game draws it, for scripts/shots.sh --------------------------------

class ShopShots : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
    app->hasFocus = true;
    app->SetActiveTime(1000);
    FinishTitle();
    app->ProcessDeferredDeletions();
    app->SwitchLevelGroup(0);
  }
  // Every visible top-level widget, bottom first, into shop/<name>;
  // answers the number of colours seen on a coarse grid.
  int Shoot(const std::string& name) {
    Zuvi::MemoryImage screen;
    screen.Create(800, 600);
    Zuvi::Graphics g(&screen);
    for (Zuvi::Widget* w : app->widgetManager->mChildren) {
      if (!w->mVisible) continue;
      Zuvi::Graphics c(g);
      c.Translate(w->mX, w->mY);
      c.ClipRect(0, 0, w->mWidth, w->mHeight);
      w->Draw(&c);
    }
    WriteSheet(screen, ShotsDir("shop") + "/" + name);
    std::set<uint32_t> colours;
    for (int y = 0; y < 600; y += 10)
      for (int x = 0; x < 800; x += 10) colours.insert(screen.GetBits()[y * 800 + x] & 0xFFFFFFu);
    return static_cast<int>(colours.size());
  }
  void Frame(ShopScreen* shop) {
    Zuvi::MemoryImage scratch;
    scratch.Create(800, 600);
    Zuvi::Graphics g(&scratch);
    shop->Draw(&g);
    app->Advance(10);
    shop->Update();
  }
};

// Day 2 of the home town with 450 in cash: the oven pointed at and chosen
// (its next step over the kitchen, the sunburst, the sign), Posy's offer,
// and the message after the oven is bought.
TEST_F(ShopShots, HoveredOfferSignAndPurchaseMessage) {
  CareerData& career = app->career;
  career.level = 0;
  PlayerProfile& player = career.CurrentPlayer();
  for (auto& row : player.results)
    for (int32_t& result : row) result = -1;
  player.results[0][0] = 1;
  player.results[0][1] = 0;
  player.cash = 450;
  player.upgrades.clear();
  app->ShowShop();
  ShopScreen* shop = app->shopScreen;
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->buttons[ShopScreen::kFinish], nullptr);
  for (int frames = 0; frames < 300 && !shop->fadeIn.IsDone(); ++frames) Frame(shop);

  // The first machine with an offer, at the centre of where it is drawn.
  KitchenElement* oven = nullptr;
  for (const auto& e : shop->kitchen.elements)
    if (e->kind == KitchenElementKind::CakeOven) oven = e.get();
  ASSERT_NE(oven, nullptr);
  const int x = static_cast<int>((oven->xGlobal + oven->widthGlobal / 2) * shop->kitchenScaleX) + shop->kitchenX;
  const int y = static_cast<int>((oven->yGlobal + oven->heightGlobal / 2) * shop->kitchenScaleY) + shop->kitchenY;
  shop->MouseMove(x, y);
  shop->MouseDown(x, y, 1);
  shop->MouseUp(x, y, 1);
  ASSERT_NE(shop->selectedOffer, nullptr);
  for (int i = 0; i < 40; ++i) Frame(shop);  // the suns turn
  shop->Update();
  EXPECT_FALSE(shop->buttons[ShopScreen::kBuy]->mDisabled);
  EXPECT_GT(Shoot("hovered-offer.png"), 30);

  shop->MouseMove(430, 390);
  ASSERT_NE(shop->hoveredHeroineOffer, nullptr);
  EXPECT_GT(Shoot("posy-offer.png"), 30);

  shop->MouseMove(x, y);
  shop->ButtonClicked(ShopScreen::kBuy);
  ASSERT_NE(app->FindDialog(1), nullptr);
  EXPECT_LT(player.cash, 450);
  app->widgetManager->UpdateWidgets();
  EXPECT_GT(Shoot("purchase-message.png"), 30);
  app->CloseDialogById(1);
  app->ProcessDeferredDeletions();
}

}  // namespace
