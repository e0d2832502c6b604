// Drawing the row of patience hearts over a customer.  The row's behaviour
// is in HeartsRow.cpp.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/customers/HeartsRow.h"

void HeartsRow::Draw(Zuvi::Graphics* g) const {
  // The first entry is the rightmost; each next one a third of the spacing
  // further left.
  int n = 0;
  for (const Entry& entry : entries) {
    if (!entry.image) continue;
    const int rows = entry.image->GetRows() > 0 ? entry.image->GetRows() : 1;
    const int left = static_cast<int>(static_cast<float>(shown - n + 1) * spacing * 0.33333334f +
                                      static_cast<float>(originX + entry.x));
    g->DrawImageCell(entry.image,
                     Zuvi::Rect(left, entry.y + originY, entry.image->GetWidth(), entry.image->GetHeight() / rows),
                     entry.cel);
    ++n;
  }
}
