// The order bubble over a waiting customer.
#include "game/level/OrderBubble.h"

#include "framework/graphics/Image.h"
#include "game/resources/ResourceIds.h"

OrderBubble::OrderBubble() : circle(IMAGE_CIRCLE), circleHighlight(IMAGE_CIRCLE_HL), boxTop(IMAGE_BOX_TOP), boxBottom(IMAGE_BOX_BOTTOM) {
  if (boxTop) {
    boxTop->mNumCols = 21;
    boxTop->mNumRows = 1;
  }
  // A pass over the 21 columns at this rate takes 2 seconds, as 21 times 2/21.
  wrapSecondsPerFrame = 2.0f / 21.0f;
}
