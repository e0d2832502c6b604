/*
 * Plays one pass of the line image over a machine and takes its cake on the way. The work is
 * split: Update adds to frameTimer and acts on the frame reached, while Draw moves the frame on,
 * so the theft needs both to run. The drawing rectangle is fixed in AttachTo and does not follow
 * the element later. Setting done only signals the end; KitchenElement::StepGnome deletes the
 * gnome on its next call.
 */
#include "game/kitchen/Gnome.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/cakes/Cake.h"
#include "game/cakes/CakeList.h"
#include "game/common/LevelUtils.h"
#include "game/kitchen/KitchenElement.h"
#include "game/play/CurrentBoard.h"

namespace {

// The rows of the line image: its frames.
int LineRows(const Gnome& gnome) {
  const Zuvi::Image* image = gnome.images[GNOME_LINE].image;
  return image ? image->GetRows() : 0;
}

}  // namespace

void Gnome::AttachTo(KitchenElement* target) {
  // The element owns its gnome through this one pointer, so overwriting it would lose the first
  // gnome.
  if (!target || target->gnome) return;
  const CharacterImage& line = images[GNOME_LINE];
  float left = static_cast<float>(target->xGlobal), top = static_cast<float>(target->yGlobal);
  // A cake oven's main rectangle repeats its global one.
  if (target->kind != KitchenElementKind::CakeOven) {
    left += static_cast<float>(target->mainX);
    top += static_cast<float>(target->mainY);
  }
  drawX = static_cast<int>(left + line.offsetX);
  drawY = static_cast<int>(top + line.offsetY);
  const int rows = LineRows(*this);
  drawW = line.image ? line.image->GetWidth() : 0;
  drawH = rows >= 1 ? line.image->GetHeight() / rows : 0;
  target->gnome = this;
  element = target;
}

void Gnome::Update(float seconds) {
  frameTimer += seconds;
  stayTime -= seconds;
  const bool holdsCake = element && element->cake;
  // With 8 rows the frames are 0 to 7, and frame 8 ends the visit. While the machine still holds a
  // cake, just the stay time can end it.
  if (!holdsCake && frame >= LineRows(*this)) {
    done = true;
    stayTime = 0.0f;
  }
  if (stayTime < 0.0f) {
    done = true;
    stayTime = 0.0f;
  }
  if (holdsCake && frame == stealFrame) {
    // The machine's pointer is cleared before the cake is freed, so it never points at a dead
    // cake; it also keeps the next update from stealing twice.
    Cake* stolen = element->cake;
    element->cake = nullptr;
    // Every cake on a board is in its list, which frees it exactly once.
    if (CurrentBoard* board = CurrentBoard::Get())
      board->CakesInPlay().Remove(stolen);
    else
      delete stolen;
  }
}

void Gnome::Draw(Zuvi::Graphics& g) {
  // At most one frame passes per draw and the surplus time is dropped. The counter is not held at
  // the last row, since Update reads a value past it as the end.
  if (FrameTime(GNOME_LINE, frame) < frameTimer) {
    ++frame;
    frameTimer = 0.0f;
  }
  const CharacterImage& line = images[GNOME_LINE];
  if (!line.image) return;
  const int cel = CellOfFrame(line, line.image->GetRows(), frame);
  g.DrawImageCell(line.image, Zuvi::Rect(drawX, drawY, drawW, drawH), cel);
}

bool Gnome::HitTest(float px, float py) const { return PointInRect(drawX, drawY, drawW, drawH, px, py); }

float Gnome::FrameTime(int image, int at) const {
  if (image < 0 || image > 1) return 0.0f;
  return FrameSeconds(images[image], at);
}
