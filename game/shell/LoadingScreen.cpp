/*
 * Draws the title picture from the loader's progress and passes control to GameApp once the screen
 * has closed. Draw asks the app for the progress on each call and derives both the bar's visible
 * width and the door's opacity from it, so the two stay in step. Pictures that are not available
 * are skipped.
 */
#include "game/shell/LoadingScreen.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"
#include "game/common/GameHost.h"
#include "game/resources/ResourceIds.h"

namespace {

void DrawAt(Zuvi::Graphics* g, Zuvi::Image* image, int x, int y) {
  if (image) g->DrawImage(image, x, y);
}

}  // namespace

// The screen sees to its own deletion, which is why TitleFinished only clears its pointer.
LoadingScreen::LoadingScreen(GameHost* owner) : GameScreen(owner, Deletion::ItSelf) { opensWithFade = false; }

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::OnAttached(Zuvi::WidgetManager* manager) { Widget::OnAttached(manager); }

void LoadingScreen::OnDetached(Zuvi::WidgetManager* manager) { Widget::OnDetached(manager); }

void LoadingScreen::Update() { GameScreen::Update(); }

void LoadingScreen::HandBack() { app->TitleFinished(); }

void LoadingScreen::Draw(Zuvi::Graphics* g) {
  g->SetColor(Zuvi::Color::Black);
  g->FillRect(0, 0, mWidth, mHeight);

  Zuvi::Image* bar = IMAGE_LOADER_BAR;
  int barWidth = bar ? bar->GetWidth() : 0;
  int d = static_cast<int>(app->GetLoaderProgress() * barWidth);

  DrawAt(g, IMAGE_LOADER_BACKGROUND, 0, 0);

  // The door's opacity is worked out from the bar's whole pixels: at half the width it is 127, at
  // the full width 0. Without a bar picture the door stays opaque.
  int doorAlpha = barWidth > 0 ? static_cast<int>((1.0 - static_cast<double>(d) / barWidth) * 255) : 255;
  g->SetTintImages(true);
  g->SetColor(Zuvi::Color(255, 255, 255, doorAlpha));
  DrawAt(g, IMAGE_LOADER_DOOR, 86, 110);
  g->SetTintImages(false);
  g->SetColor(Zuvi::Color::White);

  if (Zuvi::Image* logo = IMAGE_LOADER_LOGO) g->DrawImage(logo, 400 - logo->GetWidth() / 2, 290 - logo->GetHeight() / 2);
  // A d above 0 implies a bar picture, since a missing one gives width 0. Only the left d pixels
  // are drawn.
  if (d > 0) g->DrawImage(bar, 261, 376, Zuvi::Rect(0, 0, d, bar->GetHeight()));
  if (Zuvi::Image* mark = IMAGE_LOADER_VELMORA) g->DrawImage(mark, 750 - mark->GetWidth(), 550 - mark->GetHeight());
  if (Zuvi::Image* badge = IMAGE_LOADER_OTHER) g->DrawImage(badge, 50, 550 - badge->GetHeight());

  // Drawn last, so the fade covers the whole picture.
  DrawFades(g);
}
