// The save-slot dialog: storing the career after a won sub-level (label,
// sub-levels reached, the other slots of the file kept) and loading it back
// from the main menu, over the players file in the save container and as
// the plain file; a players file that cannot be read loses no slot.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/career/CareerData.h"
#include "game/board/LevelBoard.h"
#include "game/dialogs/SaveSlotDialog.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

// Names the players file in both storage forms: the entry passed to the reading and writing calls,
// and the path under the test root when packs are off.
const char kEntry[] = "saved/playerslots.xml";

// Clears the catalogue's image and font globals for its lifetime: an earlier
// test's freed groups leave them naming released objects.
class UnboundArt {
 public:
  UnboundArt() {
    // The table holds the address of each global, so one loop clears them without naming them.
    // Sound entries are skipped and keep their values.
    for (const ResourceEntry& entry : gResourceTable)
      if (entry.kind != ResourceKind::Sound) {
        auto** slot = static_cast<void**>(entry.global);
        saved_.push_back({slot, *slot});
        *slot = nullptr;
      }
  }
  ~UnboundArt() {
    // Writes each saved value back through the slot address stored beside it.
    for (auto& [slot, value] : saved_) *slot = value;
  }

 private:
  std::vector<std::pair<void**, void*>> saved_;
};

// Every TEST_P here runs twice, with the parameter choosing the save container (true) or the plain
// file (false). A test can call NewApp again to stand for a new run of the game on the same files.
class SaveSlotDialogTest : public SaveFolderTest, public ::testing::WithParamInterface<bool> {
 protected:

  bool Container() const { return GetParam(); }

  // An application as the game runs it: the four levels' names known, the
  // players file read, the named player current.
  std::unique_ptr<GameTest::TestGameApp> NewApp(const std::string& player = "Ann") {
    auto app = std::make_unique<GameTest::TestGameApp>();
    // The storage form and folder must be set before LoadDefaultPlayers, which reads the file.
    app->useDataPacks = Container();
    app->appFolder = (root / "save").string() + "/";
    const char* names[] = {"Home Town", "Seaside", "Circus", "Casino"};
    for (int level = 0; level < 4; ++level) {
      CareerLevel career;
      career.id = level;
      career.name = names[level];
      for (int day = 1; day <= 12; ++day) {
        SubLevelInfo sub;
        // Ids count from 0 and names from 1, so id 3 is "Day 4".
        sub.id = day - 1;
        sub.name = "Day " + std::to_string(day);
        career.subLevels.push_back(sub);
      }
      app->career.levels.push_back(career);
    }
    app->career.LoadDefaultPlayers();
    // An empty name leaves the players as read, for a test that writes its own file.
    if (!player.empty()) {
      // Also called for a player the file already holds; the tests that load again rely on her
      // stored slots surviving it.
      app->career.AddPlayer(player);
      app->career.currentPlayerName = player;
    }
    return app;
  }

  // The dialog as its openers show it.
  SaveSlotDialog* Open(GameTest::TestGameApp& app, bool storing, int* menuResult = nullptr) {
    auto* dialog = new SaveSlotDialog("", "", &app);
    dialog->Resize(136, 5, 528, 590);
    dialog->storing = storing;
    dialog->mainMenuResult = menuResult;
    // The slots are read before the dialog is shown, and whether the file could be read is kept
    // for the test to check.
    lastRead = dialog->LoadSlots(kEntry);
    app.AddDialogWithId(0, dialog);
    return dialog;
  }

  // The career just after winning sub-level s of level l: everything before
  // it passed, it still open.
  static void WonSubLevel(CareerData& career, int l, int s, int lives, int cash) {
    // Takes l from 0 and s from 1, and treats the career as one row of 12 per level. For l = 1 and
    // s = 12 the bound is 23, so results 0 to 22 are passed and number 23 is left open.
    PlayerProfile& player = career.CurrentPlayer();
    for (int k = 0; k < l * 12 + s - 1; ++k) player.results[k / 12][k % 12] = RESULT_PASSED;
    player.results[l][s - 1] = RESULT_OPEN;
    player.lives = lives;
    player.cash = cash;
    // Derived from the cash but different from it, so a load that mixes up the two fields is
    // noticed.
    player.points = cash * 3;
    player.tutorialsSeen = {0, 4};
    player.upgrades = {{"froster", 2}};
    career.level = l;
    career.subLevel = s;
  }

  // In the container form the file on disk is the container itself, so damaging this path damages
  // the whole container.
  std::filesystem::path FilePath() const { return Container() ? root / "save" / "players.sav" : root / kEntry; }
  static std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every (player, id, label, career_level) of the players file, in order.
  std::vector<std::string> SlotsInFile() {
    // A separate application does the reading, so the answer comes from the disk and not from what
    // the application under test holds in memory.
    auto reader = std::make_unique<GameTest::TestGameApp>();
    reader->useDataPacks = Container();
    reader->appFolder = (root / "save").string() + "/";
    TiXmlDocument document;
    // The marker makes a comparison fail with a telling value, where an empty list could pass for
    // a file without slots.
    if (!reader->career.ReadPlayers(kEntry, document)) return {"unreadable"};
    std::vector<std::string> out;
    const TiXmlElement* players = document.FirstChildElement("Players");
    for (const TiXmlElement* p = players->FirstChildElement("Player"); p; p = p->NextSiblingElement("Player"))
      for (const TiXmlElement* s = p->FirstChildElement("Slot"); s; s = s->NextSiblingElement("Slot"))
        out.push_back(std::string(p->Attribute("name")) + " " + s->Attribute("id") + " " + s->Attribute("name") +
                      " " + s->Attribute("career_level"));
    return out;
  }

  UnboundArt art;
  bool lastRead = false;
};

// Stores a won sub-level, then loads it in a new application. The stored number is level * 12 +
// subLevel, the count of passed sub-levels: level 1, sub-level 12 gives 24, which loads as level
// 2, sub-level 1. At 48 there is no next sub-level, so the label's names are empty.
TEST_P(SaveSlotDialogTest, StoredCareerComesBackWhereItGoesOn) {
  struct Case {
    int level, subLevel, lives, cash, slot;
    const char* label;
    int careerLevel;
    int nextLevel, nextSubLevel;
  } cases[] = {
      {0, 3, 4, 350, 4, "Home Town, Day 4, 4 Lives, $350", 3, 0, 4},
      {1, 12, 1, 90, 0, "Circus, Day 1, 1 Live, $90", 24, 2, 1},
      {0, 11, 0, 5, 9, "Home Town, Day 12, 0 Lives, $5", 11, 0, 12},
      // The career's last sub-level has nothing after it in the tables.
      {3, 12, 2, 7, 1, ", , 2 Lives, $7", 48, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts without a file, so the one slot expected below cannot be left over from the
    // case before.
    std::filesystem::remove(FilePath());
    {
      auto app = NewApp();
      WonSubLevel(app->career, c.level, c.subLevel, c.lives, c.cash);
      LevelBoard board(app.get());
      app->board = &board;
      SaveSlotDialog* dialog = Open(*app, true);
      dialog->OnSlotClicked(c.slot);
      EXPECT_EQ(app->FindDialog(0), nullptr) << "closed";
      EXPECT_TRUE(board.leaving) << "storing also leaves the board";
      // The same alpha at which the results panel's backdrop stops darkening, so the two meet
      // without a jump.
      EXPECT_EQ(board.fadeOut.startAlpha, 125);
      // The board is destroyed before the application, which must not keep a pointer to it.
      app->board = nullptr;
      ASSERT_EQ(SlotsInFile(), (std::vector<std::string>{"Ann " + std::to_string(c.slot) + " " + c.label + " " +
                                                          std::to_string(c.careerLevel)}));
      ASSERT_EQ(app->career.CurrentPlayer().storedSlots.size(), 1u) << "the player's slots are read back";
    }
    // A new run: the menu loads the slot.
    auto app = NewApp();
    // Preset to values a load has to replace. For the career's last sub-level nothing replaces the
    // position, which is why that case expects 3 and 3 again, while mode still returns to 0.
    app->career.level = 3;
    app->career.subLevel = 3;
    app->career.mode = 1;
    int menuResult = -1;
    SaveSlotDialog* dialog = Open(*app, false, &menuResult);
    ASSERT_TRUE(lastRead);
    EXPECT_EQ(dialog->slotButtons[c.slot]->mLabel, c.label);
    // The next slot, wrapping from 9 to 0, shows that only the stored one was filled.
    EXPECT_EQ(dialog->slotButtons[(c.slot + 1) % 10]->mLabel, "Empty slot");
    dialog->OnSlotClicked(c.slot);
    EXPECT_EQ(app->FindDialog(0), nullptr);
    EXPECT_EQ(menuResult, 0);
    const CareerData& career = app->career;
    EXPECT_EQ(career.mode, 0);
    EXPECT_EQ(career.level, c.nextLevel);
    EXPECT_EQ(career.subLevel, c.nextSubLevel);
    const PlayerProfile& player = app->career.CurrentPlayer();
    EXPECT_EQ(player.lives, c.lives);
    EXPECT_EQ(player.cash, c.cash);
    EXPECT_EQ(player.points, c.cash * 3);
    EXPECT_EQ(player.tutorialsSeen, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(player.upgrades, (std::vector<UpgradeEntry>{{"froster", 2}}));
    for (int k = 0; k < 48; ++k) {
      // With 3 passed, results 0 to 2 are passed, 3 is open and the rest are locked. With 48 all
      // are passed and none is open.
      const int want = k < c.careerLevel ? RESULT_PASSED : k == c.careerLevel ? RESULT_OPEN : RESULT_LOCKED;
      ASSERT_EQ(player.results[k / 12][k % 12], want) << k;
    }
  }
}

TEST_P(SaveSlotDialogTest, StoringOverwritesOnlyTheCurrentPlayersSlot) {
  {
    auto app = NewApp("Bob");
    WonSubLevel(app->career, 0, 2, 3, 40);
    Open(*app, true)->OnSlotClicked(4);
    app->career.currentPlayerName = "Ann";
    // Ann uses slot number 4 as Bob did, so a slot matched by number alone would overwrite his.
    WonSubLevel(app->career, 0, 1, 4, 10);
    Open(*app, true)->OnSlotClicked(4);
    Open(*app, true)->OnSlotClicked(2);
  }
  // Within a player the slots stand in the order they were stored, 4 before 2, not sorted by id.
  ASSERT_EQ(SlotsInFile(), (std::vector<std::string>{"Bob 4 Home Town, Day 3, 3 Lives, $40 2",
                                                     "Ann 4 Home Town, Day 2, 4 Lives, $10 1",
                                                     "Ann 2 Home Town, Day 2, 4 Lives, $10 1"}));
  auto app = NewApp();
  WonSubLevel(app->career, 0, 5, 2, 300);
  SaveSlotDialog* dialog = Open(*app, true);
  EXPECT_EQ(dialog->slotButtons[4]->mLabel, "Home Town, Day 2, 4 Lives, $10") << "only Ann's own slots show";
  dialog->OnSlotClicked(4);
  // The overwritten slot keeps its position in the file, and the other two entries stay as they
  // were.
  EXPECT_EQ(SlotsInFile(), (std::vector<std::string>{"Bob 4 Home Town, Day 3, 3 Lives, $40 2",
                                                     "Ann 4 Home Town, Day 6, 2 Lives, $300 5",
                                                     "Ann 2 Home Town, Day 2, 4 Lives, $10 1"}));
}

// A file holding one name in two Player elements: storing keeps every slot
// once, however often it is done.
TEST_P(SaveSlotDialogTest, StoringWithANameWrittenTwiceNeverDoublesTheSlots) {
  {
    auto writer = NewApp("");
    TiXmlDocument document;
    // Ann's two elements stand on either side of Bob's, so their slots can only be listed together
    // if the elements are merged.
    document.Parse("<Players current=\"Ann\">"
                   "<Player name=\"Ann\"><Slot id=\"0\" name=\"a\" career_level=\"1\"/>"
                   "<Slot id=\"1\" name=\"b\" career_level=\"1\"/></Player>"
                   "<Player name=\"Bob\"><Slot id=\"0\" name=\"c\" career_level=\"1\"/></Player>"
                   "<Player name=\"Ann\"><Slot id=\"2\" name=\"d\" career_level=\"1\"/></Player></Players>");
    ASSERT_TRUE(writer->career.WritePlayersDocument(kEntry, document));
  }
  auto app = NewApp();
  WonSubLevel(app->career, 0, 2, 3, 40);
  // The first round merges the elements and adds slot 5. The later rounds must find slot 5 and
  // overwrite it, leaving the same five entries.
  for (int round = 0; round < 3; ++round) {
    Open(*app, true)->OnSlotClicked(5);
    EXPECT_EQ(SlotsInFile(), (std::vector<std::string>{"Ann 0 a 1", "Ann 1 b 1", "Ann 2 d 1",
                                                       "Ann 5 Home Town, Day 3, 3 Lives, $40 2", "Bob 0 c 1"}))
        << "round " << round;
  }
}

TEST_P(SaveSlotDialogTest, LoadingTakesOnlyAFilledSlotAndReturnChangesNothing) {
  {
    auto app = NewApp("Bob");
    WonSubLevel(app->career, 1, 4, 3, 40);
    Open(*app, true)->OnSlotClicked(2);
  }
  // Taken as raw bytes, so that even rewriting the file with equal slots but different bytes would
  // be seen.
  const std::string before = Bytes(FilePath());
  auto app = NewApp();
  int menuResult = -1;
  SaveSlotDialog* dialog = Open(*app, false, &menuResult);
  // Clicked as the player clicks, through the widget manager.
  auto click = [&](Zuvi::Widget* button) {
    // Aims at the middle of the button, so the test also depends on the dialog's real layout and
    // on its being registered with the manager.
    const int x = button->mX + button->mWidth / 2, y = button->mY + button->mHeight / 2;
    app->widgetManager->MouseMove(x, y);
    app->widgetManager->MouseDown(x, y, 1);
    app->widgetManager->MouseUp(x, y, 1);
  };
  click(dialog->slotButtons[2]);  // Bob's slot number, empty for Ann
  EXPECT_EQ(app->effects.size(), 1u) << "the click reached the dialog";
  EXPECT_EQ(app->FindDialog(0), dialog) << "an empty slot leaves the dialog open";
  // -1 is this test's own mark for "not written"; a successful load sets 0.
  EXPECT_EQ(menuResult, -1);
  click(dialog->mYesButton);
  EXPECT_EQ(app->FindDialog(0), nullptr);
  EXPECT_EQ(menuResult, -1);
  // Ann has only her starting values, so 4 lives and sub-level 0 show that nothing of Bob's slot
  // was taken over.
  EXPECT_EQ(app->career.CurrentPlayer().lives, 4);
  EXPECT_EQ(app->career.subLevel, 0);
  EXPECT_EQ(Bytes(FilePath()), before) << "loading never writes";
  EXPECT_EQ(app->effects.size(), 2u) << "each click sounds";

  // From the results panel: the panel and the board stay.
  LevelBoard board(app.get());
  app->board = &board;
  // Return is handled by the same method as the slots, told apart by its id, and in storing mode
  // it must not store.
  Open(*app, true)->OnSlotClicked(SaveSlotDialog::kReturnId);
  app->board = nullptr;
  EXPECT_EQ(app->FindDialog(0), nullptr);
  EXPECT_FALSE(board.leaving);
  EXPECT_EQ(Bytes(FilePath()), before);
}

// The file goes bad after it was read at start: the slots the profiles hold
// stand in, the bad file is kept aside, and every slot is written again.
TEST_P(SaveSlotDialogTest, AnUnreadableFileLosesNoSlot) {
  {
    auto app = NewApp("Bob");
    WonSubLevel(app->career, 0, 7, 3, 40);
    Open(*app, true)->OnSlotClicked(3);
    app->career.currentPlayerName = "Ann";
    WonSubLevel(app->career, 0, 2, 4, 20);
    Open(*app, true)->OnSlotClicked(1);
  }
  // Made before the file is spoiled, because its profiles have to read the good slots first.
  auto app = NewApp();
  const std::string bad = "garbage, not a players file";
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bad;

  WonSubLevel(app->career, 0, 4, 4, 80);
  SaveSlotDialog* dialog = Open(*app, true);
  EXPECT_FALSE(lastRead);
  EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
  EXPECT_EQ(dialog->slotButtons[1]->mLabel, "Home Town, Day 3, 4 Lives, $20") << "known from the start";
  dialog->OnSlotClicked(5);
  // Bob's slot is written again too, although Ann is the current player, so the rebuilt file
  // covers all profiles.
  EXPECT_EQ(SlotsInFile(), (std::vector<std::string>{"Bob 3 Home Town, Day 8, 3 Lives, $40 7",
                                                     "Ann 1 Home Town, Day 3, 4 Lives, $20 2",
                                                     "Ann 5 Home Town, Day 5, 4 Lives, $80 4"}));
  EXPECT_EQ(Bytes(FilePath().string() + ".damaged-1"), bad) << "the bad file is kept byte for byte";

  // Read when the dialog opened, bad by the time a slot is stored.
  dialog = Open(*app, true);
  // Storing has to read the file again and cannot rely on the good read made when the dialog
  // opened.
  ASSERT_TRUE(lastRead);
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << bad;
  dialog->OnSlotClicked(6);
  // Bob's slot 3 and Ann's 1, 5 and 6.
  EXPECT_EQ(SlotsInFile().size(), 4u);
  // The number goes up, so the copy kept the first time is not overwritten.
  EXPECT_EQ(Bytes(FilePath().string() + ".damaged-2"), bad);
}

// The name function gives the two runs readable names instead of numbers.
INSTANTIATE_TEST_SUITE_P(ContainerAndPlain, SaveSlotDialogTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Container" : "Plain"; });

TEST(SaveSlotDialogLayout, SlotsStandInAColumnAboveReturn) {
  // This test has no fixture, so it clears the art globals itself, before the dialog is made.
  UnboundArt art;
  GameTest::TestGameApp app;
  SaveSlotDialog dialog("", "", &app);
  dialog.Resize(136, 5, 528, 590);
  Zuvi::DialogButton* back = dialog.mYesButton;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->mLabel, "Return");
  EXPECT_EQ(back->mId, SaveSlotDialog::kReturnId);
  // The return button's lower edge lies at 555.
  EXPECT_EQ(back->mY + back->mHeight, 5 + 590 - 40) << "above the bottom inset";
  // Walks up from the return button: each slot's lower edge plus a gap of 5 must meet the top of
  // the button below it.
  int below = back->mY;
  for (int id = 9; id >= 0; --id) {
    const Zuvi::DialogButton* slot = dialog.slotButtons[id];
    EXPECT_EQ(slot->mId, id);
    EXPECT_EQ(slot->mLabel, "Empty slot");
    EXPECT_EQ(slot->mX, back->mX);
    EXPECT_EQ(slot->mWidth, back->mWidth);
    EXPECT_EQ(slot->mHeight, back->mHeight);
    EXPECT_EQ(slot->mY + slot->mHeight + 5, below) << id;
    below = slot->mY;
  }
  // Eleven equal buttons and ten gaps of 5 end at 555, so the top slot starts at 505 less 11
  // heights. Staying below 25 from the top edge therefore allows a whole button height of at most
  // 43.
  EXPECT_GT(dialog.slotButtons[0]->mY, 5 + 20) << "the column fits inside the top inset";
}

}  // namespace
