// GameApp's tutorial board: looking up the current sub-level's tutorial,
// starting it (from the flow or the developer's debug file) and what
// follows when it has ended.
#include <algorithm>
#include <string>

#include "framework/app/GameServices.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/TutorialBoard.h"
#include "game/kitchen/Avatar.h"
#include "game/shell/GameApp.h"

namespace {

const char kTutorialList[] = "TutorialScreen/levels.xml";
const char kTutorialKitchen[] = "TutorialScreen/level_env.xml";
const char kTutorialHeroine[] = "TutorialScreen/avatar.xml";
// The tutorial kitchen's walk graph and the customers' queue.
const char kTutorialPaths[] = "TutorialScreen/pathes.xml";

}  // namespace

int GameApp::CurrentTutorialIndex() const { return career.level * kSubLevelsPerLevel + career.subLevel - 1; }

void GameApp::PlayCurrentSubLevel(bool) {
  const int index = CurrentTutorialIndex();
  const std::string script = TutorialBoard::FindScript(this, kTutorialList, index);
  const std::vector<int32_t>& seen = career.CurrentPlayer().tutorialsSeen;
  if (!script.empty() && std::find(seen.begin(), seen.end(), index) == seen.end()) {
    if (StartTutorial(index)) return;
    Zuvi::DebugLog("Tutorial " + std::to_string(index) + " (" + script + ") cannot be started: skipped");
  }
  ShowShopOrStartLevel();
}

bool GameApp::StartTutorial(int index) {
  ReplaceScreen(tutorialBoard, static_cast<TutorialBoard*>(nullptr));
  auto* tutorial = new TutorialBoard(this);
  tutorial->customers.catalogue = &career.customers;
  if (!tutorial->LoadScript(kTutorialList, index)) {
    delete tutorial;
    return false;
  }
  tutorialBoard = tutorial;
  tutorial->catalogue = &career.cakes;
  tutorial->kitchen.catalogue = &career.cakes;
  tutorial->customers.LoadPath(kTutorialPaths);
  tutorial->avatar->Load(kTutorialHeroine, kTutorialPaths);
  tutorial->kitchen.heroine = tutorial->avatar.get();
  tutorial->kitchen.Load(kTutorialKitchen, true);
  // The cookies are the catalogue's last cake type, offered after the
  // kitchen's cakes as on a level board, so the cookie oven's batches get
  // their picture.
  if (!career.cakes.cakeTypes.empty()) career.cakes.OfferCakeType(static_cast<int>(career.cakes.cakeTypes.size()) - 1);
  if (!tutorial->music.empty()) {
    tutorial->fadeIn.SetMusic(this, tutorial->music);
    tutorial->fadeOut.owner = this;
  }
  tutorial->Resize(0, 0, width, height);
  widgetManager->AddWidget(tutorial);
  widgetManager->SetFocus(tutorial);
  return true;
}

void GameApp::OnTutorialDone() {
  if (tutorialBoard) widgetManager->RemoveWidget(tutorialBoard);
  PlayerProfile& player = career.CurrentPlayer();
  if (career.subLevel == 1 && career.level >= 0 && career.level < kCareerLevels)
    player.results[career.level][0] = RESULT_OPEN;
  player.tutorialsSeen.push_back(CurrentTutorialIndex());
  ShowShopOrStartLevel();
}

bool GameApp::StartDebugTutorial() {
  // Nothing changes when the tutorial list has no first tutorial.
  if (TutorialBoard::FindScript(this, kTutorialList, 0).empty()) {
    Zuvi::DebugLog("Debug level: the tutorial list names no first tutorial");
    return false;
  }
  career.level = 0;
  career.subLevel = 1;
  career.AddPlayer("New Player");
  career.currentPlayerName = "New Player";
  // The tutorial kitchen wears the first level's theme.
  SwitchLevelGroup(0);
  return StartTutorial(0);
}
