// The tutorial board: its script (reading, the interpreter, timers, the
// waits), its clicks and short errands, the end at the first payment, and
// the board in play it answers for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoundResources.h"
#include "GameTestKit.h"
#include "KitchenTestKit.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/board/TutorialBoard.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerCatalogue.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/CakeOven.h"
#include "game/kitchen/Decoration.h"
#include "game/kitchen/DisplayCase.h"
#include "game/kitchen/Froster.h"
#include "game/kitchen/Gnome.h"
#include "game/kitchen/TVSet.h"
#include "game/kitchen/Trash.h"
#include "game/play/CurrentBoard.h"
#include "game/resources/ResourceIds.h"
#include "game/shell/GameApp.h"

namespace {

// Walk points 0..11 on y 400, 60 pixels apart from x 40, each reaching its
// neighbours: node 11, the counter, is at x 700.
constexpr float kLineY = 400.0f;
// Node 0 is at 40, node 5 at 340 and node 11 at 700. The values are whole numbers, so tests can
// cast them to click positions without loss.
float NodeX(int node) { return 40.0f + 60.0f * static_cast<float>(node); }

// The customer types of the tests: ids 5 and 6, patience 0.
constexpr int kAwaited = 5;
// The second type differs from the first only in its id, so a test can show that the script tells
// customers apart by id.
constexpr int kOther = 6;

// Builds one script event from its fields. The defaults stand for attributes left out, so a call
// names just the leading ones its event type needs.
TutorialEvent Event(TutorialEventType type, int x = 0, int y = 0, int w = 0, int h = 0, int id = 0,
                    std::string text = "", float value = 0.0f) {
  TutorialEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.w = w;
  e.h = h;
  e.id = id;
  e.text = std::move(text);
  e.value = value;
  return e;
}

class Tutorial : public ::testing::Test {
 protected:
  void SetUp() override {
    // Updates do nothing without the focus, so it has to be set before the first Tick.
    app.hasFocus = true;
    app.SetActiveTime(1000);
    app.effects.clear();
    KitchenTest::FillCatalogue(cakes);
    cakes.offeredCakeTypes = {0, 1, 2};
    cakes.offeredFrosts = {0, 1};
    cakes.offeredDecorations = {0, 1, 2};
    for (int id : {kAwaited, kOther}) {
      auto type = std::make_unique<Customer>();
      type->id = id;
      // Patience 0 is the neutral setting here; tests that watch patience run down or rise set
      // their own figures on the customer they admit.
      type->patience = 0;
      type->menuTime = 1.0f;
      type->images[0].image = NewImage(60, 100);
      customerTypes.types.push_back(std::move(type));
    }
    board = MakeBoard();
  }
  // The board points into the app, the catalogues and the images, so it goes first, while those
  // members still exist.
  void TearDown() override { board.reset(); }

  // Builds a board without making it the fixture's own, so a test can replace board halfway. The
  // cake catalogue is wired both to the board and to its kitchen, and the avatar starts on node 0.
  std::unique_ptr<TutorialBoard> MakeBoard() {
    auto b = std::make_unique<TutorialBoard>(&app);
    b->catalogue = &cakes;
    b->kitchen.catalogue = &cakes;
    b->customers.catalogue = &customerTypes;
    WalkGraph& graph = b->avatar->walkGraph;
    for (int i = 0; i < 12; ++i) graph.points.push_back({NodeX(i), kLineY});
    for (int i = 0; i < 12; ++i) {
      // Neighbours by index: node 0 gets {1}, node 5 gets {4, 6} and node 11 gets {10}.
      std::vector<int> next;
      if (i > 0) next.push_back(i - 1);
      if (i < 11) next.push_back(i + 1);
      graph.connections.push_back(next);
    }
    // The table is derived from the points and connections, so it is built once both lists are
    // complete.
    graph.BuildEdgeTable();
    b->avatar->x = NodeX(0);
    b->avatar->y = kLineY;
    return b;
  }

  // The fixture owns the pictures. Each lives in its own allocation, so pointers handed out
  // earlier stay valid when the vector grows.
  Zuvi::Image* NewImage(int w, int h) {
    images.push_back(std::make_unique<GameTest::SizedImage>(w, h));
    return images.back().get();
  }
  // The script in file order.
  void Script(std::vector<TutorialEvent> events) { board->script.assign(events.rbegin(), events.rend()); }
  // The opening fade counts as done: the next update starts the script.
  void FadeDone() { board->fadeIn.progress = board->fadeIn.duration + 1.0f; }
  // Time moves before the update, so the update sees ms milliseconds gone by. The default of 10
  // makes 100 ticks one second.
  void Tick(uint32_t ms = 10) {
    app.Advance(ms);
    board->Update();
  }
  void Ticks(int n, uint32_t ms = 10) {
    for (int i = 0; i < n; ++i) Tick(ms);
  }
  // Runs updates until she stands. The limit, 30 s of board time, keeps a walk that never ends
  // from hanging the test; the result says whether she arrived.
  bool WalkUntilIdle(int limit = 3000) {
    for (int i = 0; i < limit && board->avatar->errand.walkState != AVATAR_IDLE; ++i) Tick();
    return board->avatar->errand.walkState == AVATAR_IDLE;
  }
  // Press and release with no update between them, so checks right after a click see what the
  // click alone did.
  void Click(int x, int y) {
    board->MouseDown(x, y, Zuvi::CLICK_CODE_LEFT);
    board->MouseUp(x, y, Zuvi::CLICK_CODE_LEFT);
  }
  void Draw() {
    GameTest::RecordingGraphics rec;
    board->Draw(&rec.g);
  }
  // Stands the customer below the walk line at x: its sprite 60 x 100 from
  // (x - 30, 320).
  static void Stand(Customer& c, float x) {
    // For x 400 the sprite covers 370..430 by 320..420, which is why the tests click such a
    // customer at (400, 370), its middle.
    c.x = x;
    c.y = 420.0f;
    c.bubble.anchorX = x - 30.0f;
    c.bubble.anchorY = 320.0f;
  }
  // The board's customer list owns the customer; the pointer returned is good until that list
  // drops it.
  Customer* Admit(int type, float x) {
    Customer* c = board->customers.AdmitScripted(customerTypes.CreateByGuid(type));
    Stand(*c, x);
    return c;
  }
  // An element of 100 x 100 above the walk line at node, with one option
  // button 30 x 30 at its top left corner.
  template <class Element>
  Element* AddElement(int node, std::unique_ptr<TutorialBoard>& on) {
    auto element = std::make_unique<Element>();
    // The body is centred on its node: node 5 at 340 gives 290..390. Clicks meant for the machine
    // itself must miss the 30 x 30 option in the corner.
    element->xGlobal = static_cast<int>(NodeX(node)) - 50;
    element->yGlobal = 200;
    element->widthGlobal = 100;
    element->heightGlobal = 100;
    element->associatePoint = node;
    element->time = 3.0f;
    auto* option = new Form();
    option->width = 30;
    option->height = 30;
    element->options.push_back(option);
    Element* raw = element.get();
    on->kitchen.elements.push_back(std::move(element));
    return raw;
  }
  template <class Element>
  Element* AddElement(int node) {
    return AddElement<Element>(node, board);
  }
  // Builds a cake from the bottom up, with price charged per layer: two layers at 10 make a cake
  // worth 20.
  Cake* NewCake(std::vector<CakeLayerKind> kinds, int price = 10) {
    auto cake = std::make_unique<Cake>();
    for (CakeLayerKind kind : kinds) {
      // The last argument is true only for a base laid on top of other layers, so the bottom base
      // of a cake gets false.
      auto layer = KitchenElement::MakeLayer(cakes.PartImage(0, kind, 0), kind, !cake->layers.empty() && kind == kLayerBase);
      layer->price = price;
      layer->cakeTypeId = 0;
      cake->layers.push_back(std::move(layer));
    }
    Cake* raw = cake.release();
    // The board's cakesInPlay takes over the released pointer. Machines, customers and the
    // avatar's errand then refer to the same cake through raw pointers.
    board->cakesInPlay.Add(raw);
    return raw;
  }
  // She carries the cake and stands.
  void Carry(Cake* cake) { board->avatar->errand.carried = cake; }
  // Runs an errand as her arrival would.
  void Arrive(AvatarAction action, KitchenElement* e = nullptr, Customer* c = nullptr, float x = -1, float y = -1) {
    // Starts from a copy of her current errand, so a cake set by Carry is still in her hands on
    // arrival.
    AvatarErrand errand = board->avatar->errand;
    errand.action = action;
    errand.targetElement = e;
    errand.targetCustomer = c;
    // The serial travels with the pointer, as it does in an errand made by a click; 0 stands for
    // no customer.
    errand.targetCustomerSerial = c ? c->serial : 0;
    errand.targetX = x;
    errand.targetY = y;
    TutorialBoard::OnAvatarArrived(errand);
  }
  // Counts over the whole test, as effects is cleared only in SetUp. A block that expects 0 or 1
  // therefore relies on the blocks before it not having played that sound.
  int Played(int soundId) const { return static_cast<int>(std::count(app.effects.begin(), app.effects.end(), soundId)); }

  GameTest::TestGameApp app;
  GameTest::BoundResources resources;
  std::vector<std::unique_ptr<GameTest::SizedImage>> images;
  CakeCatalogue cakes;
  CustomerCatalogue customerTypes;
  std::unique_ptr<TutorialBoard> board;
};

// --- the interpreter --------------------------------------------------------------------

TEST_F(Tutorial, HintsWaitsAndTheAwaitedCustomerRunTheScriptInOrder) {
  auto* froster = AddElement<Froster>(5);  // body at (290..390, 200..300)
  Script({Event(TutorialEventType::DrawRectText, 100, 50, 200, 80, 1, "Hello"),
          Event(TutorialEventType::DrawArrow, 300, 150, 0, 0, 1, "", 1.5f),
          Event(TutorialEventType::WaitForClick, froster->xGlobal, froster->yGlobal, 100, 100),
          Event(TutorialEventType::RemoveRectText, 0, 0, 0, 0, 1), Event(TutorialEventType::RemoveArrow, 0, 0, 0, 0, 1),
          Event(TutorialEventType::AddCustomer, 0, 0, 0, 0, kAwaited, "0,0,"),
          Event(TutorialEventType::WaitForCustomerClick, 0, 0, 0, 0, kAwaited)});
  Tick();
  EXPECT_TRUE(board->hints.empty()) << "nothing runs during the opening fade";
  FadeDone();
  // The script runs one event per update, so the text shows after this update and the arrow after
  // the next.
  Tick();
  ASSERT_EQ(board->hints.size(), 1u);
  EXPECT_EQ(board->hints[0]->kind, TutorialHint::Text);
  EXPECT_EQ(board->hints[0]->text, "Hello");
  Tick();
  ASSERT_EQ(board->hints.size(), 2u);
  EXPECT_EQ(board->hints[1]->kind, TutorialHint::Arrow);
  EXPECT_FLOAT_EQ(board->hints[1]->angle, 1.5f);

  Ticks(100);
  // Seven events less the text, the arrow and the wait itself, which is taken off the script when
  // it starts and not when it is met.
  EXPECT_EQ(board->script.size(), 4u) << "the script waits for the click";
  // A click outside the rectangle, on a walk point, held over updates: she
  // stays.
  board->MouseDown(static_cast<int>(NodeX(1)), static_cast<int>(kLineY), Zuvi::CLICK_CODE_LEFT);
  // The updates between press and release matter: a held button must not make her walk either. The
  // point (100, 400) lies outside the awaited rectangle at 290..390 by 200..300.
  Ticks(5);
  board->MouseUp(static_cast<int>(NodeX(1)), static_cast<int>(kLineY), Zuvi::CLICK_CODE_LEFT);
  Ticks(50);
  EXPECT_EQ(board->avatar->errand.walkState, AVATAR_IDLE);
  EXPECT_FLOAT_EQ(board->avatar->x, NodeX(0));
  EXPECT_EQ(board->script.size(), 4u);

  // Inside: the script goes on and the click is an ordinary one.
  Click(froster->xGlobal + 70, froster->yGlobal + 70);
  // The click at (360, 270) is inside the rectangle but clear of the option button at 290..320, so
  // it lands on the machine's body and gives Take.
  EXPECT_EQ(board->avatar->errand.action, AvatarAction::Take);
  EXPECT_EQ(board->avatar->errand.targetElement, froster);
  EXPECT_NE(board->avatar->errand.walkState, AVATAR_IDLE);
  // One update for each of the two removal events. They only start the fade; the hints leave the
  // list when it is over.
  Ticks(2);
  EXPECT_EQ(board->hints[0]->state, TutorialHint::FadingOut);
  EXPECT_EQ(board->hints[1]->state, TutorialHint::FadingOut);
  Ticks(40);
  EXPECT_EQ(board->hints.size(), 2u) << "the hints fade for half a second";
  // At 10 ms an update the half second takes 50 updates. After 2 + 40 both hints are still there,
  // after 15 more both are gone.
  Ticks(15);
  EXPECT_TRUE(board->hints.empty());

  // The customer was let in by the updates that ran during the fade, since fading hints do not
  // hold the script.
  ASSERT_EQ(board->customers.customers.size(), 1u);
  Customer* awaited = board->customers.customers[0].get();
  EXPECT_EQ(awaited->id, kAwaited);
  // The trailing comma in "0,0," ends the second entry and does not add a third.
  EXPECT_EQ(awaited->forcedOrder, (std::vector<int>{0, 0}));
  Stand(*awaited, 400.0f);
  Customer* other = Admit(kOther, 600.0f);
  // She first finishes the walk to the froster, so the errands checked below come from the
  // customer clicks alone.
  WalkUntilIdle();
  Click(600, 370);
  Ticks(5);
  EXPECT_EQ(board->waitCustomer, kAwaited) << "another customer does not count";
  EXPECT_FALSE(other->menuGiven);
  Click(400, 370);
  // The wait is cleared by the click itself, before another update runs, and the same click also
  // sends her off with the menu.
  EXPECT_EQ(board->waitCustomer, -1);
  EXPECT_EQ(board->avatar->errand.action, AvatarAction::HandMenu);
  EXPECT_EQ(board->avatar->errand.targetCustomerSerial, awaited->serial);
  ASSERT_TRUE(WalkUntilIdle());
  EXPECT_FLOAT_EQ(board->avatar->x, NodeX(11)) << "customers are served from the counter";
  EXPECT_TRUE(awaited->menuGiven);
}

// How long each Timer holds the script, read from its Event element.
TEST_F(Tutorial, TimersHoldTheScriptForTheirTimeAndNeverForever) {
  // Each case is one Timer element. A type that is not recognised, such as the lower-case "timer",
  // still reads as a Timer and keeps its float: 1 s is about 100 updates of 10 ms. An element
  // without a type holds for no time whatever its float says.
  struct Case {
    const char* what;
    const char* event;
    uint32_t stepMs;
    // Updates after the one that ran the Timer in which the script still
    // waits: the next event runs in the update the time runs out in.
    int minHeld, maxHeld;
  };
  const Case cases[] = {
      {"2 s", R"(<Event type="Timer" float="2"/>)", 10, 199, 200},
      // 0.25 s steps land exactly on 0.
      {"landing on 0", R"(<Event type="Timer" float="0.5"/>)", 250, 1, 1},
      {"0", R"(<Event type="Timer" float="0"/>)", 10, 0, 0},
      {"negative", R"(<Event type="Timer" float="-3"/>)", 10, 0, 0},
      {"unknown word", R"(<Event type="timer" float="1" x="5"/>)", 10, 99, 100},
      {"no type", R"(<Event float="1" x="5"/>)", 10, 0, 0},
  };
  KitchenTest::ScratchFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board = MakeBoard();
    // The hint after the Timer is the signal the loop watches for. The AddCustomer event is there
    // because LoadScript refuses a script without one.
    const std::string script = files.Write(
        "script.xml", std::string("<Sequence music=\"tune\">") + c.event +
                          R"(<Event type="DrawRectText" id="9" w="10" h="10"/><Event type="AddCustomer" id="5"/></Sequence>)");
    const std::string list = files.Write("levels.xml", "<Levels><Level id=\"3\" seq=\"" + script + "\"/></Levels>");
    ASSERT_TRUE(board->LoadScript(list, 3));
    EXPECT_EQ(board->music, "tune");
    FadeDone();
    Tick(c.stepMs);  // runs the Timer
    int held = 0;
    // An update that brings the hint is not counted, only those after which the script still
    // waits. The bound of 1000 turns a Timer that never runs out into a failed check instead of a
    // hang.
    while (board->hints.empty() && held < 1000) {
      Tick(c.stepMs);
      if (board->hints.empty()) ++held;
    }
    EXPECT_GE(held, c.minHeld);
    EXPECT_LE(held, c.maxHeld);
  }
}

TEST_F(Tutorial, ReadEventKeepsDefaultsForAbsentAttributes) {
  auto read = [](const std::string& xml) { return TutorialBoard::ReadEvent(KitchenTest::Tag(xml)); };
  const TutorialEvent full =
      read(R"(<Event type="DrawArrow" x="1" y="2" w="3" h="4" id="7" float="0.5" text="a, b"/>)");
  EXPECT_EQ(full.type, TutorialEventType::DrawArrow);
  EXPECT_EQ(std::vector<int>({full.x, full.y, full.w, full.h, full.id}), std::vector<int>({1, 2, 3, 4, 7}));
  EXPECT_FLOAT_EQ(full.value, 0.5f);
  EXPECT_EQ(full.text, "a, b");
  // An empty type is treated like a missing one: a Timer with its fields left at their defaults,
  // so x 1, id 7 and float 2 are all dropped.
  const TutorialEvent bare = read(R"(<Event type="" x="1" id="7" float="2"/>)");
  EXPECT_EQ(bare.type, TutorialEventType::Timer);
  EXPECT_EQ(bare.x + bare.id, 0);
  EXPECT_FLOAT_EQ(bare.value, 0.0f) << "a bare Timer ignores its attributes";
  EXPECT_EQ(read(R"(<Event type="WaitForCustomerClick" id="4"/>)").type, TutorialEventType::WaitForCustomerClick);
}

// A tutorial ends at a customer's payment, so a script that adds no customer is turned down. So
// are malformed XML, a root other than Sequence, a file that is not there and an index missing
// from the list.
TEST_F(Tutorial, ScriptsThatCouldNeverEndAreRefused) {
  KitchenTest::ScratchFiles files;
  const std::string noCustomer =
      files.Write("a.xml", R"(<Sequence><Event type="DrawRectText" w="5" h="5"/><Event type="Timer" float="1"/></Sequence>)");
  const std::string broken = files.Write("b.xml", R"(<Sequence><Event type="AddCustomer" id="5"></Sequence>)");
  const std::string notSequence = files.Write("c.xml", R"(<Events><Event type="AddCustomer" id="5"/></Events>)");
  const std::string good = files.Write("d.xml", R"(<Sequence><Event type="AddCustomer" id="5"/></Sequence>)");
  const std::string list = files.Write(
      "levels.xml", "<Levels><Level id=\"1\" seq=\"" + noCustomer + "\"/><Level id=\"2\" seq=\"" + broken +
                        "\"/><Level id=\"3\" seq=\"" + notSequence + "\"/><Level id=\"4\" seq=\"missing.xml\"/>" +
                        "<Level id=\"5\" seq=\"" + notSequence + "\"/><Level id=\"5\" seq=\"" + good + "\"/></Levels>");
  for (int index : {1, 2, 3, 4, 6}) {
    SCOPED_TRACE(index);
    // A leftover event is planted first, to show that a refused load empties the script and does
    // not leave the previous one to run.
    board->script = {Event(TutorialEventType::Timer)};
    EXPECT_FALSE(board->LoadScript(list, index));
    EXPECT_TRUE(board->script.empty());
  }
  // Index 5 is listed twice, first with the script of the wrong root and then with the good one.
  // Only because the later entry wins can LoadScript succeed below.
  EXPECT_EQ(TutorialBoard::FindScript(&app, list, 5), good) << "the last Level of the index wins";
  EXPECT_EQ(TutorialBoard::FindScript(&app, list, 6), "");
  // A list that cannot be parsed gives the same empty name as an index that is not listed.
  EXPECT_EQ(TutorialBoard::FindScript(&app, files.Write("x.xml", "<Levels><Level"), 1), "");
  EXPECT_TRUE(board->LoadScript(list, 5));
  EXPECT_EQ(board->script.size(), 1u);
}

// --- the end ------------------------------------------------------------------------------

TEST_F(Tutorial, TheFirstPaymentEndsItOnceAfterTheClosingFadeAndCostsNothing) {
  app.career.level = 1;
  app.career.subLevel = 3;  // index 14; no board follows it here
  PlayerProfile& player = app.career.CurrentPlayer();
  player.cash = 500;
  // The script goes on past the payment: it does not end the tutorial.
  Script({Event(TutorialEventType::WaitForClick, 600, 420, 200, 100),
          Event(TutorialEventType::WaitForClick, 0, 0, 5, 5), Event(TutorialEventType::DrawArrow)});
  FadeDone();
  Tick();
  Customer* c = Admit(kAwaited, 700.0f);
  // These fields put the customer straight into the state after being served, with the money lying
  // at (700, 460), so the test needs no baking or delivery.
  c->served = true;
  c->serveCountdown = -1.0f;
  c->payment.price = 40;
  c->tip = 5;
  c->heartCount = 3;
  c->payment.moneyX = 700;
  c->payment.moneyY = 460;
  // The point (721, 460) is on the money and also inside the awaited rectangle, 600..800 by
  // 420..520, so one click both releases the script and sends her to collect.
  Click(c->payment.moneyX + 21, c->payment.moneyY);
  EXPECT_EQ(board->avatar->errand.action, AvatarAction::CollectPayment);
  ASSERT_TRUE(WalkUntilIdle());
  EXPECT_TRUE(board->paid);
  EXPECT_EQ(board->money->total, 40) << "no tip in the tutorial";
  // The second wait was taken off the script and holds it, as nobody clicks its 5 x 5 corner. The
  // arrow left behind shows that the end came from the payment and not from running out of events.
  EXPECT_EQ(board->script.size(), 1u);
  Ticks(20);
  EXPECT_TRUE(player.tutorialsSeen.empty()) << "the closing fade runs first";
  // Drawing and updating alternate as in play until the board reports back. The bound is 400
  // updates, 4 s of board time.
  for (int i = 0; i < 400 && player.tutorialsSeen.empty(); ++i) {
    Draw();
    Tick();
  }
  EXPECT_EQ(player.tutorialsSeen, std::vector<int32_t>{14});
  for (int i = 0; i < 20; ++i) {
    Draw();
    Tick();
  }
  EXPECT_EQ(player.tutorialsSeen.size(), 1u) << "handed back once";
  // The 40 went to the board's own money; the player's cash is still what it was before the
  // tutorial.
  EXPECT_EQ(player.cash, 500);
}

TEST_F(Tutorial, WithoutTheFocusNothingMoves) {
  Script({Event(TutorialEventType::DrawRectText, 0, 0, 50, 50, 1), Event(TutorialEventType::Timer, 0, 0, 0, 0, 0, "", 5),
          Event(TutorialEventType::DrawArrow)});
  FadeDone();
  // The first update shows the text and the second starts the 5 s Timer, so waitTime is running
  // when the focus goes.
  Ticks(3);
  Customer* c = Admit(kAwaited, 400.0f);
  c->patience = 10;
  c->remainingPatience = 30.0f;
  // With a walk under way, patience above 0, a hint on show and a Timer running, each value
  // compared below would change if time went on.
  board->avatar->WalkTo(NodeX(5), kLineY);
  Tick();
  const float x = board->avatar->x, shown = board->hints[0]->shown, wait = board->waitTime;
  const float patience = c->remainingPatience;
  const int alpha = board->blinkAlpha;
  app.hasFocus = false;
  // Three seconds of app time pass. The board has to hold all its clocks, not just ignore input.
  Ticks(300);
  EXPECT_FLOAT_EQ(board->avatar->x, x);
  EXPECT_FLOAT_EQ(board->hints[0]->shown, shown);
  EXPECT_FLOAT_EQ(board->waitTime, wait);
  EXPECT_FLOAT_EQ(c->remainingPatience, patience);
  EXPECT_EQ(board->blinkAlpha, alpha);
}

// --- clicks and errands -------------------------------------------------------------------

// Where the tutorial's choice of errand differs from the level board's.
TEST_F(Tutorial, HandleClickDiffersFromTheLevelBoardsWhereItShould) {
  struct Case {
    const char* what;
    AvatarAction level;
    AvatarAction tutorial;
  };
  const Case cases[] = {
      {"a carried cake onto a display slot's cake", AvatarAction::Stack, AvatarAction::None},
      {"a gnome's machine", AvatarAction::WalkToElement, AvatarAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same scene is built on both boards, so a change to either one's choice shows up here.
    for (bool tutorial : {false, true}) {
      board = MakeBoard();
      std::unique_ptr<LevelBoard> level;
      PlayBoard* on = board.get();
      if (!tutorial) {
        level = std::make_unique<LevelBoard>(&app);
        // The level board does not come from MakeBoard, so it gets the catalogue and a copy of the
        // walk graph by hand. Without the graph she would have no points to walk to.
        level->catalogue = &cakes;
        level->avatar->walkGraph = board->avatar->walkGraph;
        on = level.get();
      }
      std::unique_ptr<Gnome> gnome;
      // The scene is picked by the word "display" in the case's description, so rewording that
      // text can switch the case to the gnome scene.
      if (std::string(c.what).find("display") != std::string::npos) {
        auto display = std::make_unique<DisplayCase>();
        display->xGlobal = 250;
        display->yGlobal = 200;
        display->widthGlobal = 100;
        display->heightGlobal = 100;
        display->associatePoint = 4;
        auto* slot = new FormShelf();
        slot->width = 40;
        slot->height = 40;
        slot->cake = new Cake();
        slot->cake->layers.push_back(KitchenElement::MakeLayer(cakes.PartImage(0, kLayerBase, 0), kLayerBase, false));
        display->options.push_back(slot);
        on->kitchen.elements.push_back(std::move(display));
        auto carried = std::make_unique<Cake>();
        // The carried cake is a lone frost and the slot holds a bare base, a pair the level board
        // stacks. The tutorial's None is thus a difference in rules and not an unfit cake.
        carried->layers.push_back(KitchenElement::MakeLayer(cakes.PartImage(0, kLayerFrost, 0), kLayerFrost, false));
        // The errand takes the pointer before release gives the cake to cakesInPlay; the address
        // stays the same.
        on->avatar->errand.carried = carried.get();
        on->cakesInPlay.Add(carried.release());
        on->HandleClick(260, 210);
      } else {
        auto* oven = new CakeOven();
        oven->xGlobal = 250;
        oven->yGlobal = 200;
        oven->widthGlobal = 100;
        oven->heightGlobal = 100;
        oven->associatePoint = 4;
        on->kitchen.elements.emplace_back(oven);
        gnome = std::make_unique<Gnome>();
        gnome->element = oven;
        gnome->drawX = 500;
        gnome->drawY = 100;
        gnome->drawW = 40;
        gnome->drawH = 40;
        on->kitchen.gnomes.push_back(gnome.get());
        // The click hits the gnome's picture at 500..540 by 100..140, far from the oven at
        // 250..350, so the errand can only come from the gnome's link to its machine.
        on->HandleClick(510, 110);
      }
      EXPECT_EQ(on->avatar->errand.action, tutorial ? c.tutorial : c.level) << (tutorial ? "tutorial" : "level");
      // The kitchen lists gnomes by plain pointer while this test owns them. The list is emptied
      // before gnome is destroyed, since the boards are destroyed after it.
      on->kitchen.gnomes.clear();
    }
  }
}

// The tutorial's shorter errands.
TEST_F(Tutorial, ShortErrandsSkipTheLevelBoardsTests) {
  FadeDone();
  Tick();
  {
    SCOPED_TRACE("4: a machine busy with a cake still stacks a bare base and restarts");
    auto* froster = AddElement<Froster>(3);
    froster->cake = NewCake({kLayerBase, kLayerFrost});
    froster->timeLeft = 1.0f;
    Carry(NewCake({kLayerBase}));
    Arrive(AvatarAction::ApplyAtMachine, froster, nullptr, 500, 500);
    // The machine's base and frost plus the carried base make three layers. The time left goes
    // from 1 back to the full 3 s.
    EXPECT_EQ(froster->cake->layers.size(), 3u);
    EXPECT_EQ(board->avatar->errand.carried, nullptr);
    EXPECT_FLOAT_EQ(froster->timeLeft, froster->time);
  }
  {
    SCOPED_TRACE("4: an empty machine takes any cake");
    auto* froster = AddElement<Froster>(4);
    Cake* decorated = NewCake({kLayerBase, kLayerFrost, kLayerDecoration});
    Carry(decorated);
    Arrive(AvatarAction::ApplyAtMachine, froster, nullptr, 500, 500);
    // The machine now holds the very cake she carried, though it is already decorated, and no
    // wrong-cake sound is played.
    EXPECT_EQ(froster->cake, decorated);
    EXPECT_EQ(Played(SOUND_WRONG_CAKE), 0);
  }
  {
    SCOPED_TRACE("5: the trash charges the cake's price, with nothing to tally");
    auto* trash = AddElement<Trash>(6);
    board->money->total = 100;
    Carry(NewCake({kLayerBase, kLayerFrost}, 10));
    Arrive(AvatarAction::PutDown, trash, nullptr, 500, 500);
    // Two layers at 10 each: 100 - 20 = 80.
    EXPECT_EQ(board->money->total, 80);
    EXPECT_EQ(Played(SOUND_TRASH), 1);
  }
  {
    SCOPED_TRACE("6: a leaving customer is still served, without the happy sound");
    Customer* c = Admit(kAwaited, 400.0f);
    c->leavingActive = true;
    Carry(NewCake({kLayerBase, kLayerFrost}, 15));
    Arrive(AvatarAction::Deliver, nullptr, c);
    EXPECT_TRUE(c->served);
    // The price is the sum of the layers, 2 * 15 = 30, even though the customer was already on the
    // way out.
    EXPECT_EQ(c->payment.price, 30);
    EXPECT_EQ(Played(SOUND_CUSTOMER_HAPPY), 0);
    EXPECT_EQ(board->avatar->errand.carried, nullptr);
  }
  {
    SCOPED_TRACE("13: the price without a tip ends the tutorial");
    Customer* c = Admit(kAwaited, 500.0f);
    c->payment.price = 25;
    c->tip = 10;
    c->heartCount = 4;
    // Earlier blocks have changed the total, so the payment is checked as a difference: 25 added,
    // with the tip of 10 and the four hearts left out.
    const int before = board->money->total;
    Arrive(AvatarAction::CollectPayment, nullptr, c);
    EXPECT_EQ(board->money->total, before + 25);
    EXPECT_TRUE(c->paid);
    EXPECT_TRUE(board->paid);
    // The second arrival finds the customer already marked as paid and adds nothing.
    Arrive(AvatarAction::CollectPayment, nullptr, c);
    EXPECT_EQ(board->money->total, before + 25) << "a payment is collected once";
  }
  EXPECT_EQ(board->avatar->errand.walkState, AVATAR_IDLE);
  EXPECT_EQ(board->avatar->errand.action, AvatarAction::None);
}

TEST_F(Tutorial, AnErrandsCustomerGoneMidWalkOnlyReleases) {
  Script({Event(TutorialEventType::WaitForCustomerClick, 0, 0, 0, 0, kAwaited)});
  FadeDone();
  Tick();
  Admit(kAwaited, 400.0f);
  Click(400, 370);
  ASSERT_EQ(board->avatar->errand.action, AvatarAction::HandMenu);
  Ticks(5);
  // This destroys the customer while the errand still holds its pointer. On arrival the pointer
  // must not be followed; the stored serial is what can show that the customer is gone. She still
  // walks to the end, and no menu is handed over.
  board->customers.customers.clear();
  ASSERT_TRUE(WalkUntilIdle());
  EXPECT_EQ(board->avatar->errand.action, AvatarAction::None);
  EXPECT_EQ(Played(SOUND_PAPER), 0);
}

// --- the board in play --------------------------------------------------------------------

// What the kitchen and the customers ask of the board in play reaches the
// tutorial, with a level board left over and with none.
TEST_F(Tutorial, IsTheBoardInPlayWithALeftoverLevelBoardOrNone) {
  for (bool leftover : {true, false}) {
    SCOPED_TRACE(leftover ? "a level board left over" : "no level board");
    // The old tutorial board goes first, so the level board is made with no tutorial around and
    // the new tutorial board then has to take the place over from it.
    board.reset();
    std::unique_ptr<LevelBoard> level;
    if (leftover) level = std::make_unique<LevelBoard>(&app);
    board = MakeBoard();
    ASSERT_EQ(CurrentBoard::Get(), static_cast<CurrentBoard*>(board.get()));
    // A decoration station makes a three-entry order end in a decoration.
    AddElement<Decoration>(4);
    Customer* c = Admit(kAwaited, 400.0f);
    c->SetForcedOrder("0,0,1,");
    // With the menu given, the following updates turn the forced entries into an order of three
    // layers.
    c->menuGiven = true;
    c->extraHearts.push_back({ExtraHeartKind::Tv, "cartoons", 2});
    c->patience = 10;
    // The customer starts at 10 with room for five hearts, so ending above 25 can only come from
    // the award for "cartoons", not from patience running down.
    c->remainingPatience = 10.0f;
    c->maxHearts = 5;
    FadeDone();
    Ticks(3);
    ASSERT_TRUE(c->order);
    ASSERT_EQ(c->order->layers.size(), 3u);
    EXPECT_EQ(c->order->layers[2]->kind, kLayerDecoration);
    CurrentBoard::Get()->AwardHearts(0, "cartoons");
    EXPECT_GT(c->remainingPatience, 25.0f) << "the TV's hearts reach the tutorial's customers";
    // Destroying the older board must clear the current board only if it is still the one
    // registered, or the tutorial would lose its place while in play.
    level.reset();
    EXPECT_EQ(CurrentBoard::Get(), static_cast<CurrentBoard*>(board.get())) << "a level board going leaves it";
  }
}

TEST_F(Tutorial, ThePauseButtonIsHiddenAndTakesItsSizeFromALoadedPicture) {
  Zuvi::WidgetManager* manager = app.widgetManager;
  board->Resize(0, 0, 800, 600);
  manager->AddWidget(board.get());
  // The pause button exists once the board has been added to the manager, so it cannot be checked
  // before AddWidget.
  ASSERT_TRUE(board->pauseButton);
  EXPECT_FALSE(board->pauseButton->mVisible);
  EXPECT_EQ(board->pauseButton->mLabel, "PAUSE");
  EXPECT_EQ(board->pauseButton->mWidth, IMAGE_BUTTON_HS_NORMAL->GetWidth());
  // The manager holds the board by plain pointer, so it is taken out before board is replaced
  // below and the old one destroyed.
  manager->RemoveWidget(board.get());

  // Its group freed, the picture reads as none: the button has none.
  Zuvi::Image* const saved = IMAGE_BUTTON_HS_NORMAL;
  IMAGE_BUTTON_HS_NORMAL = nullptr;
  board = MakeBoard();
  manager->AddWidget(board.get());
  EXPECT_EQ(board->pauseButton->mButtonImage, nullptr);
  EXPECT_EQ(board->pauseButton->mWidth, 0);
  manager->RemoveWidget(board.get());
  // The picture is a global shared with other tests. The checks since it was cleared are EXPECTs,
  // which carry on after a failure, so this line is still reached.
  IMAGE_BUTTON_HS_NORMAL = saved;
}

}  // namespace

namespace {

// The game shell's look-up of the current sub-level's tutorial, on tutorial
// files of a scratch working folder.
class TutorialLookUp : public ::testing::Test {
 protected:
  // Moves the process into a scratch folder, because the shell looks for the tutorial list by a
  // path relative to the working folder. The process id and the test's name keep runs side by side
  // out of each other's files.
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    root_ = std::filesystem::path(TEST_HOME_DIR) /
            ("tutorial_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "TutorialScreen");
    ASSERT_EQ(::chdir(root_.c_str()), 0);
    app.career.level = 1;
    app.career.subLevel = 3;  // index 14; no shop or board follows here
  }
  void TearDown() override {
    // The process leaves the folder before it is deleted; later tests also rely on the old working
    // folder.
    ASSERT_EQ(::chdir(oldDir_.c_str()), 0);
    std::filesystem::remove_all(root_);
  }
  // Writes a list with one entry for index 14, the sub-level set in SetUp, and the script it
  // names. Each stream is a temporary that closes at the end of its statement, so both files are
  // complete before the game reads them.
  void List(const std::string& script) {
    std::ofstream(root_ / "TutorialScreen" / "levels.xml")
        << "<Levels><Level id=\"14\" seq=\"TutorialScreen/s.xml\"/></Levels>";
    std::ofstream(root_ / "TutorialScreen" / "s.xml") << script;
  }

  GameTest::TestGameApp app;
  KitchenTest::DebugLog log;

 private:
  std::filesystem::path root_;
  std::string oldDir_;
};

TEST_F(TutorialLookUp, AScriptThatCannotEndIsSkippedUnseen) {
  // The script has no AddCustomer event, so loading it is refused. The tutorial is passed over
  // without being marked as seen, and only the log tells of it.
  List(R"(<Sequence><Event type="Timer" float="1"/></Sequence>)");
  app.PlayCurrentSubLevel(false);
  EXPECT_EQ(app.tutorialBoard, nullptr);
  EXPECT_TRUE(app.career.CurrentPlayer().tutorialsSeen.empty());
  EXPECT_TRUE(log.Has("cannot be started: skipped"));
}

TEST_F(TutorialLookUp, AnUnseenTutorialStartsAndASeenOneIsSkipped) {
  List(R"(<Sequence music="tune"><Event type="AddCustomer" id="0"/></Sequence>)");
  app.PlayCurrentSubLevel(false);
  TutorialBoard* board = app.tutorialBoard;
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(app.widgetManager->HasChild(board));
  EXPECT_EQ(app.widgetManager->mFocusWidget, board);
  // The name comes from the Sequence's music attribute and is handed to the opening fade.
  EXPECT_EQ(board->fadeIn.musicName, "tune");
  EXPECT_EQ(CurrentBoard::Get(), static_cast<CurrentBoard*>(board));

  // Ending the tutorial does both jobs: it takes the board out of the widget manager and records
  // index 14 as seen.
  app.OnTutorialDone();
  EXPECT_FALSE(app.widgetManager->HasChild(board));
  EXPECT_EQ(app.career.CurrentPlayer().tutorialsSeen, std::vector<int32_t>{14});
  // The same sub-level is started again with the script still in place. The pointer is unchanged
  // because the record of seen tutorials stops a new board from being made.
  app.PlayCurrentSubLevel(false);
  EXPECT_EQ(app.tutorialBoard, board) << "a seen tutorial is not offered again";
}

}  // namespace
