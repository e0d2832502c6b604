/*
 * Runs one bake as a countdown of timeLeft from time to 0, with every stage decided by comparing
 * the elapsed seconds, time minus timeLeft, with the marks m1 to m5. Update counts down, burns a
 * cake left inside and makes the new one; Draw picks its pictures from the same marks, so the two
 * agree without a separate phase variable. The cake is a plain pointer: the CakeList passed to
 * Update owns it, and the oven must drop its pointer whenever it removes the cake there. Draw is
 * not free of side effects: it sets and clears burning.
 */
#include "game/kitchen/CakeOven.h"

#include "framework/audio/SoundInstance.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/cakes/CakeList.h"
#include "game/common/ItemAttributes.h"
#include "game/play/CurrentBoard.h"
#include "game/play/MoneyCounter.h"
#include "game/resources/ResourceCatalogue.h"

namespace {

// a / b, or 0 for an empty phase.
float Share(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

CakeOven::CakeOven() : KitchenElement(KitchenElementKind::CakeOven) {
  active = true;
  SetPhaseMarks();
}

CakeOven::~CakeOven() { StopWorkSound(); }

CakeOven* CakeOven::Create(const Zuvi::XMLItem& item) {
  CakeOven* oven = new CakeOven();
  oven->Read(item);
  return oven;
}

// The main picture fills the whole oven, so its rectangle is copied from the global one and mainX
// and mainY become absolute, whereas CookieOven adds them to xGlobal. The phase marks come last
// because they derive from time: any later change of time needs another SetPhaseMarks.
void CakeOven::Read(const Zuvi::XMLItem& item) {
  ReadCommon(item);
  if (ReadGlobalRect(item)) {
    mainX = xGlobal;
    mainY = yGlobal;
    mainWidth = widthGlobal;
    mainHeight = heightGlobal;
  }
  ReadCakePoint(item);
  if (HasAttribute(item, "main_sec_img")) secondImage = ImageByName(Attribute(item, "main_sec_img"));
  if (HasAttribute(item, "main_thrd_img")) thirdImage = ImageByName(Attribute(item, "main_thrd_img"));
  if (HasAttribute(item, "main_trash_img")) trashImage = ImageByName(Attribute(item, "main_trash_img"));
  if (HasAttribute(item, "main_door_img")) doorImage = ImageByName(Attribute(item, "main_door_img"));
  SetPhaseMarks();
}

void CakeOven::SetPhaseMarks() {
  if (IMAGE_CAKEOVEN_TRAY) {
    IMAGE_CAKEOVEN_TRAY->mNumRows = 9;
    IMAGE_CAKEOVEN_TRAY->mNumCols = 1;
  }
  if (IMAGE_CAKEOVEN_FLAME) {
    IMAGE_CAKEOVEN_FLAME->mNumRows = 19;
    IMAGE_CAKEOVEN_FLAME->mNumCols = 1;
  }
  const float t = time;
  // From two seconds up, the phases have fixed lengths counted back from the end: a time of 10
  // gives 8, 8.2, 8.4, 9.4 and 9.6. A shorter bake would make m1 negative, so it uses fractions: a
  // time of 1 gives 0, 0.2, 0.6, 0.65 and 0.85. Both branches keep the marks in rising order,
  // which the chain of comparisons in Draw relies on.
  if (t >= 2.0f) {
    m1 = t - 2.0f;
    m2 = t - 1.8f;
    m3 = t - 1.6f;
    m4 = t - 0.6f;
    m5 = t - 0.4f;
  } else {
    m1 = 0.0f;
    m2 = 0.2f * t;
    m3 = 0.6f * t;
    m4 = 0.65f * t;
    m5 = 0.85f * t;
  }
}

void CakeOven::StopWorkSound() { StopSound(workSound); }

bool CakeOven::HitTest(float x, float y) {
  Form* button = ButtonAt(x, y);
  if (!button) return false;
  button->pressed = true;
  // The press is recorded during a bake too, but the part stays as it was, so Draw keeps marking
  // the button the bake was started with.
  if (timeLeft == 0.0f) chosenPart = button->id;
  return true;
}

void CakeOven::Update(CakeList& cakes, float seconds) {
  // A full timeLeft marks a bake that has not been counted down yet. This test must stay ahead of
  // the countdown, which ends the equality, and workSound keeps a second loop from starting.
  if (timeLeft == time && !workSound) {
    workSound = NewSound(SOUND_CAKEOVEN_WORK);
    if (workSound) workSound->Play(true, false);
  }
  // Taken before the countdown, so the step that brings timeLeft to 0 still counts as baking and
  // can burn the old cake and make the new one.
  const bool baking = timeLeft > 0.0f;
  const float before = time - timeLeft;
  if (baking) {
    timeLeft -= seconds;
    if (timeLeft < 0.0f) timeLeft = 0.0f;
  }
  const float elapsed = time - timeLeft;

  // A cake left inside from the previous bake burns while the bake passes
  // from m4 to m5; a long step that jumps over that stretch still burns it,
  // before the new cake is made.
  if (baking && cake && before < m5 && elapsed >= m4) {
    // Without a current board the cake is removed uncharged. The price is read from the cake, so
    // the charge has to precede Remove.
    if (CurrentBoard* board = CurrentBoard::Get()) {
      board->AddCakesLost(board->Money().SubtractCakePrice(
          *cake, xGlobal + mainWidth / 2, static_cast<int>(static_cast<float>(yGlobal) + mainHeight * 0.8333333f)));
    }
    cakes.Remove(cake);
    // Clearing the pointer lets the next block make the new cake in the same step: with a time of
    // 10, a step from 9.3 to 9.7 passes both 9.4 and 9.6. The new cake is not burned in the
    // following step, because before is then already past m5.
    cake = nullptr;
    PlaySound(SOUND_TRASH);
  }
  // Past m5 the door opens on the new cake; a step that reaches the end of
  // the bake at once makes it too.
  if (baking && elapsed > m5 && !cake) {
    StopWorkSound();
    cake = new Cake();
    cake->cookie = 0;
    cakes.Add(cake);
    PlaySound(SOUND_CAKEOVEN_DOOROPEN);
    PlaySound(SOUND_GCAKEREADY);
  }
  // The work sound never outlasts the bake.
  if (baking && timeLeft == 0.0f) StopWorkSound();
  StepGnome(seconds);
}

bool CakeOven::ApplyPart(int partId, CakeCatalogue& catalogue) {
  if (!cake) return false;
  std::unique_ptr<CakeLayer> layer = MakeLayer(catalogue.PartImage(partId, kLayerBase, 0), kLayerBase, false);
  // The type and price are filled in before AddLayer is handed the layer, since the cake may take
  // it over.
  layer->cakeTypeId = partId;
  layer->price = ButtonPrice(partId);
  return cake->AddLayer(layer);
}

void CakeOven::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  const float x = static_cast<float>(xGlobal), y = static_cast<float>(yGlobal);
  const float w = static_cast<float>(mainWidth), h = static_cast<float>(mainHeight);
  auto place = [&](float px, float py, float pw, float ph) {
    return Place(px, py, pw, ph, offsetX, offsetY, scaleX, scaleY);
  };
  // The oven's pictures are drawn at the main image's scale to the oven.
  const float rx = mainImage && mainImage->GetWidth() ? w / static_cast<float>(mainImage->GetWidth()) : 1.0f;
  const float ry = mainImage && mainImage->GetHeight() ? h / static_cast<float>(mainImage->GetHeight()) : 1.0f;
  auto placeAtSecond = [&](Zuvi::Image* image) {
    if (!image) return;
    DrawImageIn(g, image,
                place(x + 0.14f * w, static_cast<float>(static_cast<int>(y + 0.3f * h)),
                      static_cast<float>(image->GetWidth()) * rx, static_cast<float>(image->GetHeight()) * ry));
  };
  const float cakeAtX = x + w / 2 + cakeX, cakeAtY = y + h / 2 + cakeY;
  auto drawTray = [&](int cell) {
    if (IMAGE_CAKEOVEN_TRAY)
      g.DrawImageCell(IMAGE_CAKEOVEN_TRAY, place(x + 0.174f * w, y + 0.522f * h, 0.714f * w, 0.357f * h), cell);
  };

  if (!BlinksOff()) DrawImageIn(g, mainImage, place(x, y, w, h));

  if (timeLeft > 0.0f) {
    const float e = time - timeLeft;
    if (e < m5) placeAtSecond(secondImage);
    if (e < m1) {
      drawTray(0);
      DrawHeldCake(g, cakeAtX, cakeAtY, 255.0f);
    } else if (e < m2) {
      if (cake) {
        // Runs cells 0 to 4 as the tray comes out: with a time of 10, e = 8.1 gives 0.1 * 5 / 0.2
        // = 2.5, so cell 2.
        drawTray(static_cast<int>(Share((e - m1) * 5, m2 - m1)));
        DrawHeldCake(g, cakeAtX, cakeAtY, 255.0f);
        // Remembered because Update removes the cake at m4, while the tray must still run back
        // until m5.
        burning = true;
      } else {
        drawTray(0);
      }
    } else if (e < m3) {
      if (cake && burning) {
        drawTray(4);
        // The drop is spread up to m4 but this branch ends at m3, so with a time of 10 the cake
        // sinks about 6.7 of the 40 pixels before the flames replace it.
        DrawHeldCake(g, cakeAtX, cakeAtY + Share((e - m2) * 40, m4 - m2), 255.0f);
      } else {
        drawTray(0);
      }
    } else if (e < m4) {
      if (cake && burning) {
        drawTray(4);
        if (IMAGE_CAKEOVEN_FLAME)
          g.DrawImageCell(IMAGE_CAKEOVEN_FLAME,
                          Zuvi::Rect(static_cast<int>(x + 0.362f * w), static_cast<int>(y + 0.2f * h),
                                     static_cast<int>(0.391f * w), static_cast<int>(0.655f * h)),
                          static_cast<int>(Share((e - m3) * 19, m4 - m3)));
      } else {
        drawTray(0);
      }
    } else if (e < m5) {
      // Runs the tray backwards from cell 5: with a time of 10, e = 9.5 gives 5 - 2.5, so cell 2.
      drawTray(cake || burning ? static_cast<int>(5 - Share((e - m4) * 5, m5 - m4)) : 0);
    } else {
      burning = false;
      drawTray(0);
      // The new cake slides to its resting point from 5 pixels left and 25 above, arriving as the
      // bake ends. Halfway from m5 to time it is still 2.5 and 12.5 pixels away.
      DrawHeldCake(g, cakeAtX + Share((e - m5) * 5, time - m5) - 5, cakeAtY + Share((e - m5) * 25, time - m5) - 25,
                   255.0f);
      placeAtSecond(thirdImage);
    }
  } else if (!BlinksOff() && doorImage) {
    drawTray(0);
    placeAtSecond(doorImage);
  }

  if (!BlinksOff() && trashImage)
    DrawImageIn(g, trashImage, place(x, static_cast<float>(static_cast<int>(y + 0.8f * h)), w, 0.2f * h));
  if (timeLeft <= 0.0f) DrawHeldCake(g, cakeAtX, cakeAtY, 255.0f);
  DrawReadyCircle(g);

  if (doorImage) {
    for (Form* button : options) {
      const Zuvi::Rect at(xGlobal + button->x, yGlobal + button->y, button->width, button->height);
      const Zuvi::Rect placed = place(static_cast<float>(at.mX), static_cast<float>(at.mY),
                                      static_cast<float>(at.mWidth), static_cast<float>(at.mHeight));
      const bool chosen = button->id == chosenPart;
      if (button->hover) {
        // While baking, a hovered button that was not chosen keeps its plain picture, since
        // pressing it would not change the part.
        if (timeLeft == 0.0f || chosen)
          DrawHoverImage(g, *button, at);
        else
          DrawImageIn(g, button->image, placed);
      } else {
        if (!button->BlinksOff(blinkPhase)) DrawImageIn(g, button->image, placed);
        if (chosen && timeLeft > 0.0f) DrawHoverImage(g, *button, at);
      }
      DrawPressedMark(g, *button);
    }
  }
  DrawGnome(g);
  DrawHighlightMark(g, CenterX(), CenterY());
  EndDim(g);
}
