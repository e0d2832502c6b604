// A customer of the shop.  The customer catalogue keeps one complete record
// per kind of customer, read from its file; a customer on the board is a copy
// of one (CopyType), owned by the customer manager.  It arrives, waits with
// hearts of patience, is handed the menu, makes up its order, receives the
// cake (or walks out when its patience runs out), pays and leaves in a puff.
// Behaviour is in Customer.cpp, drawing and hit tests in CustomerDraw.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/cakes/Cake.h"
#include "game/customers/HeartsRow.h"
#include "game/customers/OrderBubble.h"
#include "game/customers/ScheduleLevel.h"
#include "game/kitchen/CharacterImage.h"

class CakeCatalogue;
class GameHost;

namespace Zuvi {
class Color;
class Graphics;
class Image;
}  // namespace Zuvi

enum CustomerState { CUSTOMER_NORMAL = 0, CUSTOMER_MENU = 1, CUSTOMER_HAPPY = 2, CUSTOMER_BORED = 3, CUSTOMER_EATING = 4 };

enum class ExtraHeartKind { Tv = 0, CustomerMessage = 1 };

// Hearts a customer gains (or loses, when negative) from the named TV show
// or from another customer's message.
struct ExtraHeartEntry {
  ExtraHeartKind kind = ExtraHeartKind::Tv;
  std::string name;
  int hearts = 0;
};

// The money a served customer leaves at its place in the queue.
class PaymentMarker {
 public:
  // Takes IMAGE_MONEY and IMAGE_MONEY_FL from the resources when they are there.
  PaymentMarker();
  // 40 x 40, flashing every 0.7 s.
  void Draw(Zuvi::Graphics* g) const;

  int price = 0;
  Zuvi::Image* money = nullptr;
  Zuvi::Image* flash = nullptr;
  float blinkTimer = 0.0f;  // 0..0.7
  int moneyX = 0;
  int moneyY = 0;
};

// The puff a leaving customer vanishes in, played from cel 4 down.
struct LeavingEffect {
  Zuvi::Image* image = nullptr;  // IMAGE_CUST_PUFF_HAPPY or _ANGRY, 5 rows
  int cel = 0;
  int x = 0;
  int y = 0;
  float secondsPerCel = 0.1f;
  float timer = 0.0f;
};

class Customer {
 public:
  Customer();
  ~Customer();
  Customer(const Customer&) = delete;
  Customer& operator=(const Customer&) = delete;

  // Copies every value of a type (lists, strings and extra hearts deep); the
  // instance state is left as it is.
  void CopyType(const Customer& type);

  // --- behaviour (Customer.cpp) -------------------------------------------------------
  // One board update: patience, the menu, the serve countdown, the blinks,
  // messages, hearts, state, sounds and the animations' timers.
  void Update(float dt);
  // n hearts of patience more, capped just under maxHearts + 1 hearts
  // (no cap for a customer of patience 0).
  void AddHearts(int n);
  // A cookie: cookieHearts more, capped at maxHearts + 1 hearts; eats.
  void ReceiveCookie();
  // Sets the state and restarts its animation.
  void SetState(CustomerState newState);
  // The tutorial's fixed order: cake type, frost, (cake type, frost,)
  // (decoration) positions.
  void SetForcedOrder(const std::string& text);
  // Makes up the order: a fitting cake of the display case, or tiers drawn
  // from the schedule entry's weights (or the forced order).  Without an
  // entry the type's size is ordered; a part nothing is offered for, or a
  // forced position outside the offers, is left out (logged).
  void BuildOrder(const CakeCatalogue& cakes);
  // A position among the first count offered parts of the kind (0 cake
  // type, 2 frost, 3 decoration), drawn with the pairs' percentages and the
  // rest shared among the candidates the pairs do not name.  The count is
  // held to the offered list; -1 when there is no candidate.
  int PickWeightedPart(const std::vector<std::pair<float, float>>& pairs, int count, int kind,
                       const CakeCatalogue& cakes) const;
  // The hearts shown for the remaining patience.
  int HeartsFor() const;

  // --- drawing and hit tests (CustomerDraw.cpp) ---------------------------------------
  void Draw(Zuvi::Graphics* g);
  // Where the sprite and the bubble stand for the customer's place (x, y and
  // the money point): what the hit tests go by until the next drawing.
  void PlaceSprite();
  float DepthScale() const;
  // Seconds the frame of the state's animation lasts.
  float FrameTime(int forState, int forFrame) const;
  // Moves the point along the hop curve for the current hop time.
  void HopOffset(float& px, float& py) const;
  bool HitTest(float px, float py) const;
  // Advances the blink of a customer with one heart left: blinkAlpha rises
  // from 0 to 255 and back over blinkPeriod, then starts again.
  void StepBlink(float dt);

  // --- the type's values --------------------------------------------------------------
  std::string name = "None";
  int startHearts = 0;
  int maxHearts = 1;
  int patience = 0;  // seconds per heart; 0: never loses patience
  int tip = 0;       // money per remaining heart
  int cookieHearts = 0;
  float menuTime = 3.0f;
  int menuHearts = 0;
  int id = -1;
  std::string guid;
  int maxLayers = 2;
  std::vector<ExtraHeartEntry> extraHearts;
  int angrySound = -1;
  int happySound = -1;
  CharacterImage images[5];  // by CustomerState
  std::vector<std::pair<float, float>> hopCurve;
  float hopTime = 0.0f;
  float hopLength = 0.0f;
  int messageTime = -2;  // -2 none, -1 at arrival, 0 when served, n every n seconds
  HeartsRow heartsRow;

  // --- a customer on the board --------------------------------------------------------
  // Given by the manager when the customer arrives, never reused on the board:
  // an errand names its customer by it and finds out on arrival whether the
  // customer is still there.
  int serial = 0;
  float x = 0.0f;  // bottom centre of the sprite, from the queue point
  float y = 0.0f;
  float centreX = 0.0f;  // the sprite's centre as last drawn
  float centreY = 0.0f;
  int heartsShift = 0;
  std::unique_ptr<Cake> order;
  float serveCountdown = 2.0f;
  float nearScale = 1.0f;
  float farScale = 1.0f;
  OrderBubble bubble;
  PaymentMarker payment;
  bool playHappy = false;
  bool menuGiven = false;
  bool served = false;
  bool paid = false;
  bool hovered = false;
  std::unique_ptr<ScheduleCustomer> scheduleEntry;
  std::vector<Cake*> displayCandidates;  // only while the order is built
  GameHost* app = nullptr;
  float hopElapsed = 0.0f;
  int blinkAlpha = 255;
  float blinkTime = 0.0f;
  float blinkPeriod = 0.5f;
  LeavingEffect leaving;
  bool leavingActive = false;
  float frameTimer = 0.0f;
  int frame = 0;
  std::vector<int> forcedOrder;
  float messageTimer = 0.0f;
  CustomerState state = CUSTOMER_NORMAL;
  int heartCount = 0;
  float remainingPatience = 0.0f;

  // The cell drawn whole over a lemon halo (mouse over it) or a berry-red one
  // that pulses with blinkAlpha (one heart left), into the destination
  // rectangle.
  void DrawHovered(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest);
  void DrawBored(Zuvi::Graphics* g, int forState, int cell, const Zuvi::Rect& dest);

  // The halos already built, by (state, cell, bored): each is made once, the
  // first time that cell is drawn highlighted, and kept with the customer.
  std::map<std::tuple<int, int, bool>, std::unique_ptr<Zuvi::Image>> halos;
};

// Two cakes are the same order when they have as many layers with the same
// image in each.
bool SameOrder(const Cake& a, const Cake& b);

// Draws a halo around source's figure into target, shifted margin pixels in
// from its edges: every pixel up to margin pixels from the figure (its pixels
// of alpha 128 and more) in the colour, the outermost pixel of the band in
// rim, the edge smoothed over one pixel.  Target must be at least source's
// size plus twice the margin.
void BuildOutlineImage(Zuvi::Image* source, Zuvi::Image* target, const Zuvi::Color& colour, const Zuvi::Color& rim,
                       int margin);
