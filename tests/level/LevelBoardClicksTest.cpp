// Clicks on the level board: what errand a click gives, the queue of clicks
// made while the heroine walks, and what each errand does when she arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardTestKit.h"
#include "game/kitchen/DisplayCase.h"

namespace {

using BoardTest::BoardWorld;
using BoardTest::NodeX;

// Tests click handling in two halves. A click goes in through Click or HandleClick, and the errand
// it leaves on the heroine is checked; or Arrive skips the walk and runs an errand's effect at
// once. Both halves meet in the heroine's errand, which also holds what she carries, so a test
// sets her hands first and reads the outcome from the same place. Tests that loop over cases call
// SetUp again and reset the board for each row.
class Clicks : public BoardWorld {
 protected:
  AvatarErrand& Errand() { return board->avatar->errand; }
  // She carries the item (none: empty hands).
  void Carry(Cake* item) { Errand().carried = item; }
  // Runs the errand as her arrival would, with her standing idle.
  void Arrive(AvatarAction action, KitchenElement* element, float x, float y, Customer* customer = nullptr) {
    // A copy, so the action and target set below never reach the heroine's own errand. The tests
    // read Errand() afterwards and so see only what the arrival itself wrote back there.
    AvatarErrand errand = Errand();
    errand.action = action;
    errand.targetElement = element;
    errand.targetCustomer = customer;
    // The serial travels with the pointer, 0 standing for no customer, because a customer can be
    // deleted while an errand still names them.
    errand.targetCustomerSerial = customer ? customer->serial : 0;
    errand.targetX = x;
    errand.targetY = y;
    // Set on the live errand after the copy was taken: the copy keeps the earlier walk state,
    // while the heroine herself counts as standing.
    Errand().walkState = AVATAR_IDLE;
    // A static call with no board passed in; it acts on the current board, so the fixture's board
    // has to be that one.
    LevelBoard::OnAvatarArrived(errand);
  }
};

TEST_F(Clicks, ClicksWhileSheWalksAreQueuedAndOneThatGoesNowhereDropsTheRest) {
  StartPlaying();
  Trash* far = AddElement<Trash>(3);
  Trash* near = AddElement<Trash>(1);
  Click(BodyX(*far), BodyY(*far));
  ASSERT_EQ(Errand().walkState, AVATAR_WALKING);

  // While she walks: one click on nothing, then one on an element.
  Click(400, 40);
  Click(BodyX(*near), BodyY(*near));
  // Both clicks are stored, even the one on nothing: what a queued click leads to is settled only
  // when its turn comes.
  ASSERT_EQ(board->clickQueue.size(), 2u);
  EXPECT_TRUE(near->highlighted) << "the queued target is marked";
  EXPECT_EQ(Errand().targetElement, far);

  // She arrives at the far trash; the click on nothing sends her nowhere
  // and the queued click on the near trash goes with it.
  ASSERT_TRUE(WalkUntilIdle());
  EXPECT_FLOAT_EQ(board->avatar->x, NodeX(3));
  Tick(10);
  EXPECT_TRUE(board->clickQueue.empty());
  EXPECT_EQ(Errand().walkState, AVATAR_IDLE);
  EXPECT_FALSE(near->highlighted);

  // Queued clicks that each start a walk are handled one per arrival, in
  // order.
  Trash* middle = AddElement<Trash>(2);
  Click(BodyX(*near), BodyY(*near));
  Click(BodyX(*middle), BodyY(*middle));
  Click(BodyX(*far), BodyY(*far));
  // Three clicks but two queued: she was idle at the first, so it started its walk at once.
  ASSERT_EQ(board->clickQueue.size(), 2u);
  // Starts with the near trash, which the first click has already made her target; the loop adds a
  // target only when it changes.
  std::vector<KitchenElement*> visited{near};
  // Standing idle does not end the loop while clicks still wait, since she can be idle between an
  // arrival and the next click. The limit of 3000 updates of 10 ms, 30 seconds of play, turns a
  // stuck walk into a failure instead of a hang.
  for (int i = 0; i < 3000 && (Errand().walkState != AVATAR_IDLE || !board->clickQueue.empty()); ++i) {
    Tick(10);
    if (Errand().targetElement != visited.back()) visited.push_back(Errand().targetElement);
  }
  EXPECT_EQ(visited, (std::vector<KitchenElement*>{near, middle, far}));
  EXPECT_FLOAT_EQ(board->avatar->x, NodeX(3));
  EXPECT_TRUE(board->clickQueue.empty());
}

TEST_F(Clicks, AClickBecomesTheErrandOfWhatSheCarriesAndWhatLiesUnderIt) {
  enum Item { Nothing, Base, Frosted, Cookie };
  enum Target { FrosterBody, FrosterOption, OvenOption, TrashBody, CustomerSprite, CustomerPayment };
  struct Case {
    const char* what;
    Item item;
    Target target;
    bool frosterHoldsCake;
    bool menuGiven;
    AvatarAction action;
  } cases[] = {
      {"empty hands, an empty froster's body", Nothing, FrosterBody, false, false, AvatarAction::Take},
      {"empty hands, an option of a froster with a cake", Nothing, FrosterOption, true, false,
       AvatarAction::ApplyToHeldCake},
      {"a base, an empty froster's option", Base, FrosterOption, false, false, AvatarAction::ApplyAtMachine},
      {"a frosted cake, the body of a froster with a cake", Frosted, FrosterBody, true, false, AvatarAction::Stack},
      {"a cookie, an option of a froster with a cake", Cookie, FrosterOption, true, false, AvatarAction::None},
      {"empty hands, an idle oven's option", Nothing, OvenOption, false, false, AvatarAction::StartOven},
      {"a base, the trash", Base, TrashBody, false, false, AvatarAction::PutDown},
      {"a cookie, a customer", Cookie, CustomerSprite, false, true, AvatarAction::GiveCookie},
      {"empty hands, a customer without the menu", Nothing, CustomerSprite, false, false, AvatarAction::HandMenu},
      {"the ordered cake, its customer", Frosted, CustomerSprite, false, true, AvatarAction::Deliver},
      {"a base, a served customer's payment", Base, CustomerPayment, false, true, AvatarAction::CollectPayment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh board, or the item carried and the walk begun in the row before would
    // decide its errand. The framework has already called SetUp once, so the first row repeats it.
    SetUp();
    Froster* froster = AddElement<Froster>(1, 0);
    if (c.frosterHoldsCake) froster->cake = NewCake({kLayerBase, kLayerFrost});
    CakeOven* oven = AddElement<CakeOven>(2, 1);
    Trash* trash = AddElement<Trash>(3);
    Customer* customer = AddCustomer(2, 5);
    customer->menuGiven = c.menuGiven;
    if (c.menuGiven) {
      customer->menuTime = 0.0f;
      // The same layers as the Frosted item, which makes the delivery row a match. The cookie row
      // has this order too and still gives GiveCookie.
      customer->order = MakeCake({kLayerBase, kLayerFrost});
    }
    if (c.target == CustomerPayment) {
      customer->served = true;
      // Served and with the countdown below zero, the customer has a payment to collect, so the
      // click means money even with a base in her hands.
      customer->serveCountdown = -1.0f;
    }
    switch (c.item) {
      case Nothing: break;
      case Base: Carry(NewCake({kLayerBase})); break;
      case Frosted: Carry(NewCake({kLayerBase, kLayerFrost})); break;
      case Cookie: Carry(NewCookie()); break;
    }

    int x = 0, y = 0;
    // Stays null for the two customer targets; the checks after the click use that to choose
    // between element and customer.
    KitchenElement* element = nullptr;
    switch (c.target) {
      case FrosterBody: element = froster; x = BodyX(*froster); y = BodyY(*froster); break;
      case FrosterOption: element = froster; x = OptionX(*froster); y = OptionY(*froster); break;
      case OvenOption: element = oven; x = OptionX(*oven); y = OptionY(*oven); break;
      case TrashBody: element = trash; x = BodyX(*trash); y = BodyY(*trash); break;
      case CustomerSprite: x = SpriteX(*customer); y = SpriteY(*customer); break;
      case CustomerPayment: x = PaymentX(*customer); y = PaymentY(*customer); break;
    }
    // Goes straight to the handler, since these rows never start play; the tests that use Click
    // call StartPlaying first.
    board->HandleClick(x, y);
    EXPECT_EQ(Errand().action, c.action);
    EXPECT_EQ(Errand().walkState, c.action == AvatarAction::None ? AVATAR_IDLE : AVATAR_WALKING);
    if (element && c.action != AvatarAction::None) {
      EXPECT_EQ(Errand().targetElement, element);
    }
    if (!element) {
      EXPECT_EQ(Errand().targetCustomer, customer);
      EXPECT_EQ(Errand().targetCustomerSerial, 5);
      // She walks to the node nearest the customer.
      EXPECT_FLOAT_EQ(board->avatar->path.front().x, NodeX(2));
    }
    board.reset();
  }
}

TEST_F(Clicks, ABareBaseBroughtToAFrosterWithACakeBecomesItsSecondTier) {
  Froster* froster = AddElement<Froster>(1, 1);
  froster->cake = NewCake({kLayerBase, kLayerFrost});
  Cake* base = NewCake({kLayerBase}, 15);
  Carry(base);
  Arrive(AvatarAction::ApplyAtMachine, froster, OptionX(*froster), OptionY(*froster));

  // Two layers were there, the carried base adds the third and the pressed option the fourth. The
  // price of 15 below shows that the third is the carried base and not a new one.
  ASSERT_EQ(froster->cake->layers.size(), 4u) << "base, frosting, base and the chosen frosting";
  EXPECT_EQ(froster->cake->layers[2]->kind, kLayerBase);
  EXPECT_EQ(froster->cake->layers[2]->price, 15);
  EXPECT_EQ(froster->cake->layers[3]->kind, kLayerFrost);
  EXPECT_EQ(Errand().carried, nullptr);
  // The base's layer now belongs to the froster's cake and the carried cake has left play, so the
  // pointer is only looked up here, not followed.
  EXPECT_FALSE(board->cakesInPlay.Contains(base));
  EXPECT_EQ(froster->timeLeft, froster->time);
  EXPECT_EQ(Played(SOUND_PLACEDOWN), 1);
  EXPECT_EQ(Errand().action, AvatarAction::None);
}

TEST_F(Clicks, ArrivalsMoveCakesAndMoney) {
  struct Case {
    const char* what;
    bool cookie;
    int moneyAfter;
    int cakesLost;
    size_t popups;
  } trashCases[] = {
      {"a cake of 20 thrown away", false, 80, 20, 1},
      {"a cookie thrown away", true, 100, 0, 0},
  };
  for (const Case& c : trashCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    board->money->total = 100;
    Trash* trash = AddElement<Trash>(3);
    // The price is per layer: base and frosting at 10 each make the 20 charged, taking the money
    // from 100 to 80. A cookie costs nothing and raises no popup.
    Cake* item = c.cookie ? NewCookie() : NewCake({kLayerBase, kLayerFrost}, 10);
    Carry(item);
    Arrive(AvatarAction::PutDown, trash, BodyX(*trash), BodyY(*trash));
    EXPECT_EQ(Errand().carried, nullptr);
    EXPECT_EQ(trash->cake, item);
    // The full time is still to run: arrival only lays the item in the trash and charges for it,
    // and the item stays in play until the kitchen's update below.
    EXPECT_EQ(trash->timeLeft, trash->time);
    EXPECT_EQ(Played(SOUND_TRASH), 1);
    EXPECT_EQ(board->money->total, c.moneyAfter);
    EXPECT_EQ(board->results.cakesLost, c.cakesLost);
    ASSERT_EQ(board->money->popups.size(), c.popups);
    if (c.popups) {
      EXPECT_EQ(board->money->popups[0].amount, -20);
      EXPECT_EQ(board->money->popups[0].x, trash->xGlobal + 50);
      EXPECT_EQ(board->money->popups[0].y, trash->yGlobal);
    }
    // The trash's next update disposes of it.
    board->kitchen.Update(0.01f, board->cakesInPlay);
    EXPECT_FALSE(board->cakesInPlay.Contains(item));
    board.reset();
  }

  SetUp();
  // A base is no cake for the decoration station: it stays in her hands.
  Decoration* station = AddElement<Decoration>(2, 0);
  Cake* base = NewCake({kLayerBase});
  Carry(base);
  // Pressed by hand, as Arrive involves no click; the refusal has to release the button as well as
  // leave the station unstarted.
  station->options[0]->pressed = true;
  Arrive(AvatarAction::ApplyAtMachine, station, OptionX(*station), OptionY(*station));
  EXPECT_EQ(Errand().carried, base);
  EXPECT_EQ(station->cake, nullptr);
  EXPECT_EQ(station->timeLeft, 0.0f);
  EXPECT_EQ(Played(SOUND_WRONG_CAKE), 1);
  EXPECT_FALSE(station->options[0]->pressed) << "released all the same";
  EXPECT_EQ(Errand().walkState, AVATAR_IDLE);
}

TEST_F(Clicks, ACakeInADisplaySlotBelongsToTheSlotAndToTheBoardAgainWhenTaken) {
  DisplayCase* display = AddElement<DisplayCase>(2);
  AddOption(*display, 0, new FormShelf());
  auto* slot = static_cast<FormShelf*>(display->options[0]);
  Cake* cake = NewCake({kLayerBase, kLayerFrost});
  Carry(cake);
  Arrive(AvatarAction::PutDown, display, OptionX(*display), OptionY(*display));
  EXPECT_EQ(slot->cake, cake);
  EXPECT_EQ(Errand().carried, nullptr);
  // Putting it down moves ownership: the slot has the cake and the board's list lets go of it, so
  // the two never both delete it.
  EXPECT_FALSE(board->cakesInPlay.Contains(cake));

  // A cookie is refused.
  Cake* cookie = NewCookie();
  Carry(cookie);
  Arrive(AvatarAction::PutDown, display, OptionX(*display), OptionY(*display));
  EXPECT_EQ(Errand().carried, cookie);
  EXPECT_EQ(Played(SOUND_WRONG_CAKE), 1);
  // The refused cookie is still in play and in her hands, so it is taken off the list and her
  // hands are emptied before she fetches the cake.
  board->cakesInPlay.Remove(cookie);

  Carry(nullptr);
  Arrive(AvatarAction::Take, display, OptionX(*display), OptionY(*display));
  EXPECT_EQ(Errand().carried, cake);
  EXPECT_EQ(slot->cake, nullptr);
  EXPECT_TRUE(board->cakesInPlay.Contains(cake));

  // Back on the slot when the board goes: deleted once, by the slot.
  Arrive(AvatarAction::PutDown, display, OptionX(*display), OptionY(*display));
  EXPECT_EQ(slot->cake, cake);
  board.reset();
}

TEST_F(Clicks, PaymentIsThePricePlusTheTipOfEveryWholeHeartLeft) {
  Customer* customer = AddCustomer(2, 9);
  customer->served = true;
  customer->serveCountdown = -0.1f;
  customer->payment.price = 30;
  customer->tip = 5;
  customer->patience = 10;
  // With 10 of patience to a heart, 27 leaves two whole hearts and the remaining 7 earns nothing.
  // The tip is 2 x 5 = 10, so 30 + 10 = 40 is paid and the money goes from 100 to 140.
  customer->remainingPatience = 27.0f;
  customer->maxHearts = 4;
  board->money->total = 100;

  Arrive(AvatarAction::CollectPayment, nullptr, PaymentX(*customer), PaymentY(*customer), customer);
  EXPECT_EQ(board->money->total, 140);
  EXPECT_TRUE(customer->paid);
  EXPECT_EQ(board->results.tips, 10);
  EXPECT_EQ(board->results.cakesServed, 30);
  ASSERT_EQ(board->money->popups.size(), 1u);
  EXPECT_EQ(board->money->popups[0].amount, 40);

  // Paid once only.
  Arrive(AvatarAction::CollectPayment, nullptr, PaymentX(*customer), PaymentY(*customer), customer);
  // The customer is still there with the same price and patience, so only the paid mark keeps a
  // second arrival from adding another 40.
  EXPECT_EQ(board->money->total, 140);
}

TEST_F(Clicks, ACustomerWhoLeftWhileSheWalkedIsOnlyReleased) {
  StartPlaying();
  Customer* customer = AddCustomer(3, 11);
  customer->menuGiven = true;
  customer->menuTime = 0.0f;
  customer->order = MakeCake({kLayerBase, kLayerFrost});
  Cake* cake = NewCake({kLayerBase, kLayerFrost});
  Carry(cake);
  Click(SpriteX(*customer), SpriteY(*customer));
  ASSERT_EQ(Errand().action, AvatarAction::Deliver);
  ASSERT_EQ(Errand().walkState, AVATAR_WALKING);

  // The customer walks out and is deleted while she is on her way.
  board->customers.customers.clear();
  ASSERT_TRUE(WalkUntilIdle());
  EXPECT_EQ(Errand().carried, cake) << "the cake stays in her hands";
  EXPECT_TRUE(board->cakesInPlay.Contains(cake));
  EXPECT_EQ(Errand().action, AvatarAction::None);
  // No put-down sound, so no delivery was even begun; the errand is just cleared and she can carry
  // the cake elsewhere.
  EXPECT_EQ(Played(SOUND_PLACEDOWN), 0);
}

}  // namespace
