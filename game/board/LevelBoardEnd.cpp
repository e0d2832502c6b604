// The end of a career sub-level: the cakes left are charged, the money goes
// to the player, and the board either leaves at once or shows the results
// panel.
#include <string>

#include "framework/widgets/ButtonWidget.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/cakes/Cake.h"
#include "game/career/CareerData.h"
#include "game/common/GameHost.h"
#include "game/resources/ResourceIds.h"

void LevelBoard::FinishLevel() {
  // Every cake still in the kitchen costs twice its price, as far as the
  // day's money goes.
  for (const Cake* cake : kitchen.CakesLeft()) {
    results.cakesLost += money->Subtract(2 * cake->Price());
  }
  if (optionsButton) optionsButton->SetVisible(false);
  results.totalMoney += money->total;
  results.levelMoney = money->total;

  CareerData* career = app ? &app->Career() : nullptr;
  PlayerProfile* player = career ? &career->CurrentPlayer() : nullptr;
  if (player) {
    player->points += results.levelMoney;
    player->cash += results.levelMoney;
  }

  const bool goalReached = money->total >= money->goal;
  if (!goalReached && player && player->lives == 1) {
    // The last life is lost: the game-over screen follows without a panel.
    PlaySound(SOUND_LOSELIFE);
    BeginExit(0);
    return;
  }
  if (goalReached && career && career->level == 3 && career->subLevel == 12) {
    // The career is won.
    PlaySound(SOUND_WINLEVEL);
    BeginExit(0);
    return;
  }

  resultsPanel = std::make_unique<ResultsPanel>();
  resultsPanel->board = this;
  resultsPanel->app = app;
  std::string endScreens;  // none: the panel stays empty
  if (career) {
    resultsPanel->level = career->level;
    resultsPanel->subLevel = career->subLevel - 1;
    if (career->level >= 0 && career->level < static_cast<int>(career->levels.size()))
      endScreens = career->levels[static_cast<size_t>(career->level)].textFile;
  }
  resultsPanel->LoadEndScreens(endScreens);
  resultsPanel->backdrop.fadesMusic = false;
  levelClock.paused = true;
  levelClock.startTick = 0;
  pauseOpen = true;
  if (optionsButton) optionsButton->SetVisible(false);
  if (goalReached) {
    resultsPanel->failed = 0;
    resultsPanel->saveButton = saveButton.get();
    PlaySound(SOUND_WINLEVEL);
  } else {
    resultsPanel->failed = 1;
    resultsPanel->saveButton = nullptr;
    PlaySound(SOUND_LOSELIFE);
  }
  resultsPanel->continueButton = continueButton.get();
  resultsPanel->results = &results;
}
