// A customer's behaviour: patience and hearts, the menu, its order and its
// per-update timers.  Drawing and hit tests are in CustomerDraw.cpp.
#include "game/customers/Customer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "framework/app/GameServices.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Image.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameRandom.h"
#include "game/common/GameSounds.h"
#include "game/common/LevelUtils.h"
#include "game/customers/CustomerManager.h"
#include "game/kitchen/KitchenElement.h"
#include "game/kitchen/KitchenEnvironment.h"
#include "game/play/CurrentBoard.h"
#include "game/resources/ResourceIds.h"

namespace {

// The customer's message: hearts for the customers who like to hear it.
void SendMessage(const std::string& guid) {
  if (CurrentBoard* board = CurrentBoard::Get())
    board->AwardHearts(static_cast<int>(ExtraHeartKind::CustomerMessage), guid);
}

// A percentage of a schedule's pair list as a whole number; values no file
// means are held to a range that cannot overflow the sums.
long long Percent(float value) {
  if (!(value == value)) return 0;  // NaN
  return static_cast<long long>(std::clamp(value, -1.0e6f, 1.0e6f));
}

// A layer of an order made from a catalogue part; orders carry no prices.
std::unique_ptr<CakeLayer> OrderLayer(const CakePart& part, CakeLayerKind kind, int32_t cakeTypeId, bool small,
                                      float xDec) {
  auto layer = std::make_unique<CakeLayer>(kind);
  layer->SetImage(small ? part.smallImage : part.image);
  layer->UpdateSizeFromImage();
  layer->step = small ? part.heightSm : part.height;
  layer->offsetY = small ? part.heightSmD : part.heightD;
  layer->xDec = xDec;
  layer->cakeTypeId = cakeTypeId;
  return layer;
}

// A finished cake a customer may order from the display case: one or two
// tiers, and a decoration on top when it has an odd number of layers.
bool FitsDisplayOrder(const Cake& cake) {
  const size_t n = cake.layers.size();
  if (n < 2 || n > 5) return false;
  if (n % 2 == 1) return cake.layers.back()->kind == kLayerDecoration;
  return true;
}

// Whether a customer of the board in play already wants a cake like this.
bool WantedByAnother(const Cake& cake, const Customer* self) {
  CurrentBoard* board = CurrentBoard::Get();
  CustomerManager* manager = board ? board->Customers() : nullptr;
  if (!manager) return false;
  for (const auto& other : manager->customers)
    if (other && other.get() != self && other->order && SameOrder(*other->order, cake)) return true;
  return false;
}

bool KitchenHasDecorationStation() {
  CurrentBoard* board = CurrentBoard::Get();
  if (!board) return false;
  for (const auto& element : board->Kitchen().elements)
    if (element && element->kind == KitchenElementKind::Decoration) return true;
  return false;
}

}  // namespace

Customer::Customer() = default;

Customer::~Customer() = default;

void Customer::CopyType(const Customer& type) {
  name = type.name;
  startHearts = type.startHearts;
  maxHearts = type.maxHearts;
  patience = type.patience;
  tip = type.tip;
  cookieHearts = type.cookieHearts;
  menuTime = type.menuTime;
  menuHearts = type.menuHearts;
  id = type.id;
  guid = type.guid;
  maxLayers = type.maxLayers;
  extraHearts = type.extraHearts;
  angrySound = type.angrySound;
  happySound = type.happySound;
  for (int i = 0; i < 5; ++i) images[i] = type.images[i];
  hopCurve = type.hopCurve;
  hopTime = type.hopTime;
  hopLength = type.hopLength;
  messageTime = type.messageTime;
  heartsRow = type.heartsRow;
  remainingPatience = type.remainingPatience;
}

// --- patience and hearts ----------------------------------------------------------------

int Customer::HeartsFor() const {
  const int hearts = patience != 0 ? static_cast<int>(remainingPatience / static_cast<float>(patience)) : startHearts;
  return std::min(hearts, maxHearts);
}

void Customer::AddHearts(int n) {
  remainingPatience += static_cast<float>(n * patience);
  // A customer of patience 0 never loses patience: capping it at
  // (maxHearts + 1) x 0 - 0.01 would make it walk out at once.
  if (patience != 0)
    remainingPatience = std::min(remainingPatience, static_cast<float>((maxHearts + 1) * patience) - 0.01f);
}

void Customer::ReceiveCookie() {
  remainingPatience += static_cast<float>(cookieHearts * patience);
  if (patience != 0) remainingPatience = std::min(remainingPatience, static_cast<float>((maxHearts + 1) * patience));
  SetState(CUSTOMER_EATING);
  PlaySoundEffect(SOUND_CUSTOMER_EAT);
}

void Customer::SetState(CustomerState newState) {
  state = newState;
  frame = 0;
  frameTimer = 0.0f;
}

void Customer::SetForcedOrder(const std::string& text) { forcedOrder = ParseIntList(text); }

// --- one update -------------------------------------------------------------------------

void Customer::Update(float dt) {
  frameTimer += dt;
  if (patience != 0 && !served) remainingPatience -= dt;

  // The menu.  It ends when its time has run out (landing on 0 included), but
  // not before the order exists: the manager makes the order after the
  // customer's first update with the menu, so a menu shorter than one update
  // ends on the next one.
  if (menuGiven && menuTime != 0.0f) {
    const float left = menuTime - dt;
    if (left > 0.0f) {
      menuTime = left;
    } else if (order) {
      menuTime = 0.0f;
      bubble.revealTimer = static_cast<float>(order->layers.size());
      state = CUSTOMER_NORMAL;
    }
  }

  if (served) serveCountdown -= dt;

  if (bubble.blinkTimer > 0.0f) {
    bubble.blinkTimer = std::max(0.0f, bubble.blinkTimer - dt);
    if (++bubble.blinkCounter > 60) bubble.blinkCounter = 0;
  }
  if (bubble.revealTimer > 0.0f) bubble.revealTimer = std::max(0.0f, bubble.revealTimer - dt);
  payment.blinkTimer += dt;
  if (payment.blinkTimer > 0.7f) payment.blinkTimer = 0.0f;

  // Messages to the other customers.
  if (app) {
    if (messageTime >= 1) {
      messageTimer += dt;
      if (messageTimer > static_cast<float>(messageTime)) {
        SendMessage(guid);
        messageTimer = 0.0f;
      }
    } else if (messageTime == -1 || (messageTime == 0 && served)) {
      SendMessage(guid);
      messageTime = -2;
    }
  }

  const int previous = heartCount;
  heartCount = HeartsFor();

  // Plain assignments: the state's animation runs on.
  if (state != CUSTOMER_MENU) {
    if (heartCount == 1) state = CUSTOMER_BORED;
    if (menuTime > 0.0f && menuGiven) state = CUSTOMER_MENU;
  }
  if (served) state = CUSTOMER_HAPPY;

  if (previous > heartCount && heartCount == 1) PlaySoundEffect(angrySound);
  if ((previous < heartCount || playHappy) && happySound != -1) {
    PlaySoundEffect(happySound);
    playHappy = false;
  }

  heartsRow.SetShown(heartCount);
  heartsRow.Update(dt);

  if (hopTime != 0.0f) {
    hopElapsed += dt;
    if (hopElapsed > hopTime) hopElapsed = 0.0f;
  }
  if (leavingActive) {
    leaving.timer += dt;
    if (leaving.timer > leaving.secondsPerCel) {
      leaving.timer = 0.0f;
      --leaving.cel;
    }
  }
  if (bubble.wrapping) {
    bubble.wrapTimer += dt;
    if (bubble.wrapTimer > bubble.wrapSecondsPerFrame) {
      bubble.wrapTimer = 0.0f;
      const int frames = bubble.boxTop ? bubble.boxTop->GetColumns() : 21;
      if (++bubble.wrapFrame >= frames) bubble.wrapFrame = 0;
    }
  }
}


// --- the order --------------------------------------------------------------------------

void Customer::BuildOrder(const CakeCatalogue& cakes) {
  auto cake = std::make_unique<Cake>();
  const bool forced = !forcedOrder.empty();

  // A customer who came after its schedule level's entries were used up
  // orders by its type's size, with no preferences.
  ScheduleCustomer fallback;
  fallback.maxLayers = maxLayers;
  fallback.getDisplay = 20;
  fallback.typeId = id;
  const ScheduleCustomer& entry = scheduleEntry ? *scheduleEntry : fallback;

  // A finished cake from the display case.  One is taken only when its copy
  // comes out equal to it, so that the customer wants the very cake reserved.
  if (!forced && GameRand() % 100 <= entry.getDisplay) {
    for (Cake* candidate : displayCandidates) {
      if (!candidate || !FitsDisplayOrder(*candidate) || WantedByAnother(*candidate, this)) continue;
      Cake copy;
      if (!candidate->CopyFrom(copy, cakes) || !SameOrder(copy, *candidate)) {
        Zuvi::DebugLog("Customer", name + ": a displayed cake of " + std::to_string(candidate->layers.size()) +
            " layers cannot be ordered from the offered parts");
        continue;
      }
      *cake = std::move(copy);
      candidate->reserved = true;
      bubble.displayOrder = true;
      break;
    }
  }

  if (cake->layers.empty()) {
    // A forced position names a cake type, frosting or decoration offered;
    // one outside the offers (or missing) leaves its part out.
    auto forcedAt = [&](size_t i, size_t limit, const char* what) {
      if (i < forcedOrder.size() && forcedOrder[i] >= 0 && static_cast<size_t>(forcedOrder[i]) < limit)
        return forcedOrder[i];
      Zuvi::DebugLog("Customer", name + ": the forced order has no " + what + " at position " + std::to_string(i));
      return -1;
    };
    const std::vector<int32_t>& types = cakes.offeredCakeTypes;
    const size_t forcedCount = forcedOrder.size();
    int tiers = 1;
    if (forced)
      tiers = forcedCount >= 4 ? 2 : 1;
    else if (entry.maxLayers == 4 || entry.maxLayers == 5)
      tiers = 2;

    int32_t lastType = -1;
    for (int t = 0; t < tiers; ++t) {
      const bool small = t > 0;
      // The last offered cake type is the cookie's, never ordered.
      const int position = forced ? forcedAt(2 * t, types.size(), "cake type")
                                  : PickWeightedPart(entry.cake, static_cast<int>(types.size()) - 1, 0, cakes);
      if (position < 0 || static_cast<size_t>(position) >= types.size()) {
        if (!forced) Zuvi::DebugLog("Customer", name + ": no cake type offered for tier " + std::to_string(t));
        continue;
      }
      const int32_t type = types[position];
      lastType = type;
      auto base = OrderLayer(cakes.PartImage(type, kLayerBase, 0), kLayerBase, type, small, 0.0f);
      cake->AddLayer(base);

      const int32_t frosts = cakes.CountParts(type, kLayerFrost);
      const int index = forced ? forcedAt(2 * t + 1, static_cast<size_t>(std::max(frosts, 0)), "frosting")
                               : PickWeightedPart(entry.frost, frosts, 2, cakes);
      if (index < 0) {
        if (!forced) Zuvi::DebugLog("Customer", name + ": no frosting offered for cake type " + std::to_string(type));
        continue;
      }
      auto frost = OrderLayer(cakes.PartImage(type, kLayerFrost, index), kLayerFrost, type, small, 3.0f);
      cake->AddLayer(frost);
    }

    const bool wantsDecoration =
        forced ? (forcedCount == 3 || forcedCount == 5) : (entry.maxLayers == 3 || entry.maxLayers == 5);
    if (wantsDecoration && lastType >= 0 && KitchenHasDecorationStation()) {
      const int32_t count = cakes.CountParts(lastType, kLayerDecoration);
      int index = -1;
      if (forced)
        index = forcedAt(forcedCount - 1, static_cast<size_t>(std::max(count, 0)), "decoration");
      else if (count > 0)
        index = PickWeightedPart(entry.decor, count, 3, cakes);
      if (index >= 0) {
        auto decoration = OrderLayer(cakes.PartImage(lastType, kLayerDecoration, index), kLayerDecoration, lastType,
                                     tiers == 2, 0.0f);
        cake->AddLayer(decoration);
      }
    }
  }

  order = std::move(cake);
  bubble.cake = order.get();
}

int Customer::PickWeightedPart(const std::vector<std::pair<float, float>>& pairs, int count, int kind,
                               const CakeCatalogue& cakes) const {
  const std::vector<int32_t>* offers = nullptr;
  if (kind == 0)
    offers = &cakes.offeredCakeTypes;
  else if (kind == 2)
    offers = &cakes.offeredFrosts;
  else if (kind == 3)
    offers = &cakes.offeredDecorations;
  if (!offers) return -1;
  // Nothing is drawn from an empty list, nor from beyond the offers.
  count = std::min(count, static_cast<int>(offers->size()));
  if (count <= 0) return -1;

  // The pairs' percentages go to the candidates they name; what they leave
  // of 100 is shared among the others.
  long long sum = 0;
  for (const auto& pair : pairs) sum += Percent(pair.second);
  const long long pairCount = static_cast<long long>(pairs.size());
  long long share = 0;
  if (pairCount != count && sum < 100) {
    const long long others = count - pairCount;
    // More pairs than candidates leave no share for the rest.
    share = others > 0 ? (100 - sum) / others : 0;
  }

  std::vector<std::pair<int32_t, long long>> table;  // (candidate, cumulative percentage)
  long long cumulative = 0;
  for (int i = 0; i < count; ++i) {
    const int32_t candidate = (*offers)[i];
    bool named = false;
    for (const auto& pair : pairs) {
      if (pair.first != static_cast<float>(candidate)) continue;
      cumulative += Percent(pair.second);
      table.emplace_back(candidate, cumulative);
      named = true;
    }
    if (!named) {
      cumulative += share;
      table.emplace_back(candidate, cumulative);
    }
  }

  const long long r = GameRand() % 100;
  if (std::all_of(table.begin(), table.end(), [](const auto& e) { return e.second == 0; }))
    return GameRand() % count;

  size_t winner = table.size();
  if (r <= table.front().second) {
    winner = 0;
  } else {
    for (size_t j = 1; j < table.size(); ++j) {
      if (table[j - 1].second <= r && r <= table[j].second) {
        winner = j;
        break;
      }
    }
  }
  if (winner == table.size()) {
    if (r < table.back().second) return 0;
    winner = table.size() - 1;
  }
  const auto found = std::find(offers->begin(), offers->end(), table[winner].first);
  return found != offers->end() ? static_cast<int>(found - offers->begin()) : static_cast<int>(winner);
}

bool SameOrder(const Cake& a, const Cake& b) {
  if (a.layers.size() != b.layers.size()) return false;
  for (size_t i = 0; i < a.layers.size(); ++i)
    if (a.layers[i]->image != b.layers[i]->image) return false;
  return true;
}
