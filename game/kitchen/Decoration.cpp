/*
 * Adds a decoration to a cake whose top layer is frosting and shows the work while timeLeft runs
 * down. ApplyPart adds the layer at once, and Draw hides that by raising the opacity of the held
 * cake with the elapsed share of the work. Draw also plays the decorator sounds, since they follow
 * the animation frame it computes, and keeps their state in playedBig and playedSmall.
 */
#include "game/kitchen/Decoration.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/resources/ResourceCatalogue.h"

Decoration* Decoration::Create(const Zuvi::XMLItem& item) {
  Decoration* station = new Decoration();
  station->Read(item);
  return station;
}

void Decoration::Read(const Zuvi::XMLItem& item) { ReadStation(item); }

void Decoration::Update(CakeList&, float seconds) { CountDownHeldWork(seconds); }

bool Decoration::ApplyPart(int partId, CakeCatalogue& catalogue) {
  CakeLayer* frost = cake && !cake->layers.empty() ? cake->layers.back().get() : nullptr;
  if (!frost || frost->kind != kLayerFrost) {
    // Nothing can be decorated, so the work is cancelled instead of running out its time over an
    // unchanged cake.
    timeLeft = 0.0f;
    return false;
  }
  chosenPart = partId;
  const int index = OfferedIndex(catalogue.offeredDecorations, partId);
  // The picture depends on both the frosting's type and the position of the decoration among those
  // offered, so it must be fetched before the frosting's cakeTypeId is overwritten below. The
  // layers are counted before the new one is added: a base with one frosting gives 2, hence false.
  std::unique_ptr<CakeLayer> layer = MakeLayer(catalogue.PartImage(frost->cakeTypeId, kLayerDecoration, index),
                                               kLayerDecoration, cake->layers.size() > 2);
  layer->price = ButtonPrice(partId);
  frost->cakeTypeId = partId;
  layer->cakeTypeId = partId;
  return cake->AddLayer(layer);
}

void Decoration::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  const float w = static_cast<float>(mainWidth), h = static_cast<float>(mainHeight);
  if (!BlinksOff())
    DrawImageIn(g, mainImage,
                Place(static_cast<float>(xGlobal + mainX), static_cast<float>(yGlobal + mainY), w, h, offsetX,
                      offsetY, scaleX, scaleY));
  // Being strictly between 0 and time also keeps the division below away from a zero time. With a
  // time of 4 and 3 left, the opacity is 254 * 1 / 4 = 63.5.
  const bool working = timeLeft > 0.0f && timeLeft < time;
  DrawHeldCake(g, xGlobal + w / 2 + cakeX, yGlobal + h / 2 + cakeY, working ? 254 * (time - timeLeft) / time : 254.0f);

  if (!BlinksOff()) {
    for (Form* button : options) {
      const bool chosen = button->id == chosenPart;
      const bool atWork = chosen && timeLeft > 0.0f;
      Zuvi::Image* strip = button->workAnimation;
      // Stays -1 for a button without a strip, which matches neither sound frame. A strip at rest
      // is given its last column.
      int frame = -1;
      if (strip) {
        const int columns = strip->GetColumns();
        frame = atWork ? button->AnimationFrame(time - timeLeft, time, columns, 1, 1, false, 1.8f) : columns - 1;
      }
      // The decorator sounds follow the button at work: each plays once
      // as its frame comes, again only after another frame.
      if (chosen && cake) {
        if (frame == 2 && !playedBig) PlaySound(SOUND_DECORATOR_BIG);
        playedBig = frame == 2;
        if (frame == 20 && !playedSmall) PlaySound(SOUND_DECORATOR_SMALL);
        playedSmall = frame == 20;
      }
      const Zuvi::Rect placed = Place(static_cast<float>(xGlobal + button->x), static_cast<float>(yGlobal + button->y),
                                      static_cast<float>(button->width), static_cast<float>(button->height), offsetX,
                                      offsetY, scaleX, scaleY);
      if (strip && atWork) {
        const float cellW = static_cast<float>(strip->GetWidth() / strip->GetColumns());
        const float cellH = static_cast<float>(strip->GetHeight() / strip->GetRows());
        g.DrawImageCell(strip,
                        Place(button->animX + xGlobal, button->animY + yGlobal, cellW, cellH, offsetX, offsetY, scaleX,
                              scaleY),
                        frame);
      } else if (!button->BlinksOff(blinkPhase)) {
        DrawImageIn(g, button->image, placed);
      }
      if (button->hover) {
        // The hover picture is held back while work runs.
        if (timeLeft <= 0.0f) DrawHoverImage(g, *button, placed);
      } else if (!strip && !button->BlinksOff(blinkPhase)) {
        DrawImageIn(g, button->image, placed);
      }
      DrawPressedMark(g, *button);
    }
  }
  DrawHighlightMark(g, xGlobal + mainX + w / 2, yGlobal + mainY + h / 2);
  if (cake) DrawReadyCircle(g);
  DrawGnome(g);
  EndDim(g);
}
