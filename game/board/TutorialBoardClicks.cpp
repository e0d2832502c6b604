// The tutorial board's clicks and errands: the level board's, in a shorter
// form.
#include <memory>

#include "game/board/TutorialBoard.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/GameHost.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceIds.h"

namespace {

// Customers are served from the counter.
constexpr int kCounterNode = 11;

bool IsCookie(const Cake* item) { return item && item->cookie != 0; }

bool IsCakeMachine(const KitchenElement& e) {
  return e.kind == KitchenElementKind::Froster || e.kind == KitchenElementKind::Decoration;
}

}  // namespace

// Turns a click into an errand on the avatar and starts her walk; nothing else on the board
// changes here but the highlight, and CarryOut does the work when she arrives. A kitchen element
// is tried first and a customer second, so a customer under the same click takes over both the
// action and the walk.
void TutorialBoard::HandleClick(int x, int y) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  AvatarErrand& errand = avatar->errand;
  // Cleared first because the tests below use None to mean that no earlier rule has claimed the
  // click.
  errand.action = AvatarAction::None;
  Cake* carried = errand.carried;
  const bool cookie = IsCookie(carried);
  // A later call overwrites an earlier one, so the order of the tests below sets their priority.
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
    if (e->kind == KitchenElementKind::CakeOven && hit && e->timeLeft == 0.0f) sendTo(e, AvatarAction::StartOven);
    if (carried) {
      // With a cake in hand, a hit on a machine asks for work on that cake, while a click beside
      // the hit area stacks it on the cake already there. A cookie fits neither rule and falls
      // through to PutDown when the machine is empty.
      if (hit && IsCakeMachine(*e) && !cookie) sendTo(e, AvatarAction::ApplyAtMachine);
      if (!hit && IsCakeMachine(*e) && e->cake && !cookie && errand.action == AvatarAction::None)
        sendTo(e, AvatarAction::Stack);
      // A display slot that holds a cake takes nothing more.
      const FormShelf* slot =
          e->kind == KitchenElementKind::DisplayCase ? SlotAt(fx, fy) : nullptr;
      const bool slotTaken = slot && slot->cake;
      // The fallback when no rule above claimed the click. A hit on an idle cake oven has become
      // StartOven by now, so it does not turn into PutDown. A cookie oven takes nothing back, and
      // a cake oven only when its time has run out.
      if (e->kind != KitchenElementKind::CookieOven && !e->cake && !slotTaken && errand.action == AvatarAction::None &&
          (e->kind != KitchenElementKind::CakeOven || e->timeLeft <= 0.0f))
        sendTo(e, AvatarAction::PutDown);
    }
    if (!carried && !hit) sendTo(e, AvatarAction::Take);
    if (!carried && hit &&
        (e->kind == KitchenElementKind::CookieOven || e->kind == KitchenElementKind::DisplayCase))
      sendTo(e, AvatarAction::Take);
    // The cake meant here is the one standing in the machine, since her hands are empty; an empty
    // machine that is hit gives no errand.
    if (hit && !carried && IsCakeMachine(*e) && e->cake) sendTo(e, AvatarAction::ApplyToHeldCake);
  }

  // 2. A customer who takes what she carries, else one to be paid by; she
  // serves them all from the counter.
  Customer* c = customers.CustomerTakingItemAt(carried, fx, fy);
  errand.targetCustomer = c;
  // The serial travels with the pointer because the customer may change while she walks; CarryOut
  // asks ErrandCustomer for the customer and does nothing when it gives none.
  errand.targetCustomerSerial = c ? c->serial : 0;
  if (c) {
    // The menu comes before the cake: if she carries a cake to a customer without a menu, this
    // errand hands over the menu and the cake stays in her hands for another click.
    if (cookie)
      errand.action = AvatarAction::GiveCookie;
    else if (!c->menuGiven)
      errand.action = AvatarAction::HandMenu;
    else if (carried)
      errand.action = AvatarAction::Deliver;
    WalkToNode(kCounterNode);
  } else if ((c = customers.CustomerAt(fx, fy))) {
    errand.targetCustomer = c;
    errand.targetCustomerSerial = c->serial;
    errand.action = AvatarAction::CollectPayment;
    WalkToNode(kCounterNode);
  }
}

// The errand comes by value, so CarryOut can clear avatar->errand and still read the carried cake
// from its own copy. The board is looked up on arrival, and without a current one the errand is
// dropped.
void TutorialBoard::OnAvatarArrived(AvatarErrand errand) {
  if (TutorialBoard* board = current) board->CarryOut(errand);
}

// Carries out an errand at the end of the walk. Machines, slots and customers may have changed
// since the click, so the cases test their conditions again; when one fails, the case breaks off
// and she keeps what she carries.
void TutorialBoard::CarryOut(const AvatarErrand& errand) {
  Cake* carried = errand.carried;
  KitchenElement* e = errand.targetElement;
  const float tx = errand.targetX, ty = errand.targetY;
  // This only forgets the pointer. The cake stays listed in cakesInPlay unless a case also calls
  // Remove or Release.
  auto emptyHands = [&] { avatar->errand.carried = nullptr; };
  // Restarts the element's full running time and applies the option under the original click
  // point, not under her position. It reads e, so callers check that first.
  auto startWork = [&] {
    e->timeLeft = e->time;
    kitchen.ApplyOptionAt(tx, ty);
  };

  switch (errand.action) {
    case AvatarAction::ApplyAtMachine:
      if (!e || !carried) break;
      if (e->cake) {
        // A bare base carried to a froster becomes the next tier of its cake.
        if (carried->layers.size() == 1 && e->kind == KitchenElementKind::Froster && catalogue) {
          // This refers into the carried cake, which Remove deletes below, so its type and price
          // must be copied before then.
          const CakeLayer& source = *carried->layers.front();
          std::unique_ptr<CakeLayer> layer = KitchenElement::MakeLayer(
              catalogue->PartImage(source.cakeTypeId, kLayerBase, 0), kLayerBase, !e->cake->layers.empty());
          layer->cakeTypeId = source.cakeTypeId;
          layer->price = source.price;
          // The stacking rules decide: base and frosting accept the new base, while a cake ending
          // in a base or a decoration refuses it. On refusal the carried cake is untouched and the
          // new layer is dropped.
          if (e->cake->AddLayer(layer)) {
            cakesInPlay.Remove(carried);
            emptyHands();
            PlaySound(SOUND_PLACEDOWN);
            startWork();
          }
        }
      } else {
        // Only the pointer moves to the machine; cakesInPlay still owns the cake.
        e->cake = carried;
        emptyHands();
        PlaySound(SOUND_PLACEDOWN);
        startWork();
      }
      break;

    case AvatarAction::PutDown:
      if (!e || !carried) break;
      if (e->kind == KitchenElementKind::DisplayCase) {
        FormShelf* slot = SlotAt(tx, ty);
        if (slot && !slot->cake) {
          // The slot owns what stands on it.
          cakesInPlay.Release(carried);
          slot->cake = carried;
          emptyHands();
          PlaySound(SOUND_PLACEDOWN);
        }
        // A display case keeps its cakes in its slots, so it leaves before the code that sets the
        // element's own cake.
        break;
      }
      if (e->cake) break;
      e->cake = carried;
      emptyHands();
      if (e->kind == KitchenElementKind::Trash) {
        PlaySound(SOUND_TRASH);
        // The cake stays in the trash element and in the list while the timer runs; it is not
        // deleted here. A cake's price is charged at the top centre of the element: xGlobal 100
        // and widthGlobal 50 give x 125. A cookie costs nothing.
        e->timeLeft = e->time;
        if (!IsCookie(carried))
          money->SubtractCakePrice(*carried, static_cast<int>(static_cast<float>(e->xGlobal) + e->widthGlobal / 2.0f),
                                   e->yGlobal);
      } else {
        PlaySound(SOUND_PLACEDOWN);
      }
      break;

    case AvatarAction::Deliver: {
      Customer* c = ErrandCustomer(errand);
      if (!c || !carried) break;
      if (IsCookie(carried)) {
        c->ReceiveCookie();
      } else {
        // The price must be read before Remove deletes the cake; CollectPayment later adds this
        // stored amount to the money.
        c->payment.price = carried->Price();
        c->served = true;
        c->SetState(CUSTOMER_HAPPY);
      }
      emptyHands();
      cakesInPlay.Remove(carried);
      PlaySound(SOUND_PLACEDOWN);
      break;
    }

    case AvatarAction::Take: {
      if (!e) break;
      TakeFrom(e, tx, ty, e->timeLeft == 0.0f);
      break;
    }

    case AvatarAction::HandMenu:
      if (Customer* c = ErrandCustomer(errand)) {
        c->menuGiven = true;
        PlaySound(SOUND_PAPER);
      }
      break;

    case AvatarAction::Stack: {
      if (!e || !carried || !catalogue || !e->cake) break;
      const size_t tiers = carried->layers.size();
      // These are layers, not tiers: one to three covers a base, a base with frosting, and a base
      // with frosting and decoration.
      if (tiers < 1 || tiers > 3) break;
      // The copy runs from the carried cake onto the one in the machine, which must be empty or
      // end in a frosting. The carried cake is deleted only once its layers have been rebuilt
      // there.
      if (carried->CopyFrom(*e->cake, *catalogue)) {
        cakesInPlay.Remove(carried);
        emptyHands();
        PlaySound(SOUND_PLACEDOWN);
      }
      break;
    }

    case AvatarAction::ApplyToHeldCake:
      if (e && e->cake) startWork();
      break;

    case AvatarAction::CollectPayment: {
      // The first payment ends the tutorial; it is collected once.
      Customer* c = ErrandCustomer(errand);
      if (!c || c->paid) break;
      money->AddMoney(c->payment.price, c->payment.moneyX, c->payment.moneyY);
      c->paid = true;
      paid = true;
      fadeOut.startAlpha = 0;
      break;
    }

    default:
      // StartOven and GiveCookie, both set by HandleClick, have no case above and are handled
      // here.
      CarryOutCommonErrand(errand);
      break;
  }

  // The cases leave by break rather than return so that this runs after every errand, including
  // one that came to nothing.
  ReleaseAfterErrand(errand);
}
