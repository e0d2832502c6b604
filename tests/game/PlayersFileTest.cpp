// The players file, in the save container and as the plain file: what is
// written and read back, the slots' results, the first run, and damaged or
// unreadable files, which are kept.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <sstream>

#include "GameFixture.h"
#include "GameTestKit.h"
#include "framework/resources/DataPack.h"
#include "game/career/CareerData.h"
#include "game/career/SaveSlot.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"

namespace {

// One name serves both forms: the entry inside the save container, and the path of the plain file
// under the test's root folder.
const char kEntry[] = "saved/playerslots.xml";

// Each test runs twice: with the parameter true the players are kept in the save container, with
// false in the plain XML file. The helpers hide the difference, so a test body speaks only of the
// file and its document.
class PlayersFile : public SaveFolderTest, public ::testing::WithParamInterface<bool> {
 protected:

  // An application as the game starts it, reading the same folders.
  std::unique_ptr<GameTest::TestGameApp> NewApp() {
    // Each application stands for one run of the game. Two of them share nothing of the career but
    // what lies on disk, so making a new one after a save tests what was really written.
    auto app = std::make_unique<GameTest::TestGameApp>();
    app->useDataPacks = GetParam();
    app->appFolder = (root / "save").string() + "/";
    return app;
  }
  std::filesystem::path FilePath() const { return GetParam() ? root / "save" / "players.sav" : root / kEntry; }
  // Binary mode keeps the bytes exact for the comparisons with files kept aside. A file that
  // cannot be opened gives an empty string.
  static std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The players document as written.
  std::string DocumentText() const {
    if (!GetParam()) return Bytes(FilePath());
    Zuvi::DataPack pack;
    EXPECT_TRUE(pack.Open(FilePath().string()));
    // The pointer itself marks failure: if ReadEntry leaves it at kMissing, no entry was read. On
    // success it points to a new buffer of the given size, which the caller must release with
    // std::free.
    static char kMissing[] = "error";
    char* data = kMissing;
    int size = 5;
    pack.ReadEntry(data, size, kEntry);
    if (data == kMissing) return "";
    std::string text(data, size);
    std::free(data);
    return text;
  }
  void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // A test may plant its file before any save has made the folder. The temporary stream below
    // closes at the end of its statement, so the bytes are written out before the game reads them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

};

// In memory the names are Windows-1252, where \xE9 is one byte; the document is UTF-8, where the
// same letter is \xC3\xA9. The test checks the written text first and then what a new application
// makes of it.
TEST_P(PlayersFile, PlayersSlotsAndCurrentPlayerRoundTrip) {
  {
    auto app = NewApp();
    CareerData& career = app->career;
    career.AddPlayer("Ann");
    career.AddPlayer("");
    career.AddPlayer("Ren\xE9");
    PlayerProfile& ann = *career.players[0];
    ann.tutorialsSeen = {0, 13};
    ann.upgrades = {{"A", 2}, {"B", 1}};
    ann.lives = 2;
    ann.cash = 500;
    ann.points = 1234;
    // Twelve results fill the first row and two more go into the second, so [1][0] and [1][1] are
    // passed. With [1][2] open, 15 results have been reached.
    for (int k = 0; k < 14; ++k) ann.results[k / 12][k % 12] = RESULT_PASSED;
    ann.results[1][2] = RESULT_OPEN;
    // The slot is a copy of the player as he stands now, so it must be stored after all the fields
    // above are set.
    ann.storedSlots.push_back(SaveSlot::Store(ann, 3, "Seaside - Day 3").ToXml());
    PlayerProfile& rene = *career.players[2];
    rene.storedSlots.push_back(SaveSlot::Store(rene, 0, "Caf\xE9").ToXml());
    career.currentPlayerName = "Ren\xE9";
    ASSERT_TRUE(career.SavePlayers(kEntry));
  }
  const std::string document = DocumentText();
  EXPECT_NE(document.find("encoding=\"UTF-8\""), std::string::npos);
  EXPECT_NE(document.find("tutorial=\"0,13,\""), std::string::npos) << document;
  EXPECT_NE(document.find("upgrades=\"A,2;B,1;\""), std::string::npos) << document;
  EXPECT_NE(document.find("current=\"Ren\xC3\xA9\""), std::string::npos) << document;
  EXPECT_NE(document.find("\"Caf\xC3\xA9\""), std::string::npos) << document;
  // The quote after \xE9 makes this a search for a name ending in the raw byte, which the UTF-8
  // form ending in \xA9 cannot match.
  EXPECT_EQ(document.find("\xE9\""), std::string::npos) << "no Windows-1252 byte in the file";

  auto app = NewApp();
  CareerData& career = app->career;
  ASSERT_TRUE(career.LoadDefaultPlayers());
  EXPECT_FALSE(career.noCurrentPlayer);
  EXPECT_EQ(career.currentPlayerName, "Ren\xE9");
  ASSERT_EQ(career.PlayerNames(), (std::vector<std::string>{"Ann", "Ren\xE9"})) << "the nameless player is not kept";
  // The live career starts afresh: only the slots carry it over.
  const PlayerProfile& ann = *career.players[0];
  EXPECT_EQ(ann.cash, 0);
  EXPECT_EQ(ann.lives, 4);
  EXPECT_TRUE(ann.upgrades.empty());
  ASSERT_EQ(ann.storedSlots.size(), 1u);
  TiXmlDocument slotDocument;
  // A stored slot is kept as XML text, so its values can be checked only after it is parsed again.
  slotDocument.Parse(ann.storedSlots[0].c_str());
  SaveSlot slot;
  ASSERT_TRUE(SaveSlot::Read(*slotDocument.RootElement(), ann.name, slot));
  EXPECT_EQ(slot.id, 3);
  EXPECT_EQ(slot.label, "Seaside - Day 3");
  EXPECT_EQ(slot.owner, "Ann");
  EXPECT_EQ(slot.tutorialsSeen, (std::vector<int32_t>{0, 13}));
  EXPECT_EQ(slot.upgrades, (std::vector<UpgradeEntry>{{"A", 2}, {"B", 1}}));
  EXPECT_EQ(slot.lives, 2);
  EXPECT_EQ(slot.cash, 500);
  EXPECT_EQ(slot.points, 1234);
  // The count covers the 14 passed results and the open one.
  EXPECT_EQ(slot.careerLevel, 15);
  // Only the count is stored, so an open result cannot be told from a passed one. A count of 15
  // makes indexes 0 to 14 passed, and index 14 is [1][2]; the next, [1][3], becomes the open one.
  EXPECT_EQ(slot.results[1][2], RESULT_PASSED) << "rebuilt from the count";
  EXPECT_EQ(slot.results[1][3], RESULT_OPEN);

  // He was added third, but the nameless player before him was dropped, so he is now at index 1.
  const PlayerProfile& rene = *career.players[1];
  ASSERT_EQ(rene.storedSlots.size(), 1u);
  // Parse adds to what the document already holds. Without the Clear, the first root element would
  // still be Ann's slot.
  slotDocument.Clear();
  slotDocument.Parse(rene.storedSlots[0].c_str());
  ASSERT_TRUE(SaveSlot::Read(*slotDocument.RootElement(), rene.name, slot));
  EXPECT_EQ(slot.label, "Caf\xE9");

  // Saving again writes the slots unchanged.
  ASSERT_TRUE(career.SavePlayers(kEntry));
  EXPECT_EQ(DocumentText(), document);
}

TEST_P(PlayersFile, AFirstRunMakesTheFileAndAsksForAName) {
  auto app = NewApp();
  ASSERT_FALSE(std::filesystem::exists(FilePath()));
  ASSERT_TRUE(app->career.LoadDefaultPlayers());
  EXPECT_TRUE(std::filesystem::exists(FilePath()));
  EXPECT_TRUE(app->career.noCurrentPlayer);
  EXPECT_EQ(app->career.PlayerNames(), (std::vector<std::string>{"New Player"})) << "made by asking for the current";
  // The placeholder player lives in memory only as far as the current name goes: the file still
  // names nobody, which is what makes the game ask.
  EXPECT_NE(DocumentText().find("<Players current=\"\""), std::string::npos) << DocumentText();
}

// Two applications have the same file loaded. The second stores a slot and saves, and the first
// must pick it up from the disk by reloading, without loading everything anew.
TEST_P(PlayersFile, SlotsAreReloadedForTheCurrentPlayer) {
  auto first = NewApp();
  ASSERT_TRUE(first->career.LoadDefaultPlayers());
  auto second = NewApp();
  ASSERT_TRUE(second->career.LoadDefaultPlayers());
  // The other copy stores a slot for the same player.
  PlayerProfile& player = second->career.CurrentPlayer();
  player.storedSlots.push_back(SaveSlot::Store(player, 5, "Later").ToXml());
  ASSERT_TRUE(second->career.SavePlayers(kEntry));

  ASSERT_TRUE(first->career.ReloadPlayerSlots(kEntry));
  ASSERT_EQ(first->career.CurrentPlayer().storedSlots.size(), 1u);
  EXPECT_NE(first->career.CurrentPlayer().storedSlots[0].find("Later"), std::string::npos);
}

TEST_P(PlayersFile, ADamagedFileIsKeptAsideAndTheGameStartsAfresh) {
  // Three kinds of damage: bytes that are neither a container nor XML, an empty file, and XML
  // whose elements are never closed. In the container run the same bytes stand where the container
  // should be.
  std::vector<std::string> damaged = {"garbage \x01\x02 not a players file", "", "<Players><Player name=\"x\">"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    // This replaces the good file that the round before left behind.
    WriteBytes(FilePath(), damaged[i]);
    log.clear();
    auto app = NewApp();
    ASSERT_TRUE(app->career.LoadDefaultPlayers()) << i;
    EXPECT_TRUE(app->career.noCurrentPlayer) << i;
    // The folder is kept between rounds, so the names already taken push the number up: the first
    // file ends in 1, the second in 2, the third in 3. No earlier copy may be overwritten.
    const auto aside = FilePath().string() + ".damaged-" + std::to_string(i + 1);
    EXPECT_EQ(Bytes(aside), damaged[i]) << "kept byte for byte under a fresh name";
    EXPECT_NE(log.find(FilePath().filename().string() + ".damaged-" + std::to_string(i + 1)), std::string::npos)
        << log;
    EXPECT_NE(DocumentText().find("<Players"), std::string::npos) << "a new file in its place";
  }
}

TEST_P(PlayersFile, ADocumentTooDeepOrWideIsKeptAsideBeforeItIsRead) {
  // The deep text nests 100,000 elements, which a parser that calls itself for each level would
  // need as many stack frames to read.
  std::string deep = "<Players current=\"Ann\">";
  for (int i = 0; i < 100000; ++i) deep += "<Player>";
  std::string wide = "<Players current=\"Ann\"><Player name=\"Ann\"";
  // Every attribute has its own name, so none is a repeat. The wide document is well formed, and
  // only its size can get it refused.
  for (int i = 0; i < 100000; ++i) wide += " a" + std::to_string(i) + "=\"1\"";
  wide += "/></Players>";
  const std::string texts[] = {deep, wide};
  int kept = 0;
  for (const std::string& text : texts) {
    // Raw text in place of a container would be refused for that alone, and the document's shape
    // would never be tested.
    if (GetParam()) {
      // A sound container holding the hostile document.
      std::filesystem::create_directories(FilePath().parent_path());
      ASSERT_TRUE(Zuvi::WriteSingleEntryPack(FilePath().string(), kEntry, "", text));
    } else {
      WriteBytes(FilePath(), text);
    }
    // In the container run these are the packed bytes, so the whole container must survive and not
    // just the document within it.
    const std::string before = Bytes(FilePath());
    auto app = NewApp();
    ASSERT_TRUE(app->career.LoadDefaultPlayers());
    EXPECT_TRUE(app->career.noCurrentPlayer);
    ++kept;
    EXPECT_EQ(Bytes(FilePath().string() + ".damaged-" + std::to_string(kept)), before) << "kept byte for byte";
    EXPECT_NE(DocumentText().find("<Players"), std::string::npos) << "a new file in its place";
  }
}

TEST_P(PlayersFile, AnUnreadableFileIsKeptAndNeverWrittenOver) {
  {
    auto app = NewApp();
    app->career.AddPlayer("Ann");
    app->career.currentPlayerName = "Ann";
    ASSERT_TRUE(app->career.SavePlayers(kEntry));
  }
  const std::string saved = Bytes(FilePath());
  const std::string resolved = FilePath().string();
  const auto name = FilePath().filename();
  // Only the exact file name is made to fail, so the copy kept aside under a longer name stays
  // readable. The hook outlives this call and therefore takes its values by copy.
  auto failReads = [&](bool renames) {
    Platform::SetFileFaultHook([=](Platform::FileOp op, const std::string& path) {
      if (std::filesystem::path(path).filename() != name) return false;
      return op == Platform::FileOp::Open || op == Platform::FileOp::Read ||
             (renames && op == Platform::FileOp::Rename);
    });
  };

  // Neither read nor moved: the file stays as it is and nothing is written.
  failReads(true);
  auto stuck = NewApp();
  EXPECT_FALSE(stuck->career.LoadDefaultPlayers());
  stuck->career.AddPlayer("Bob");
  // The file could be neither read nor moved away, so it may still hold good players. Writing Bob
  // now would destroy them, and the save has to refuse.
  EXPECT_FALSE(stuck->career.SavePlayers(kEntry));
  Platform::SetFileFaultHook(nullptr);
  // The refusal belongs to the application that failed to load, and it lasts even though reads
  // work again.
  EXPECT_FALSE(stuck->career.SavePlayers(kEntry)) << "not even once the file reads again";
  EXPECT_EQ(Bytes(FilePath()), saved);

  // Unreadable but movable: kept aside whole, and the game goes on.
  failReads(false);
  auto app = NewApp();
  // The result is kept and checked only after the hook is gone, so that faults no longer touch the
  // reads that follow.
  bool loaded = app->career.LoadDefaultPlayers();
  Platform::SetFileFaultHook(nullptr);
  EXPECT_FALSE(loaded) << "the new file cannot be read either while reads fail";
  EXPECT_EQ(Bytes(resolved + ".damaged-1"), saved);
  // The next run reads the new file and finds only the default player; Ann is still in the copy
  // kept aside.
  auto next = NewApp();
  ASSERT_TRUE(next->career.LoadDefaultPlayers());
  EXPECT_EQ(next->career.PlayerNames(), (std::vector<std::string>{"New Player"}));
}

// Players whose names are one in the game: the same name written twice, a
// name written 10,000 times, and two UTF-8 names that Windows-1252 cannot
// tell apart.  Each becomes one player holding all its slots, and saving
// writes every slot once, however often it is done.
TEST_P(PlayersFile, PlayersOfOneNameAreOneAndSavingNeverGrowsTheFile) {
  // The third case uses two letters that Windows-1252 lacks. Both turn into a question mark, so
  // the two names meet as "Zo?".
  struct Case {
    const char* what;
    std::vector<std::string> names;  // one Player element each, with two slots
    std::vector<std::string> players;
  } cases[] = {
      {"twice", {"Ann", "Bob", "Ann"}, {"Ann", "Bob"}},
      {"10,000 times", std::vector<std::string>(10000, "Ann"), {"Ann"}},
      {"collapsing", {"Zo\xC4\x80", "Zo\xC4\x81"}, {"Zo?"}},
  };
  for (const Case& c : cases) {
    TiXmlDocument document;
    document.Parse("<Players/>");
    // The current player is the first name, which is also the one that is repeated or collapses,
    // so the reload at the end deals with a merged player.
    document.RootElement()->SetAttribute("current", c.names[0]);
    int slotId = 0;
    for (const std::string& name : c.names) {
      TiXmlElement player("Player");
      player.SetAttribute("name", name);
      for (int k = 0; k < 2; ++k, ++slotId) {
        TiXmlElement slot("Slot");
        // Ids must stay within 0 to 9 to be valid, so they repeat, while the number in the name
        // keeps every slot distinct. Slots of one player with equal ids must all be kept.
        slot.SetAttribute("id", slotId % 10);
        slot.SetAttribute("name", "slot " + std::to_string(slotId));
        player.InsertEndChild(slot);
      }
      document.RootElement()->InsertEndChild(player);
    }
    {
      auto writer = NewApp();
      // The document is written directly, past the career's list of players, so that the repeated
      // elements really reach the file.
      ASSERT_TRUE(writer->career.WritePlayersDocument(kEntry, document)) << c.what;
    }
    auto app = NewApp();
    ASSERT_TRUE(app->career.LoadDefaultPlayers()) << c.what;
    EXPECT_EQ(app->career.PlayerNames(), c.players) << c.what;
    size_t held = 0;
    for (const auto& player : app->career.players) held += player->storedSlots.size();
    // Each element brought two slots. In the first case that makes 6: four for Ann from her two
    // elements and two for Bob.
    EXPECT_EQ(held, c.names.size() * 2) << c.what << ": no slot is lost";
    const size_t current = app->career.CurrentPlayer().storedSlots.size();
    // Several saves are needed, since slots written once per repeated element would add up from
    // one save to the next.
    for (int save = 0; save < 3; ++save) {
      ASSERT_TRUE(app->career.SavePlayers(kEntry)) << c.what;
      const std::string written = DocumentText();
      size_t slots = 0;
      for (size_t at = written.find("<Slot"); at != std::string::npos; at = written.find("<Slot", at + 1)) ++slots;
      EXPECT_EQ(slots, c.names.size() * 2) << c.what << " after save " << save;
    }
    // Reloading must gather the current player's slots as the first load did. Slots added to those
    // already held would raise the count.
    ASSERT_TRUE(app->career.ReloadPlayerSlots(kEntry));
    EXPECT_EQ(app->career.CurrentPlayer().storedSlots.size(), current) << c.what << ": reloaded from every element";
    std::filesystem::remove(FilePath());
  }
}

// Save containers that cannot be read, each kept aside byte for byte while
// the game starts as on a first run.
TEST_P(PlayersFile, EveryUnreadableContainerIsKeptAsideAndTheGameStartsAfresh) {
  // The plain file has no header or index, so this test has nothing to damage in that run.
  if (!GetParam()) GTEST_SKIP() << "the container's own damages";
  std::string good;
  {
    auto app = NewApp();
    app->career.AddPlayer("Ann");
    app->career.currentPlayerName = "Ann";
    ASSERT_TRUE(app->career.SavePlayers(kEntry));
    good = Bytes(FilePath());
  }
  // A container whose one entry has the given index attributes.
  auto container = [&](const std::string& name, const std::string& realSize) {
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Players current=\"Ann\"/>";
    // The name and unpacked size come from the caller while the packed size is the true one, so
    // each made container is wrong in just the value under test.
    const std::string index = "<?xml version=\"1.0\"?><root><file name=\"" + name + "\" real_size=\"" + realSize +
                              "\" size=\"" + std::to_string(Zuvi::PackedSize(text)) +
                              "\" position=\"0\" path=\"\"/></root>";
    const std::string scratch = (root / "scratch.sav").string();
    Zuvi::DataPack pack;
    EXPECT_TRUE(pack.Write(index, {text}, scratch));
    const std::string bytes = Bytes(scratch);
    std::filesystem::remove(scratch);
    return bytes;
  };
  // The text inside a made container is 62 characters long, so the one naming another entry is
  // wrong only in its name. The last case claims 4294967295 bytes, the largest 32-bit size, for
  // the same short text.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"plain XML", "<?xml version=\"1.0\"?><Players current=\"Ann\"><Player name=\"Ann\"/></Players>"},
      {"header cut short", good.substr(0, 6)},
      {"index names another entry", container("saved/other.xml", "62")},
      {"entry of 4 GB", container(kEntry, "4294967295")},
  };
  int kept = 0;
  for (const Case& c : cases) {
    WriteBytes(FilePath(), c.bytes);
    auto app = NewApp();
    EXPECT_TRUE(app->career.LoadDefaultPlayers()) << c.what;
    EXPECT_TRUE(app->career.noCurrentPlayer) << c.what;
    EXPECT_EQ(app->career.PlayerNames(), (std::vector<std::string>{"New Player"})) << c.what;
    // The count goes up with every case because the copies from earlier cases stay in the folder.
    EXPECT_EQ(Bytes(FilePath().string() + ".damaged-" + std::to_string(++kept)), c.bytes) << c.what;
    EXPECT_NE(DocumentText().find("<Players"), std::string::npos) << c.what << ": a readable file in its place";
  }
  EXPECT_TRUE(boxes.Boxes().empty()) << "every fresh file was written";
}

// A damaged file on a full disk: it is kept aside, the game starts afresh
// from memory, and the player is told once that nothing can be saved.
TEST_P(PlayersFile, OnAFullDiskTheDamagedFileIsKeptAndThePlayerToldOnce) {
  const std::string damaged = "<Players><Player name=\"Ann\">";
  WriteBytes(FilePath(), damaged);
  const auto name = FilePath().filename().string();
  // Writes fail for every file whose name begins with the players file's name, so a file written
  // beside it under a longer name fails too. Renaming still works, which is how the damaged file
  // can be kept aside on a full disk.
  Platform::SetFileFaultHook([=](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::Write && std::filesystem::path(path).filename().string().rfind(name, 0) == 0;
  });
  auto app = NewApp();
  // Loading reports failure because the fresh file could not be written, yet the career is usable
  // from memory.
  EXPECT_FALSE(app->career.LoadDefaultPlayers());
  EXPECT_TRUE(app->career.noCurrentPlayer) << "asked for a name as on a first run";
  app->career.AddPlayer("Bob");
  app->career.currentPlayerName = "Bob";
  EXPECT_FALSE(app->career.SavePlayers(kEntry));
  EXPECT_FALSE(app->career.SavePlayers(kEntry));
  EXPECT_EQ(Bytes(FilePath().string() + ".damaged-1"), damaged);
  // The failed load and both failed saves lead to a single message box between them.
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "told once";
  EXPECT_NE(boxes.Boxes()[0].text.find("cannot be saved"), std::string::npos);

  Platform::SetFileFaultHook(nullptr);
  // A failed write does not lock the application out of saving, unlike a file that could be
  // neither read nor moved. The same run saves Bob as soon as writing works.
  ASSERT_TRUE(app->career.SavePlayers(kEntry)) << "written once the disk has room";
  auto next = NewApp();
  ASSERT_TRUE(next->career.LoadDefaultPlayers());
  EXPECT_EQ(next->career.currentPlayerName, "Bob");
  EXPECT_EQ(Bytes(FilePath().string() + ".damaged-1"), damaged);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// The suffix shows in the test names which form of the file a failure belongs to.
INSTANTIATE_TEST_SUITE_P(ContainerAndPlain, PlayersFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Container" : "Plain"; });

TEST(SaveSlots, ResultsAreRebuiltFromTheSubLevelsReached) {
  // An empty count reads as 0, which leaves the very first result open. With 48 all results are
  // passed and there is no next one to open.
  struct Case {
    const char* careerLevel;
    int passed;  // results 0..passed-1 passed, the next open
  } cases[] = {{"0", 0}, {"5", 5}, {"14", 14}, {"48", 48}, {"", 0}};
  for (const Case& c : cases) {
    TiXmlDocument document;
    document.Parse((std::string("<Slot id=\"2\" career_level=\"") + c.careerLevel + "\"/>").c_str());
    SaveSlot slot;
    ASSERT_TRUE(SaveSlot::Read(*document.RootElement(), "Ann", slot));
    for (int k = 0; k < 48; ++k) {
      int want = k < c.passed ? RESULT_PASSED : k == c.passed ? RESULT_OPEN : RESULT_LOCKED;
      EXPECT_EQ(slot.results[k / 12][k % 12], want) << c.careerLevel << " result " << k;
    }
    EXPECT_EQ(slot.lives, 0);
    EXPECT_TRUE(slot.tutorialsSeen.empty());
  }
  // Storing counts the results that are open or passed.
  PlayerProfile player("Ann");
  player.results[0][0] = RESULT_PASSED;
  player.results[0][1] = RESULT_OPEN;
  // This result is far from the others, with locked ones between. The count goes by how many are
  // reached and not by the furthest, so it is 3.
  player.results[2][5] = RESULT_PASSED;
  EXPECT_EQ(SaveSlot::Store(player, 0, "").careerLevel, 3);
}

// An item counts only once its separator follows, so "0,13" keeps just the 0. Within an upgrade
// the last two fields count: "x,y,3" gives y and 3, and a lone 7 gives an empty name.
TEST(SaveSlots, ListsNeedTheirFinalSeparatorAndIdsStayInRange) {
  struct Case {
    const char* tutorial;
    const char* upgrades;
    std::vector<int32_t> tutorials;
    std::vector<UpgradeEntry> entries;
  } cases[] = {
      {"0,13,", "A,2;B,1;", {0, 13}, {{"A", 2}, {"B", 1}}},
      {"0,13", "A,2;B,1", {0}, {{"A", 2}}},
      {"", "7;x,y,3;", {}, {{"", 7}, {"y", 3}}},
  };
  for (const Case& c : cases) {
    TiXmlDocument document;
    document.Parse((std::string("<Slot id=\"9\" tutorial=\"") + c.tutorial + "\" upgrades=\"" + c.upgrades + "\"/>")
                       .c_str());
    SaveSlot slot;
    ASSERT_TRUE(SaveSlot::Read(*document.RootElement(), "", slot));
    EXPECT_EQ(slot.tutorialsSeen, c.tutorials) << c.tutorial;
    EXPECT_EQ(slot.upgrades, c.entries) << c.upgrades;
  }
  // Slot ids run from 0 to 9; the 9 used above is the highest accepted, and these two lie just
  // outside.
  for (const char* id : {"-1", "10"}) {
    TiXmlDocument document;
    document.Parse((std::string("<Slot id=\"") + id + "\" name=\"kept\"/>").c_str());
    SaveSlot slot;
    EXPECT_FALSE(SaveSlot::Read(*document.RootElement(), "", slot)) << id;
    // The element does carry a name, so the empty label shows that a refused slot is left without
    // it.
    EXPECT_EQ(slot.label, "") << id;
  }
}

}  // namespace
