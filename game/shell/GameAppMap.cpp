// GameApp's map: opening the map screen before a career sub-level, and
// playing that sub-level when the map hands back.
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kitchen/Avatar.h"
#include "game/screens/MapScreen.h"
#include "game/shell/GameApp.h"

namespace {

const char kMapFile[] = "MapScreen/map_env.xml";
const char kMapWalkGraph[] = "MapScreen/pathes.xml";

}  // namespace

void GameApp::ShowMap() {
  SwitchLevelGroup(career.level);
  ReplaceScreen(mapScreen, new MapScreen(this));

  // The first open sub-level of the level becomes current; with none open
  // the career stays where it is.
  if (career.level >= 0 && career.level < kCareerLevels) {
    const PlayerProfile& player = career.CurrentPlayer();
    for (int j = 0; j < kSubLevelsPerLevel; ++j)
      if (player.results[career.level][j] == RESULT_OPEN) {
        career.subLevel = j + 1;
        break;
      }
  }
  mapScreen->subLevelIndex = career.subLevel - 1;
  const SubLevelInfo record = career.CurrentSubLevel();
  mapScreen->bakerGoal = record.bakerGoal;
  mapScreen->masterBakerGoal = record.masterBakerGoal;

  mapScreen->Resize(0, 0, width, height);
  mapScreen->heroine->Load(record.heroineFile, kMapWalkGraph);
  mapScreen->levelIndex = career.level;
  mapScreen->LoadMapFile(kMapFile);
  ShowScreen(mapScreen);
}


void GameApp::FreeMainMenuGroup() {
  if (!mainMenuGroupLoaded) return;
  resourceManager->FreeGroup("MainMenu");
  mainMenuGroupLoaded = false;
}
