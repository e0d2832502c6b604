/*
 * Builds a shelf from its XML element and draws its picture, held cake and highlight mark between
 * one BeginDim and EndDim.
 */
#include "game/kitchen/Shelf.h"

#include <tuple>

#include "framework/resources/XMLParser.h"
#include "game/common/ItemAttributes.h"

Shelf* Shelf::Create(const Zuvi::XMLItem& item) {
  auto* shelf = new Shelf();
  shelf->ReadCommon(item);
  shelf->ReadGlobalRect(item);
  shelf->mainX = shelf->xGlobal;
  shelf->mainY = shelf->yGlobal;
  shelf->mainWidth = shelf->widthGlobal;
  shelf->mainHeight = shelf->heightGlobal;
  std::tie(shelf->cakeX, shelf->cakeY) = ParsePoint(Attribute(item, "cake_pt"));
  return shelf;
}

void Shelf::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  if (!BlinksOff())
    DrawImageIn(g, mainImage, Place(xGlobal, yGlobal, mainWidth, mainHeight, offsetX, offsetY, scaleX, scaleY));
  // Counts from the rectangle's centre with integer halves: xGlobal 40, widthGlobal 101 and cakeX
  // 5 put the cake at 40 + 50 + 5 = 95.
  DrawHeldCake(g, xGlobal + widthGlobal / 2 + cakeX, yGlobal + heightGlobal / 2 + cakeY, 255.0f);
  DrawHighlightMark(g, CenterX(), CenterY());
  EndDim(g);
}
