/*
 * Carries a screen from opening fade to hand-back: Close switches DrawFades to the closing fade,
 * and the first Update to find it done removes the screen and calls HandBack.
 */
#include "game/screens/GameScreen.h"

#include "framework/widgets/WidgetManager.h"
#include "game/common/GameHost.h"

GameScreen::GameScreen(GameHost* host, Deletion deletion) : app(host), deletion_(deletion) {}

void GameScreen::Update() {
  Widget::Update();
  if (handedBack_) return;
  if (IsClosing() && fadeOut.IsDone()) {
    // Once only: the screen leaves the tree and gets no further updates.
    handedBack_ = true;
    if (mWidgetManager) mWidgetManager->RemoveWidget(this);
    // The deletion is deferred because this object's Update is still running and HandBack is yet
    // to be called on it.
    if (deletion_ == Deletion::ItSelf && app) app->DeleteWidgetLater(this);
    HandBack();
    return;
  }
  Invalidate();
}

bool GameScreen::TakesClicks() const {
  if (IsClosing() || handedBack_) return false;
  return !opensWithFade || fadeIn.IsDone();
}

void GameScreen::DrawFades(Zuvi::Graphics* g, const std::vector<Zuvi::ButtonWidget*>* buttons) {
  if (IsClosing())
    fadeOut.Draw(g, buttons);
  else if (opensWithFade && !fadeIn.IsDone())
    fadeIn.Draw(g, buttons);
}
