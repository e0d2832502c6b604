// The level board's HUD: the bar with the sub-level's name, the money, the
// goal and the player's lives.
#include "game/board/LevelBoard.h"

#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/resources/ResourceIds.h"

namespace {

// Each HUD text: a black shadow one pixel right and down, then the text in
// white.
void DrawShadowed(Zuvi::Graphics* g, const std::string& text, int x, int y) {
  g->SetColor(Zuvi::Color(0, 0, 0));
  g->DrawString(text, x + 1, y + 1);
  g->SetColor(Zuvi::Color(255, 255, 255));
  g->DrawString(text, x, y);
}

// The stars hang from their pivot below the screen and fan out around the
// upright one, 0.349 radians apart, in an arch over the word LIVES: even the
// outer stars of four lives end above its letters.
constexpr int kStarX = 720, kStarY = 530, kStarPivotX = 17, kStarPivotY = 100;
constexpr double kStarSpread = 0.349, kStarHalfSpread = 0.1745;

}  // namespace

int LevelBoard::CurrentLives() const { return app ? app->Career().CurrentPlayer().lives : 0; }

void LevelBoard::DrawHud(Zuvi::Graphics* g) {
  if (IMAGE_HUD) g->DrawImage(IMAGE_HUD, 0, 600 - IMAGE_HUD->GetHeight());

  if (money->total >= money->goal) goalBannerArmed = true;
  if (goalBannerArmed && goalBanner) goalBanner->Draw(g);

  g->SetFont(FONT_DEFAULT);
  DrawShadowed(g, levelName, 150, 590);
  DrawShadowed(g, "Cash $" + std::to_string(money->total), 285, 590);
  DrawShadowed(g, money->total < money->goal ? "Baker Goal $" + std::to_string(money->goal) : "Baker Goal Complete!",
               430, 590);

  const int lives = CurrentLives();
  if (IMAGE_HUD_STAR) {
    for (int i = 1; i <= lives; ++i) {
      const double angle = (i - 1) * kStarSpread - (lives - 1) * kStarHalfSpread;
      g->DrawImageRotated(IMAGE_HUD_STAR, kStarX, kStarY, angle, kStarPivotX, kStarPivotY);
    }
  }
  DrawShadowed(g, "LIVES", 694, 590);
}
