/*
 * Draws the case in layers from back to front: the main picture, the cakes on their slots, the
 * front glass, then the marks of pressed slots. The order matters, because the glass has to cover
 * the cakes and the marks have to stay visible on top of it. Options that are not a FormShelf hold
 * no cake and are skipped.
 */
#include "game/kitchen/DisplayCase.h"

#include "framework/graphics/Graphics.h"
#include "framework/resources/XMLParser.h"
#include "game/common/ItemAttributes.h"
#include "game/resources/ResourceCatalogue.h"
#include "game/resources/ResourceIds.h"

DisplayCase* DisplayCase::Create(const Zuvi::XMLItem& item) {
  auto* element = new DisplayCase();
  element->Read(item);
  return element;
}

void DisplayCase::Read(const Zuvi::XMLItem& item) {
  ReadCommon(item);
  ReadGlobalRect(item);
  ReadMainGroup(item);
  if (HasAttribute(item, "main_sec_img")) secondImage = ImageByName(Attribute(item, "main_sec_img"));
}

void DisplayCase::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  const int left = xGlobal + mainX, top = yGlobal + mainY;
  if (!BlinksOff())
    DrawImageIn(g, mainImage, Place(left, top, widthGlobal, heightGlobal, offsetX, offsetY, scaleX, scaleY));
  // Each cake stands on the bottom centre of its slot.
  for (Form* option : options) {
    auto* slot = dynamic_cast<FormShelf*>(option);
    if (!slot || !slot->cake) continue;
    DrawCake(g, slot->cake, static_cast<float>(xGlobal + slot->x + slot->width / 2),
             static_cast<float>(yGlobal + slot->y + slot->height), 255.0f);
  }
  // The front glass, 40 px above the case, covers the cakes.
  if (!BlinksOff())
    DrawImageIn(g, secondImage, Place(left, top - 40, mainWidth, mainHeight, offsetX, offsetY, scaleX, scaleY));
  // A pressed slot marks the middle of the case.
  for (Form* option : options) {
    if (!option->pressed) continue;
    // The 15 is taken off after scaling, so the mark stays 30 pixels wide and centred at any
    // scale: left 100 and widthGlobal 80 give 125 at scale 1 without offset.
    const int x = static_cast<int>(offsetX + scaleX * (left + widthGlobal / 2) - 15);
    const int y = static_cast<int>(offsetY + scaleY * (top + heightGlobal / 2) - 15);
    DrawImageIn(g, IMAGE_CLICKED, Zuvi::Rect(x, y, 30, 30));
  }
  EndDim(g);
}
