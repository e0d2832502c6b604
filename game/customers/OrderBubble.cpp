// The order bubble over a waiting customer: the ordered cake, its layers
// revealed one by one, the red blink of a refused cake and the wrapping of
// the delivered cake into its box.
#include "game/customers/OrderBubble.h"

#include <cmath>

#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/common/GameSounds.h"
#include "game/resources/ResourceIds.h"

OrderBubble::OrderBubble() : circle(IMAGE_CIRCLE), circleHighlight(IMAGE_CIRCLE_HL), boxTop(IMAGE_BOX_TOP), boxBottom(IMAGE_BOX_BOTTOM) {
  if (boxTop) {
    boxTop->mNumCols = 21;
    boxTop->mNumRows = 1;
  }
  wrapSecondsPerFrame = 2.0f / 21.0f;
}

void OrderBubble::Draw(Zuvi::Graphics* g) {
  // Red for 31 of every 61 updates while a refused cake is blinked at.
  const int c = blinkTimer > 0.0f && blinkCounter <= 30 ? 100 : 255;
  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(255, c, c));
  float f = scale * 2.3f;
  if (displayOrder && !wrapping) f *= 1.2f;
  const float cw = circle ? static_cast<float>(circle->GetWidth()) : 0.0f;
  const float ch = circle ? static_cast<float>(circle->GetHeight()) : 0.0f;
  const int w = static_cast<int>(cw * f), h = static_cast<int>(ch * f);
  const int left = static_cast<int>(centreX - cw * f * 0.5f);
  const int top = static_cast<int>(centreY - ch * f * 0.5f);
  Zuvi::Image* round = highlighted ? circleHighlight : circle;
  if (!wrapping && round) g->DrawImage(round, left, top, w, h);
  g->SetColor(Zuvi::Color::Black);
  g->SetTintImages(false);
  if (!cake) return;

  const int rh = cake->ScaledBounds().mHeight;
  if (wrapping && wrapFrame > 4 && wrapFrame < 16 && boxBottom) g->DrawImage(boxBottom, left + 33, top + 15);
  if (wrapFrame > 4 && !wrapSoundPlayed) {
    PlaySoundEffect(SOUND_WRAP);
    wrapSoundPlayed = true;
  }
  if (h != 0 && rh != 0) {
    cake->x = static_cast<float>(static_cast<int>(static_cast<float>(left + w / 2) + f * 12.0f));
    if (cake->layers.size() < 4)
      cake->y = static_cast<float>(top + (rh + h) / 2);
    else
      cake->y = static_cast<float>(static_cast<int>((static_cast<float>(rh) * 0.8f + static_cast<float>(h)) * 0.5f +
                                                    static_cast<float>(top)));
  }
  // The cake disappears into the box from frame 7 on.
  if (wrapFrame < 7) cake->DrawLower(g, static_cast<int>(revealTimer));
  if (wrapping && boxTop) {
    // The lid is see-through until it closes over the cake.
    const bool closing = wrapFrame >= 5 && wrapFrame <= 15;
    if (!closing) {
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, 150));
    }
    g->DrawImageCell(boxTop, Zuvi::Rect(left + 5, top - 50, boxTop->GetWidth() / 21, boxTop->GetHeight()), wrapFrame);
    if (!closing) {
      g->SetColor(Zuvi::Color::Black);
      g->SetTintImages(false);
    }
  }
}

bool OrderBubble::HitTest(float px, float py) const {
  if (!circle) return false;
  return std::hypot(px - centreX, py - centreY) < static_cast<float>(circle->GetWidth()) * scale;
}
