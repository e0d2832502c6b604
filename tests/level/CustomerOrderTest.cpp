// How a customer makes up its order: the sizes of schedule entries with and
// without a decoration station, the tutorial's forced orders, the cookie
// type that is never ordered, the weighted draw of a part, customers without
// a schedule entry, a kitchen without frostings, and cakes ordered from the
// display case.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeBoard.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerManager.h"
#include "game/kitchen/Decoration.h"
#include "game/common/GameRandom.h"
#include "game/kitchen/KitchenEnvironment.h"

namespace {

using Pairs = std::vector<std::pair<float, float>>;

// Three cake types with a base, frostings 0 and 1 and decorations 0..2, and
// the cookie type last, all offered; every part has a large and a small
// picture of its own, named after it ("b1L", "f1.0S", "d2.2L").
class CustomerOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board.kitchen = &kitchen;
    for (int t = 0; t < 4; ++t) {
      CakeType type;
      type.id = t;
      if (t < 3) {
        type.bases.push_back(Part("b" + std::to_string(t), 0, 30, 20));
        for (int f = 0; f < 2; ++f) type.frosts.push_back(Part("f" + Id(t, f), f, 10, 6));
        for (int d = 0; d < 3; ++d) type.decorations.push_back(Part("d" + Id(t, d), d, 0, 0));
      } else {
        type.cookies.push_back({});
      }
      cakes.cakeTypes.push_back(type);
      cakes.OfferCakeType(t);
    }
    for (int f : {0, 1}) cakes.OfferFrost(f);
    for (int d : {0, 1, 2}) cakes.OfferDecoration(d);
  }

  void AddDecorationStation() { kitchen.elements.push_back(std::make_unique<Decoration>()); }

  // A customer of the shop with an entry of maxLayers and no weights.
  std::unique_ptr<Customer> NewCustomer(int maxLayers) {
    auto c = std::make_unique<Customer>();
    c->name = "test";
    c->scheduleEntry = std::make_unique<ScheduleCustomer>();
    c->scheduleEntry->maxLayers = maxLayers;
    return c;
  }

  // The cake's layers by their pictures' names; "?" for another picture.
  std::string Describe(const Cake& cake) const {
    std::string out;
    for (const auto& layer : cake.layers) {
      auto found = names.find(layer->image);
      out += (out.empty() ? "" : " ") + (found == names.end() ? std::string("?") : found->second);
    }
    return out;
  }

  // A finished cake as the machines make it: layers of the named parts of
  // type 0 (large pictures on the lower tier).
  Cake* DisplayedCake(const std::vector<std::pair<CakeLayerKind, int>>& parts) {
    auto cake = std::make_unique<Cake>();
    for (const auto& [kind, id] : parts) {
      const CakeType& type = cakes.cakeTypes[0];
      const CakePart& part = kind == kLayerBase ? type.bases[0] : type.PartsOf(kind)[id];
      const bool small = cake->layers.size() >= (kind == kLayerDecoration ? 3u : 2u);
      auto layer = std::make_unique<CakeLayer>(kind);
      layer->SetImage(small ? part.smallImage : part.image);
      layer->UpdateSizeFromImage();
      layer->step = small ? part.heightSm : part.height;
      layer->cakeTypeId = 0;
      layer->price = 10;
      EXPECT_TRUE(cake->AddLayer(layer));
    }
    displayed.push_back(std::move(cake));
    return displayed.back().get();
  }

  GameTest::TestGameApp app;
  KitchenEnvironment kitchen;
  GameTest::FakeBoard board;
  CakeCatalogue cakes;
  KitchenTest::DebugLog log;
  std::vector<std::unique_ptr<Cake>> displayed;

 private:
  static std::string Id(int t, int p) { return std::to_string(t) + "." + std::to_string(p); }
  CakePart Part(const std::string& name, int id, int height, int heightD) {
    CakePart part;
    part.id = id;
    part.image = Image(name + "L", 40, 24);
    part.smallImage = Image(name + "S", 30, 18);
    part.height = height;
    part.heightD = heightD;
    part.heightSm = height / 2;
    part.heightSmD = heightD / 2;
    part.xDec = 7;
    return part;
  }
  Zuvi::Image* Image(const std::string& name, int w, int h) {
    images.push_back(std::make_unique<GameTest::SizedImage>(w, h));
    names[images.back().get()] = name;
    return images.back().get();
  }

  std::vector<std::unique_ptr<GameTest::SizedImage>> images;
  std::map<const Zuvi::Image*, std::string> names;
};

// With no weights the draws share 100 evenly: a draw of 50 takes the second
// of three cake types, 70 the second of two frostings, 10 and 20 the first,
// 99 the last.  The first draw (99) refuses the display case.
TEST_F(CustomerOrderTest, TheEntrysSizeIsTheOrdersSize) {
  struct Case {
    int maxLayers;
    bool station;
    std::string order;
  };
  const std::vector<Case> cases = {
      {2, false, "b1L f1.1L"},
      {2, true, "b1L f1.1L"},
      {3, false, "b1L f1.1L"},
      {3, true, "b1L f1.1L d1.0L"},
      {4, false, "b1L f1.1L b0S f0.0S"},
      {4, true, "b1L f1.1L b0S f0.0S"},
      {5, false, "b1L f1.1L b0S f0.0S"},
      {5, true, "b1L f1.1L b0S f0.0S d0.2S"},
      {6, true, "b1L f1.1L"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.maxLayers) + (k.station ? " with a station" : ""));
    kitchen.elements.clear();
    if (k.station) AddDecorationStation();
    auto c = NewCustomer(k.maxLayers);
    ScopedGameRand draws({99, 50, 70, 10, 20, 99});
    c->BuildOrder(cakes);
    ASSERT_TRUE(c->order);
    EXPECT_EQ(Describe(*c->order), k.order);
    EXPECT_EQ(c->bubble.cake, c->order.get());
    EXPECT_FALSE(c->bubble.displayOrder);
    EXPECT_EQ(c->order->Price(), 0) << "orders carry no prices";
  }
}

TEST_F(CustomerOrderTest, LayersTakeTheirPartsMeasures) {
  AddDecorationStation();
  auto c = NewCustomer(5);
  ScopedGameRand draws({99, 50, 70, 10, 20, 99});
  c->BuildOrder(cakes);
  ASSERT_EQ(c->order->layers.size(), 5u);
  struct Expect {
    CakeLayerKind kind;
    int type;
    float width;
    int step;
    int offsetY;
    float xDec;
  };
  const Expect expect[5] = {{kLayerBase, 1, 40, 30, 20, 0.0f},
                            {kLayerFrost, 1, 40, 10, 6, 3.0f},
                            {kLayerBase, 0, 30, 15, 10, 0.0f},
                            {kLayerFrost, 0, 30, 5, 3, 3.0f},
                            {kLayerDecoration, 0, 30, 0, 0, 0.0f}};
  for (int i = 0; i < 5; ++i) {
    const CakeLayer& layer = *c->order->layers[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(layer.kind, expect[i].kind);
    EXPECT_EQ(layer.cakeTypeId, expect[i].type);
    EXPECT_EQ(layer.width, expect[i].width);
    EXPECT_EQ(layer.step, expect[i].step);
    EXPECT_EQ(layer.offsetY, expect[i].offsetY);
    EXPECT_EQ(layer.xDec, expect[i].xDec);
  }
}

TEST_F(CustomerOrderTest, ForcedOrdersNameTheirPartsAndSkipTheDisplayCase) {
  struct Case {
    std::string forced;
    bool station;
    std::string order;
    std::string logged;  // empty: nothing logged
  };
  const std::vector<Case> cases = {
      {"0,1,2,", true, "b0L f0.1L d0.2L", ""},
      {"0,1,2,", false, "b0L f0.1L", ""},
      {"2,0,1,1,", true, "b2L f2.0L b1S f1.1S", ""},
      {"2,0,1,1,0,", true, "b2L f2.0L b1S f1.1S d1.0S", ""},
      {"0,7,9,", true, "b0L", "frosting at position 1"},
      {"0,1,-1,", true, "b0L f0.1L", "decoration at position 2"},
      {"9,0,", true, "", "cake type at position 0"},
      {"1,", true, "b1L", "frosting at position 1"},
  };
  // A fitting cake in the display case, and draws that would take it.
  Cake* shown = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 0}});
  for (const Case& k : cases) {
    SCOPED_TRACE(k.forced);
    kitchen.elements.clear();
    if (k.station) AddDecorationStation();
    log.lines.clear();
    auto c = NewCustomer(2);
    c->scheduleEntry->getDisplay = 100;
    c->displayCandidates = {shown};
    c->SetForcedOrder(k.forced);
    ScopedGameRand draws({0});
    c->BuildOrder(cakes);
    EXPECT_EQ(Describe(*c->order), k.order);
    EXPECT_FALSE(shown->reserved);
    if (k.logged.empty())
      EXPECT_TRUE(log.lines.empty());
    else
      EXPECT_TRUE(log.Has(k.logged)) << k.logged;
  }

  Customer tutorial;  // no schedule entry needed
  tutorial.SetForcedOrder("1,0,");
  tutorial.BuildOrder(cakes);
  EXPECT_EQ(Describe(*tutorial.order), "b1L f1.0L");
}

TEST_F(CustomerOrderTest, TheCookieTypeIsNeverOrdered) {
  cakes.offeredCakeTypes = {0, 3};
  for (const Pairs& weights : {Pairs{}, Pairs{{3.0f, 100.0f}}}) {
    for (int r : {0, 50, 99}) {
      SCOPED_TRACE(std::to_string(weights.size()) + " weights, draw " + std::to_string(r));
      auto c = NewCustomer(2);
      c->scheduleEntry->cake = weights;
      ScopedGameRand draws({99, r, r, r});
      c->BuildOrder(cakes);
      ASSERT_FALSE(c->order->layers.empty());
      EXPECT_EQ(c->order->layers[0]->cakeTypeId, 0);
    }
  }
}

TEST_F(CustomerOrderTest, PickWeightedPartTable) {
  cakes.offeredCakeTypes = {1, 2, 3, 4};
  struct Case {
    Pairs pairs;
    int count;
    int draw;
    int position;
    int secondDraw = 0;  // taken only when every share is 0
  };
  const std::vector<Case> cases = {
      // Id 3 has half; the others share the rest: 16, 32, 82, 98.
      {{{3, 50}}, 4, 99, 3},
      {{{3, 50}}, 4, 32, 1},
      {{{3, 50}}, 4, 16, 0},
      {{{3, 50}}, 4, 33, 2},
      {{{3, 50}}, 4, 82, 2},
      {{{3, 50}}, 4, 83, 3},
      {{{3, 50}}, 10, 99, 3},  // the count is held to the offers
      {{}, 4, 60, 2},          // 25 each
      {{}, 2, 99, 1},          // only the first two are candidates
      {{{9, 40}}, 4, 90, 3},   // a pair naming no candidate: 20 each
      {{{1, 10}, {2, 0}, {3, 0}, {4, 90}}, 4, 50, 3},
      {{{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 4, 50, 2, 6},  // all 0: a second draw picks
      {{{2, 40}}, 1, 50, 0},                           // a lone candidate no pair names
      {{{2, 30.9f}, {3, 30.9f}}, 4, 81, 3},            // whole percentages: 20, 50, 80, 100
  };
  Customer c;
  for (const Case& k : cases) {
    ScopedGameRand draws({k.draw, k.secondDraw});
    EXPECT_EQ(c.PickWeightedPart(k.pairs, k.count, 0, cakes), k.position)
        << k.pairs.size() << " pairs, count " << k.count << ", draw " << k.draw;
  }
}

TEST_F(CustomerOrderTest, NothingIsDrawnFromAnEmptyList) {
  Customer c;
  ScopedGameRand draws({50});
  EXPECT_EQ(c.PickWeightedPart({}, 0, 0, cakes), -1);
  EXPECT_EQ(c.PickWeightedPart({}, -1, 3, cakes), -1);
  EXPECT_EQ(c.PickWeightedPart({{0, 100}}, 2, 1, cakes), -1) << "fillings are not drawn";
  cakes.offeredFrosts.clear();
  EXPECT_EQ(c.PickWeightedPart({{0, 100}}, 2, 2, cakes), -1);

  // A kitchen without frostings orders bare bases.
  auto plain = NewCustomer(2);
  ScopedGameRand orderDraws({99, 50});
  plain->BuildOrder(cakes);
  EXPECT_EQ(Describe(*plain->order), "b1L");
  EXPECT_TRUE(log.Has("no frosting"));

  log.lines.clear();
  cakes.offeredCakeTypes = {3};  // the cookie alone
  auto none = NewCustomer(2);
  none->BuildOrder(cakes);
  EXPECT_TRUE(none->order->layers.empty());
  EXPECT_TRUE(log.Has("no cake type"));
}

TEST_F(CustomerOrderTest, ACustomerWithoutAnEntryOrdersByItsType) {
  AddDecorationStation();
  Customer late;
  late.maxLayers = 5;
  {
    ScopedGameRand draws({99, 50, 70, 10, 20, 99});
    late.BuildOrder(cakes);
  }
  EXPECT_EQ(Describe(*late.order), "b1L f1.1L b0S f0.0S d0.2S");
  EXPECT_FALSE(late.scheduleEntry);

  // It takes a displayed cake on draws up to 20.
  Cake* shown = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 1}});
  for (int r : {21, 20}) {
    SCOPED_TRACE(r);
    Customer c;
    c.maxLayers = 2;
    c.displayCandidates = {shown};
    ScopedGameRand draws({r, 50, 70});
    c.BuildOrder(cakes);
    EXPECT_EQ(c.bubble.displayOrder, r == 20);
    EXPECT_EQ(shown->reserved, r == 20);
    EXPECT_EQ(Describe(*c.order), r == 20 ? "b0L f0.1L" : "b1L f1.1L");
  }
}

TEST_F(CustomerOrderTest, TheFirstFittingDisplayedCakeIsReserved) {
  AddDecorationStation();
  Cake* single = DisplayedCake({{kLayerBase, 0}});
  Cake* undecorated = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 0}, {kLayerBase, 0}});
  Cake* decorated = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 1}, {kLayerDecoration, 2}});
  Cake* later = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 0}});
  auto c = NewCustomer(2);
  c->displayCandidates = {single, undecorated, decorated, later};
  ScopedGameRand draws({20});
  c->BuildOrder(cakes);
  EXPECT_EQ(Describe(*c->order), "b0L f0.1L d0.2L");
  EXPECT_TRUE(SameOrder(*c->order, *decorated));
  EXPECT_TRUE(decorated->reserved);
  EXPECT_FALSE(single->reserved || undecorated->reserved || later->reserved);
  EXPECT_TRUE(c->bubble.displayOrder);
  EXPECT_EQ(c->bubble.cake, c->order.get());
  EXPECT_EQ(c->order->Price(), 30) << "the displayed cake's prices come along";
}

TEST_F(CustomerOrderTest, ADisplayedCakeThatCannotBeCopiedIsNotReserved) {
  Cake* shown = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 1}});
  cakes.offeredFrosts = {0};  // its frosting is no longer offered
  auto c = NewCustomer(2);
  c->displayCandidates = {shown};
  ScopedGameRand draws({0, 10, 10});
  c->BuildOrder(cakes);
  EXPECT_FALSE(shown->reserved);
  EXPECT_FALSE(c->bubble.displayOrder);
  EXPECT_EQ(Describe(*c->order), "b0L f0.0L") << "made of tiers instead";
  EXPECT_TRUE(log.Has("cannot be ordered"));
}

TEST_F(CustomerOrderTest, ADisplayedCakeEqualToAnotherCustomersOrderIsSkipped) {
  CustomerManager manager;
  board.customers = &manager;
  Cake* taken = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 1}});
  Cake* free = DisplayedCake({{kLayerBase, 0}, {kLayerFrost, 0}});
  // A customer ahead in the queue already wants a cake like the first one.
  auto ahead = NewCustomer(2);
  ahead->order = std::make_unique<Cake>();
  taken->CopyFrom(*ahead->order, cakes);
  ASSERT_TRUE(SameOrder(*ahead->order, *taken));
  manager.customers.push_back(std::move(ahead));

  auto c = NewCustomer(2);
  c->displayCandidates = {taken, free};
  ScopedGameRand draws({0});
  c->BuildOrder(cakes);
  EXPECT_EQ(Describe(*c->order), "b0L f0.0L");
  EXPECT_TRUE(free->reserved);
  EXPECT_FALSE(taken->reserved);
  board.customers = nullptr;
}

TEST(SameOrderTest, CountsLayersAndComparesTheirPictures) {
  GameTest::SizedImage a(10, 10), b(10, 10);
  auto make = [](std::vector<Zuvi::Image*> pictures) {
    Cake cake;
    for (Zuvi::Image* picture : pictures) {
      auto layer = std::make_unique<CakeLayer>(cake.layers.empty() || cake.layers.back()->kind == kLayerFrost
                                                   ? kLayerBase
                                                   : kLayerFrost);
      layer->image = picture;
      cake.AddLayer(layer);
    }
    return cake;
  };
  EXPECT_TRUE(SameOrder(make({&a, &b}), make({&a, &b})));
  EXPECT_FALSE(SameOrder(make({&a, &b}), make({&a, &a})));
  EXPECT_FALSE(SameOrder(make({&a, &b}), make({&a, &b, &a})));
  EXPECT_TRUE(SameOrder(make({}), make({})));
}

}  // namespace
