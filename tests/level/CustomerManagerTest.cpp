// The customer manager: reading the schedule and the queue, selecting a
// schedule level, arrivals (timed, random, a full shop), walking out and
// leaving, the places in the queue, extra hearts, the click questions and
// the gnome raids.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BoundResources.h"
#include "FakeBoard.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "framework/app/MersenneRandom.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/customers/CustomerManager.h"
#include "game/common/GameRandom.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/KitchenElement.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/resources/ResourceIds.h"

namespace {

using KitchenTest::DebugLog;

// A machine that does nothing of its own.
class Machine : public KitchenElement {
 public:
  // The raid test reads only the kind and the inherited cake and gnome fields, so every action
  // below is empty or refuses.
  explicit Machine(KitchenElementKind kind) : KitchenElement(kind) {}
  void Update(CakeList&, float) override {}
  void Draw(Zuvi::Graphics&, int, int, float, float) override {}
  bool ApplyPart(int, CakeCatalogue&) override { return false; }
  bool HitTest(float, float) override { return false; }
};

// A cake of one layer per image.
std::unique_ptr<Cake> CakeOf(std::vector<Zuvi::Image*> images) {
  // A null image is allowed and still makes a layer. The walk-out test relies on this: it passes
  // five nulls because only the number of layers matters there.
  auto cake = std::make_unique<Cake>();
  for (Zuvi::Image* image : images) {
    auto layer = std::make_unique<CakeLayer>(kLayerBase);
    layer->image = image;
    cake->layers.push_back(std::move(layer));
  }
  return cake;
}

// Each comparison adds 0 or 1, so an effect played twice counts twice.
int Count(const std::vector<int>& effects, int id) {
  int n = 0;
  for (int e : effects) n += e == id;
  return n;
}

// Three customer types: granny (id 0: patience 10, 2 of 3 hearts, orders of
// 3 layers), kid (id 1, orders of 4) and zen (id 2, patience 0); the puffs,
// the money and the bubble's circle as stand-in pictures; a fake board over
// an empty kitchen.
class CustomerManagerTest : public ::testing::Test {
 protected:
  // The picture sizes feed the numbers expected further down. The angry puff is 80 x 200 in 5
  // cels, so one cel is 80 x 40 and its centre lies 40 right and 20 below its corner; the happy
  // one gives 50 and 25 in the same way. The figure's half width is 50.
  void SetUp() override {
    images.Bind(IMAGE_CUST_PUFF_HAPPY, 100, 250, 5);
    images.Bind(IMAGE_CUST_PUFF_ANGRY, 80, 200, 5);
    images.Bind(IMAGE_MONEY, 40, 30);
    images.Bind(IMAGE_CIRCLE, 50, 50);
    figure = images.Bind(IMAGE_CAKE_BASE_HEART_1, 100, 200);
    AddType("granny", 10, 3);
    AddType("kid", 20, 4);
    AddType("zen", 0, 2);
    manager.catalogue = &catalogue;
    board.kitchen = &kitchen;
    board.customers = &manager;
  }

  Customer& AddType(const std::string& guid, int patience, int maxLayers) {
    auto type = std::make_unique<Customer>();
    // The id is the type's position in the catalogue, so it has to be taken before the push below.
    // The tests use 0, 1 and 2 both as ids and as indices into catalogue.types.
    type->id = static_cast<int>(catalogue.types.size());
    type->guid = guid;
    type->name = guid;
    type->patience = patience;
    type->startHearts = 2;
    type->maxHearts = 3;
    type->maxLayers = maxLayers;
    type->images[CUSTOMER_NORMAL].image = figure;
    // A full start is one heart more than startHearts, less a hair: granny begins with 3 * 10 -
    // 0.01 = 29.99. A patience of 0 would give nothing, so 100 stands in for it and zen begins
    // with 299.99.
    type->remainingPatience = (type->startHearts + 1) * (patience ? patience : 100) - 0.01f;
    catalogue.types.push_back(std::move(type));
    // The local pointer is empty after the move, so the reference is taken from the catalogue. It
    // stays good when more types are added, because the vector moves the pointers and not the
    // customers.
    return *catalogue.types.back();
  }

  std::string Schedule(const std::string& text) { return files.Write("customers.xml", text); }

  // Updates of dt until the manager has run that long; returns the times
  // (seconds since the start) at which the number of customers changed.
  std::vector<float> Run(float seconds, float dt = 0.25f) {
    // Times are i * dt from the start of this call, not sums, so they compare exactly with
    // literals for steps such as 0.25. The small slack in the loop keeps the last step when
    // rounding puts it just past the end. An arrival and a departure within one update would
    // cancel out and go unseen.
    std::vector<float> changes;
    for (int i = 1; i * dt <= seconds + 1e-4f; ++i) {
      const size_t before = manager.customers.size();
      manager.Update(dt, cakes, &board.money);
      if (manager.customers.size() != before) changes.push_back(i * dt);
    }
    return changes;
  }

  GameTest::TestGameApp app;  // records the effects; has the focus
  GameTest::BoundResources resources;  // distinct sound ids
  KitchenTest::StandInImages images;
  KitchenTest::ScratchFiles files;
  Zuvi::Image* figure = nullptr;
  CustomerCatalogue catalogue;
  CakeCatalogue cakes;
  KitchenEnvironment kitchen;
  GameTest::FakeBoard board;
  // Declared after the catalogue and the board, so it is destroyed before them and its pointer to
  // the catalogue holds for its whole life.
  CustomerManager manager;
};

TEST_F(CustomerManagerTest, ReadsScheduleLevelsReversedWithGnomeTimesAndFallbacks) {
  // Customers with a time become timed arrivals, those with a percentage become shares for the
  // random arrivals, and both kinds also leave an entry with their order rule. The element named
  // Other lies between the two levels to show that it is passed over.
  const std::string path = Schedule(R"(<?xml version="1.0"?>
<Levels>
  <Level id="0" time="0" min_time_toarrive="3.0" max_time_toarrive="10.5" max_on_level="3">
    <Customer id="0" time="4" cake="1,50;" frost="0,40;1,60;" get_display="5"/>
    <Customer guid="kid" time="6" max_layers="2"/>
    <Gnome guid="froster" time="2" num="2"/>
    <Customer id="7" time="3"/>
    <Gnome guid="cakeoven" num="1"/>
    <Customer id="0" percentage="70" max_layers="5"/>
    <Customer guid="zen" percentage="30" get_display=""/>
    <Customer guid="nobody" percentage="0"/>
  </Level>
  <Other id="9"/>
  <Level id="1" time="90" min_time_toarrive="5" max_time_toarrive="5" max_on_level="1">
    <Customer id="2" percentage="100"/>
  </Level>
</Levels>
)");
  ASSERT_TRUE(manager.LoadSchedule(path));
  ASSERT_EQ(manager.levels.size(), 2u);
  const ScheduleLevel& day = manager.levels[0];
  EXPECT_EQ(day.minTime, 3.0f);
  EXPECT_EQ(day.maxTime, 10.5f);
  EXPECT_EQ(day.maxOnLevel, 3);
  // The first in file order is taken from the end.
  EXPECT_EQ(day.timedArrivals, (std::vector<std::pair<int, int>>{{7, 3}, {1, 6}, {0, 4}}));
  // Shares keep the file's order, unlike the timed arrivals. A guid that no type has becomes id
  // -1, while a numeric id such as 7 above is kept even though no type has it.
  EXPECT_EQ(day.percentages, (std::vector<std::pair<int, int>>{{0, 70}, {2, 30}, {-1, 0}}));
  // A raid counts from the previous one, the timed customers between included.
  ASSERT_EQ(day.gnomes.size(), 2u);
  EXPECT_EQ(day.gnomes[1].guid, "froster");
  EXPECT_EQ(day.gnomes[1].time, 4 + 6 + 2);
  EXPECT_EQ(day.gnomes[1].num, 2);
  EXPECT_EQ(day.gnomes[0].guid, "cakeoven");
  // This raid has no time of its own, so only the 3 s of customer 7, the one timed customer since
  // the froster raid, are counted.
  EXPECT_EQ(day.gnomes[0].time, 3);

  struct Expected {
    int typeId, maxLayers, getDisplay;
  };
  // File order; stored last first.  max_layers falls back on the type's,
  // then on 5; a guid names its type's id.
  const std::vector<Expected> expected = {{0, 3, 5}, {1, 2, 20}, {7, 5, 20}, {0, 5, 20}, {2, 2, 20}, {-1, 5, 20}};
  ASSERT_EQ(day.entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    // Entries are stored last first, so file position i is found at size - 1 - i: for six entries,
    // the first in the file is at index 5.
    const ScheduleCustomer& e = day.entries[expected.size() - 1 - i];
    EXPECT_EQ(e.typeId, expected[i].typeId);
    EXPECT_EQ(e.maxLayers, expected[i].maxLayers);
    EXPECT_EQ(e.getDisplay, expected[i].getDisplay);
  }
  const ScheduleCustomer& first = day.entries.back();
  EXPECT_EQ(first.cake, (std::vector<std::pair<float, float>>{{1, 50}}));
  EXPECT_EQ(first.frost, (std::vector<std::pair<float, float>>{{0, 40}, {1, 60}}));

  manager.SelectSchedule(0);
  EXPECT_EQ(manager.levelIndex, 0);
  // Selecting a level arms both clocks from the back of the lists: the first timed customer after
  // 4 s and the froster raid after 12 s.
  EXPECT_EQ(manager.nextArrival, 4.0f);
  EXPECT_EQ(manager.nextGnome, 12.0f);
  ASSERT_EQ(catalogue.percentages.size(), 3u);
  // Shares are summed as they are read: 70 for granny, then 70 + 30 = 100 for zen.
  EXPECT_EQ(catalogue.percentages[1].cumulative, 100);
  EXPECT_EQ(catalogue.selectedEntries.size(), 6u);
  EXPECT_TRUE(manager.TimedArrivalsLeft());

  // The debug level: the last level begun by then, and when the next begins.
  EXPECT_EQ(manager.SelectScheduleByTime(10), 90.0f);
  EXPECT_EQ(manager.levelIndex, 0);
  EXPECT_EQ(manager.SelectScheduleByTime(95), 90.0f);  // the last level has no follower to tell
  EXPECT_EQ(manager.levelIndex, 1);
  EXPECT_EQ(catalogue.selectedEntries.size(), 1u);
}

TEST_F(CustomerManagerTest, AnIdOfNoScheduleLevelSelectsNothing) {
  ASSERT_TRUE(manager.LoadSchedule(Schedule(R"(<Levels>
  <Level id="0" time="0" min_time_toarrive="1" max_time_toarrive="1" max_on_level="3">
    <Customer id="0" time="1"/><Customer id="0" percentage="100"/></Level>
  <Level id="4" time="0" min_time_toarrive="1" max_time_toarrive="1" max_on_level="3">
    <Customer id="0" percentage="100"/></Level>
</Levels>)")));
  // A good level is selected first, so that the checks below show the old shares and entries being
  // cleared and not merely absent.
  manager.SelectSchedule(0);
  for (int id : {5, 4}) {  // no level; a level whose id is no position
    SCOPED_TRACE(id);
    DebugLog log;
    manager.SelectSchedule(id);
    EXPECT_EQ(manager.levelIndex, -1);
    EXPECT_TRUE(catalogue.percentages.empty());
    EXPECT_TRUE(catalogue.selectedEntries.empty());
    EXPECT_FALSE(manager.TimedArrivalsLeft());
    // One line for each failed selection, so a bad id is reported once and not at every update
    // that follows.
    EXPECT_EQ(log.lines.size(), 1u);
    manager.arrivalsOn = true;
    EXPECT_TRUE(Run(10).empty());
  }
}

// The second point lacks y_money. It is dropped whole and not filled with a zero, so the third
// point in the file moves up to index 1.
TEST_F(CustomerManagerTest, ReadsTheQueueAfterTheWalkGraphAndSkipsPointsMissingACoordinate) {
  const std::string path = files.Write("pathes.xml", R"(<?xml version="1.0"?>
<!-- the walk graph first -->
<Nodes count="1"><Point id="0" x="1" y="2"/></Nodes>
<Connections><Connection id="0" data=""/></Connections>
<CustomerPath>
  <Point x="600" y="500" x_money="660" y_money="400"/>
  <Point x="450" y="500" x_money="510"/>
  <Point x="300" y="510" x_money="360" y_money="410"/>
</CustomerPath>
)");
  DebugLog log;
  ASSERT_TRUE(manager.LoadPath(path));
  ASSERT_EQ(manager.pathPoints.size(), 2u);
  EXPECT_EQ(manager.pathPoints[0].x, 600);
  EXPECT_EQ(manager.pathPoints[0].yMoney, 400);
  EXPECT_EQ(manager.pathPoints[1].x, 300);
  EXPECT_EQ(manager.pathPoints[1].xMoney, 360);
  EXPECT_EQ(manager.pathPoints[1].yMoney, 410);
  // The log names the point by its position in the file, counted from 0, and not by its place in
  // the finished queue.
  EXPECT_TRUE(log.Has("Point 1"));
}

TEST_F(CustomerManagerTest, UnreadableFilesLeaveNothingAndAreLogged) {
  // The name is built from a file that exists plus a suffix that is not written, so it lies in the
  // scratch folder but cannot be opened.
  const std::string missing = files.Write("x", "") + "_missing.xml";
  const std::string corrupt = files.Write("corrupt.xml", "<Levels><Level id=\"0\"></Levels");
  const std::string foreign = files.Write("foreign.xml", "<Nodes/>");
  // A leftover point shows that a failed load empties the old queue instead of keeping it.
  manager.pathPoints.push_back({1, 2, 3, 4});
  for (const std::string& file : {missing, corrupt, foreign}) {
    SCOPED_TRACE(file);
    DebugLog log;
    // Both loads return true even when the file is missing or broken. A caller learns of the
    // failure from the log and the empty lists, not from the result.
    EXPECT_TRUE(manager.LoadSchedule(file));
    EXPECT_TRUE(manager.LoadPath(file));
    EXPECT_TRUE(manager.levels.empty());
    EXPECT_TRUE(manager.pathPoints.empty());
    EXPECT_EQ(log.lines.size(), 2u);
  }
}

TEST_F(CustomerManagerTest, TimedArrivalsThenRandomOnesAndGnomeRaidsKeepTheirTimes) {
  ASSERT_TRUE(manager.LoadSchedule(Schedule(R"(<Levels>
  <Level id="0" time="0" min_time_toarrive="20" max_time_toarrive="20" max_on_level="5">
    <Customer id="0" time="4" max_layers="3"/>
    <Customer id="1" time="6" max_layers="4"/>
    <Gnome guid="froster" time="2" num="1"/>
    <Customer id="0" percentage="100" max_layers="5"/>
  </Level>
</Levels>)")));
  // Set before anyone arrives. With a patience of 10 the first granny would walk out during the 35
  // s run, and her departure would be recorded below as if it were an arrival.
  catalogue.types[0]->patience = 0;  // granny waits as long as it takes
  manager.SelectSchedule(0);
  manager.arrivalsOn = manager.gnomesOn = true;
  ScopedGameRand draws({0});
  float raid = -1;
  std::vector<float> arrivals;
  for (int i = 1; i <= 140; ++i) {
    const size_t before = manager.customers.size();
    manager.Update(0.25f, cakes, &board.money);
    if (manager.customers.size() != before) arrivals.push_back(i * 0.25f);
    // The kitchen is empty, so the gnome finds no machine and stays pending, where its time can be
    // read. The index is the gnome's kind, 1 for the froster.
    if (raid < 0 && manager.pendingGnomes[1] == 1) raid = i * 0.25f;
  }
  // A 4 s after the start, B 6 s after A, then one every 20 s; the raid
  // 4 + 6 + 2 s after the gnomes started.
  EXPECT_EQ(arrivals, (std::vector<float>{4.25f, 10.5f, 30.75f}));
  EXPECT_EQ(raid, 12.25f);
  EXPECT_FALSE(manager.TimedArrivalsLeft());
  ASSERT_EQ(manager.customers.size(), 3u);
  const int expectedType[] = {0, 1, 0};
  const int expectedLayers[] = {3, 4, 5};  // the random granny gets the shares' rule, not the timed one's
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Customer& c = *manager.customers[static_cast<size_t>(i)];
    EXPECT_EQ(c.id, expectedType[i]);
    ASSERT_TRUE(c.scheduleEntry);
    EXPECT_EQ(c.scheduleEntry->maxLayers, expectedLayers[i]);
    EXPECT_EQ(c.serial, i + 1);
  }
  EXPECT_EQ(Count(app.effects, SOUND_CUSTOMER_ARRIVES), 3);
  // Each arrival asks the board once to test the mouse again, since a new customer may appear
  // under a pointer that has not moved.
  EXPECT_EQ(board.mouseMoves, 3);
}

// A schedule and a queue at the ends of the int range: every number is held
// to what a day can use and logged; arrivals, raids and the queue's places
// then run without a wrap.
TEST_F(CustomerManagerTest, NumbersAtTheEndsOfTheIntRangeAreHeldAndLogged) {
  DebugLog log;
  ASSERT_TRUE(manager.LoadSchedule(Schedule(R"(<Levels>
  <Level id="0" time="2147483647" min_time_toarrive="-2147483648" max_time_toarrive="2147483647"
         max_on_level="2147483647">
    <Customer id="0" time="2147483647"/>
    <Gnome guid="froster" time="2147483647" num="2147483647"/>
    <Gnome guid="froster" time="-2147483648" num="2147483647"/>
    <Customer id="0" percentage="2147483647"/>
    <Customer id="1" percentage="-2147483648"/>
  </Level>
</Levels>)")));
  const ScheduleLevel& level = manager.levels.at(0);
  EXPECT_EQ(level.time, kMaxContentSeconds);
  // Negative times and shares are raised to 0, while the upper ends stop at the content limits.
  EXPECT_EQ(level.minTime, 0.0f);
  EXPECT_EQ(level.maxTime, static_cast<float>(kMaxContentSeconds));
  EXPECT_EQ(level.maxOnLevel, kMaxContentCount);
  ASSERT_EQ(level.timedArrivals.size(), 1u);
  EXPECT_EQ(level.timedArrivals[0].second, kMaxContentSeconds);
  ASSERT_EQ(level.gnomes.size(), 2u);
  EXPECT_EQ(level.gnomes[1].time, kMaxContentSeconds) << "the sum stops at the longest day";
  EXPECT_EQ(level.gnomes[1].num, kMaxContentCount);
  // The second raid's negative time counts as 0, so it falls due as soon as the first one has been
  // started.
  EXPECT_EQ(level.gnomes[0].time, 0);
  EXPECT_EQ(level.percentages, (std::vector<std::pair<int, int>>{{0, kMaxContentCount}, {1, 0}}));
  EXPECT_TRUE(log.Has("max_on_level 2147483647 is out of range"));
  EXPECT_TRUE(log.Has("percentage -2147483648 is out of range; 0 is used"));

  const std::string path = files.Write("pathes.xml", R"(<CustomerPath>
  <Point x="2147483647" y="0" x_money="2147483647" y_money="0"/>
  <Point x="0" y="0" x_money="0" y_money="0"/>
  <Point x="-2147483648" y="-2147483648" x_money="-2147483648" y_money="-2147483648"/>
</CustomerPath>)");
  ASSERT_TRUE(manager.LoadPath(path));
  ASSERT_EQ(manager.pathPoints.size(), 3u);
  EXPECT_EQ(manager.pathPoints[0].xMoney, kMaxContentCoordinate);
  EXPECT_EQ(manager.pathPoints[2].yMoney, -kMaxContentCoordinate);

  // A whole day of arrivals and raids: the raids' gnomes pile up no higher
  // than one raid.
  manager.SelectSchedule(0);
  manager.arrivalsOn = manager.gnomesOn = true;
  // With patience 0 nobody walks out, so the long run tests only arrivals and raids.
  for (auto& type : catalogue.types) type->patience = 0;
  // Twice the longest day is enough for the timed customer and for both raids, the first of which
  // waits a whole longest day by itself.
  for (int i = 0; i < 2 * kMaxContentSeconds; ++i) manager.Update(1.0f, cakes, &board.money);
  // Both raids bring kMaxContentCount gnomes of the same kind and there is no machine to take
  // them. The second raid therefore must not double the number that is waiting.
  EXPECT_EQ(manager.pendingGnomes[1], kMaxContentCount);
  while (manager.customers.size() < 3) manager.customers.push_back(std::make_unique<Customer>());
  manager.PlaceOnPath();
  // The third customer's shift is its position, 2, times a third of the way between the first and
  // third money places. Those sit at opposite limits, so the way is 2 * kMaxContentCoordinate. The
  // integer division comes before the multiplication, and the order matters for the rounding.
  EXPECT_EQ(manager.customers[2]->heartsShift, 2 * ((2 * kMaxContentCoordinate) / 3));
}

TEST_F(CustomerManagerTest, RandomArrivalGapsDrawWholeSecondsBetweenMinAndMax) {
  struct Case {
    float minTime, maxTime;
    bool draws;
  };
  // The last: less than a second to draw from waits min.
  for (const Case& k : {Case{3.0f, 10.0f, true}, Case{5.0f, 5.0f, false}, Case{3.0f, 3.5f, false}}) {
    SCOPED_TRACE(k.maxTime);
    CustomerManager m;
    m.catalogue = &catalogue;
    ScheduleLevel level;
    level.minTime = k.minTime;
    level.maxTime = k.maxTime;
    level.maxOnLevel = 10;
    level.percentages = {{1, 100}};
    m.levels.push_back(level);
    m.SelectSchedule(0);
    m.arrivalsOn = true;
    for (uint32_t seed : {1234u, 99u}) {
      Zuvi::RandomSeed(seed);
      // A second generator with the same seed tells what the game's one will give next, so the
      // test needs no fixed random numbers.
      Zuvi::MersenneRandom reference;
      reference.Seed(seed);
      m.arrivalTimer = 100;  // due
      // Nobody walks out in this short time, so there is no loss to show and no money is passed.
      m.Update(0.01f, cakes, nullptr);
      const float expected = k.draws ? 3.0f + static_cast<float>(reference.Next() % 7) : k.minTime;
      EXPECT_EQ(m.nextArrival, expected);
      // If both generators still agree on the next number, the update took exactly the expected
      // draws. This also shows that choosing the customer's type takes none from this generator.
      EXPECT_EQ(Zuvi::RandomNext(), reference.Next());  // no draw beyond the one expected
      EXPECT_EQ(m.arrivalTimer, 0.0f);
    }
    EXPECT_EQ(m.customers.size(), 2u);
  }
}

TEST_F(CustomerManagerTest, AFullShopHoldsTheNextArrivalUntilThereIsRoom) {
  ScheduleLevel level;
  level.minTime = level.maxTime = 2;
  level.maxOnLevel = 1;
  level.percentages = {{2, 100}};  // zen never walks out
  manager.levels.push_back(level);
  manager.SelectSchedule(0);
  manager.arrivalsOn = true;
  // With no timed arrivals the first random customer comes at the first update. The one place is
  // then taken for the rest of the run.
  EXPECT_EQ(Run(10), std::vector<float>{0.25f});
  // The timer was last reset at 0.25 s, so it stands at 9.75. A held arrival does not restart it,
  // which is why the next customer comes at the first update after the shop is emptied.
  EXPECT_GT(manager.arrivalTimer, 9.0f);  // the timer ran on
  manager.customers.clear();
  EXPECT_EQ(Run(0.25f), std::vector<float>{0.25f});
}

TEST_F(CustomerManagerTest, TimedArrivalsOfNoTypeOrPastTheEntriesAndUnknownIdsAddNobody) {
  ScheduleLevel level;
  level.maxOnLevel = 5;
  // The only entry goes to customer 7, who is tried after 1 s and has no type. Customer 0 then has
  // a type but finds no entry. Both arrivals are used up without adding anyone, so a bad one does
  // not block those behind it.
  level.timedArrivals = {{0, 1}, {7, 1}};  // 7 first
  ScheduleCustomer only;
  only.typeId = 7;
  level.entries = {only};
  manager.levels.push_back(level);
  manager.SelectSchedule(0);
  manager.arrivalsOn = true;
  DebugLog log;
  EXPECT_TRUE(Run(3).empty());
  EXPECT_FALSE(manager.TimedArrivalsLeft());
  EXPECT_TRUE(log.Has("no customer type 7"));
  EXPECT_TRUE(log.Has("no entry left"));

  manager.AddCustomer(cakes, 9);
  EXPECT_TRUE(manager.customers.empty());
  EXPECT_TRUE(log.Has("no customer type 9"));
}

TEST_F(CustomerManagerTest, ArrivalsTakeTheLastFittingRuleAndSerialsAreNeverReused) {
  ScheduleCustomer a, b, c;
  a.typeId = 0;
  a.maxLayers = 2;
  b.typeId = 1;
  c.typeId = 0;
  c.maxLayers = 4;
  // Granny fits both a and c, and the later one wins, so she gets 4 layers and not 2. Zen fits
  // none and arrives without a rule.
  catalogue.selectedEntries = {a, b, c};
  manager.AddCustomer(cakes, 0);
  manager.AddCustomer(cakes, 2);  // no rule for zen
  ASSERT_EQ(manager.customers.size(), 2u);
  ASSERT_TRUE(manager.customers[0]->scheduleEntry);
  EXPECT_EQ(manager.customers[0]->scheduleEntry->maxLayers, 4);
  EXPECT_FALSE(manager.customers[1]->scheduleEntry);

  manager.customers.erase(manager.customers.begin());
  // This rule names no type. The id given in the call decides who arrives, and the rule is used as
  // it stands without a search of the selected entries.
  ScheduleCustomer own;
  own.maxLayers = 3;
  manager.AddScheduledCustomer(cakes, 1, own);
  const Customer& kid = *manager.customers.back();
  EXPECT_EQ(kid.id, 1);
  EXPECT_EQ(kid.scheduleEntry->maxLayers, 3);
  EXPECT_EQ(manager.customers[0]->serial, 2);
  // Serials count arrivals, not customers present: with the first one gone there is one left, yet
  // the next gets 3 and not 2.
  EXPECT_EQ(kid.serial, 3);
}

TEST_F(CustomerManagerTest, WalkingOutCostsByTheOrderAndShowsTheLoss) {
  struct Case {
    int layers;  // -1: no order yet
    int cost;
  };
  // Without an order the loss is a flat 50. An order of five layers costs 125, which comes to 25 a
  // layer.
  for (const Case& k : {Case{-1, 50}, Case{5, 125}}) {
    SCOPED_TRACE(k.layers);
    manager.customers.clear();
    board.money.popups.clear();
    app.effects.clear();
    manager.AddCustomer(cakes, 0);
    Customer& c = *manager.customers[0];
    if (k.layers > 0) c.order = CakeOf(std::vector<Zuvi::Image*>(static_cast<size_t>(k.layers), nullptr));
    c.centreX = 123.7f;
    c.centreY = 250.2f;
    c.remainingPatience = 10.05f;  // one heart's worth once 0.1 s has passed
    // The result is the number of customers lost and the money they cost. After 0.01 s the
    // patience is still above granny's 10, so nothing happens. A customer goes when the last
    // heart's worth is broken into, not at zero.
    EXPECT_EQ(manager.Update(0.01f, cakes, &board.money), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(manager.Update(0.1f, cakes, &board.money), (std::pair<float, float>{1, static_cast<float>(k.cost)}));
    ASSERT_EQ(board.money.popups.size(), 1u);
    EXPECT_EQ(board.money.popups[0].amount, -k.cost);
    EXPECT_EQ(board.money.popups[0].x, 123);
    EXPECT_EQ(board.money.popups[0].y, 250);
    // The manager shows the loss and returns it but leaves the total alone, so the money is not
    // taken twice if the caller books the returned sum.
    EXPECT_EQ(board.money.total, 0);
    EXPECT_EQ(Count(app.effects, SOUND_CUSTOMER_LOST), 1);
    EXPECT_EQ(c.leaving.image, IMAGE_CUST_PUFF_ANGRY);
    // The centre is cut to whole pixels, 123.7 to 123 and 250.2 to 250, and the puff is laid
    // around it by half a cel.
    EXPECT_EQ(c.leaving.x, 123 - 40);
    EXPECT_EQ(c.leaving.y, 250 - 20);
    // Once only, and gone when the puff has played.
    EXPECT_EQ(manager.Update(0.05f, cakes, &board.money).first, 0.0f);
    EXPECT_EQ(Run(0.3f, 0.05f).size(), 0u);
    EXPECT_EQ(Run(0.6f, 0.05f).size(), 1u);
    EXPECT_TRUE(manager.customers.empty());
  }
}

TEST_F(CustomerManagerTest, PatienceZeroNeverWalksOutAndExtraHeartsAreCapped) {
  manager.AddCustomer(cakes, 0);
  manager.AddCustomer(cakes, 2);
  Customer& granny = *manager.customers[0];
  Customer& zen = *manager.customers[1];
  granny.extraHearts = {{ExtraHeartKind::Tv, "news", 2}, {ExtraHeartKind::CustomerMessage, "kid", 1},
                        {ExtraHeartKind::Tv, "rain", -1}};
  zen.extraHearts = {{ExtraHeartKind::Tv, "news", 2}};
  granny.remainingPatience = 35;
  const float zenPatience = zen.remainingPatience;

  manager.AwardHearts(ExtraHeartKind::Tv, "news");
  // Two hearts would make 35 + 2 * 10 = 55. The cap is one heart more than maxHearts, less the
  // same hair as at the start: 4 * 10 - 0.01 = 39.99.
  EXPECT_FLOAT_EQ(granny.remainingPatience, 39.99f);
  EXPECT_EQ(granny.state, CUSTOMER_HAPPY);
  EXPECT_TRUE(granny.playHappy);
  EXPECT_EQ(granny.heartsRow.shown, 0);  // a TV show's hearts do not fly
  EXPECT_EQ(zen.remainingPatience, zenPatience);
  EXPECT_EQ(Count(app.effects, SOUND_CUSTOMER_HAPPY), 2);

  const int shown = granny.heartsRow.shown;
  manager.AwardHearts(ExtraHeartKind::CustomerMessage, "kid");
  EXPECT_EQ(granny.heartsRow.shown, shown + 1);
  // Put back by hand, so that the checks below would notice if losing a heart made her happy
  // again.
  granny.SetState(CUSTOMER_NORMAL);
  granny.playHappy = false;
  manager.AwardHearts(ExtraHeartKind::Tv, "rain");
  manager.AwardHearts(ExtraHeartKind::Tv, "News");  // names are matched exactly
  // The message's heart left her at the cap, and the rain takes one heart: 39.99 - 10 = 29.99. Had
  // "News" matched, two more hearts would have brought her back to the cap.
  EXPECT_FLOAT_EQ(granny.remainingPatience, 29.99f);
  EXPECT_EQ(granny.state, CUSTOMER_NORMAL);
  EXPECT_FALSE(granny.playHappy);

  EXPECT_EQ(manager.Update(0.01f, cakes, &board.money).first, 0.0f);
  EXPECT_FALSE(zen.leavingActive);
}

TEST_F(CustomerManagerTest, AServedCustomerLeavesHappyButStaysUntilPaid) {
  manager.AddCustomer(cakes, 1);
  Customer& c = *manager.customers[0];
  c.served = true;
  c.centreX = 300;
  c.centreY = 300;
  // Shorter than the update below, so the countdown ends within it and the puff starts at once.
  c.serveCountdown = 0.05f;
  c.remainingPatience = 0;  // served: patience no longer matters
  EXPECT_EQ(manager.Update(0.1f, cakes, &board.money).first, 0.0f);
  EXPECT_TRUE(c.leavingActive);
  EXPECT_EQ(c.leaving.image, IMAGE_CUST_PUFF_HAPPY);
  // The puff plays from its last cel down, so 4 is the first of five and a value below 0 means it
  // has finished.
  EXPECT_EQ(c.leaving.cel, 4);
  EXPECT_EQ(c.leaving.x, 250);
  EXPECT_EQ(c.leaving.y, 275);
  EXPECT_EQ(Count(app.effects, SOUND_CUSTOMER_HAPPYLEAVING), 1);
  // The puff is over long before 2 s have passed, but the customer is kept because the payment has
  // not been collected. Once paid is set, the next update removes the customer.
  EXPECT_TRUE(Run(2, 0.05f).empty());
  EXPECT_LT(c.leaving.cel, 0);
  c.paid = true;
  EXPECT_EQ(Run(0.05f, 0.05f).size(), 1u);
  EXPECT_EQ(Count(app.effects, SOUND_CUSTOMER_HAPPYLEAVING), 1);
}

TEST_F(CustomerManagerTest, CustomersBeyondTheQueuesPlacesKeepTheirPlaceAndTheFrontIsDrawnLast) {
  manager.pathPoints = {{600, 500, 700, 400}, {450, 510, 550, 410}};
  for (int i = 0; i < 3; ++i) manager.AddCustomer(cakes, 2);
  Customer* third = manager.customers[2].get();
  // There are two places for three customers. These odd coordinates show that the third is left
  // where it was and not put on the last place.
  third->x = 11;
  third->y = 22;
  GameTest::RecordingGraphics rg;
  manager.DrawAll(&rg.g);  // places them, then draws the front of the queue last
  std::vector<int> drawnAt;
  for (const GameTest::DrawRecord& d : rg.screen.Of(figure)) drawnAt.push_back(d.dest.mX);
  // Each figure starts half its width, 50, left of its customer. Customers are drawn from the back
  // of the queue, so the front one covers those behind.
  EXPECT_EQ(drawnAt, (std::vector<int>{11 - 50, 450 - 50, 600 - 50}));
  const Customer& second = *manager.customers[1];
  EXPECT_EQ(second.x, 450.0f);
  EXPECT_EQ(second.y, 510.0f);
  EXPECT_EQ(second.payment.moneyX, 550);
  EXPECT_EQ(second.payment.moneyY, 410);
  // The way from the front's money place to this one, divided by the number of places: 150 / 2 =
  // 75, times position 1. The front customer, at position 0, is not shifted.
  EXPECT_EQ(second.heartsShift, (700 - 550) / 2);
  EXPECT_EQ(manager.customers[0]->heartsShift, 0);
  EXPECT_EQ(third->x, 11.0f);
  EXPECT_EQ(third->y, 22.0f);

  manager.customers.erase(manager.customers.begin());
  manager.PlaceOnPath();
  EXPECT_EQ(manager.customers[0]->x, 600.0f);
  EXPECT_EQ(third->x, 450.0f);
  EXPECT_EQ(third->heartsShift, 75);

  // Money places that run the other way shift the hearts the other way.
  manager.pathPoints = {{0, 0, 100, 0}, {0, 0, 300, 0}};
  manager.PlaceOnPath();
  EXPECT_EQ(third->heartsShift, -100);
}

// When the front customer is gone the one behind moves up at once; the board
// is asked to find the customer under the mouse again, and the hit tests go
// by the new places before anything is drawn.
TEST_F(CustomerManagerTest, WhenTheQueueMovesUpTheMouseIsTestedAgainAtTheNewPlaces) {
  manager.pathPoints = {{600, 500, 700, 400}, {450, 510, 550, 410}};
  for (int i = 0; i < 2; ++i) manager.AddCustomer(cakes, 2);
  GameTest::RecordingGraphics rg;
  manager.DrawAll(&rg.g);
  Customer* second = manager.customers[1].get();
  EXPECT_EQ(manager.HoverAt(450.0f, 450.0f), second);

  Customer& front = *manager.customers[0];
  // A customer is removed only when served, paid and with the puff finished, so all of this is set
  // by hand to make the next update do it.
  front.served = true;
  front.paid = true;
  front.leavingActive = true;
  front.leaving.cel = -1;
  const int movesBefore = board.mouseMoves;
  manager.Update(0.01f, cakes, &board.money);
  ASSERT_EQ(manager.customers.size(), 1u);
  EXPECT_EQ(board.mouseMoves, movesBefore + 1);
  // The figure now covers 550 to 650 across instead of 400 to 500. Nothing has been drawn since
  // the move, so the new place must come from the update itself.
  EXPECT_TRUE(second->HitTest(600.0f, 450.0f));
  EXPECT_FALSE(second->HitTest(450.0f, 450.0f));
  EXPECT_EQ(manager.HoverAt(450.0f, 450.0f), nullptr);
  // The hover test also clears the mark on a customer the mouse is no longer over.
  EXPECT_FALSE(second->hovered);
}

TEST_F(CustomerManagerTest, ClicksFindTheCustomerForTheItemAndAWrongCakeBlinks) {
  Zuvi::Image wanted, other, third;
  for (int i = 0; i < 3; ++i) manager.AddCustomer(cakes, 0);
  Customer& first = *manager.customers[0];
  Customer& second = *manager.customers[1];
  Customer& reader = *manager.customers[2];
  for (Customer* c : {&first, &second}) {
    c->bubble.anchorX = 100;
    c->bubble.anchorY = 100;  // both stand over 100..200 x 100..300
    // The order bubbles are moved far away, so that only the figures can be hit at the points
    // below.
    c->bubble.centreX = c->bubble.centreY = 5000;
    c->menuGiven = true;
    c->menuTime = 0;
  }
  first.order = CakeOf({&other});
  second.order = CakeOf({&wanted});
  reader.bubble.anchorX = 400;  // waits for the menu at 400..500
  reader.bubble.anchorY = 100;

  auto cake = CakeOf({&wanted});
  // Both figures cover this point. The first is asked first and refuses with a blink and a sound,
  // and the search then goes on to the second, whose order matches.
  EXPECT_EQ(manager.CustomerTakingItemAt(cake.get(), 150, 150), &second);
  EXPECT_EQ(first.bubble.blinkTimer, 1.5f);
  EXPECT_EQ(second.bubble.blinkTimer, 0.0f);
  EXPECT_EQ(Count(app.effects, SOUND_WRONG_CAKE), 1);

  auto wrong = CakeOf({&third});
  EXPECT_EQ(manager.CustomerTakingItemAt(wrong.get(), 150, 150), nullptr);
  EXPECT_EQ(second.bubble.blinkTimer, 1.5f);
  // Both customers refuse this cake, and each refusal plays the sound: one from before and two
  // now.
  EXPECT_EQ(Count(app.effects, SOUND_WRONG_CAKE), 3);

  auto cookie = CakeOf({&third});
  // A cookie is not compared with the order, so the first customer under the point takes it,
  // although its picture fits neither order.
  cookie->cookie = 1;
  EXPECT_EQ(manager.CustomerTakingItemAt(cookie.get(), 150, 150), &first);
  EXPECT_EQ(manager.CustomerTakingItemAt(nullptr, 150, 150), nullptr);  // empty hands: nothing to hand over
  EXPECT_EQ(manager.CustomerTakingItemAt(nullptr, 450, 150), &reader);  // the menu needs no item
  // This point lies between the figures, which end at 200 and begin again at 400. With nobody
  // there, even a cake causes no blink and no sound.
  EXPECT_EQ(manager.CustomerTakingItemAt(cake.get(), 350, 150), nullptr);
  EXPECT_EQ(Count(app.effects, SOUND_WRONG_CAKE), 3);

  EXPECT_EQ(manager.HoverAt(150, 150), &first);
  EXPECT_TRUE(first.hovered);
  EXPECT_FALSE(second.hovered);
  EXPECT_EQ(manager.HoverAt(10, 10), nullptr);
  EXPECT_FALSE(first.hovered);

  // The payment: IMAGE_MONEY's 40 x 30 from (moneyX - 20 + 21, moneyY - 15).
  for (Customer* c : {&first, &second}) {
    c->payment.moneyX = 300;
    c->payment.moneyY = 400;
  }
  // Both payments lie at the same spot, but only a served customer has one to collect, so the
  // first in the queue is passed over.
  second.served = true;
  EXPECT_EQ(manager.CustomerAt(301, 385), &second);
  // The far corner, 301 + 40 and 385 + 30, still counts as a hit, while a point just left of 301
  // does not.
  EXPECT_EQ(manager.CustomerAt(341, 415), &second);
  EXPECT_EQ(manager.CustomerAt(300.9f, 385), nullptr);
  app.hasFocus = false;
  EXPECT_EQ(manager.CustomerAt(301, 385), nullptr);
}

TEST_F(CustomerManagerTest, GnomeRaidsSitOnMachinesOfTheirKindThatHoldACake) {
  for (int kind : {6, 1, 1}) {
    auto gnome = std::make_unique<Gnome>();
    gnome->kind = kind;
    // Named before the push, so the number is the type's index: "gnome 0" is of kind 6, and "gnome
    // 1" is the first of the froster's kind.
    gnome->name = "gnome " + std::to_string(catalogue.gnomeTypes.size());
    gnome->stealFrame = 3;
    catalogue.gnomeTypes.push_back(std::move(gnome));
  }
  auto add = [&](KitchenElementKind kind, bool withCake) {
    auto machine = std::make_unique<Machine>(kind);
    if (withCake) {
      machine->cake = new Cake();
      // The machine and the board's list hold the same cake by pointer, so the cake has to be
      // entered here as well as set on the machine.
      board.cakes.Add(machine->cake);
    }
    kitchen.elements.push_back(std::move(machine));
    // The plain pointer stays good while more machines are added, because the vector moves only
    // the owning pointers.
    return kitchen.elements.back().get();
  };
  KitchenElement* empty = add(KitchenElementKind::Froster, false);
  KitchenElement* loaded = add(KitchenElementKind::Froster, true);
  KitchenElement* decorator = add(KitchenElementKind::Decoration, true);
  KitchenElement* later = add(KitchenElementKind::Froster, true);

  ScheduleLevel level;
  level.gnomes = {{1, "decorator", 1}, {1, "froster", 1}};  // the froster raid first
  manager.levels.push_back(level);
  manager.SelectSchedule(0);
  EXPECT_EQ(manager.nextGnome, 1.0f);
  manager.gnomesOn = true;

  Run(1.0f, 0.5f);
  EXPECT_EQ(loaded->gnome, nullptr);  // not yet: the timer must pass 1 s
  Run(0.5f, 0.5f);
  // The empty froster is passed over for lack of a cake, and the later one stays free because the
  // raid brings a single gnome.
  ASSERT_NE(loaded->gnome, nullptr);
  EXPECT_EQ(loaded->gnome->name, "gnome 1");  // the first type of the kind
  EXPECT_EQ(loaded->gnome->element, loaded);
  // The gnome on the machine takes its values from the type in the catalogue and also knows the
  // machine it sits on.
  EXPECT_EQ(loaded->gnome->stealFrame, 3);
  EXPECT_EQ(empty->gnome, nullptr);
  EXPECT_EQ(later->gnome, nullptr);
  EXPECT_EQ(manager.pendingGnomes[1], 0);
  EXPECT_EQ(board.mouseMoves, 1);

  // No gnome type of the decoration station's kind: the raid waits.
  Run(1.5f, 0.5f);
  // The second raid falls due within this run, as its 1 s counts from the first. The station holds
  // a cake, but no gnome type has kind 2, so the gnome stays counted as pending and the mouse is
  // not tested again.
  EXPECT_EQ(manager.pendingGnomes[2], 1);
  EXPECT_EQ(decorator->gnome, nullptr);
  EXPECT_EQ(board.mouseMoves, 1);
}

}  // namespace
