/*
 * Draws the goal banner as a pure function of elapsed over duration; the level board advances
 * elapsed, and Blocks tells it when to hold back the level's end.
 */
#include "game/board/GoalBanner.h"

#include <algorithm>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/resources/ResourceIds.h"

namespace {
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 300.0f;
}  // namespace

GoalBanner::GoalBanner(float seconds, Zuvi::Image* picture)
    : duration(seconds), image(picture ? picture : IMAGE_BAKERGOAL) {}

void GoalBanner::Draw(Zuvi::Graphics* g) {
  const float d = duration, t = elapsed;
  if (image) {
    const float w = static_cast<float>(image->GetWidth()), h = static_cast<float>(image->GetHeight());
    const int x = static_cast<int>(kCentreX - w * 0.5f), y = static_cast<int>(kCentreY - h * 0.5f);
    if (t < d / 8.0f) {
      // s runs from 0 to 1: with a duration of 2, elapsed 0.125 gives 0.5, half size about the
      // same centre.
      const float s = t / d * 8.0f;
      g->DrawImage(image, static_cast<int>(kCentreX - w * s / 2.0f), static_cast<int>(kCentreY - h * s / 2.0f),
                   static_cast<int>(w * s), static_cast<int>(h * s));
    } else if (t < 0.75f * d) {
      g->DrawImage(image, x, y);
    } else {
      // Past its end the banner would get a negative alpha: it stays clear.
      const float alpha = std::clamp((4.0f - t / d * 4.0f) * 255.0f, 0.0f, 255.0f);
      // The colour's alpha fades the picture, 127 at 1.75 of 2; both settings are put back for
      // later drawing.
      g->SetTintImages(true);
      g->SetColor(Zuvi::Color(255, 255, 255, static_cast<int>(alpha)));
      g->DrawImage(image, x, y);
      g->SetTintImages(false);
      g->SetColor(Zuvi::Color::White);
    }
  }
  // Outside the image test, so a missing picture still finishes.
  if (t >= d) finished = true;
}

bool GoalBanner::Blocks(const GoalBanner* banner, bool armed) {
  // At exactly the duration this still blocks, though Draw already sets finished.
  return banner && armed && !(banner->elapsed > banner->duration);
}
