// What the level board and the tutorial board share: the heroine, the
// kitchen, the customers, the cakes in play, the money counter, the level
// clock and the fades; the construction that wires them; the held-button
// walk, the click queue and the marking of a queued click's target; the
// walk-graph look-ups; the heroine's layer in the kitchen's drawing; the draw
// order of the kitchen and the customers; the errands that both boards carry
// out alike (starting an oven, giving a cookie) and the release after every
// errand; and the answers to what the kitchen and the customers ask of the
// board in play.
//
// The board constructed last is the board in play (CurrentBoard) until it is
// destroyed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/cakes/CakeList.h"
#include "game/common/GameTimer.h"
#include "game/common/ScreenFadeIn.h"
#include "game/common/ScreenFadeOut.h"
#include "game/customers/CustomerManager.h"
#include "game/kitchen/AvatarErrand.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/play/CurrentBoard.h"
#include "game/play/MoneyCounter.h"

class Avatar;
class CakeCatalogue;
class Customer;
class GameHost;

namespace Zuvi {
class ButtonWidget;
class Graphics;
}  // namespace Zuvi

class PlayBoard : public Zuvi::Widget, public Zuvi::ButtonListener, public CurrentBoard {
 public:
  // Builds the board empty: the needle stands still, the money counter
  // starts at 0, the heroine arrives through arrivalHook; the board becomes
  // the board in play.
  PlayBoard(GameHost* app, void (*arrivalHook)(AvatarErrand));
  // Clears the board in play when it names this board.
  ~PlayBoard() override;
  PlayBoard(const PlayBoard&) = delete;
  PlayBoard& operator=(const PlayBoard&) = delete;

  // Turns a click into an errand and sends the heroine off.
  virtual void HandleClick(int x, int y) = 0;
  // Marks what a click made while she walks aims at (a pressed option or a
  // highlighted element); always true, so every such click is queued.
  bool MarkClickTarget(int x, int y);
  // The walk-graph node nearest to the point (a customer's place): the first
  // of equally near nodes; 0 when none is nearer than 1024.
  int NearestNode(float x, float y) const;
  // The errand's customer when it is still in the shop (its serial is
  // looked up), else none.
  Customer* ErrandCustomer(const AvatarErrand& errand);

  // --- CurrentBoard ------------------------------------------------------------------
  bool BlinkPhase() const override;
  MoneyCounter& Money() override;
  void AddCakesLost(int amount) override;
  CakeList& CakesInPlay() override;
  KitchenEnvironment& Kitchen() override;
  void AwardHearts(int kind, const std::string& guid) override;
  CustomerManager* Customers() override;
  void RepeatMouseMove() override;

  GameHost* app = nullptr;
  std::vector<Zuvi::ButtonWidget*> fadeWidgets;
  std::vector<std::pair<float, float>> clickQueue;
  GameTimer levelClock;
  CakeCatalogue* catalogue = nullptr;  // not owned
  std::unique_ptr<MoneyCounter> money;
  std::unique_ptr<Avatar> avatar;
  KitchenEnvironment kitchen;
  CustomerManager customers;
  CakeList cakesInPlay;
  bool pauseOpen = true;
  int mouseX = 0;
  int mouseY = 0;
  bool leftHeld = false;
  float timeStep = 0.0f;
  ScreenFadeOut fadeOut;
  ScreenFadeIn fadeIn;
  bool leaving = false;

 protected:
  // Offers every walk-graph node within 70 pixels of the point to the
  // heroine; the first that starts a walk wins.
  void WalkNear(float x, float y);
  // Sends the heroine to a walk-graph node by its number; a number outside
  // the graph sends her nowhere.
  void WalkToNode(int node);
  // A held button keeps sending her towards the mouse until she stands.
  void StepHeldButtonWalk();
  // One queued click per update in which she stands (with the busy-delay
  // test, only when her busy delay is over); one that sends her nowhere
  // drops the rest.
  void StepClickQueue(bool busyDelayTest);
  // A left click on the board: handled at once while she stands (with the
  // busy-delay test, only when her busy delay is over), else marked and
  // queued.
  void TakeClick(int x, int y, bool busyDelayTest);
  // The black fill, the kitchen's background with the heroine in her layer,
  // the customers, and the kitchen's top.
  void DrawPlayfield(Zuvi::Graphics* g, void (*layerCallback)(int, Zuvi::Graphics*));
  // Draws the heroine when the layer is hers: 1 below y 420, else 0.
  void DrawHeroineInLayer(int layer, Zuvi::Graphics* g);
  // The errands both boards carry out alike: the oven starts; the customer
  // gets the cookie.  False for any other errand.
  bool CarryOutCommonErrand(const AvatarErrand& errand);
  // After every errand: the element's pressed options are released and she
  // stands without an errand.
  void ReleaseAfterErrand(const AvatarErrand& errand);
  // The take errand at element e: its cake into her hands when the board's
  // rule lets the machine give it (machineGivesIt), with the cookie oven's
  // door; at a cookie oven or display case also the cake of the slot under
  // (x, y), back into the board's list.
  void TakeFrom(KitchenElement* e, float x, float y, bool machineGivesIt);
  // The slot under the point of a display case or cookie oven, or none.
  FormShelf* SlotAt(float x, float y);
  // Plays a sound effect through the application, when there is one.
  void PlaySound(int soundId);
};
