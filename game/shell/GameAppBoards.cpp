// GameApp's level boards: starting a career sub-level (from the flow or from
// the developer's debug file), focusing the board, and the career's
// bookkeeping when a board has ended.
#include <string>

#include "framework/app/GameServices.h"
#include "framework/resources/XMLParser.h"
#include "framework/widgets/WidgetManager.h"
#include "game/board/LevelBoard.h"
#include "game/common/ItemAttributes.h"
#include "game/kitchen/Avatar.h"
#include "game/shell/GameApp.h"

namespace {

// The player's result of a sub-level (level 0-based, sub-level 1-based); a
// position outside the results table changes nothing.
void MarkResult(PlayerProfile& player, int level, int subLevel, int result) {
  // Sub-level 12 lands at index 11; a sub-level of 0 is refused here, as it would index before the
  // row.
  if (level < 0 || level >= kCareerLevels || subLevel < 1 || subLevel > kSubLevelsPerLevel) return;
  player.results[level][subLevel - 1] = result;
}

}  // namespace

void GameApp::StartCareerLevel() {
  if (board) {
    widgetManager->RemoveWidget(board);
    delete board;
    board = nullptr;
  }
  board = new LevelBoard(this);

  const SubLevelInfo record = career.CurrentSubLevel();
  board->endTime = static_cast<float>(record.endTime);
  board->levelClock.duration = static_cast<float>(record.endTime);
  board->levelName = record.name;

  // The board and its kitchen only point at the career's cakes and customers, so the career must
  // outlive the board. The kitchen's heroine is likewise a plain pointer to the avatar the board
  // holds.
  board->catalogue = &career.cakes;
  board->avatar->Load(record.heroineFile, "");
  board->kitchen.heroine = board->avatar.get();
  board->kitchen.catalogue = &career.cakes;
  board->customers.catalogue = &career.customers;

  std::string customersFile, pathsFile;
  // With the level outside the table both names stay empty, and the loads below still run with
  // them.
  if (career.level >= 0 && career.level < static_cast<int>(career.levels.size())) {
    customersFile = career.levels[career.level].customersFile;
    pathsFile = career.levels[career.level].pathsFile;
  }
  board->customers.LoadSchedule(customersFile);
  board->customers.SelectSchedule(record.id);
  board->customers.LoadPath(pathsFile);

  PlayerProfile& player = career.CurrentPlayer();
  // The player's upgrades go in between loading the kitchen and dropping the unbought elements, so
  // the drop works on a kitchen that already has them.
  board->kitchen.Load(record.kitchenFile, true);
  board->kitchen.ApplyUpgrades(player.upgrades, true);
  board->kitchen.DropUnboughtElements();

  // OnLevelEnd measures the board's money against this same bakerGoal.
  board->money->goal = record.bakerGoal;
  board->startLives = player.lives;

  if (!record.music.empty()) {
    board->fadeIn.SetMusic(this, record.music);
    board->fadeOut.owner = this;
  }

  board->kitchen.PromoteCasesAndTrash();
  board->Resize(0, 0, width, height);
  widgetManager->AddWidget(board);
  widgetManager->SetFocus(board);
}

// Returns true only when a board or tutorial has been started; on false TitleFinished opens the
// main menu instead.
bool GameApp::StartDebugLevel(const std::string& fileName) {
  if (configPack) return false;
  Zuvi::XMLParser parser;
  if (!parser.OpenFile(fileName)) {
    Zuvi::DebugLog("Debug level: " + parser.GetErrorText());
    return false;
  }
  int subLevel = -1, level = -1, tutorial = -1;
  Zuvi::XMLItem item;
  // Each "Level" element overwrites the values of the one before, so the last one counts. A parse
  // error is logged, but values read before it are still used.
  while (parser.ReadNext(item)) {
    if (item.type != Zuvi::XML_ITEM_START || item.value != "Level") continue;
    subLevel = IntAttribute(item, "sublevel");
    level = IntAttribute(item, "level");
    tutorial = IntAttribute(item, "tutorial");
  }
  if (!parser.GetErrorText().empty())
    Zuvi::DebugLog("Debug level " + fileName + ": " + parser.GetErrorText() + " (line " +
                   std::to_string(parser.lineNumber) + ")");

  // Every tutorial value other than -1 starts the first tutorial, and the level attributes are
  // then ignored.
  if (tutorial != -1) return StartDebugTutorial();
  if (subLevel == -1 || level == -1) return false;

  // The file counts sub-levels from 0 and the career from 1: sublevel 4 is looked up at index 4
  // and becomes career.subLevel 5. The level is checked first, so the table is never indexed with
  // a bad one.
  bool inTables = level >= 0 && level < static_cast<int>(career.levels.size()) && subLevel >= 0 &&
                  subLevel < static_cast<int>(career.levels[level].subLevels.size());
  if (!inTables) {
    ShowMessageBox("The debug level file " + fileName + " names level " + std::to_string(level) + " sub-level " +
                       std::to_string(subLevel) + ", which the career does not have.",
                   "Debug Level", MESSAGE_BOX_OK);
    return false;
  }

  career.subLevel = subLevel + 1;
  career.level = level;
  // StartCareerLevel takes lives and upgrades from the current player, so the new player is made
  // current first.
  career.AddPlayer("New Player");
  career.currentPlayerName = "New Player";
  SwitchLevelGroup(level);
  StartCareerLevel();
  return true;
}

void GameApp::FocusBoard() {
  if (board && widgetManager) widgetManager->SetFocus(board);
}

void GameApp::OnLevelEnd() {
  if (!board) return;
  // Both are copied because AdvanceSubLevel may move the career, while the choice of the next
  // screen depends on the sub-level just played.
  const int level = career.level;
  const int subLevel = career.subLevel;
  PlayerProfile& player = career.CurrentPlayer();
  // Reaching the goal exactly is a pass: with a goal of 500, 500 passes and 499 fails.
  bool failed = board->money->total < career.CurrentSubLevel().bakerGoal;

  if (failed) {
    // The sub-level stays open, so ShowMap can pick it again for the next attempt.
    MarkResult(player, level, subLevel, RESULT_OPEN);
    player.lives -= 1;
  } else if (level != 3 || subLevel != 12) {
    // Sub-level 12 is marked before the advance, because the marking below reaches only the
    // sub-level before the new one in the career's new level. Going from 5 to 6, that marking
    // passes 5 and opens 6.
    if (subLevel == 12) MarkResult(player, level, 12, RESULT_PASSED);
    career.AdvanceSubLevel();
    if (career.subLevel >= 2) MarkResult(player, career.level, career.subLevel - 1, RESULT_PASSED);
    MarkResult(player, career.level, career.subLevel, RESULT_OPEN);
  }

  widgetManager->RemoveWidget(board);
  DeleteWidgetLater(board);
  // Cleared so that StartCareerLevel does not delete a board whose deletion is already scheduled.
  board = nullptr;
  career.StoreLevelInPlayer();

  // The career ends with no life left, or with the last sub-level passed.
  if (player.lives <= 0)
    ShowGameOver(0);
  else if (!failed && level == 3 && subLevel == 12)
    ShowGameOver(1);
  else
    ShowMap();
}

void GameApp::OnBoardQuit() {
  if (board) widgetManager->RemoveWidget(board);
  ShowMainMenu();
}

PausedBoard* GameApp::BoardInPlay() { return board; }
