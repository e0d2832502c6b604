// The level board's state, its per-update order, its drawing, pause and the
// hand-back to the game shell.
#include "game/board/LevelBoard.h"

#include <cmath>

#include "framework/app/Profiler.h"
#include "framework/app/ZuviAppBase.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/ResultsPanel.h"
#include "game/cakes/CakeCatalogue.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/dialogs/OptionsDialog.h"
#include "game/kitchen/Avatar.h"
#include "game/resources/ResourceIds.h"

LevelBoard* LevelBoard::current = nullptr;

namespace {

constexpr int kEscape = 27;

// What the customers are updated with while the game shell has given the
// board no catalogue.
const CakeCatalogue& NoCakes() {
  static const CakeCatalogue empty;
  return empty;
}

// Takes a widget out of the tree it is in; a missing one is skipped.
void Detach(Zuvi::ButtonWidget* button) {
  if (button && button->mParent) button->mParent->RemoveWidget(button);
}

}  // namespace

LevelBoard::LevelBoard(GameHost* application) : PlayBoard(application, &LevelBoard::OnAvatarArrived) {
  current = this;
  goalBanner = std::make_unique<GoalBanner>(2.0f, IMAGE_BAKERGOAL);
}

LevelBoard::~LevelBoard() {
  if (current == this) current = nullptr;
  // The panel refers to the result buttons: it goes first.
  resultsPanel.reset();
  for (auto* button : {optionsButton.get(), continueButton.get(), saveButton.get()}) Detach(button);
  optionsButton.reset();
  continueButton.reset();
  saveButton.reset();
  goalBanner.reset();
  // The heroine, the money, the kitchen, the customers and the cakes go
  // with the shared part.
}

// --- widget operations --------------------------------------------------------------------

void LevelBoard::OnAttached(Zuvi::WidgetManager* manager) {
  Widget::OnAttached(manager);
  if (!optionsButton) {
    optionsButton = std::make_unique<Zuvi::ButtonWidget>(0, this);
    optionsButton->mLabel = "";
    optionsButton->mButtonImage = IMAGE_BUTTON_MENU;
    optionsButton->mOverImage = IMAGE_BUTTON_MENU_HL;
    optionsButton->mDownImage = IMAGE_BUTTON_MENU_HL;
    optionsButton->SetColor(0, Zuvi::Color(25, 95, 255));
    optionsButton->SetColor(1, Zuvi::Color(133, 170, 255));
    const int w = IMAGE_BUTTON_MENU ? IMAGE_BUTTON_MENU->GetWidth() : 0;
    const int h = IMAGE_BUTTON_MENU ? IMAGE_BUTTON_MENU->GetHeight() : 0;
    optionsButton->Resize(67 - w / 2, 573 - h / 2, w, h);
    optionsButton->SetVisible(false);
  }
  if (manager) manager->AddWidget(optionsButton.get());
  fadeWidgets.push_back(optionsButton.get());
}

void LevelBoard::OnDetached(Zuvi::WidgetManager* manager) {
  Widget::OnDetached(manager);
  for (auto* button : {optionsButton.get(), continueButton.get(), saveButton.get()})
    if (button && manager && manager->HasChild(button)) manager->RemoveWidget(button);
  fadeWidgets.clear();
}

void LevelBoard::Update() {
  Zuvi::ProfileBegin("Start_Of_Update");
  Widget::Update();
  // Behind the pause dialog the board stands still: it is drawn once with
  // the dialog's dim over it, and again only when the dialog's own changes
  // redraw what lies below it.
  const bool behindPause = pauseOpen && levelClock.paused && app && app->FindDialog(OptionsDialog::OPTIONS_DIALOG_ID);
  if (!behindPause || !drawnBehindPause) Invalidate();
  drawnBehindPause = behindPause;
  Zuvi::ProfileEnd("Start_Of_Update");

  StepHeldButtonWalk();
  avatar->FollowPath();
  timeStep = levelClock.Step();
  if (fadeIn.IsDone() && playPending) {
    playPending = false;
    StartPlay();
  }
  avatar->Update(timeStep);

  if (!PastClosing() || !customers.customers.empty()) {
    const auto [lost, lostMoney] = customers.Update(timeStep, catalogue ? *catalogue : NoCakes(), money.get());
    results.customersLost = static_cast<int32_t>(static_cast<float>(results.customersLost) + lost);
    // The records keep what the day's money was actually charged, so that
    // the results panel's figures add up to the takings.
    results.lostMoney += money->Subtract(static_cast<int>(lostMoney));
  }
  money->StepPopups(timeStep);
  kitchen.Update(timeStep, cakesInPlay);

  if (goalBannerArmed && goalBanner) {
    goalBanner->elapsed += timeStep;
    if (!goalBanner->soundPlayed) {
      PlaySound(SOUND_BAKERGOALREACHED);
      goalBanner->soundPlayed = true;
    }
  }
  if (goalBanner && goalBanner->elapsed > goalBanner->duration) goalBanner.reset();

  StepClickQueue(true);

  const bool career = app && app->Career().mode == 0;
  const bool goalReached = money->total >= money->goal;
  // The end of the level: the banner first when the goal is reached, then,
  // with the shop empty, the accounting.
  auto endLevel = [&] {
    if (goalReached && goalBanner && !goalBanner->finished) {
      goalBannerArmed = true;
    } else if (!customers.customers.empty()) {
      customers.arrivalsOn = false;
    } else {
      if (!resultsPanel && !leaving) FinishLevel();
      customers.gnomesOn = false;
    }
  };
  if (PastClosing() && career) {
    // The door is closed to newcomers from the moment closing time passes,
    // also while the last popups fade and the banner runs.
    customers.arrivalsOn = false;
    if (money->popups.empty() && !GoalBanner::Blocks(goalBanner.get(), goalBannerArmed)) endLevel();
  } else if (!PastClosing() && career && !playPending && !customers.TimedArrivalsLeft() &&
             customers.customers.empty() && money->popups.empty() &&
             !GoalBanner::Blocks(goalBanner.get(), goalBannerArmed)) {
    endLevel();
  }

  if (startLives < 1) leaving = true;

  if (leaving && fadeOut.IsDone() && app) {
    if (!quitRequested && career) {
      app->OnLevelEnd();  // may hand this board to deferred deletion
      return;
    }
    app->OnBoardQuit();
  }
}

void LevelBoard::Draw(Zuvi::Graphics* g) {
  Zuvi::ProfileBegin("Start_Of_Draw");
  DrawPlayfield(g, &LevelBoard::DrawAvatarLayer);
  DrawHud(g);
  levelClock.DrawClockGauge(g);
  money->Draw(g);
  if (PastClosing() && !levelClock.closingSignStarted) {
    levelClock.StartClosingSign(0.5f);
    PlaySound(SOUND_CLOSED);
  }
  if (resultsPanel) resultsPanel->Draw(g, this);
  if (!fadeIn.IsDone()) fadeIn.Draw(g, &fadeWidgets);
  if (leaving) fadeOut.Draw(g, &fadeWidgets);
  if (app && app->FindDialog(9)) {
    g->SetTintImages(true);
    g->SetColor(Zuvi::Color(0, 0, 0, 150));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetTintImages(false);
    g->SetColor(Zuvi::Color::White);
  }
  Zuvi::ProfileEnd("Start_Of_Draw");
}

void LevelBoard::DrawAvatarLayer(int layer, Zuvi::Graphics* g) {
  if (LevelBoard* board = current) board->DrawHeroineInLayer(layer, g);
}

// --- play, pause and leaving --------------------------------------------------------------

void LevelBoard::StartPlay() {
  if (optionsButton) optionsButton->SetVisible(true);
  levelClock.needleStopped = false;
  levelClock.Restart();
  pauseOpen = false;
  kitchen.EnableAll();
  if (app) app->FocusBoard();
  customers.arrivalsOn = true;
  customers.gnomesOn = true;
}

void LevelBoard::KeyDown(int virtualKey) {
  if (virtualKey == kEscape && !pauseOpen) OpenPause();
}

void LevelBoard::OpenPause() {
  if (!app) return;
  auto* dialog = new OptionsDialog("", "Pause", app);
  dialog->Resize(202, 91, 396, 417);
  app->AddDialogWithId(OptionsDialog::OPTIONS_DIALOG_ID, dialog);
  levelClock.paused = true;
  levelClock.startTick = 0;
  pauseOpen = true;
  app->Mute(true);
}

void LevelBoard::ButtonClicked(int id) {
  PlaySound(SOUND_SELECT);
  if (app) app->SetCursor(Zuvi::CURSOR_HAND_DOWN);
  switch (id) {
    case 1:
      if (resultsPanel) BeginExit(125);
      break;
    case 2:
      if (resultsPanel) resultsPanel->OpenSaveDialog();
      break;
    case 0:
      if (!pauseOpen) {
        OpenPause();
        if (optionsButton) optionsButton->SetVisible(false);
      }
      break;
    default:
      break;
  }
}

void LevelBoard::BeginExit(int startAlpha) {
  // Leaving happens once: the money of a missed goal is taken back once.
  if (leaving) return;
  resultsPanel.reset();
  if (optionsButton) optionsButton->SetVisible(true);
  if (continueButton) continueButton->SetVisible(false);
  if (saveButton) saveButton->SetVisible(false);
  if (money->total < money->goal && app) {
    PlayerProfile& player = app->Career().CurrentPlayer();
    player.points -= money->total;
    player.cash -= money->total;
  }
  levelClock.paused = false;
  levelClock.startTick = ActiveTimeNow();
  pauseOpen = false;
  if (app) app->FocusBoard();
  fadeOut.startAlpha = startAlpha;
  leaving = true;
}

void LevelBoard::EndPause() {
  levelClock.paused = false;
  levelClock.startTick = ActiveTimeNow();
  pauseOpen = false;
  if (optionsButton) {
    optionsButton->SetDisabled(false);
    optionsButton->SetVisible(true);
  }
}

void LevelBoard::QuitFromPause() {
  levelClock.paused = false;
  levelClock.startTick = ActiveTimeNow();
  pauseOpen = false;
  quitRequested = true;
  fadeOut.startAlpha = 150;
  leaving = true;
}

// --- hover ------------------------------------------------------------------------------------

void LevelBoard::MouseMove(int x, int y) {
  mouseX = x;
  mouseY = y;
  const bool overOptions = optionsButton && optionsButton->mVisible && optionsButton->Contains(x, y);
  if (overOptions) {
    if (app) app->SetCursor(Zuvi::CURSOR_HAND);
    return;
  }
  if (resultsPanel) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const bool overElement = kitchen.ElementAt(fx, fy) != nullptr;
  // The customers' hover test takes in their order bubbles.
  const bool overCustomer = customers.HoverAt(fx, fy) != nullptr;
  kitchen.HoverAt(fx, fy);
  if (app) app->SetCursor(overElement || overCustomer ? Zuvi::CURSOR_HAND : Zuvi::CURSOR_ARROW);
}

// --- what the kitchen, the gnomes and the customers ask of the board -------------------------

void LevelBoard::AddCakesLost(int amount) { results.cakesLost += amount; }
