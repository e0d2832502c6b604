// The level board's clicks and errands: a click becomes an errand for the
// heroine (or is queued while she walks), and her arrival carries it out.
#include <cmath>
#include <memory>

#include "framework/app/ZuviAppBase.h"
#include "game/board/LevelBoard.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameHost.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/CakeOven.h"
#include "game/resources/ResourceIds.h"

namespace {

// Zero and negative codes do not count as left; every positive code but the middle one does.
bool IsLeftButton(int clickCode) { return clickCode > 0 && clickCode != Zuvi::CLICK_CODE_MIDDLE; }

// Empty hands (null) count as no cookie, so callers need no null test of their own.
bool IsCookie(const Cake* item) { return item && item->cookie != 0; }

bool IsCakeMachine(const KitchenElement& e) {
  return e.kind == KitchenElementKind::Froster || e.kind == KitchenElementKind::Decoration;
}

// A base goes to the froster first; nothing goes onto a decoration.
bool SuitsMachine(const Cake& cake, KitchenElementKind kind) {
  // Only the top layer decides, and a cake without layers suits everything. A base with a
  // decoration on top is refused by froster and decoration alike, yet still suits the trash,
  // because other kinds fall through to true.
  if (cake.layers.empty()) return true;
  const CakeLayerKind top = cake.layers.back()->kind;
  if (top == kLayerBase && kind == KitchenElementKind::Decoration) return false;
  if (top == kLayerDecoration && (kind == KitchenElementKind::Froster || kind == KitchenElementKind::Decoration))
    return false;
  return true;
}

}  // namespace

void LevelBoard::MouseDown(int x, int y, int clickCode) {
  if (IsLeftButton(clickCode)) {
    mouseX = x;
    mouseY = y;
    leftHeld = true;
    // With the busy-delay test on, a click that comes while she stands but is still busy is
    // dropped, not queued; leftHeld stays set either way.
    TakeClick(x, y, true);
  }
  if (leftHeld && app && app->GetCursor() == Zuvi::CURSOR_HAND) app->SetCursor(Zuvi::CURSOR_HAND_DOWN);
  Widget::MouseDown(x, y, clickCode);
}

void LevelBoard::MouseUp(int x, int y, int clickCode) {
  Widget::MouseUp(x, y, clickCode);
  // The move is handled before leftHeld is cleared, so MouseMove still sees the button as held.
  MouseMove(x, y);
  if (IsLeftButton(clickCode)) leftHeld = false;
}

// The three steps are not exclusive: each later match overwrites the errand of the earlier ones,
// so a customer beats a kitchen element and a gnome's machine beats both. Callers run this only
// while she stands, since it rewrites her current errand in place.
void LevelBoard::HandleClick(int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  AvatarErrand& errand = avatar->errand;
  // She stands idle: an errand code left from a click that sent her nowhere
  // is stale.
  errand.action = AvatarAction::None;
  Cake* carried = errand.carried;
  const bool cookie = IsCookie(carried);
  // The errand is filled in before the walk is asked for. If the element's node lies outside the
  // graph no walk starts and the action stays behind, which is why it is reset at the top of each
  // click.
  auto sendTo = [&](KitchenElement* e, AvatarAction action) {
    errand.targetElement = e;
    errand.action = action;
    WalkToNode(e->associatePoint);
  };

  // 1. A kitchen element.
  if (KitchenElement* e = kitchen.ElementAt(fx, fy)) {
    const bool hit = e->HitTest(fx, fy);
    errand.targetX = fx;
    errand.targetY = fy;
    if (!hit) e->highlighted = true;
    // This does not depend on what she carries. Since the action is then set, the put-down test
    // further down leaves the oven start in place.
    if (e->kind == KitchenElementKind::CakeOven && hit && e->timeLeft == 0.0f) sendTo(e, AvatarAction::StartOven);
    // With full hands the first match wins, because the later tests require the action to be None
    // still. A cake clicked onto a froster outside its hit area is stacked if a cake stands there
    // and put down if the froster is empty. A cookie matches none of the cake errands and can only
    // reach the put-down.
    if (carried) {
      if (hit && IsCakeMachine(*e) && !cookie) sendTo(e, AvatarAction::ApplyAtMachine);
      if (!hit && IsCakeMachine(*e) && e->cake && !cookie && errand.action == AvatarAction::None)
        sendTo(e, AvatarAction::Stack);
      if (e->kind == KitchenElementKind::DisplayCase && !cookie && errand.action == AvatarAction::None) {
        FormShelf* slot = SlotAt(fx, fy);
        if (slot && slot->cake) sendTo(e, AvatarAction::Stack);
      }
      // A cookie oven takes nothing back, and a cake oven only while its timer is not running.
      if (e->kind != KitchenElementKind::CookieOven && !e->cake && errand.action == AvatarAction::None &&
          (e->kind != KitchenElementKind::CakeOven || e->timeLeft <= 0.0f))
        sendTo(e, AvatarAction::PutDown);
    }
    // With empty hands a click outside the hit area takes from any kind of element; inside it,
    // only cookie ovens and display cases give something, as their items stand in slots.
    if (!carried && !hit) sendTo(e, AvatarAction::Take);
    if (!carried && hit &&
        (e->kind == KitchenElementKind::CookieOven || e->kind == KitchenElementKind::DisplayCase))
      sendTo(e, AvatarAction::Take);
    if (hit && !carried && IsCakeMachine(*e) && e->cake) sendTo(e, AvatarAction::ApplyToHeldCake);
  }

  // 2. A customer who takes what she carries, else one to be paid by.
  Customer* c = customers.CustomerTakingItemAt(carried, fx, fy);
  // Written even when nobody was found: serial 0 stands for no customer, and ErrandCustomer relies
  // on it.
  errand.targetCustomer = c;
  errand.targetCustomerSerial = c ? c->serial : 0;
  if (c) {
    // The cookie is tested before the menu, so a customer still without a menu gets the cookie
    // first.
    if (cookie)
      errand.action = AvatarAction::GiveCookie;
    else if (!c->menuGiven)
      errand.action = AvatarAction::HandMenu;
    else if (carried)
      errand.action = AvatarAction::Deliver;
    WalkToNode(NearestNode(c->x, c->y));
  } else if ((c = customers.CustomerAt(fx, fy))) {
    errand.targetCustomer = c;
    errand.targetCustomerSerial = c->serial;
    errand.action = AvatarAction::CollectPayment;
    WalkToNode(NearestNode(c->x, c->y));
  }

  // 3. A gnome on a machine: she goes there.
  if (KitchenElement* e2 = kitchen.WalkTargetAt(fx, fy)) {
    errand.action = AvatarAction::WalkToElement;
    errand.targetX = fx;
    errand.targetY = fy;
    errand.targetElement = e2;
    WalkToNode(e2->associatePoint);
  }
}

void LevelBoard::OnAvatarArrived(AvatarErrand errand) {
  if (LevelBoard* board = current) board->CarryOut(errand);
}

// Works on a copy of the errand, so emptying her hands changes only the heroine's own errand and
// the local carried pointer stays usable afterwards. Conditions are tested again here because
// machines and customers can change while she walks. A break leaves only the switch, so the
// release at the end always runs.
void LevelBoard::CarryOut(const AvatarErrand& errand) {
  Cake* carried = errand.carried;
  KitchenElement* e = errand.targetElement;
  const float tx = errand.targetX, ty = errand.targetY;
  auto emptyHands = [&] { avatar->errand.carried = nullptr; };

  switch (errand.action) {
    case AvatarAction::ApplyAtMachine:
      if (!e || !carried || e->timeLeft != 0.0f) break;
      // A machine that already holds a cake of fewer than four layers accepts nothing but a bare
      // base at a froster; otherwise she silently keeps what she carries.
      if (e->cake && e->cake->layers.size() < 4) {
        // A bare base carried to a froster becomes the next tier of its cake.
        if (carried->layers.size() == 1 && e->kind == KitchenElementKind::Froster && catalogue) {
          // This refers into the carried cake, so its type and price are copied before that cake
          // is removed from the list.
          const CakeLayer& source = *carried->layers.front();
          std::unique_ptr<CakeLayer> layer = KitchenElement::MakeLayer(
              catalogue->PartImage(source.cakeTypeId, kLayerBase, 0), kLayerBase, !e->cake->layers.empty());
          layer->cakeTypeId = source.cakeTypeId;
          layer->price = source.price;
          // If the tier is refused, the cake stays in her hands and the timer does not start.
          if (e->cake->AddLayer(layer)) {
            cakesInPlay.Remove(carried);
            emptyHands();
            e->timeLeft = e->time;
            kitchen.ApplyOptionAt(tx, ty);
            PlaySound(SOUND_PLACEDOWN);
          }
        }
      } else if (!SuitsMachine(*carried, e->kind)) {
        PlaySound(SOUND_WRONG_CAKE);
      } else if (!e->cake) {
        // The machine only points at the cake, which stays on the board's list; a display slot, by
        // contrast, takes it off the list.
        e->cake = carried;
        emptyHands();
        e->timeLeft = e->time;
        kitchen.ApplyOptionAt(tx, ty);
        PlaySound(SOUND_PLACEDOWN);
      }
      break;

    case AvatarAction::PutDown:
      if (!e || !carried) break;
      if (e->kind == KitchenElementKind::DisplayCase) {
        FormShelf* slot = SlotAt(tx, ty);
        if (slot && !slot->cake && !IsCookie(carried)) {
          // The slot owns what stands on it.
          cakesInPlay.Release(carried);
          slot->cake = carried;
          emptyHands();
          PlaySound(SOUND_PLACEDOWN);
        } else {
          PlaySound(SOUND_WRONG_CAKE);
        }
        break;
      }
      if (e->cake || e->kind == KitchenElementKind::TVSet) break;
      // Cakes for anything but the cake oven go through the suitability test, the trash included.
      // The branches after it therefore see only cookies and the cake oven, which accepts a cake
      // of exactly one layer.
      if (!IsCookie(carried) && e->kind != KitchenElementKind::CakeOven) {
        if (!SuitsMachine(*carried, e->kind)) {
          PlaySound(SOUND_WRONG_CAKE);
        } else {
          // Unlike ApplyAtMachine, a plain put-down starts no timer and applies no option.
          e->cake = carried;
          emptyHands();
          PlaySound(SOUND_PLACEDOWN);
        }
      } else if (e->kind == KitchenElementKind::Trash) {
        e->cake = carried;
        emptyHands();
      } else if (e->kind == KitchenElementKind::CakeOven && carried->layers.size() == 1) {
        e->cake = carried;
        emptyHands();
        PlaySound(SOUND_PLACEDOWN);
      }
      // Comparing the pointers tells whether the trash really took the item. Cookies are thrown
      // away free of charge; a cake adds the amount the counter returns to cakesLost.
      if (e->kind == KitchenElementKind::Trash && e->cake == carried) {
        PlaySound(SOUND_TRASH);
        e->timeLeft = e->time;
        if (!IsCookie(carried)) {
          results.cakesLost += money->SubtractCakePrice(
              *carried, static_cast<int>(static_cast<float>(e->xGlobal) + e->widthGlobal / 2.0f), e->yGlobal);
        }
      }
      break;

    case AvatarAction::Deliver: {
      Customer* c = ErrandCustomer(errand);
      if (!c || c->leavingActive || !carried) break;
      if (IsCookie(carried)) {
        c->ReceiveCookie();
      } else {
        // The price is read before the cake is removed from the list below.
        c->payment.price = carried->Price();
        c->served = true;
        c->SetState(CUSTOMER_HAPPY);
        PlaySound(SOUND_CUSTOMER_HAPPY);
      }
      emptyHands();
      cakesInPlay.Remove(carried);
      PlaySound(SOUND_PLACEDOWN);
      break;
    }

    case AvatarAction::Take: {
      if (!e) break;
      // The kind is tested first because the cast holds only for a cake oven. With time 10 and
      // timeLeft 9, 1 has elapsed, so the cake comes out if m1 is 2; once 2 have elapsed it has to
      // wait until timeLeft is 0.
      const bool ovenMayGiveIt = e->kind == KitchenElementKind::CakeOven &&
                                 e->time - e->timeLeft < static_cast<CakeOven*>(e)->m1;
      TakeFrom(e, tx, ty, ovenMayGiveIt || e->timeLeft == 0.0f);
      break;
    }

    case AvatarAction::HandMenu:
      if (Customer* c = ErrandCustomer(errand)) {
        c->menuGiven = true;
        c->AddHearts(c->menuHearts);
        PlaySound(SOUND_PAPER);
      }
      break;


    case AvatarAction::Stack: {
      if (!e || !carried || !catalogue) break;
      const size_t tiers = carried->layers.size();
      if (tiers < 1 || tiers > 3) break;
      Cake* onto = nullptr;
      if (e->kind != KitchenElementKind::DisplayCase) {
        // A machine must have finished before its cake can be stacked on; display slots have no
        // such test.
        if (e->cake && e->cake->layers.size() < 4 && e->timeLeft == 0.0f) onto = e->cake;
      } else if (FormShelf* slot = SlotAt(tx, ty); slot && slot->cake && slot->cake->layers.size() < 4) {
        onto = slot->cake;
      }
      if (onto && carried->CopyFrom(*onto, *catalogue)) {
        cakesInPlay.Remove(carried);
        emptyHands();
        PlaySound(SOUND_PLACEDOWN);
      }
      break;
    }

    case AvatarAction::ApplyToHeldCake:
      // No cake changes place: the machine runs again on the cake it holds, with the option under
      // the original click point.
      if (e && e->cake && e->timeLeft == 0.0f) {
        e->timeLeft = e->time;
        kitchen.ApplyOptionAt(tx, ty);
      }
      break;

    case AvatarAction::CollectPayment: {
      Customer* c = ErrandCustomer(errand);
      // The countdown must be below zero, so at exactly 0 she cannot collect yet; paid keeps a
      // second visit from paying twice.
      if (!c || !c->served || !(c->serveCountdown < 0.0f) || c->paid) break;
      // The ratio is cut to a whole number and capped at maxHearts. With 70 patience left,
      // patience 20, tip 2 and a cap of 5, 3.5 becomes 3 hearts and the tip 6; a price of 10 then
      // pays 16. Zero patience uses heartCount and avoids the division.
      int hearts = c->patience != 0 ? static_cast<int>(c->remainingPatience / static_cast<float>(c->patience))
                                    : c->heartCount;
      if (hearts > c->maxHearts) hearts = c->maxHearts;
      const int tip = c->tip * hearts;
      money->AddMoney(c->payment.price + tip, c->payment.moneyX, c->payment.moneyY);
      c->paid = true;
      results.tips += tip;
      results.cakesServed += c->payment.price;
      break;
    }

    default:
      // Oven starts and cookies are carried out here; None and WalkToElement do nothing, and the
      // result is not needed.
      CarryOutCommonErrand(errand);
      break;
  }

  // Needed after refused errands too: it makes her idle again, and queued clicks wait for that.
  ReleaseAfterErrand(errand);
}
