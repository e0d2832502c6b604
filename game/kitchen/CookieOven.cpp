/*
 * Cycles by itself through baking, an open door and a full set of cookies, driven by two timers
 * that do not start together: timeLeft for the bake, then readyDelay for the door. Update starts a
 * new bake only when both are 0 and no slot holds a cookie. The cookies it makes are bare;
 * ApplyPart gives them their layer afterwards. They belong to the slots and are not added to the
 * CakeList, whose parameter goes unused.
 */
#include "game/kitchen/CookieOven.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/common/ItemAttributes.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// The cookie oven's marks stand further out from its centre.
constexpr int kCookieMarkInset = 25;

}  // namespace

CookieOven* CookieOven::Create(const Zuvi::XMLItem& item) {
  CookieOven* oven = new CookieOven();
  oven->Read(item);
  return oven;
}

void CookieOven::Read(const Zuvi::XMLItem& item) {
  ReadCommon(item);
  ReadGlobalRect(item);
  ReadMainGroup(item);
  if (HasAttribute(item, "main_sec_img")) secondImage = ImageByName(Attribute(item, "main_sec_img"));
  if (HasAttribute(item, "main_thrd_img")) thirdImage = ImageByName(Attribute(item, "main_thrd_img"));
}

bool CookieOven::CookiesPresent() const {
  for (const Form* option : options) {
    auto* slot = dynamic_cast<const FormShelf*>(option);
    if (slot && slot->cake && slot->cake->cookie) return true;
  }
  return false;
}

void CookieOven::Update(CakeList&, float seconds) {
  // An inactive oven freezes: both timers keep their values until it is active again.
  if (!active) return;
  bool present = CookiesPresent();
  if (timeLeft > 0.0f) {
    timeLeft -= seconds;
    if (timeLeft <= 0.0f) {
      PlaySound(SOUND_COOKIE_READY);
      timeLeft = 0.0f;
      // The delay is already counted down in this same update, so with a step of 0.01 it stands at
      // 0.99 afterwards.
      readyDelay = 1.0f;
    }
  }
  if (readyDelay > 0.0f) {
    readyDelay -= seconds;
    // The batch comes when the delay is used up, an exact step included.
    if (readyDelay <= 0.0f) {
      for (Form* option : options) {
        auto* slot = dynamic_cast<FormShelf*>(option);
        // A slot that still holds something is passed over; overwriting its pointer would lose
        // what the slot owns.
        if (!slot || slot->cake) continue;
        slot->cake = new Cake();
        slot->cake->cookie = 1;
      }
      readyDelay = 0.0f;
      // The flag was read before the slots were filled. Without this, both timers being 0 would
      // start the next bake in the same update.
      present = true;
    }
  }
  // An oven without a baking time never starts (nor sounds as if it did).
  if (timeLeft == 0.0f && !present && readyDelay == 0.0f && time > 0.0f) {
    timeLeft = time;
    PlaySound(SOUND_COOKIE_START);
  }
}

bool CookieOven::ApplyPart(int, CakeCatalogue& catalogue) {
  // The last offered cake type, or 0 when none is offered, only selects the picture; the layer
  // itself records type 0 and price 0.
  const int typeId = catalogue.offeredCakeTypes.empty() ? 0 : catalogue.offeredCakeTypes.back();
  const CakePart part = catalogue.PartImage(typeId, kLayerCookie, 0);
  bool added = false;
  for (Form* option : options) {
    auto* slot = dynamic_cast<FormShelf*>(option);
    // A cookie gets its one layer; one that has it already keeps it.
    if (!slot || !slot->cake || !slot->cake->cookie || !slot->cake->layers.empty()) continue;
    std::unique_ptr<CakeLayer> layer = MakeLayer(part, kLayerCookie, false);
    layer->cakeTypeId = 0;
    layer->price = 0;
    // AddLayer stands first so that it runs for every bare cookie; the other way round, the first
    // success would skip the rest.
    added = slot->cake->AddLayer(layer) || added;
  }
  return added;
}

void CookieOven::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  const Zuvi::Rect main(xGlobal + mainX, yGlobal + mainY, mainWidth, mainHeight);
  // A bake that has not been counted down yet still shows the idle picture.
  const bool baking = timeLeft > 0.0f && timeLeft != time;
  // The open door is tested first. Its picture keeps the top and width of the oven but reaches
  // further down: a mainHeight of 100 gives 139.
  if (readyDelay > 0.0f)
    DrawImageIn(g, thirdImage,
                Zuvi::Rect(main.mX, main.mY, main.mWidth, static_cast<int>(static_cast<float>(mainHeight) * 1.39726f)));
  else if (baking)
    DrawImageIn(g, secondImage, main);
  else if (!BlinksOff())
    DrawImageIn(g, mainImage,
                Place(static_cast<float>(main.mX), static_cast<float>(main.mY), static_cast<float>(main.mWidth),
                      static_cast<float>(main.mHeight), offsetX, offsetY, scaleX, scaleY));

  for (Form* option : options) {
    auto* slot = dynamic_cast<FormShelf*>(option);
    if (!slot || !slot->cake || !slot->cake->cookie) continue;
    if (slot->hover && IMAGE_CUPCAKE_HL)
      DrawImageIn(g, IMAGE_CUPCAKE_HL,
                  Zuvi::Rect(xGlobal + slot->x - 4, yGlobal + slot->y + 2, slot->width + 8, slot->height - 2));
    DrawCake(g, slot->cake, static_cast<float>(xGlobal + slot->x) + slot->width / 2.0f,
             static_cast<float>(yGlobal + slot->y + slot->height), 255.0f);
    DrawPressedMark(g, *slot);
  }
  if (baking) DrawReadyCircle(g, kCookieMarkInset);
  DrawHighlightMark(g, CenterX(), CenterY(), kCookieMarkInset);
  EndDim(g);
}
