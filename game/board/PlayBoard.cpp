// What the level board and the tutorial board share.
#include "game/board/PlayBoard.h"

#include <cmath>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/common/GameHost.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/CookieOven.h"
#include "game/resources/ResourceIds.h"

namespace {

// A held button or a queued click walks to the nodes this close to it.
constexpr float kNearNode = 70.0f;

}  // namespace

// The hook is a plain function pointer, so it carries no board and has to find one itself. The
// board starts with pauseOpen set and the needle stopped; neither is undone here.
PlayBoard::PlayBoard(GameHost* application, void (*arrivalHook)(AvatarErrand))
    : app(application), money(std::make_unique<MoneyCounter>()) {
  levelClock.needleStopped = true;
  avatar = std::make_unique<Avatar>();
  avatar->app = app;
  avatar->arrivalHook = arrivalHook;
  CurrentBoard::Set(this);
  pauseOpen = true;
  if (IMAGE_READYCIRCLE) {
    IMAGE_READYCIRCLE->mNumRows = 16;
    IMAGE_READYCIRCLE->mNumCols = 1;
  }
  kitchen.application = app;
  customers.app = app;
}

PlayBoard::~PlayBoard() {
  // A board built later may have taken over already, and it then stays current.
  if (CurrentBoard::Get() == static_cast<CurrentBoard*>(this)) CurrentBoard::Set(nullptr);
  avatar->DeleteAnimations();
  avatar.reset();
  money.reset();
  // Machines hold plain pointers to cakes on the board's list, so the kitchen is emptied before
  // that list.
  kitchen.Clear();
  customers.customers.clear();
  cakesInPlay.Clear();
  clickQueue.clear();
  fadeWidgets.clear();
}

void PlayBoard::PlaySound(int soundId) {
  if (app) app->PlayEffect(soundId);
}

// --- walking ------------------------------------------------------------------------------

void PlayBoard::WalkToNode(int node) {
  const auto& points = avatar->walkGraph.points;
  // This also covers an empty graph, for which NearestNode returns 0.
  if (node < 0 || node >= static_cast<int>(points.size())) return;
  avatar->WalkTo(points[static_cast<size_t>(node)].x, points[static_cast<size_t>(node)].y);
}

void PlayBoard::WalkNear(float x, float y) {
  for (const FloatPoint& p : avatar->walkGraph.points) {
    const float dx = p.x - x, dy = p.y - y;
    // The limit is exclusive: a node 42 across and 56 down is exactly 70 away and is not offered.
    // The loop does not stop at a match, so later near nodes are offered as well, in graph order.
    if (std::sqrt(dx * dx + dy * dy) < kNearNode) avatar->WalkTo(p.x, p.y);
  }
}

int PlayBoard::NearestNode(float x, float y) const {
  float best = 1024.0f;
  int index = 0;
  const auto& points = avatar->walkGraph.points;
  for (size_t i = 0; i < points.size(); ++i) {
    const float dx = points[i].x - x, dy = points[i].y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The strict comparison keeps the earlier node on a tie: distances 50, 30, 30 give index 1.
    if (distance < best) {
      best = distance;
      index = static_cast<int>(i);
    }
  }
  return index;
}

void PlayBoard::StepHeldButtonWalk() {
  if (leftHeld && avatar->errand.walkState == AVATAR_IDLE) {
    WalkNear(static_cast<float>(mouseX), static_cast<float>(mouseY));
    // Cleared after one try, whether or not a walk began, so one press gives at most one such
    // walk.
    leftHeld = false;
  }
}

void PlayBoard::StepClickQueue(bool busyDelayTest) {
  if (!clickQueue.empty() && avatar->errand.walkState == AVATAR_IDLE) {
    // A copy, so the point stays valid whatever happens to the queue.
    const auto [qx, qy] = clickQueue.front();
    if (!busyDelayTest || avatar->busyDelay == 0.0f) HandleClick(static_cast<int>(qx), static_cast<int>(qy));
    // If the click started no walk, or was held back by her busy delay, she at least tries to go
    // near the point. If that fails too, the whole queue is dropped; if she walks, only this click
    // leaves it. Of three queued clicks, two remain after a successful first.
    if (avatar->errand.walkState == AVATAR_IDLE) WalkNear(qx, qy);
    if (avatar->errand.walkState == AVATAR_IDLE)
      clickQueue.clear();
    else
      clickQueue.erase(clickQueue.begin());
  }
  // Marks made for queued clicks must last until the queue is worked off, so they are cleared only
  // when she stands with nothing waiting.
  if (avatar->errand.walkState == AVATAR_IDLE && clickQueue.empty()) kitchen.ClearSelections();
}

void PlayBoard::TakeClick(int x, int y, bool busyDelayTest) {
  if (avatar->errand.walkState == AVATAR_IDLE) {
    // A click during her busy delay is not handled.
    if (!busyDelayTest || avatar->busyDelay == 0.0f) HandleClick(x, y);
  } else if (MarkClickTarget(x, y)) {
    // Added at the back and taken from the front, so clicks are carried out in the order they were
    // made.
    clickQueue.emplace_back(static_cast<float>(x), static_cast<float>(y));
  }
}

bool PlayBoard::MarkClickTarget(int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (KitchenElement* e = kitchen.ElementAt(fx, fy)) {
    if (!e->HitTest(fx, fy)) e->highlighted = true;
  }
  return true;
}

// --- drawing ------------------------------------------------------------------------------

void PlayBoard::DrawPlayfield(Zuvi::Graphics* g, void (*layerCallback)(int, Zuvi::Graphics*)) {
  g->SetColor(Zuvi::Color(0, 0, 0));
  g->FillRect(0, 0, mWidth, mHeight);
  // The kitchen calls back with a reference while the boards' callbacks take a pointer, so the
  // lambda converts. The heroine is drawn inside this call, hence behind the customers and the
  // kitchen's top.
  kitchen.DrawBackground(*g, [layerCallback](int layer, Zuvi::Graphics& graphics) { layerCallback(layer, &graphics); });
  customers.DrawAll(g);
  kitchen.DrawTop(*g);
}

void PlayBoard::DrawHeroineInLayer(int layer, Zuvi::Graphics* g) {
  if (!avatar || !g) return;
  // At exactly 420 she is still in layer 0. Only one layer matches, so she is not drawn twice in a
  // pass.
  const int herLayer = avatar->y > 420.0f ? 1 : 0;
  if (layer == herLayer) avatar->Draw(*g, false);
}

// --- errands ------------------------------------------------------------------------------

Customer* PlayBoard::ErrandCustomer(const AvatarErrand& errand) {
  // The lookup goes by serial instead of the stored pointer, because the customer may have left
  // the shop while she was walking.
  if (errand.targetCustomerSerial == 0) return nullptr;
  for (const auto& c : customers.customers)
    if (c && c->serial == errand.targetCustomerSerial) return c.get();
  return nullptr;
}

bool PlayBoard::CarryOutCommonErrand(const AvatarErrand& errand) {
  Cake* carried = errand.carried;
  switch (errand.action) {
    case AvatarAction::StartOven:
      if (errand.targetElement) errand.targetElement->timeLeft = errand.targetElement->time;
      return true;
    case AvatarAction::GiveCookie:
      // If the customer has gone, she keeps the cookie in her hands.
      if (Customer* c = ErrandCustomer(errand); c && carried) {
        if (carried->cookie != 0) c->ReceiveCookie();
        avatar->errand.carried = nullptr;
        cakesInPlay.Remove(carried);
      }
      return true;
    default:
      return false;
  }
}

void PlayBoard::TakeFrom(KitchenElement* e, float x, float y, bool machineGivesIt) {
  if (e->cake && machineGivesIt) {
    // The cake was on the board's list all along, so only the pointers move. Whatever she held is
    // overwritten, so a take needs empty hands; HandleClick on the level board chooses it only
    // then.
    avatar->errand.carried = e->cake;
    e->cake = nullptr;
    PlaySound(SOUND_PICKUP);
    if (e->kind == KitchenElementKind::CookieOven) {
      PlaySound(SOUND_COOKIE_DOOROPEN);
      static_cast<CookieOven*>(e)->readyDelay = 1.0f;
    }
  }
  // Slots ignore machineGivesIt: an item standing in one can be taken even while the machine runs.
  if (e->kind == KitchenElementKind::CookieOven || e->kind == KitchenElementKind::DisplayCase) {
    FormShelf* slot = SlotAt(x, y);
    if (slot && slot->cake) {
      // In her hands it belongs to the board's list again.
      avatar->errand.carried = slot->cake;
      cakesInPlay.Add(slot->cake);
      slot->cake = nullptr;
      PlaySound(SOUND_PICKUP);
    }
  }
}

// The cast gives null both when no option lies under the point and when the option is not a shelf.
FormShelf* PlayBoard::SlotAt(float x, float y) { return dynamic_cast<FormShelf*>(kitchen.OptionAt(x, y)); }

// Only the action and the walk state are reset; what she carries stays in her hands. The idle
// state lets StepClickQueue take the next click.
void PlayBoard::ReleaseAfterErrand(const AvatarErrand& errand) {
  kitchen.ReleaseOptionsAt(errand.targetX, errand.targetY);
  avatar->errand.action = AvatarAction::None;
  avatar->errand.walkState = AVATAR_IDLE;
}

// --- what the kitchen, the gnomes and the customers ask of the board -------------------------

bool PlayBoard::BlinkPhase() const {
  // Nothing on a board blinks: flashing elements stay shown.
  return false;
}

MoneyCounter& PlayBoard::Money() { return *money; }

// Ignored by default; a board that keeps results overrides it, as the level board does.
void PlayBoard::AddCakesLost(int) {}

CakeList& PlayBoard::CakesInPlay() { return cakesInPlay; }

KitchenEnvironment& PlayBoard::Kitchen() { return kitchen; }

void PlayBoard::AwardHearts(int kind, const std::string& guid) {
  customers.AwardHearts(static_cast<ExtraHeartKind>(kind), guid);
}

CustomerManager* PlayBoard::Customers() { return &customers; }

// Replays the last stored mouse position through the virtual MouseMove, so the board's own
// handling runs without the mouse moving.
void PlayBoard::RepeatMouseMove() { MouseMove(mouseX, mouseY); }
