/*
 * ApplyPart changes the cake, while Update and Draw only present the work: Update lowers timeLeft
 * towards 0, and Draw turns time - timeLeft into the fade of the top layer and the cel of the
 * button. chosenPart ties the two together, as it selects the button that animates and sounds.
 * Sounds start and stop while drawing, so they follow the frame shown and need Draw to keep
 * running.
 */
#include "game/kitchen/Froster.h"

#include "framework/audio/SoundInstance.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/resources/ResourceCatalogue.h"

// Each of the three may be null here; StopSound skips those.
Froster::~Froster() {
  StopSound(beginSound);
  StopSound(spraySound);
  StopSound(endSound);
}

Froster* Froster::Create(const Zuvi::XMLItem& item) {
  Froster* froster = new Froster();
  froster->Read(item);
  return froster;
}

void Froster::Read(const Zuvi::XMLItem& item) { ReadStation(item); }

void Froster::Update(CakeList&, float seconds) { CountDownHeldWork(seconds); }

bool Froster::ApplyPart(int partId, CakeCatalogue& catalogue) {
  const CakeLayer* top = cake && !cake->layers.empty() ? cake->layers.back().get() : nullptr;
  // A frosting needs a bare layer below it, so no cake, an empty cake or one already frosted or
  // decorated is refused. Zeroing timeLeft keeps the button from animating for work that did not
  // happen.
  if (!top || top->kind == kLayerFrost || top->kind == kLayerDecoration) {
    timeLeft = 0.0f;
    return false;
  }
  chosenPart = partId;
  // The part is looked up by its position in the offer, not by its id: with offers {7, 9}, id 9
  // gives 1.
  const int index = OfferedIndex(catalogue.offeredFrosts, partId);
  // A cake of one layer takes the large variant of the frosting, and a taller one takes the small
  // variant.
  std::unique_ptr<CakeLayer> layer =
      MakeLayer(catalogue.PartImage(top->cakeTypeId, kLayerFrost, index), kLayerFrost, cake->layers.size() != 1);
  layer->cakeTypeId = top->cakeTypeId;
  layer->price = ButtonPrice(partId);
  return cake->AddLayer(layer);
}

void Froster::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  const float x = static_cast<float>(xGlobal + mainX), y = static_cast<float>(yGlobal + mainY);
  const float w = static_cast<float>(mainWidth), h = static_cast<float>(mainHeight);
  if (!BlinksOff()) DrawImageIn(g, mainImage, Place(x, y, w, h, offsetX, offsetY, scaleX, scaleY));
  const bool working = timeLeft > 0.0f && timeLeft < time;
  // working implies time > 0, so the division is defined. With time 4 and timeLeft 3 the top layer
  // is drawn at 254 * 1 / 4 = 63.5.
  DrawHeldCake(g, x + w / 2 + cakeX, y + h / 2 + cakeY, working ? 254 * (time - timeLeft) / time : 254.0f);
  DrawHighlightMark(g, CenterX(), CenterY());
  DrawGnome(g);

  // The chosen part's button lies on top of the others.
  Form* chosen = nullptr;
  for (Form* button : options) {
    if (button->id == chosenPart)
      chosen = button;
    else
      DrawButton(g, *button, offsetX, offsetY, scaleX, scaleY);
  }
  if (chosen) DrawButton(g, *chosen, offsetX, offsetY, scaleX, scaleY);

  // A second pass, so that no button covers the mark of another.
  for (Form* button : options) DrawPressedMark(g, *button);
  if (cake) DrawReadyCircle(g);
  EndDim(g);
}

void Froster::DrawButton(Zuvi::Graphics& g, Form& button, int offsetX, int offsetY, float scaleX, float scaleY) {
  const bool chosen = button.id == chosenPart;
  Zuvi::Image* strip = button.workAnimation;
  int frame = -1;
  if (strip) {
    const int columns = strip->GetColumns();
    frame = columns - 1;
    if (cake && chosen) frame = button.AnimationFrame(time - timeLeft, time, columns, 12, 14, false, 1.9f);
  }

  // The sounds follow the button at work; the idle buttons' last frames
  // start nothing.
  if (cake && chosen) {
    // A non-null instance means the sound has already been started, so repeated draws in one range
    // do not restart it. The pointers are passed by reference because StopSound must null them,
    // which lets the sound start again on the next run.
    auto playOnly = [](Zuvi::SoundInstance*& play, int soundId, Zuvi::SoundInstance*& stop1,
                       Zuvi::SoundInstance*& stop2) {
      if (!play) {
        play = NewSound(soundId);
        if (play) play->Play(false, false);
      }
      StopSound(stop1);
      StopSound(stop2);
    };
    // Going from frame 11 to 12 starts the spray and releases the begin sound. Frames 0 and 1,
    // frames above 31 and the -1 of a button without a strip match no range and silence all three.
    if (frame >= 2 && frame <= 11)
      playOnly(beginSound, SOUND_FROSTER_BEGIN, spraySound, endSound);
    else if (frame >= 12 && frame <= 20)
      playOnly(spraySound, SOUND_FROSTER_SPRAY, beginSound, endSound);
    else if (frame >= 21 && frame <= 31)
      playOnly(endSound, SOUND_FROSTER_END, spraySound, beginSound);
    else {
      StopSound(beginSound);
      StopSound(spraySound);
      StopSound(endSound);
    }
  }

  const Zuvi::Rect at(xGlobal + button.x, yGlobal + button.y, button.width, button.height);
  if (!button.BlinksOff(blinkPhase)) {
    if (strip && chosen && timeLeft > 0.0f) {
      // The strip shrinks or grows with the main image: a 200 px wide image shown 100 px wide
      // gives q = 0.5, so an 80 px cel is drawn 40 px wide. The same factor serves the height.
      const float q = mainImage && mainImage->GetWidth() ? static_cast<float>(mainWidth) / mainImage->GetWidth() : 1.0f;
      const float cellW = static_cast<float>(strip->GetWidth() / strip->GetColumns());
      const float cellH = static_cast<float>(strip->GetHeight() / strip->GetRows());
      g.DrawImageCell(strip,
                      Place(button.animX + xGlobal, button.animY + yGlobal, cellW * q, cellH * q, offsetX, offsetY,
                            scaleX, scaleY),
                      frame);
    } else if (button.image) {
      DrawImageIn(g, button.image,
                  Place(static_cast<float>(at.mX), static_cast<float>(at.mY),
                        static_cast<float>(button.image->GetWidth()), static_cast<float>(button.image->GetHeight()),
                        offsetX, offsetY, scaleX, scaleY));
    }
  }
  if (button.hover) {
    // The hover picture is held back while work time remains.
    if (timeLeft <= 0.0f) DrawHoverImage(g, button, at);
  } else if (!strip && !button.BlinksOff(blinkPhase)) {
    DrawImageIn(g, button.image, at);
  }
}
