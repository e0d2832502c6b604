// The career data: the level files, the current player, and the moves
// through the career.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "game/career/CareerData.h"

namespace {

// Checks how the career is read, who is playing and where play goes next. The file tests put XML
// or the packed container below the fixture's root and load it through a TestGameApp's career. The
// player and position tests need no files: they build a CareerData in memory, and the position
// tests fill the player's results with SetResults before asking for a move. Throughout, level
// counts from 0 but subLevel counts from 1, so level 1 with subLevel 1 is the first day of the
// second level.
class CareerFiles : public GameFolderTest {
 protected:
  void Write(const std::string& path, const std::string& text) {
    // An ofstream creates no folders, so without this step files such as "Lv/one.xml" would
    // silently not be written.
    std::filesystem::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
};

TEST_F(CareerFiles, LevelFilesInOrderWithInheritedFilesAndStrayElementsIgnored) {
  Write("MainConfig/levels_career.xml", R"(<?xml version="1.0"?>
<Levels>
  <Level xml="Lv/one.xml"/>
  <Level xml="Lv/missing.xml"/>
  <Group><Level xml="Lv/one.xml"/></Group>
  <Level xml="Lv/two.xml"/>
</Levels>)");
  Write("Lv/one.xml", R"(<?xml version="1.0"?>
<Levels>
  <SubLevel id="9" name="Stray"/>
  <Level id="0" name="Town" name_xml_bkgrd="B1" name_xml_pathes="P1" name_xml_upgrades="U1"
         name_xml_text="T1" name_xml_customers="C1" name_xml_avatar="A1">
    <SubLevel id="0" name="Day 1" end_time="120" bk_goal="100" name_xml_stuff="K1"
              name_xml_cakes="MainConfig/cakes.xml" music="music\level1.ogg"/>
    <Level id="7" name="Nested"/>
    <SubLevel id="1" name="Day 2"/>
  </Level>
  <Level id="1" name="Beach" name_xml_pathes="P2" name_xml_avatar="A2">
    <SubLevel id="0" name="Sand" end_time="90"/>
  </Level>
</Levels>)");
  Write("Lv/two.xml", R"(<Levels><Level id="2" name="Circus"><SubLevel name="Ring"/></Level></Levels>)");

  GameTest::TestGameApp app;
  CareerData& career = app.career;
  // The path uses a backslash and other capitals than the file written above, and the load must
  // find it all the same.
  ASSERT_TRUE(career.LoadLevels("MainConfig\\Levels_Career.xml"));
  // The missing file adds nothing: the next level moves up one place.
  ASSERT_EQ(career.levels.size(), 3u);
  EXPECT_EQ(career.levels[0].name, "Town");
  EXPECT_EQ(career.levels[1].name, "Beach");
  EXPECT_EQ(career.levels[2].name, "Circus");

  const CareerLevel& town = career.levels[0];
  EXPECT_EQ(town.backgroundFile, "B1");
  EXPECT_EQ(town.pathsFile, "P1");
  EXPECT_EQ(town.upgradesFile, "U1");
  EXPECT_EQ(town.textFile, "T1");
  EXPECT_EQ(town.customersFile, "C1");
  ASSERT_EQ(town.subLevels.size(), 2u) << "the stray and nested elements are ignored";
  const SubLevelInfo& day1 = town.subLevels[0];
  EXPECT_EQ(day1.name, "Day 1");
  EXPECT_EQ(day1.endTime, 120);
  EXPECT_EQ(day1.bakerGoal, 100);
  // Day 1 carries no attribute for this goal, so it reads as 0.
  EXPECT_EQ(day1.masterBakerGoal, 0);
  EXPECT_EQ(day1.kitchenFile, "K1");
  EXPECT_EQ(day1.cakesFile, "MainConfig/cakes.xml");
  EXPECT_EQ(day1.music, "music\\level1.ogg");
  // The heroine and paths files stand on the Level element in the XML; each SubLevel receives the
  // values of the level around it.
  EXPECT_EQ(day1.heroineFile, "A1");
  EXPECT_EQ(day1.pathsFile, "P1");
  const SubLevelInfo& day2 = town.subLevels[1];
  EXPECT_EQ(day2.id, 1);
  EXPECT_EQ(day2.endTime, 0);
  EXPECT_EQ(day2.heroineFile, "A1");

  const SubLevelInfo& sand = career.levels[1].subLevels.at(0);
  EXPECT_EQ(sand.heroineFile, "A2");
  EXPECT_EQ(sand.pathsFile, "P2");
  // The last level read before this one had the avatar "A2". A reader that kept that value from
  // one file to the next would show it here.
  EXPECT_EQ(career.levels[2].subLevels.at(0).heroineFile, "") << "nothing inherited across files";

  career.level = 1;
  career.subLevel = 1;
  EXPECT_EQ(career.CurrentSubLevel().name, "Sand");
  // In order: past Beach's only sub-level, past the third level, below the first sub-level (which
  // is 1), and a negative level. Each gives an entry with an empty name instead of indexing
  // outside the lists.
  for (auto [level, sub] : {std::pair{1, 2}, std::pair{3, 1}, std::pair{0, 0}, std::pair{-1, 1}}) {
    career.level = level;
    career.subLevel = sub;
    EXPECT_EQ(career.CurrentSubLevel().name, "") << level << "," << sub;
  }

  CareerData none;
  none.app = &app;
  // An absent list file makes the load fail, whereas an absent level file named inside a list is
  // merely skipped and the load still succeeds.
  EXPECT_FALSE(none.LoadLevels("MainConfig/absent.xml"));
  EXPECT_TRUE(none.levels.empty());
}

TEST_F(CareerFiles, ThePackedCareerHasFourLevelsOfTwelveDays) {
  LinkContainer("config_eng.dat");
  GameTest::TestGameApp app;
  app.configPack = new Zuvi::DataPack();
  ASSERT_TRUE(app.configPack->Open("data/config_eng.dat"));
  ASSERT_TRUE(app.career.LoadLevels("MainConfig/levels_career.xml"));
  ASSERT_EQ(app.career.levels.size(), 4u);
  for (const CareerLevel& level : app.career.levels) {
    EXPECT_EQ(level.subLevels.size(), 12u) << level.name;
    for (const SubLevelInfo& sub : level.subLevels) {
      EXPECT_GT(sub.endTime, 0) << level.name << " " << sub.name;
      EXPECT_GT(sub.bakerGoal, 0) << level.name << " " << sub.name;
      EXPECT_FALSE(sub.heroineFile.empty()) << level.name << " " << sub.name;
    }
  }
}

TEST_F(CareerFiles, TheEndOfTheTitleReadsTheCareersFiles) {
  LinkContainer("config_eng.dat");
  std::filesystem::create_directories(root / "save");
  GameTest::TestGameApp app;
  // appFolder points inside the test's own root, so the player file made by TitleFinished lands
  // where the last check looks for it.
  app.appFolder = (root / "save").string() + "/";
  app.configPack = new Zuvi::DataPack();
  ASSERT_TRUE(app.configPack->Open("data/config_eng.dat"));
  UnboundImages unbound;
  app.TitleFinished();
  EXPECT_FALSE(app.career.cakes.cakeTypes.empty());
  EXPECT_FALSE(app.career.customers.types.empty());
  EXPECT_EQ(app.career.levels.size(), 4u);
  EXPECT_TRUE(app.career.noCurrentPlayer);
  EXPECT_TRUE(std::filesystem::exists(root / "save" / "players.sav")) << "made on the first run";
}

TEST(CareerPlayers, CurrentPlayerIsMadeOnDemandAndNamesAreExact) {
  CareerData career;
  EXPECT_EQ(career.level, 0);
  EXPECT_EQ(career.subLevel, 0);
  EXPECT_TRUE(career.players.empty());
  // The list is empty up to here. Asking for the current player adds one to it, which is why
  // adding "New Player" again is refused below.
  EXPECT_EQ(career.CurrentPlayer().name, "New Player");
  EXPECT_EQ(career.CurrentPlayer().lives, 4);
  EXPECT_EQ(career.CurrentPlayer().results[3][11], RESULT_LOCKED);
  EXPECT_FALSE(career.AddPlayer("New Player"));
  EXPECT_TRUE(career.AddPlayer("new player"));
  EXPECT_TRUE(career.AddPlayer("Ann"));
  EXPECT_EQ(career.PlayerNames(), (std::vector<std::string>{"New Player", "new player", "Ann"}));
  career.RemovePlayer("new player");
  // Removing a name that is not in the list changes nothing.
  career.RemovePlayer("Nobody");
  EXPECT_EQ(career.PlayerNames(), (std::vector<std::string>{"New Player", "Ann"}));
  career.currentPlayerName = "Ann";
  career.level = 2;
  career.StoreLevelInPlayer();
  // The level goes to the player named by currentPlayerName; after the removal above Ann is at
  // index 1.
  EXPECT_EQ(career.players[1]->level, 2);
}

// Twelve results of one level, from a compact text: 'L' locked, 'o' open,
// 'P' passed.
void SetResults(PlayerProfile& player, int level, const char* pattern) {
  // The pattern is read without a length check, so it needs at least kSubLevelsPerLevel
  // characters.
  for (int i = 0; i < kSubLevelsPerLevel; ++i)
    player.results[level][i] = pattern[i] == 'P' ? RESULT_PASSED : pattern[i] == 'o' ? RESULT_OPEN : RESULT_LOCKED;
}

TEST(CareerPosition, FirstOpenSubLevel) {
  // The result is an index from 0, unlike career.subLevel: "PPoLLLLLLLLL" gives 2, the third day.
  // With no open day, -2 means that all are passed and -1 that some are still locked; a single 'L'
  // at the end is enough for -1.
  struct Case {
    const char* results;
    int expected;
  } cases[] = {
      {"PPoLLLLLLLLL", 2},
      {"PoPoPPPPPPPP", 3},  // the last open one
      {"LLLLLLLLLLLL", -1},
      {"PPPPPPPPPPPP", -2},
      {"PPPPPPPPPPPL", -1},
  };
  // One career serves all cases, because SetResults overwrites the whole row of level 1 each time.
  CareerData career;
  for (const Case& c : cases) {
    SetResults(career.CurrentPlayer(), 1, c.results);
    EXPECT_EQ(career.FirstOpenSubLevel(1), c.expected) << c.results;
  }
}

TEST(CareerPosition, AdvanceSubLevel) {
  const char* untouched = "LLLLLLLLLLLL";
  const char* passed = "PPPPPPPPPPPP";
  // level1 to level3 are the result rows at index 1 to 3; row 0 is passed in each case. From level
  // 0, day 12, with row 1 open at index 4, the move goes to level 1, day 5. With row 1 passed it
  // skips on to level 2, day 1. When nothing is left, the position rests on the last level's day
  // 12.
  struct Case {
    const char* name;
    int levels;
    int level, subLevel;
    const char* level1;
    const char* level2;
    const char* level3;
    // Only mode 0 moves between levels; mode 1 just adds one, so day 12 becomes 13 on the same
    // level.
    int mode;
    int wantLevel, wantSubLevel;
  } cases[] = {
      {"within the level", 4, 0, 5, untouched, untouched, untouched, 0, 0, 6},
      {"next level untouched", 4, 0, 12, untouched, untouched, untouched, 0, 1, 1},
      {"next level open at 5", 4, 0, 12, "LLLLoLLLLLLL", untouched, untouched, 0, 1, 5},
      {"next level open at 1", 4, 0, 12, "oLLLLLLLLLLL", untouched, untouched, 0, 1, 1},
      {"next level passed", 4, 0, 12, passed, untouched, untouched, 0, 2, 1},
      {"last level ends", 4, 3, 12, passed, passed, passed, 0, 3, 12},
      {"nothing left after level 1", 4, 1, 12, passed, passed, passed, 0, 3, 12},
      {"one-level career ends", 1, 0, 12, untouched, untouched, untouched, 0, 0, 12},
      {"other modes only count", 4, 0, 12, untouched, untouched, untouched, 1, 0, 13},
  };
  for (const Case& c : cases) {
    CareerData career;
    // The number of levels bounds the move, not the size of the results table: the one-level
    // career stays at level 0 although row 1 is untouched.
    career.levels.resize(c.levels);
    for (CareerLevel& level : career.levels) level.subLevels.resize(12);
    PlayerProfile& player = career.CurrentPlayer();
    SetResults(player, 0, passed);
    SetResults(player, 1, c.level1);
    SetResults(player, 2, c.level2);
    SetResults(player, 3, c.level3);
    career.level = c.level;
    career.subLevel = c.subLevel;
    career.mode = c.mode;
    PlayerProfile before = player;
    career.AdvanceSubLevel();
    EXPECT_EQ(career.level, c.wantLevel) << c.name;
    EXPECT_EQ(career.subLevel, c.wantSubLevel) << c.name;
    // Moving on must not unlock anything by itself: in "next level untouched" the position becomes
    // level 1, day 1, while that day's result stays locked.
    EXPECT_EQ(std::memcmp(before.results, player.results, sizeof player.results), 0) << c.name << ": results kept";
  }
}

}  // namespace
