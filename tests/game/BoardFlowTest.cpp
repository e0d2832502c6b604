// Starting and ending a level board: the career sub-level fed from the
// career tables, the developer's debug start, the focus, and the career's
// bookkeeping when a board ends or is quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kitchen/Avatar.h"
#include "game/kitchen/KitchenElement.h"
#include "game/board/LevelBoard.h"
#include "game/board/ResultsPanel.h"
#include "game/common/LevelUtils.h"
#include "platform/MessageBox.h"

namespace {

// Four levels of twelve days; day s of level l has the goal 100 * s.
void FillCareer(CareerData& career) {
  // SetUp runs this on a career that may already hold levels; clearing keeps the count at exactly
  // four.
  career.levels.clear();
  for (int l = 0; l < 4; ++l) {
    CareerLevel level;
    level.name = "Level " + std::to_string(l);
    for (int s = 1; s <= 12; ++s) {
      SubLevelInfo sub;
      // The id counts from 0 while name, time and goal count from 1: the third day has id 2, the
      // name "Day 3", end time 63 and goal 300.
      sub.id = s - 1;
      sub.name = "Day " + std::to_string(s);
      sub.endTime = 60 + s;
      sub.bakerGoal = 100 * s;
      level.subLevels.push_back(sub);
    }
    career.levels.push_back(level);
  }
}

// Every result locked but the days before (level, subLevel) passed and that
// day open.
void ResultsUpTo(PlayerProfile& player, int level, int subLevel) {
  for (int l = 0; l < kCareerLevels; ++l)
    for (int i = 0; i < kSubLevelsPerLevel; ++i) {
      // Both days become running numbers over the whole career so that one comparison orders them
      // across levels. subLevel counts from 1 and i from 0, hence the - 1: level 1, subLevel 3 is
      // 12 + 3 - 1 = 14, so days 0 to 13 are passed, 14 is open and the rest are locked.
      int day = l * kSubLevelsPerLevel + i, current = level * kSubLevelsPerLevel + subLevel - 1;
      player.results[l][i] = day < current ? RESULT_PASSED : day == current ? RESULT_OPEN : RESULT_LOCKED;
    }
}

class BoardFlow : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    FillCareer(app.career);
  }
  // A board in the widget tree, as a started sub-level leaves it.
  LevelBoard* AddBoard() {
    // The app's own pointer must be set as well as the widget tree, because OnLevelEnd,
    // OnBoardQuit and FocusBoard take no argument and work on app.board.
    app.board = new LevelBoard(&app);
    app.widgetManager->AddWidget(app.board);
    app.widgetManager->SetFocus(app.board);
    return app.board;
  }
  void WriteFile(const std::string& path, const std::string& text) {
    // An ofstream does not create folders; without this the write would fail silently and the test
    // would run as if the file were absent.
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }

  // Declared before app, so it is constructed first and destroyed only after the app is gone.
  UnboundImages unbound;
  GameTest::TestGameApp app;
};

TEST_F(BoardFlow, LevelEndMarksResultsLivesAndPosition) {
  struct Change {
    int level, subLevel, result;
  };
  // The first numbers set up the day, the lives and the money earned; the want fields are the
  // position and lives after the end. An empty changes list means the results table must stay
  // exactly as it was.
  struct Case {
    const char* what;
    int level, subLevel, lives, total;
    int wantLevel, wantSubLevel, wantLives;
    std::vector<Change> changes;  // against ResultsUpTo (level, subLevel)
  };
  // Goals are 100 times the day, so 299 on day 3 is one short of 300 and costs a life, while 400
  // on day 4 just meets its goal and passes. A failed day keeps its position even when the last
  // life goes. Passing day 12 opens day 1 of the next level, but after level 3 there is none, so
  // position and results stay.
  const Case cases[] = {
      {"fail with lives left", 1, 3, 3, 299, 1, 3, 2, {}},
      {"fail on the last life", 2, 7, 1, 0, 2, 7, 0, {}},
      {"pass sub-level 5", 0, 5, 4, 900, 0, 6, 4, {{0, 5, RESULT_PASSED}, {0, 6, RESULT_OPEN}}},
      {"pass level 0 sub-level 12", 0, 12, 2, 1200, 1, 1, 2, {{0, 12, RESULT_PASSED}, {1, 1, RESULT_OPEN}}},
      {"total equal to the goal", 2, 4, 3, 400, 2, 5, 3, {{2, 4, RESULT_PASSED}, {2, 5, RESULT_OPEN}}},
      {"pass level 3 sub-level 12: career won", 3, 12, 1, 5000, 3, 12, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.career.level = c.level;
    app.career.subLevel = c.subLevel;
    PlayerProfile& player = app.career.CurrentPlayer();
    ResultsUpTo(player, c.level, c.subLevel);
    player.lives = c.lives;
    // No case expects level -1, so the check after the end proves that OnLevelEnd wrote the level
    // into the player.
    player.level = -1;
    PlayerProfile expected = player;
    // Days in the case table count from 1 and the results array from 0.
    for (const Change& ch : c.changes) expected.results[ch.level][ch.subLevel - 1] = ch.result;

    LevelBoard* board = AddBoard();
    // The total has to be in place before OnLevelEnd, which weighs it against the day's goal to
    // tell a pass from a failure.
    board->money->total = c.total;
    app.OnLevelEnd();

    EXPECT_EQ(app.career.level, c.wantLevel);
    EXPECT_EQ(app.career.subLevel, c.wantSubLevel);
    EXPECT_EQ(player.lives, c.wantLives);
    EXPECT_EQ(player.level, c.wantLevel) << "the level is stored in the player";
    // Comparing the whole table also catches a mark set on some day the case does not mention.
    EXPECT_EQ(std::memcmp(player.results, expected.results, sizeof player.results), 0);
    // The board has left the tree and waits for deferred deletion.
    EXPECT_EQ(app.board, nullptr);
    EXPECT_FALSE(app.widgetManager->HasChild(board));
    ASSERT_EQ(app.deferredDeletions.size(), 1u);
    EXPECT_EQ(app.deferredDeletions.front().second, board);
    // Empties the queue before the next case; a board left in it would make the size check above
    // see two entries.
    app.ProcessDeferredDeletions();
  }
}

TEST_F(BoardFlow, LevelEndOutsideTheResultsTableMarksNothing) {
  // A career list with a thirteenth day: its end moves on without writing
  // past the player's twelve results.
  app.career.levels[0].subLevels.push_back(app.career.levels[0].subLevels.back());
  app.career.level = 0;
  app.career.subLevel = 13;
  PlayerProfile& player = app.career.CurrentPlayer();
  // Day 12 is the last one the table can hold: the eleven before it are passed, it is open, and
  // all later levels are locked.
  ResultsUpTo(player, 0, 12);
  PlayerProfile before = player;
  // The extra day is a copy of day 12 and shares its goal of 1200, which a total of 0 does not
  // reach.
  AddBoard()->money->total = 0;
  app.OnLevelEnd();
  EXPECT_EQ(player.lives, 3);
  // Day 13 would have index 12, and results[0][12] lies where the next level's first result is
  // stored, so the comparison must cover all levels and not just the first.
  EXPECT_EQ(std::memcmp(player.results, before.results, sizeof player.results), 0);
  app.ProcessDeferredDeletions();
}

TEST_F(BoardFlow, QuitKeepsTheBoardOutOfTheTreeAndFocusFollowsIt) {
  app.career.level = 1;
  app.career.subLevel = 4;
  PlayerProfile& player = app.career.CurrentPlayer();
  ResultsUpTo(player, 1, 4);
  PlayerProfile before = player;
  LevelBoard* board = AddBoard();
  // AddBoard has already focused the board; without dropping the focus first, the check after
  // FocusBoard would pass even if that call did nothing.
  app.widgetManager->SetFocus(nullptr);
  app.FocusBoard();
  EXPECT_EQ(app.widgetManager->mFocusWidget, board);

  app.OnBoardQuit();
  // Unlike OnLevelEnd, quitting leaves app.board set and queues no deletion. The position, lives
  // and results stay too, so the same day can be started again.
  EXPECT_EQ(app.board, board) << "kept until the next board";
  EXPECT_FALSE(app.widgetManager->HasChild(board));
  EXPECT_TRUE(app.deferredDeletions.empty());
  EXPECT_EQ(app.career.subLevel, 4);
  EXPECT_EQ(player.lives, before.lives);
  EXPECT_EQ(std::memcmp(player.results, before.results, sizeof player.results), 0);
  // app.board still points to the board here, so FocusBoard has to go by the board's place in the
  // tree and not by the pointer alone.
  app.FocusBoard();
  EXPECT_EQ(app.widgetManager->mFocusWidget, nullptr) << "a board out of the tree takes no focus";
}

// Developer starts that start nothing, without a data container open.
TEST_F(BoardFlow, DebugFileThatStartsNothing) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
    bool message;
  };
  // Level and sublevel count from 0 in this file, so level 4 and sublevel 12 are each one past the
  // end of the four levels of twelve days. A sublevel of -1 or a tutorial other than -1 quietly
  // starts nothing, and a missing tutorial reads as 0, which is also not -1. Only a position
  // outside the career brings up a message.
  const Case cases[] = {
      {"no file", nullptr, false},
      {"no Level element", R"(<DebugLevel><Start level="0" sublevel="0" tutorial="-1"/></DebugLevel>)", false},
      {"no sub-level", R"(<DebugLevel><Level level="1" sublevel="-1" tutorial="-1"/></DebugLevel>)", false},
      {"a tutorial", R"(<DebugLevel><Level level="0" sublevel="0" tutorial="3"/></DebugLevel>)", false},
      {"absent tutorial reads 0", R"(<DebugLevel><Level level="0" sublevel="0"/></DebugLevel>)", false},
      {"the last Level wins", R"(<DebugLevel><Level level="0" sublevel="2" tutorial="-1"/>
                                 <Level level="0" sublevel="-1" tutorial="-1"/></DebugLevel>)", false},
      {"a level the career lacks", R"(<DebugLevel><Level level="4" sublevel="0" tutorial="-1"/></DebugLevel>)", true},
      {"a day the level lacks", R"(<DebugLevel><Level level="3" sublevel="12" tutorial="-1"/></DebugLevel>)", true},
      {"a negative level", R"(<DebugLevel><Level level="-2" sublevel="0" tutorial="-1"/></DebugLevel>)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's file, or the case without one would read it.
    std::filesystem::remove_all(root / "MainConfig");
    if (c.text) WriteFile("MainConfig/debug_level.xml", c.text);
    // Lives for one case only, so the boxes counted below are this case's own; it has to exist
    // before the start that may show one.
    Platform::MessageBoxCapture boxes;
    EXPECT_FALSE(app.StartDebugLevel("MainConfig/debug_level.xml"));
    EXPECT_EQ(app.board, nullptr);
    // Started days count from 1, so 0 is the value of a career in which no day has begun.
    EXPECT_EQ(app.career.subLevel, 0) << "the position is untouched";
    EXPECT_TRUE(app.career.players.empty()) << "no player is added";
    ASSERT_EQ(boxes.Boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_NE(boxes.Boxes()[0].text.find("debug_level.xml"), std::string::npos);
    }
  }
}

// The game's containers and groups, the career read from them at the end of
// the title.
// A day started from content that is missing, empty or at the ends of the
// number range still reaches its results panel once closing time has passed.
TEST_F(BoardFlow, ADayOnMissingEmptyOrExtremeContentEnds) {
  const std::string big = "2147483647";
  // A schedule of 1,001 levels; the day plays its last, whose every number
  // is at the top of the int range.
  std::string bigSchedule = "<Levels>";
  // Levels 0 to 999 carry the small number 5 and only the last, id 1000, the largest int, so the
  // day must find its entry at the far end of a long list.
  for (int id = 0; id <= 1000; ++id) {
    const std::string n = id == 1000 ? big : "5";
    bigSchedule += "<Level id=\"" + std::to_string(id) + "\" time=\"" + n + "\" min_time_toarrive=\"" + n +
                   "\" max_time_toarrive=\"" + n + "\" max_on_level=\"" + n + "\">";
    if (id == 1000)
      bigSchedule += "<Customer id=\"0\" percentage=\"" + big + "\" time=\"" + big + "\"/><Customer id=\"1\" percentage=\"" +
                     big + "\"/><Gnome guid=\"froster\" time=\"" + big + "\" num=\"" + big + "\"/>";
    bigSchedule += "</Level>";
  }
  bigSchedule += "</Levels>";
  // Two cases share this schedule, and the loop further down compares against it to know in which
  // cases customers must have come.
  const std::string kOrdering = "<Levels><Level id=\"0\" time=\"0\" min_time_toarrive=\"1\" max_time_toarrive=\"2\" "
                                "max_on_level=\"3\"><Customer id=\"0\" percentage=\"100\"/></Level></Levels>";
  struct Case {
    const char* what;
    const char* kitchen;  // null: no file
    const char* cakes;    // null: no file
    std::string endTime;
    int subLevelId;
    std::string schedule;
    const char* endScreens;  // null: no file
  } cases[] = {
      {"nothing there", nullptr, nullptr, "30", 0, "", nullptr},
      {"empty kitchen and catalogue", "<Kitchen/>", "<Cakes/>", "30", 0, kOrdering, "<Levels/>"},
      {"no kitchen and no catalogue", nullptr, nullptr, "30", 0, kOrdering, nullptr},
      {"closing at INT_MAX", "<Kitchen/>", nullptr, big, 0, "<Levels><Level id=\"0\"/></Levels>", nullptr},
      {"maxima on schedule level 1000", nullptr, "<Cakes/>", "30", 1000, bigSchedule, nullptr},
  };
  // Customers who come, are handed the menu and order from whatever the
  // catalogue and the kitchen offer.
  WriteFile("lv/customers.xml", "<Customers><Customer name=\"Kid\" id=\"0\" start_hearts=\"1\" max_hearts=\"3\" "
                                "patience=\"3\" max_layers=\"5\"/></Customers>");
  // The customers are loaded once, before the loop, because each case begins by deleting the lv
  // folder with this file in it. The loaded types stay in the career for all cases.
  app.career.customers.types.clear();
  app.career.LoadCustomers("lv/customers.xml");
  ASSERT_EQ(app.career.customers.types.size(), 1u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root / "lv");
    if (c.kitchen) WriteFile("lv/kitchen.xml", c.kitchen);
    if (c.cakes) WriteFile("lv/cakes.xml", c.cakes);
    if (!c.schedule.empty()) WriteFile("lv/schedule.xml", c.schedule);
    if (c.endScreens) WriteFile("lv/ends.xml", c.endScreens);
    WriteFile("lv/level.xml", "<Levels><Level id=\"0\" name=\"T\" name_xml_customers=\"lv/schedule.xml\" "
                              "name_xml_pathes=\"lv/paths.xml\" name_xml_text=\"lv/ends.xml\"><SubLevel id=\"" +
                                  std::to_string(c.subLevelId) + "\" end_time=\"" + c.endTime +
                                  "\" bk_goal=\"100\" name_xml_stuff=\"lv/kitchen.xml\"/></Level></Levels>");
    // SetUp's four levels and the previous case's day must go, so that index 0 below is the day
    // just written. The catalogue is replaced for the same reason: a case without a cakes file
    // must not inherit cakes.
    app.career.levels.clear();
    app.career.cakes = CakeCatalogue();
    app.career.LoadCakes("lv/cakes.xml");
    ASSERT_TRUE(app.career.LoadLevelFile("lv/level.xml"));
    // An end time of 2147483647 is cut down to the limit on loading. The update loop below relies
    // on that bound to reach closing time.
    EXPECT_LE(app.career.levels.at(0).subLevels.at(0).endTime, kMaxContentSeconds);
    app.career.level = 0;
    app.career.subLevel = 1;
    app.career.CurrentPlayer().lives = 3;
    app.StartCareerLevel();
    LevelBoard* board = app.board;
    ASSERT_NE(board, nullptr);
    // Puts the opening fade a second past its end, so the day does not spend updates on it.
    board->fadeIn.progress = board->fadeIn.duration + 1.0f;
    // Steps of a whole second, each update drawn as the game does (with no
    // picture or font: earlier tests' freed groups leave theirs dangling):
    // the longest day and its closing in as many updates.
    GameTest::RecordingGraphics rg;
    // Holds each global's address with its old value. Everything but the sounds is set to null
    // while the day runs.
    std::vector<std::pair<void**, void*>> art;
    for (const ResourceEntry& entry : gResourceTable)
      if (entry.kind != ResourceKind::Sound) {
        auto** slot = static_cast<void**>(entry.global);
        art.push_back({slot, *slot});
        *slot = nullptr;
      }
    int updates = 0;
    int served = 0;
    // One update is one second, so the limit covers the longest day allowed plus 100 updates for
    // its closing. A day that never ends leaves the loop without a panel and fails the check below
    // instead of hanging.
    for (; updates < kMaxContentSeconds + 100 && !board->resultsPanel; ++updates) {
      app.Advance(1000);
      board->Update();
      board->Draw(&rg.g);
      // Nothing here reads the recorded draws, which would otherwise pile up over the whole day.
      rg.screen.draws.clear();
      // Counting comes before the flag is set, so each customer adds to served once, in the first
      // update that finds them without a menu.
      for (auto& customer : board->customers.customers) served += !customer->menuGiven;
      for (auto& customer : board->customers.customers) customer->menuGiven = true;
    }
    // Puts the saved pointers back, so the globals leave this case as they entered it.
    for (auto& [slot, value] : art) *slot = value;
    if (c.schedule == kOrdering) {
      EXPECT_GT(served, 0) << "customers came and were handed the menu";
    }
    ASSERT_NE(board->resultsPanel, nullptr) << "the day ended after " << updates << " updates";
    EXPECT_TRUE(board->resultsPanel->texts[1].empty()) << "a panel without end-screen text";
    // This board ended without OnLevelEnd, so nothing has queued it for deletion. It leaves the
    // tree before it is freed, and app.board is cleared so that the next start does not meet a
    // dead pointer.
    app.widgetManager->RemoveWidget(board);
    delete board;
    app.board = nullptr;
  }
}

class CareerBoard : public StartedGameTest {
 protected:
  void SetUp() override {
    StartedGameTest::SetUp();
    // A failed ASSERT inside StartApp only returns from StartApp; the macro makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(StartApp(true));
  }
  // Has to run before FinishTitle, since the file is looked for at the end of the title.
  void WriteDebugFile(const std::string& text) {
    std::filesystem::create_directories(root / "MainConfig");
    std::ofstream(root / "MainConfig" / "debug_level.xml") << text;
  }
};

TEST_F(CareerBoard, FirstDayIsFedFromTheCareerTables) {
  FinishTitle();
  ASSERT_EQ(app->career.levels.size(), 4u);
  // town and day1 refer into the career's own list and hold only while that list is not reloaded.
  const CareerLevel& town = app->career.levels[0];
  const SubLevelInfo& day1 = town.subLevels.at(0);
  app->career.level = 0;
  app->career.subLevel = 1;
  app->career.CurrentPlayer().lives = 3;
  // Upgrades are set before the start because the kitchen takes its steps from the player while
  // the board is being built.
  app->career.CurrentPlayer().upgrades = {{"cakeoven", 2}};
  app->SwitchLevelGroup(0);
  app->StartCareerLevel();

  LevelBoard* board = app->board;
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->endTime, float(day1.endTime));
  EXPECT_EQ(board->levelClock.duration, float(day1.endTime));
  EXPECT_EQ(board->levelName, day1.name);
  EXPECT_EQ(board->money->goal, day1.bakerGoal);
  EXPECT_EQ(board->startLives, 3);
  EXPECT_EQ(board->catalogue, &app->career.cakes);

  // The heroine of the level's file on the level's walk graph.
  EXPECT_FALSE(board->avatar->animations.empty());
  EXPECT_GT(board->avatar->walkGraph.NodeCount(), 0);
  EXPECT_EQ(board->kitchen.heroine, board->avatar.get());
  EXPECT_EQ(board->kitchen.catalogue, &app->career.cakes);
  // The level's schedule with the day's level selected, and its queue.
  EXPECT_EQ(board->customers.catalogue, &app->career.customers);
  ASSERT_EQ(board->customers.levels.size(), 12u);
  // The schedule entry is matched by the day's id, not by its place in the list.
  EXPECT_EQ(board->customers.levels[board->customers.levelIndex].id, day1.id);
  EXPECT_FALSE(board->customers.pathPoints.empty());
  // The day's kitchen with the bought oven step.
  auto oven = std::find_if(board->kitchen.elements.begin(), board->kitchen.elements.end(),
                           [](const auto& e) { return e->guid == "cakeoven"; });
  ASSERT_NE(oven, board->kitchen.elements.end());
  EXPECT_EQ((*oven)->upgradeStep, 2);
  EXPECT_EQ((*oven)->options.size(), 3u) << "the round cake's button comes with the step";
  // The level's music on the opening fade, the closing fade owned.
  EXPECT_EQ(board->fadeIn.musicName, day1.music);
  EXPECT_EQ(board->fadeIn.owner, app.get());
  EXPECT_EQ(board->fadeOut.owner, app.get());
  // Sized, in the tree, focused.
  EXPECT_EQ(board->mWidth, 800);
  EXPECT_EQ(board->mHeight, 600);
  EXPECT_TRUE(app->widgetManager->HasChild(board));
  EXPECT_EQ(app->widgetManager->mFocusWidget, board);

  // The next start replaces the board.
  app->career.subLevel = 2;
  // The first board is still in the tree and focused here, so this start has to take it out
  // itself.
  app->StartCareerLevel();
  ASSERT_NE(app->board, nullptr);
  EXPECT_EQ(app->board->levelName, town.subLevels.at(1).name);
  int boards = 0;
  for (Zuvi::Widget* child : app->widgetManager->mChildren) boards += dynamic_cast<LevelBoard*>(child) != nullptr;
  EXPECT_EQ(boards, 1) << "only the new board is in the tree";
}

// Both entries are valid starts, so which day begins shows which one was used: the second, level 1
// with sublevel 2.
const char kTwoStarts[] = R"(<?xml version="1.0"?>
<DebugLevel>
  <Level level="0" sublevel="0" tutorial="-1"/>
  <Level level="1" sublevel="2" tutorial="-1"/>
</DebugLevel>)";

TEST_F(CareerBoard, DebugFileIsIgnoredWithTheConfigurationContainer) {
  WriteDebugFile(kTwoStarts);
  FinishTitle();
  // The same file starts a board in the next test; here only the configuration source differs.
  EXPECT_EQ(app->board, nullptr);
  EXPECT_EQ(app->career.subLevel, 0);
}

TEST_F(CareerBoard, DebugFileStartsItsLastLevelFromPlainFiles) {
  WriteDebugFile(kTwoStarts);
  // Must come before FinishTitle, which reads the career and looks for the debug file.
  UsePlainConfiguration();
  FinishTitle();
  ASSERT_EQ(app->career.levels.size(), 4u);
  ASSERT_NE(app->board, nullptr);
  EXPECT_EQ(app->career.level, 1);
  // The file's sublevel counts from 0 and the career's from 1, so 2 becomes 3, the day at index 2
  // of the list.
  EXPECT_EQ(app->career.subLevel, 3);
  EXPECT_EQ(app->career.currentPlayerName, "New Player");
  const SubLevelInfo& day3 = app->career.levels[1].subLevels.at(2);
  EXPECT_EQ(app->board->levelName, day3.name);
  EXPECT_EQ(app->board->money->goal, day3.bakerGoal);
  EXPECT_FALSE(app->board->kitchen.elements.empty()) << "the day's kitchen read as a plain file";
  // The test never switches groups itself, so the debug start must have loaded the level's group.
  EXPECT_TRUE(app->levelGroupLoaded[1]);
  EXPECT_TRUE(app->widgetManager->HasChild(app->board));
  EXPECT_TRUE(app->fatalErrors.empty());
}

}  // namespace
