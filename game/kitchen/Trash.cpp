#include "game/kitchen/Trash.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/cakes/CakeList.h"
#include "game/common/ItemAttributes.h"

Trash* Trash::Create(const Zuvi::XMLItem& item) {
  auto* trash = new Trash();
  trash->ReadCommon(item);
  trash->ReadGlobalRect(item);
  trash->mainX = trash->xGlobal;
  trash->mainY = trash->yGlobal;
  trash->mainWidth = trash->widthGlobal;
  trash->mainHeight = trash->heightGlobal;
  // The lid strip's grid belongs to the shared image; a missing count keeps
  // the grid it has.
  const int columns = IntAttribute(item, "wc"), rows = IntAttribute(item, "hc");
  if (trash->mainImage) {
    if (columns >= 1) trash->mainImage->mNumCols = columns;
    if (rows >= 1) trash->mainImage->mNumRows = rows;
  }
  return trash;
}

void Trash::Update(CakeList& cakes, float seconds) {
  if (cake) {
    cakes.Remove(cake);
    cake = nullptr;
  }
  if (timeLeft > 0.0f) timeLeft = std::max(timeLeft - seconds, 0.0f);
}

void Trash::Draw(Zuvi::Graphics& g, int offsetX, int offsetY, float scaleX, float scaleY) {
  BeginDim(g);
  // The lid runs from its first cell to its last over the trash's time.
  if (!BlinksOff() && mainImage && time > 0.0f) {
    const int cell = static_cast<int>((time - timeLeft) * (mainImage->GetRows() - 1) / time);
    g.DrawImageCell(mainImage, Place(xGlobal, yGlobal, mainWidth, mainHeight, offsetX, offsetY, scaleX, scaleY),
                    cell);
  }
  DrawHighlightMark(g, CenterX(), CenterY());
  EndDim(g);
}
