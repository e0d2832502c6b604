// A kitchen played by script as the board plays it: a cake baked, frosted
// and put on display, a second one thrown away, a third left in the oven
// and burnt by the next bake, the cookie oven's batch, the kitchen drawn all
// the while and torn down at the end.  Each cake has one owner at a time and
// is freed exactly once: the sanitizer build of this suite holds it to that.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoundResources.h"
#include "FakeBoard.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/cakes/Cake.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/kitchen/Trash.h"

namespace {

const char* kKitchen = R"(<K>
  <RenderBackground><Image img="IMAGE_LEVEL1_BG1"/><Image img="IMAGE_LEVEL1_BG2" y="300"/></RenderBackground>
  <CakeOvens>
    <CakeOven upgr_step="1" render_after="0" x_global="0" y_global="0" width_global="100" height_global="100" time="3"
              main_img="IMAGE_CAKEOVEN" main_door_img="IMAGE_CAKEOVEN_DOOR" cake_pt="0,20">
      <Form id="1" x="0" y="0" width="20" height="20" price="25" image="IMAGE_BUTTON_EGG"/>
    </CakeOven>
  </CakeOvens>
  <Frosters>
    <Froster upgr_step="1" render_after="0" x_global="200" y_global="0" width_global="100" height_global="100" time="2"
             main_img="IMAGE_FROSTER_LEVEL0" x="0" y="0" width="100" height="100">
      <Form id="1" x="0" y="0" width="20" height="20" price="15" image="IMAGE_FORM_1"
            image_anim="IMAGE_FROSTER_ANIM_1" count_anim_vert="32" pt_anim="10,0"/>
    </Froster>
  </Frosters>
  <OtherStuff>
    <DisplayCase upgr_step="1" render_after="1" x_global="400" y_global="300" width_global="200" height_global="100"
                 main_img="IMAGE_DISPLAYCASE1" main_sec_img="IMAGE_DISPLAYCASE2" x_main="0" y_main="0"
                 width_main="200" height_main="100">
      <FormShelf id="0" x="10" y="10" width="40" height="60"/>
    </DisplayCase>
    <Trash upgr_step="1" render_after="1" main_img="IMAGE_TRASH" hc="8" x_global="0" y_global="400" width_global="60"
           height_global="90" time="0.5"/>
    <CookieOven upgr_step="1" render_after="1" x_global="200" y_global="400" width_global="100" height_global="60" time="1"
                main_img="IMAGE_COOKIEOVEN">
      <FormShelf id="0" x="0" y="0" width="30" height="30"/>
      <FormShelf id="1" x="40" y="0" width="30" height="30"/>
    </CookieOven>
  </OtherStuff>
</K>)";

class KitchenScript : public ::testing::Test {
 protected:
  void SetUp() override {
    KitchenTest::FillCatalogue(catalogue);
    kitchen.catalogue = &catalogue;
    board.kitchen = &kitchen;
    // As the game shell starts a day: read with the offers, nothing bought.
    ASSERT_TRUE(kitchen.Load(files.Write("kitchen.xml", kKitchen), true));
    kitchen.ApplyUpgrades({}, true);
    kitchen.DropUnboughtElements();
    kitchen.PromoteCasesAndTrash();
    for (const auto& e : kitchen.elements) {
      switch (e->kind) {
        case KitchenElementKind::CakeOven: oven = static_cast<CakeOven*>(e.get()); break;
        case KitchenElementKind::Froster: froster = e.get(); break;
        case KitchenElementKind::DisplayCase: displayCase = e.get(); break;
        case KitchenElementKind::Trash: trash = static_cast<Trash*>(e.get()); break;
        case KitchenElementKind::CookieOven: cookieOven = e.get(); break;
        default: break;
      }
    }
    ASSERT_TRUE(oven && froster && displayCase && trash && cookieOven);
  }

  // Runs the kitchen for that long in board updates, drawing each one.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) {
      kitchen.Update(0.01f, board.cakes);
      kitchen.DrawBackground(rg.g, nullptr);
      kitchen.DrawTop(rg.g);
    }
  }
  // Chooses the oven's button and bakes; the new cake is in the oven.
  Cake* Bake() {
    EXPECT_TRUE(oven->HitTest(5.0f, 5.0f));
    oven->timeLeft = oven->time;
    Run(3.05f);
    EXPECT_NE(oven->cake, nullptr);
    return oven->cake;
  }

  GameTest::TestGameApp app;
  GameTest::BoundResources resources{40, 40};
  GameTest::FakeBoard board;
  KitchenTest::ScratchFiles files;
  CakeCatalogue catalogue;
  KitchenEnvironment kitchen;
  GameTest::RecordingGraphics rg;
  CakeOven* oven = nullptr;
  KitchenElement* froster = nullptr;
  KitchenElement* displayCase = nullptr;
  Trash* trash = nullptr;
  KitchenElement* cookieOven = nullptr;
};

TEST_F(KitchenScript, BakeFrostDisplayTrashAndBurnEachCakeFreedOnce) {
  kitchen.EnableAll();

  // Baked: the oven's new cake is in play and has its base.
  Cake* first = Bake();
  ASSERT_EQ(first->layers.size(), 1u);
  EXPECT_EQ(first->layers[0]->cakeTypeId, 1);
  EXPECT_TRUE(board.cakes.Contains(first));

  // Frosted: the heroine carries it to the froster and presses its button.
  oven->cake = nullptr;
  froster->cake = first;
  froster->timeLeft = froster->time;
  EXPECT_TRUE(kitchen.ApplyOptionAt(205.0f, 5.0f));
  Run(2.1f);
  EXPECT_EQ(first->layers.size(), 2u);
  EXPECT_EQ(first->Price(), 40);

  // On display: the slot owns it now.
  froster->cake = nullptr;
  auto* slot = static_cast<FormShelf*>(kitchen.OptionAt(415.0f, 315.0f));
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(board.cakes.Release(first));
  slot->cake = first;
  EXPECT_EQ(kitchen.DisplayedCakes(), std::vector<Cake*>{first});

  // Thrown away: gone from play on the next update.
  Cake* second = Bake();
  oven->cake = nullptr;
  trash->cake = second;
  trash->timeLeft = trash->time;
  Run(0.01f);
  EXPECT_FALSE(board.cakes.Contains(second));
  EXPECT_EQ(trash->cake, nullptr);

  // Left in the oven and burnt by the next bake: charged once, and the
  // loss recorded is what the money paid.
  board.money.total = 100;
  Cake* third = Bake();
  const int price = third->Price();
  Cake* fourth = Bake();
  EXPECT_EQ(board.cakes.Size(), 1u) << "the burnt cake is gone, the new one in play";
  EXPECT_EQ(board.lossCalls, std::vector<int>{price});
  EXPECT_EQ(board.money.total, 100 - price);

  // The cookie oven's batch stands on its slots with its cookie layers.
  Run(2.1f);
  EXPECT_EQ(static_cast<FormShelf*>(cookieOven->options[0])->cake->layers.size(), 1u);
  EXPECT_EQ(kitchen.CakesLeft(), (std::vector<Cake*>{fourth, first}));

  // Torn down: the slots free the displayed cake and the cookies, the
  // board's list the one in the oven.
  kitchen.Clear();
  EXPECT_EQ(board.cakes.Size(), 1u);
}

}  // namespace
