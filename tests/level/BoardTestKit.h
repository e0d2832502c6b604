// What the level board's tests share: a board on the fake clock of the test
// application with every resource bound, a cake catalogue whose parts have
// pictures, a straight walk line for the heroine, and builders for kitchen
// elements, cakes and customers placed where a test clicks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BoundResources.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/kitchen/Avatar.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/kitchen/CakeOven.h"
#include "game/customers/Customer.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/Froster.h"
#include "game/board/LevelBoard.h"
#include "game/kitchen/Trash.h"
#include "game/resources/ResourceIds.h"

namespace BoardTest {

// Walk points 0..3 at x 100, 300, 500, 700 on y 400, each reaching its
// neighbours.
constexpr float kLineY = 400.0f;
inline float NodeX(int node) { return 100.0f + 200.0f * static_cast<float>(node); }

class BoardWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    app.hasFocus = true;
    app.SetActiveTime(1000);
    app.effects.clear();
    cakes.cakeTypes.clear();
    KitchenTest::FillCatalogue(cakes);
    // Every part gets a picture of its own, large and small, so that cakes
    // can be told apart and copied.
    for (CakeType& type : cakes.cakeTypes)
      for (auto* parts : {&type.bases, &type.frosts, &type.decorations, &type.cookies})
        for (CakePart& part : *parts) {
          part.image = NewImage(40, 20);
          part.smallImage = NewImage(30, 15);
        }
    cakes.offeredCakeTypes = {0, 1, 2};
    cakes.offeredFrosts = {0, 1};
    cakes.offeredDecorations = {0, 1, 2};
    app.career.CurrentPlayer().lives = 3;

    board = std::make_unique<LevelBoard>(&app);
    board->catalogue = &cakes;
    board->kitchen.catalogue = &cakes;
    board->endTime = 60.0f;
    board->levelClock.duration = 60.0f;
    board->startLives = 3;
    // One scheduled customer is still to come (the shop counts as full, so
    // it never does): the level does not end early.
    ScheduleLevel day;
    day.maxOnLevel = 0;
    day.timedArrivals = {{0, 5}};
    board->customers.levels.push_back(day);
    WalkGraph& graph = board->avatar->walkGraph;
    for (int i = 0; i < 4; ++i) graph.points.push_back({NodeX(i), kLineY});
    graph.connections = {{1}, {0, 2}, {1, 3}, {2}};
    graph.BuildEdgeTable();
    board->avatar->x = NodeX(0);
    board->avatar->y = kLineY;
  }
  void TearDown() override { board.reset(); }

  Zuvi::Image* NewImage(int w, int h) {
    images.push_back(std::make_unique<GameTest::SizedImage>(w, h));
    return images.back().get();
  }

  void NoMoreScheduledCustomers() { board->customers.levels[0].timedArrivals.clear(); }
  // The opening fade counts as done: the next update starts play.
  void StartPlaying() {
    board->fadeIn.progress = board->fadeIn.duration + 1.0f;
    Tick(10);
  }
  void Tick(uint32_t ms) {
    app.Advance(ms);
    board->Update();
  }
  // Updates 10 ms apart until she stands (at most limit updates); false when
  // she is still walking.
  bool WalkUntilIdle(int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (board->avatar->errand.walkState == AVATAR_IDLE) return true;
      Tick(10);
    }
    return board->avatar->errand.walkState == AVATAR_IDLE;
  }
  // A left click: press and release.
  void Click(int x, int y) {
    board->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    board->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  int Played(int soundId) const { return static_cast<int>(std::count(app.effects.begin(), app.effects.end(), soundId)); }

  // An element of 100 x 100 above the walk line at node, with one option
  // button (id optionId, 30 x 30 at its top left corner) unless none.
  template <class Element>
  Element* AddElement(int node, int optionId = -1) {
    auto element = std::make_unique<Element>();
    element->xGlobal = static_cast<int>(NodeX(node)) - 50;
    element->yGlobal = 200;
    element->widthGlobal = 100;
    element->heightGlobal = 100;
    element->associatePoint = node;
    element->time = 3.0f;
    if (optionId >= 0) AddOption(*element, optionId);
    Element* raw = element.get();
    board->kitchen.elements.push_back(std::move(element));
    return raw;
  }
  static void AddOption(KitchenElement& e, int id, Form* option = nullptr) {
    if (!option) option = new Form();
    option->id = id;
    option->x = 0;
    option->y = 0;
    option->width = 30;
    option->height = 30;
    e.options.push_back(option);
  }
  // Points on an element: its option button and its body away from it.
  static int OptionX(const KitchenElement& e) { return e.xGlobal + 10; }
  static int OptionY(const KitchenElement& e) { return e.yGlobal + 10; }
  static int BodyX(const KitchenElement& e) { return e.xGlobal + 70; }
  static int BodyY(const KitchenElement& e) { return e.yGlobal + 70; }

  // A cake in play of the given layer kinds (type 0, each layer priced
  // price), drawn with the catalogue's pictures of part 0.
  Cake* NewCake(std::vector<CakeLayerKind> kinds, int price = 10) {
    Cake* cake = MakeCake(kinds, price).release();
    board->cakesInPlay.Add(cake);
    return cake;
  }
  // The same cake outside the board (an order).
  std::unique_ptr<Cake> MakeCake(std::vector<CakeLayerKind> kinds, int price = 10) {
    auto cake = std::make_unique<Cake>();
    for (CakeLayerKind kind : kinds) {
      const CakePart part = cakes.PartImage(0, kind == kLayerCookie ? kLayerBase : kind, 0);
      auto layer = KitchenElement::MakeLayer(part, kind, !cake->layers.empty() && kind == kLayerBase);
      layer->price = price;
      layer->cakeTypeId = 0;
      cake->layers.push_back(std::move(layer));
    }
    return cake;
  }
  Cake* NewCookie() {
    Cake* cookie = NewCake({kLayerCookie}, 5);
    cookie->cookie = 1;
    return cookie;
  }

  // A customer standing below the walk line at node x: its sprite is
  // 60 x 100 with its top left corner at (x - 30, 320); its payment lies at
  // (x, 450), below the elements' row.
  Customer* AddCustomer(int node, int serial) {
    auto customer = std::make_unique<Customer>();
    customer->serial = serial;
    customer->x = NodeX(node);
    customer->y = 420.0f;
    customer->images[0].image = NewImage(60, 100);
    customer->bubble.anchorX = customer->x - 30.0f;
    customer->bubble.anchorY = 320.0f;
    customer->payment.moneyX = static_cast<int>(customer->x);
    customer->payment.moneyY = 450;
    customer->menuTime = 3.0f;
    Customer* raw = customer.get();
    board->customers.customers.push_back(std::move(customer));
    return raw;
  }
  // A point on the customer's sprite, and one on its payment.
  static int SpriteX(const Customer& c) { return static_cast<int>(c.x); }
  static int SpriteY(const Customer&) { return 370; }
  static int PaymentX(const Customer& c) { return c.payment.moneyX + 21; }
  static int PaymentY(const Customer& c) { return c.payment.moneyY; }

  GameTest::TestGameApp app;
  GameTest::BoundResources resources;
  std::vector<std::unique_ptr<GameTest::SizedImage>> images;
  CakeCatalogue cakes;
  std::unique_ptr<LevelBoard> board;
};

}  // namespace BoardTest
