// What every kitchen element shares: its readers, its buttons and slots, the
// button hit test, the marks drawn over it and the list of cakes in play.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "BoundResources.h"
#include "CountedLayer.h"
#include "GameTestKit.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeList.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/CookieOven.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/Froster.h"
#include "game/kitchen/KitchenElement.h"

namespace {

using GameTest::RecordingGraphics;

Zuvi::XMLItem Item(std::initializer_list<std::pair<const char*, const char*>> attributes) {
  Zuvi::XMLItem item;
  item.type = Zuvi::XML_ITEM_START;
  for (const auto& [name, value] : attributes) item.attributeMap[name] = value;
  return item;
}

TEST(KitchenElementReaders, MachinesReadOnlyTheAttributesPresent) {
  GameTest::BoundResources resources;
  std::unique_ptr<Froster> froster(Froster::Create(Item({{"name", "Froster"},
                                                         {"main_img", "IMAGE_CLICKED"},
                                                         {"x_global", "100"},
                                                         {"height_global", "80"},
                                                         {"x", "5"},
                                                         {"height", "60"},
                                                         {"associate_point", "7"},
                                                         {"time", "2.5"},
                                                         {"cake_pt", "-3,12"},
                                                         {"flash", "2"},
                                                         {"render_after", "1"},
                                                         {"upgr_step", "1"},
                                                         {"guid", "frost-a"}})));
  EXPECT_EQ(froster->kind, KitchenElementKind::Froster);
  EXPECT_EQ(froster->name, "Froster");
  EXPECT_EQ(froster->mainImage, IMAGE_CLICKED);
  // The x_global group: the members not given read as 0.
  EXPECT_EQ(froster->xGlobal, 100);
  EXPECT_EQ(froster->yGlobal, 0);
  EXPECT_EQ(froster->widthGlobal, 0);
  EXPECT_EQ(froster->heightGlobal, 80);
  // The froster's main rectangle: each of x, y, width, height on its own.
  EXPECT_EQ(froster->mainX, 5);
  EXPECT_EQ(froster->mainHeight, 60);
  EXPECT_EQ(froster->associatePoint, 7);
  EXPECT_FLOAT_EQ(froster->time, 2.5f);
  EXPECT_FLOAT_EQ(froster->cakeX, -3.0f);
  EXPECT_FLOAT_EQ(froster->cakeY, 12.0f);
  EXPECT_TRUE(froster->flash);
  EXPECT_EQ(froster->layerIndex, 1);
  EXPECT_EQ(froster->upgradeStep, 1);
  EXPECT_EQ(froster->guid, "frost-a");
  EXPECT_TRUE(froster->active);

  // An upgrade naming only the time changes the time, stops the work and
  // keeps everything else.
  froster->timeLeft = 1.0f;
  froster->Read(Item({{"time", "1.5"}}));
  EXPECT_FLOAT_EQ(froster->time, 1.5f);
  EXPECT_EQ(froster->timeLeft, 0.0f);
  EXPECT_EQ(froster->name, "Froster");
  EXPECT_EQ(froster->xGlobal, 100);
  EXPECT_EQ(froster->mainHeight, 60);
  EXPECT_EQ(froster->mainImage, IMAGE_CLICKED);
  EXPECT_FLOAT_EQ(froster->cakeX, -3.0f);
  EXPECT_EQ(froster->guid, "frost-a");

  // The cookie oven's main rectangle is the x_main group, and it has no cake
  // point; it starts inactive.
  std::unique_ptr<CookieOven> cookies(CookieOven::Create(
      Item({{"x", "9"}, {"x_main", "4"}, {"height_main", "30"}, {"cake_pt", "5,5"}, {"main_thrd_img", "IMAGE_CLICKED"}})));
  EXPECT_EQ(cookies->mainX, 4);
  EXPECT_EQ(cookies->mainY, 0);
  EXPECT_EQ(cookies->mainHeight, 30);
  EXPECT_EQ(cookies->cakeX, 0.0f);
  EXPECT_EQ(cookies->thirdImage, IMAGE_CLICKED);
  EXPECT_FALSE(cookies->active);

  // The cake oven's main rectangle repeats the global one.
  std::unique_ptr<CakeOven> oven(CakeOven::Create(Item(
      {{"x_global", "10"}, {"y_global", "20"}, {"width_global", "30"}, {"height_global", "40"}, {"x", "99"}})));
  EXPECT_EQ(oven->mainX, 10);
  EXPECT_EQ(oven->mainY, 20);
  EXPECT_EQ(oven->mainWidth, 30);
  EXPECT_EQ(oven->mainHeight, 40);

  // Unknown image names give no image.
  std::unique_ptr<Decoration> station(Decoration::Create(Item({{"main_img", "IMAGE_NOT_THERE"}, {"icon", ""}})));
  EXPECT_EQ(station->mainImage, nullptr);
  EXPECT_EQ(station->icon, nullptr);
}

TEST(KitchenElementReaders, FormsAndSlots) {
  GameTest::BoundResources resources;
  std::unique_ptr<Form> plain(Form::Create(Item({{"name", "Choc"},
                                                 {"id", "3"},
                                                 {"image", "IMAGE_CLICKED"},
                                                 {"x", "1"},
                                                 {"y", "2"},
                                                 {"width", "30"},
                                                 {"height", "40"},
                                                 {"purchase_points", "15"}})));
  EXPECT_EQ(plain->id, 3);
  EXPECT_EQ(plain->image, IMAGE_CLICKED);
  EXPECT_EQ(plain->price, 25) << "the price without a price attribute";
  EXPECT_EQ(plain->workAnimation, nullptr);
  EXPECT_EQ(plain->width, 30);
  EXPECT_EQ(plain->purchasePoints, 15);

  // The work animation's grid belongs to the shared image; a count below 1
  // would leave cells of no size.
  struct Case {
    const char* rows;
    const char* columns;
    int wantRows, wantColumns;
  } cases[] = {{"1", "32", 1, 32}, {nullptr, "21", 1, 21}, {"0", "-4", 1, 1}, {nullptr, nullptr, 1, 1}};
  for (const Case& c : cases) {
    Zuvi::XMLItem item = Item({{"image_anim", "IMAGE_READYCIRCLE"}, {"pt_anim", "12,-8"}, {"price", "7"}});
    if (c.rows) item.attributeMap["count_anim"] = c.rows;
    if (c.columns) item.attributeMap["count_anim_vert"] = c.columns;
    std::unique_ptr<Form> animated(Form::Create(item));
    ASSERT_EQ(animated->workAnimation, IMAGE_READYCIRCLE);
    EXPECT_EQ(IMAGE_READYCIRCLE->GetRows(), c.wantRows);
    EXPECT_EQ(IMAGE_READYCIRCLE->GetColumns(), c.wantColumns);
    EXPECT_FLOAT_EQ(animated->animX, 12.0f);
    EXPECT_FLOAT_EQ(animated->animY, -8.0f);
    EXPECT_EQ(animated->price, 7);
  }

  // A slot owns the cake standing on it.
  int deletions = 0;
  {
    std::unique_ptr<FormShelf> slot(
        FormShelf::Create(Item({{"id", "2"}, {"x", "5"}, {"width", "20"}, {"height", "25"}, {"price", "9"}})));
    EXPECT_EQ(slot->id, 2);
    EXPECT_EQ(slot->height, 25);
    EXPECT_EQ(slot->price, 25) << "a slot reads no price";
    slot->cake = CountedCake(&deletions);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(KitchenElementReaders, ParsePoint) {
  struct Case {
    const char* text;
    float first, second;
  } cases[] = {
      {"3,4", 3, 4}, {"-5,10", -5, 10}, {"7", -1, 7}, {"", -1, 0}, {"1,2,3", 2, 3}, {"2.5,3", 2, 3},
  };
  for (const Case& c : cases) {
    auto [first, second] = ParsePoint(c.text);
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

// A froster at (100, 50) with two overlapping buttons.
struct TwoButtons {
  Froster froster;
  Form* a = new Form();
  Form* b = new Form();
  TwoButtons() {
    froster.xGlobal = 100;
    froster.yGlobal = 50;
    a->x = 0, a->y = 0, a->width = 20, a->height = 20, a->id = 1;
    b->x = 10, b->y = 10, b->width = 20, b->height = 20, b->id = 2;
    froster.options = {a, b};
  }
};

TEST(KitchenElementButtons, OnlyTheFirstButtonHoldingThePointIsPressed) {
  GameTest::TestGameApp app;
  struct Case {
    float x, y;
    bool hit, aPressed, bPressed;
  } cases[] = {
      {115, 65, true, true, false},   // both hold it: the first in the list
      {125, 75, true, false, true},   // only the second
      {130, 80, true, false, true},   // the far edges belong to the button
      {100, 50, true, true, false},   // the near edges too
      {131, 80, false, false, false}, // just outside
      {10, 10, false, false, false},  // the button's own place, not at the element
  };
  for (const Case& c : cases) {
    TwoButtons kitchen;
    EXPECT_EQ(kitchen.froster.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(kitchen.a->pressed, c.aPressed) << c.x << "," << c.y;
    EXPECT_EQ(kitchen.b->pressed, c.bPressed) << c.x << "," << c.y;
  }
  // Without the focus the kitchen is not clickable.
  app.hasFocus = false;
  TwoButtons kitchen;
  EXPECT_FALSE(kitchen.froster.HitTest(115, 65));
  EXPECT_FALSE(kitchen.a->pressed);
}

TEST(KitchenElementButtons, AnIdleCakeOvenTakesTheClickedBase) {
  GameTest::TestGameApp app;
  CakeOven oven;
  oven.time = 10.0f;
  Form* base = new Form();
  base->id = 4, base->width = 10, base->height = 10;
  oven.options = {base};
  EXPECT_TRUE(oven.HitTest(5, 5));
  EXPECT_EQ(oven.chosenPart, 4);
  base->pressed = false;
  base->id = 6;
  oven.timeLeft = 3.0f;  // baking: the base stays the one being baked
  EXPECT_TRUE(oven.HitTest(5, 5));
  EXPECT_TRUE(base->pressed);
  EXPECT_EQ(oven.chosenPart, 4);
}

TEST(CakeList, EveryCakeIsDeletedExactlyOnce) {
  int deletions = 0;
  {
    CakeList cakes;
    Cake* kept = CountedCake(&deletions);
    Cake* removed = CountedCake(&deletions);
    Cake* handedOver = CountedCake(&deletions);
    cakes.Add(kept);
    cakes.Add(kept);  // listed once
    cakes.Add(removed);
    cakes.Add(handedOver);
    EXPECT_EQ(cakes.Size(), 3u);

    cakes.Remove(removed);
    EXPECT_EQ(deletions, 1);
    EXPECT_FALSE(cakes.Contains(removed));

    // A cake that is not listed is deleted all the same.
    cakes.Remove(CountedCake(&deletions));
    EXPECT_EQ(deletions, 2);
    cakes.Remove(nullptr);

    // Handed over: out of the list, alive, the new owner deletes it.
    EXPECT_TRUE(cakes.Release(handedOver));
    EXPECT_FALSE(cakes.Release(handedOver));
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(cakes.Size(), 1u);
    delete handedOver;
    EXPECT_EQ(deletions, 3);
  }
  EXPECT_EQ(deletions, 4) << "the list deletes what it still holds";
}

// The marks drawn over elements, seen on a froster at (200, 100), 60 x 40.
class ElementMarks : public ::testing::Test {
 protected:
  GameTest::TestGameApp app;
  GameTest::BoundResources resources;
  RecordingGraphics rec;
  Froster froster;

  void SetUp() override {
    froster.xGlobal = 200, froster.yGlobal = 100, froster.widthGlobal = 60, froster.heightGlobal = 40;
    froster.mainWidth = 60, froster.mainHeight = 40;
    froster.mainImage = IMAGE_CAKEOVEN_FLAME;
    IMAGE_READYCIRCLE->mWidth = 30;
    IMAGE_READYCIRCLE->mHeight = 16 * 30;
    IMAGE_READYCIRCLE->mNumRows = 16;
    IMAGE_READYCIRCLE->mNumCols = 1;
  }
  std::vector<GameTest::DrawRecord> Draw() {
    rec.screen.draws.clear();
    froster.Draw(rec.g, 0, 0, 1.0f, 1.0f);
    return rec.screen.draws;
  }
};

TEST_F(ElementMarks, TheReadyCircleRunsFromItsLastCellToItsFirst) {
  froster.cake = new Cake();
  froster.time = 3.0f;
  struct Case {
    float timeLeft;
    int cell;  // -1: no circle
  } cases[] = {{3.0f, -1}, {2.99f, 14}, {1.5f, 7}, {0.01f, 0}, {0.0f, -1}};
  for (const Case& c : cases) {
    froster.timeLeft = c.timeLeft;
    Draw();
    auto circles = rec.screen.Of(IMAGE_READYCIRCLE);
    if (c.cell < 0) {
      EXPECT_TRUE(circles.empty()) << c.timeLeft;
      continue;
    }
    ASSERT_EQ(circles.size(), 1u) << c.timeLeft;
    EXPECT_EQ(circles[0].src.mY, c.cell * 30) << c.timeLeft;
    EXPECT_EQ(circles[0].dest, Zuvi::Rect(215, 105, 30, 30));
  }
  // A froster holding no cake shows no circle.
  froster.timeLeft = 1.5f;
  delete froster.cake;
  froster.cake = nullptr;
  Draw();
  EXPECT_TRUE(rec.screen.Of(IMAGE_READYCIRCLE).empty());
}

TEST_F(ElementMarks, HighlightPressedBlinkAndDim) {
  Form* button = new Form();
  button->x = 10, button->y = 20, button->width = 20, button->height = 10;
  button->image = IMAGE_CUPCAKE_HL;
  button->pressed = true;
  froster.options = {button};
  froster.highlighted = true;
  Draw();
  auto marks = rec.screen.Of(IMAGE_CLICKED);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].dest, Zuvi::Rect(215, 105, 30, 30)) << "15 px up and left of the centre";
  EXPECT_EQ(marks[1].dest, Zuvi::Rect(205, 110, 30, 30)) << "centred on the pressed button";
  EXPECT_EQ(rec.screen.Of(IMAGE_CAKEOVEN_FLAME).size(), 1u);

  // Flashing while the board blinks hides the element and the button.
  froster.flash = true;
  button->flash = true;
  froster.blinkPhase = true;
  Draw();
  EXPECT_TRUE(rec.screen.Of(IMAGE_CAKEOVEN_FLAME).empty());
  EXPECT_TRUE(rec.screen.Of(IMAGE_CUPCAKE_HL).empty());
  froster.blinkPhase = false;

  // Dimmed: every picture tinted, drawing set back afterwards, even with a
  // cake in between (which sets its own tint back).
  froster.dimmed = true;
  froster.cake = new Cake();
  auto layer = std::make_unique<CakeLayer>(kLayerBase);
  layer->SetImage(IMAGE_COOKIE);
  layer->UpdateSizeFromImage();
  ASSERT_TRUE(froster.cake->AddLayer(layer));
  auto draws = Draw();
  const Zuvi::Color dim(0, 0, 0, 122);
  for (const GameTest::DrawRecord& d : draws)
    if (d.source != IMAGE_COOKIE) {
      EXPECT_EQ(d.color, dim);
    }
  EXPECT_FALSE(rec.g.GetTintImages());
  froster.dimmed = false;
  Draw();
  for (const GameTest::DrawRecord& d : rec.screen.draws) {
    if (d.source != IMAGE_COOKIE) {
      EXPECT_EQ(d.color, Zuvi::Color::White);
    }
  }
  delete froster.cake;
}

}  // namespace
