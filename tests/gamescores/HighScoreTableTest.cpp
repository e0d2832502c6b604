// The game's high-score table: the local table in its save container, the
// ranking and paging, the online views from the local SOAP test server
// through the registered services library, and the first run's registration
// of that library.
#include <gtest/gtest.h>
#include "ScoresFixture.h"

namespace {

using namespace ScoresTest;

// --- the local table ------------------------------------------------------------

using LocalTable = ScoresFolder;

// Saves through one table object and checks the result in three ways: rows read back by a second
// object, the parsed XML of the entry, and the bytes of the whole container. The name with an
// accent, an ampersand and angle brackets has to survive both the change of character set and the
// XML escaping.
TEST_F(LocalTable, RoundTripsThroughItsContainerInReportOrder) {
  // The fixture must start without a container, or the load below would not show that a missing
  // one is created.
  ASSERT_FALSE(fs::exists(Container()));
  EXPECT_TRUE(table.Load(kTable));
  EXPECT_TRUE(table.entries.empty());
  EXPECT_TRUE(fs::exists(Container())) << "a missing container is made on the first load";

  // The day is taken before and after the reports, because midnight UTC may pass between them; a
  // stored date may match either one.
  const auto before = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  table.Report("Posy", 120);
  table.Report("Zo\xEB & <Co>", 300);  // Windows-1252 and markup in a name
  table.Report("Posy", 120);
  const auto after = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());

  // A second object has nothing in memory, so the rows it shows can only have come from disk.
  HighScoreTable fresh(app.get());
  ASSERT_TRUE(fresh.Load(kTable));
  // Rows stay in the order they were reported, not ranked, and the two equal reports of 120 remain
  // two entries.
  EXPECT_EQ(Rows(fresh.entries), (std::vector<Row>{{"Posy", 120}, {"Zo\xEB & <Co>", 300}, {"Posy", 120}}));
  // Every entry carries the day of its report, UTC.
  for (const HighScoreEntry& e : fresh.entries)
    EXPECT_TRUE(DateOf(e) == Ymd(before) || DateOf(e) == Ymd(after)) << e.day << "." << e.month << "." << e.year;
  // The date is taken from the loaded entry instead of the clock, so the attribute check below
  // holds even when midnight falls during the test.
  const auto [day, month, year] = DateOf(fresh.entries[1]);

  // The entry: UTF-8 names, the attributes in their order.
  const std::string text = ContainerEntry(Container(), kTable);
  TiXmlDocument document;
  document.Parse(text.c_str());
  ASSERT_FALSE(document.Error()) << text;
  // The second Score element is the one with the special characters, as the file keeps report
  // order.
  const TiXmlElement* second = document.FirstChildElement("Scores")->FirstChildElement("Score")->NextSiblingElement();
  std::vector<std::string> attributes;
  for (const TiXmlAttribute* a = second->FirstAttribute(); a; a = a->Next())
    attributes.push_back(std::string(a->Name()) + "=" + a->ValueStr());
  // The byte EB of the Windows-1252 name is stored as the UTF-8 pair C3 AB. The ampersand and
  // brackets appear plain here because the parser has already undone their escaping.
  EXPECT_EQ(attributes, (std::vector<std::string>{"name=Zo\xC3\xAB & <Co>", "count=300", "day=" + std::to_string(day),
                                                  "month=" + std::to_string(month), "year=" + std::to_string(year)}));
  EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos);

  // The container is exactly the one this index and entry make.
  TiXmlDocument index;
  // The index lists one file, with its folder and name held apart. The real size is the length of
  // the XML text, the size is its packed length, and the position is 0 because no other entry
  // comes before it.
  index.Parse(("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><file name=\"highscores.xml\" real_size=\"" +
               std::to_string(text.size()) + "\" size=\"" + std::to_string(Zuvi::PackedSize(text)) +
               "\" position=\"0\" path=\"saved/\" /></root>")
                  .c_str());
  Zuvi::DataPack expected;
  // Writing the same index and text through DataPack gives the reference file. Comparing bytes
  // also catches an extra entry or a changed attribute order, which a read-back would let through.
  ASSERT_TRUE(expected.Write(Zuvi::XmlDocumentToText(index), {text}, (root / "expected.sav").string()));
  EXPECT_EQ(ReadBytes(Container()), ReadBytes(root / "expected.sav"));
}

TEST_F(LocalTable, PlainFileWithoutContainers) {
  app->useDataPacks = false;
  EXPECT_TRUE(table.Load(kTable)) << "a missing plain table is an empty one";
  EXPECT_TRUE(table.entries.empty());
  table.Report("Posy", 80);
  EXPECT_FALSE(fs::exists(Container()));
  // The search text fixes the order of the attributes as well: name directly after the tag, then
  // count.
  EXPECT_NE(ReadBytes(root / "work" / "saved" / "highscores.xml").find("<Score name=\"Posy\" count=\"80\""),
            std::string::npos);
  EXPECT_EQ(LocalRows(), (std::vector<Row>{{"Posy", 80}}));
}

// A table that is there but cannot be read is moved aside, never written
// over; a container without the entry is an empty table.
TEST_F(LocalTable, UnreadableTableIsKeptAsideAndANewOneBegins) {
  // Builds the bytes of a container with a single entry. The pack can only be written to a file,
  // so a temporary one is made, read and removed, and each case then places the bytes itself.
  auto container = [](const std::string& entryName, const std::string& text) {
    std::string error;
    Zuvi::DataPack pack;
    std::string path = "made.sav";
    EXPECT_TRUE(pack.Write(Zuvi::MakeIndexText({entryName}, {text}, error), {text}, path));
    std::string bytes = ReadBytes(path);
    fs::remove(path);
    return bytes;
  };
  std::string damagedBlock = container(kTable, "<Scores><Score name=\"A\" count=\"1\"/></Scores>");
  // The only entry's block ends the file, so the last byte belongs to it. XOR with a nonzero value
  // changes that byte whatever it was.
  damagedBlock.back() ^= 0x55;  // the entry's block no longer inflates
  struct Case {
    const char* what;
    bool containers;
    std::string bytes;
    bool movedAside;
  } cases[] = {
      {"no container at all", true, "\x13\x37 not a container", true},
      {"entry block damaged", true, damagedBlock, true},
      {"entry no XML", true, container(kTable, "scores: 12"), true},
      {"entry of another document", true, container(kTable, "<Players current=\"\"/>"), true},
      {"entry nested far too deep", true, container(kTable, "<Scores>" + Repeat("<a>", 200000)), true},
      {"container without the entry", true, container("saved/playerslots.xml", "<Players/>"), false},
      {"plain file broken", false, "<Scores><Score name=\"A\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app->useDataPacks = c.containers;
    const fs::path file = c.containers ? Container() : root / "work" / "saved" / "highscores.xml";
    // Both folders are emptied for each case, so the first free name for a moved table is again
    // the one ending in damaged-1.
    fs::remove_all(root / "save");
    fs::remove_all(root / "work" / "saved");
    fs::create_directories(root / "save");
    WriteBytes(file, c.bytes);
    log.clear();

    HighScoreTable loaded(app.get());
    // The stale row tells two outcomes apart: a damaged table clears the entries, while a
    // container that merely lacks the entry leaves them as they were.
    loaded.entries = Entries({{"stale", 1}});
    loaded.Load(kTable);
    EXPECT_EQ(loaded.entries.empty(), c.movedAside) << "moved aside: a new table; no entry: entries unchanged";

    // The same table object reports in every case. A single row in the file shows that neither the
    // damaged content nor a report from an earlier case was carried over.
    table.Report("Posy", 90);
    EXPECT_EQ(LocalRows(), (std::vector<Row>{{"Posy", 90}}));
    const fs::path aside = file.string() + ".damaged-1";
    if (c.movedAside) {
      // The moved file must hold the damaged bytes unchanged, so that nothing of the player's old
      // table is lost.
      EXPECT_EQ(ReadBytes(aside), c.bytes);
      EXPECT_NE(log.find(".damaged-1"), std::string::npos) << log;
    } else {
      EXPECT_FALSE(fs::exists(aside));
    }
  }
}

TEST_F(LocalTable, DamagedTableThatCannotBeMovedIsNeverWritten) {
  WriteBytes(Container(), "damaged");
  // Only the first rename fails: the one that would move the table aside.
  auto renames = std::make_shared<int>(0);
  // The counter goes up only for renames, since the test of the operation comes first; it reads 0
  // at the first rename and that one fails. Later renames and all writes would succeed, so an
  // unchanged file proves that Report held back, not that its write failed. The shared pointer
  // keeps one count even if the hook is copied.
  Platform::SetFileFaultHook(
      [renames](Platform::FileOp op, const std::string&) { return op == Platform::FileOp::Rename && (*renames)++ == 0; });
  table.Report("Posy", 90);
  EXPECT_EQ(ReadBytes(Container()), "damaged");
  EXPECT_NE(log.find("is not written"), std::string::npos) << log;
}

TEST_F(LocalTable, FailedWriteKeepsTheOldTable) {
  for (bool containers : {true, false}) {
    SCOPED_TRACE(containers ? "container" : "plain file");
    app->useDataPacks = containers;
    // The old table has to be seeded before the hook is set, as seeding itself writes the file.
    SeedLocal({{"Ann", 10}});
    // Writes and renames both fail, so the test holds whether saving stops at the new content or
    // at putting it in place.
    Platform::SetFileFaultHook([](Platform::FileOp op, const std::string&) {
      return op == Platform::FileOp::Write || op == Platform::FileOp::Rename;
    });
    table.Report("Posy", 90);
    EXPECT_FALSE(table.Save(kTable));
    // The hook comes off before the next round, whose seeding would otherwise fail too.
    Platform::SetFileFaultHook(nullptr);
    EXPECT_EQ(LocalRows(), (std::vector<Row>{{"Ann", 10}}));
  }
}

// --- ranking and pages -------------------------------------------------------------

TEST(HighScoreRanking, SortSliceAndPages) {
  std::vector<Row> hundred;  // 100 scores above the reported one
  for (int i = 0; i < 100; ++i) hundred.push_back({"P" + std::to_string(i), 1000 + i});
  hundred.push_back({"Last", 5});
  std::vector<Row> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({"E" + std::to_string(i), i});
  // Page numbers count from zero. With eleven entries E0 has the lowest score and ranks at index
  // 10, so its page is 10 / 10 = 1 and the slice from 10 holds it alone. A slice from 11 is empty.
  // A reported score is found by name and count together; Posy with 11 does not match Posy with
  // 10, and the page falls back to 0.
  struct Case {
    const char* what;
    std::vector<Row> entries;
    std::optional<Row> reported;
    int pages;
    int pageOfReported;
    size_t from, to;
    std::vector<Row> slice;
  } cases[] = {
      {"empty", {}, Row{"Posy", 10}, 0, 0, 0, 10, {}},
      {"equal scores: the later first", {{"Old", 50}, {"Mid", 70}, {"New", 50}}, Row{"New", 50}, 1, 0, 0, 10,
       {{"Mid", 70}, {"New", 50}, {"Old", 50}}},
      {"nothing reported", {{"A", 1}}, std::nullopt, 1, 0, 0, 10, {{"A", 1}}},
      {"eleven entries, second page", eleven, Row{"E0", 0}, 2, 1, 10, 20, {{"E0", 0}}},
      {"101 with the reported one last", hundred, Row{"Last", 5}, 10, 10, 100, 110, {{"Last", 5}}},
      {"a slice past the end", eleven, Row{"E10", 10}, 2, 0, 11, 20, {}},
      {"reported name with another score", {{"Posy", 10}}, Row{"Posy", 11}, 1, 0, 0, 1, {{"Posy", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HighScoreTable table;
    table.entries = Entries(c.entries);
    // Without a reported score the field stays unset, which must also give page 0.
    if (c.reported) table.lastReported = HighScoreEntry{c.reported->name, 1, 1, 2024, c.reported->count};
    EXPECT_EQ(table.PageCount(), c.pages);
    EXPECT_EQ(table.PageOfLastReported(), c.pageOfReported);
    EXPECT_EQ(Rows(table.Slice(c.from, c.to)), c.slice);
    EXPECT_EQ(Rows(table.entries), c.entries) << "the table keeps its source order";
  }
}

TEST(HighScoreRanking, SortByScoreSortsTheFirstCountThenReversesAll) {
  std::vector<HighScoreEntry> list = Entries({{"a", 3}, {"b", 1}, {"c", 2}, {"d", 9}});
  // Sorting the first three entries upwards gives b 1, c 2, a 3, with d left at the end; reversing
  // the whole list then puts d first. It leads because of its place in the list, not because 9 is
  // the highest score.
  HighScoreTable::SortByScore(list, 3);
  EXPECT_EQ(Rows(list), (std::vector<Row>{{"d", 9}, {"a", 3}, {"c", 2}, {"b", 1}}));
}

// --- the service settings ----------------------------------------------------------

TEST_F(LocalTable, ServiceSettingsAreReadByExactElementName) {
  // The lower-case gamefolder comes after GameFolder, so a match that ignored case would overwrite
  // Bakewhirl with the later value.
  WriteBytes("HighScoresScreen/highscores_data.xml",
             "<Data><CompanyName id=\"Velmora\"/><GameFolder id=\"Bakewhirl\"/><Certificate id=\"0123456789abcdef\"/>"
             "<Login id=\"posy\"/><Password id=\"pw\"/><Game id=\"42\"/><gamefolder id=\"ignored\"/><Other id=\"x\"/>"
             "</Data>");
  EXPECT_TRUE(table.ReadServiceSettings("HighScoresScreen/highscores_data.xml"));
  EXPECT_EQ(table.settings.companyName, "Velmora");
  EXPECT_EQ(table.settings.gameFolder, "Bakewhirl");
  EXPECT_EQ(table.settings.certificate, "0123456789abcdef");
  EXPECT_EQ(table.settings.login, "posy");
  EXPECT_EQ(table.settings.password, "pw");
  EXPECT_EQ(table.settings.game, 42);

  // A child without id empties its setting; a missing file changes nothing.
  WriteBytes("HighScoresScreen/highscores_data.xml", "<Data><Login/><Game/></Data>");
  EXPECT_TRUE(table.ReadServiceSettings("HighScoresScreen/highscores_data.xml"));
  EXPECT_EQ(table.settings.login, "");
  EXPECT_EQ(table.settings.game, 0);
  // The second file has no GameFolder element, so the value from the first reading stays; only
  // elements that are present change a setting.
  EXPECT_EQ(table.settings.gameFolder, "Bakewhirl");
  EXPECT_TRUE(table.ReadServiceSettings("HighScoresScreen/none.xml"));
  EXPECT_EQ(table.settings.password, "pw");
}

TEST_F(OnlineScores, AllTimeViewComesFromTheServer) {
  EXPECT_TRUE(table.Fetch(HighScoreTable::kAllTime));
  EXPECT_EQ(Rows(table.Slice(0, 10)), (std::vector<Row>{{"Ann", 300}, {"Bob", 200}}));
  // Entries from the server carry no date, so day, month and year are all zero.
  for (const HighScoreEntry& e : table.entries) EXPECT_EQ(e.day + e.month + e.year, 0);
  // The result tells whether the entries came from the server, not whether loading worked: the
  // local view returns false and still replaces the fetched rows with the local ones.
  EXPECT_FALSE(table.Fetch(HighScoreTable::kLocal));
  EXPECT_EQ(Rows(table.entries), (std::vector<Row>{{"Local", 42}}));
}

TEST_F(OnlineScores, ReportedScoreIsSavedLocallyAndSentThenFetched) {
  table.Report("Zo\xEB", 777);
  auto reports = server->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, kGame);
  EXPECT_EQ(reports[0].second.value, 777);
  EXPECT_EQ(reports[0].second.mode, 0);
  EXPECT_EQ(reports[0].second.description, "");
  // Report adds to the table already on disk, so the seeded row stays ahead of the new one.
  EXPECT_EQ(LocalRows(), (std::vector<Row>{{"Local", 42}, {"Zo\xEB", 777}}));

  EXPECT_TRUE(table.Fetch(HighScoreTable::kAllTime));
  EXPECT_EQ(Rows(table.Slice(0, 10)), (std::vector<Row>{{"Zo\xEB", 777}, {"Ann", 300}, {"Bob", 200}}));
  // The report is remembered across the fetch and looked up among the server's rows; 777 ranks
  // first, hence page 0.
  EXPECT_EQ(table.PageOfLastReported(), 0);
}

TEST_F(OnlineScores, ScoresAboveThirtyTwoBitsKeepTheirLowBits) {
  server->AddScore(kGame, "alltime", {"Big", (int64_t{1} << 32) + 100, 0, ""});
  server->AddScore(kGame, "alltime", {"Wrap", 0xFFFFFFFFll, 0, ""});
  EXPECT_TRUE(table.Fetch(HighScoreTable::kAllTime));
  // Counts are cut to 32 signed bits: 2^32 + 100 becomes 100 and 0xFFFFFFFF becomes -1. Ranking
  // uses the cut values, so both huge scores end up below Bob's 200.
  EXPECT_EQ(Rows(table.Slice(0, 10)), (std::vector<Row>{{"Ann", 300}, {"Bob", 200}, {"Big", 100}, {"Wrap", -1}}));
}

TEST_F(OnlineScores, EmptyDailyListIsAFetchedView) {
  // An empty answer still counts as online. Had this been taken for a failure, the local row with
  // 42 would show instead.
  EXPECT_TRUE(table.Fetch(HighScoreTable::kDaily));
  EXPECT_TRUE(table.entries.empty());
}

TEST_F(OnlineScores, AnyFailureShowsTheLocalTable) {
  struct Case {
    const char* what;
    std::function<void(SoapTestServer&)> arrange;
    int view;
    // Tells failures that come back from the server from those noticed before any request is sent,
    // such as missing settings or an unregistered library.
    bool reachesServer;
  } cases[] = {
      {"SOAP fault", [](SoapTestServer& server) { server.InjectFault(SoapTestServer::Fault::SoapFault500); },
       HighScoreTable::kAllTime, true},
      {"HTTP 503", [](SoapTestServer& server) { server.InjectFault(SoapTestServer::Fault::Status503); },
       HighScoreTable::kWeekly, true},
      {"status above 0", [](SoapTestServer& server) { server.ForceStatus(51); }, HighScoreTable::kAllTime, true},
      {"unknown game", [](SoapTestServer&) { WriteBytes("HighScoresScreen/highscores_data.xml",
                                                       "<Data><GameFolder id=\"Bakewhirl\"/><CompanyName id=\"V\"/>"
                                                       "<Certificate id=\"0123456789abcdef\"/><Game id=\"8\"/></Data>"); },
       HighScoreTable::kMonthly, true},
      {"no view 5", [](SoapTestServer&) {}, 5, true},
      {"shipped settings: no game folder", [](SoapTestServer&) { WriteSettings(""); }, HighScoreTable::kAllTime, false},
      {"no settings file", [](SoapTestServer&) { fs::remove("HighScoresScreen/highscores_data.xml"); },
       HighScoreTable::kAllTime, false},
      {"library not registered", [](SoapTestServer&) { ASSERT_EQ(UnregisterServerLibrary(VLMSVC_PATH), S_OK); },
       HighScoreTable::kAllTime, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange(*server);
    // The server counts requests over the whole test, so each case compares with the number just
    // before its own fetch.
    const size_t requests = server->RequestCount();
    const bool online = table.Fetch(c.view);
    EXPECT_FALSE(online);
    EXPECT_EQ(Rows(table.entries), (std::vector<Row>{{"Local", 42}}));
    EXPECT_EQ(server->RequestCount() > requests, c.reachesServer);
    // Each case ends by restoring the status, the settings file and the registration, whichever of
    // them it changed, so that the next one fails only for its own reason.
    server->ForceStatus(0);
    WriteSettings("Bakewhirl");
    RegisterServerLibrary(VLMSVC_PATH);
  }
  // Checked once at the end, so it covers the messages of every failure above.
  EXPECT_EQ(log.find(kCertificate), std::string::npos) << "the certificate is never logged";
}

TEST_F(OnlineScores, ReportWithoutTheServiceKeepsTheScoreLocally) {
  // An empty game folder means the service is not set up: the report sends no request, yet the
  // score is still saved.
  WriteSettings("");
  table.Report("Posy", 55);
  EXPECT_EQ(server->RequestCount(), 0u);
  EXPECT_EQ(LocalRows(), (std::vector<Row>{{"Local", 42}, {"Posy", 55}}));
}

// --- the first run ------------------------------------------------------------------------

using FirstRun = ScoresFolder;

TEST_F(FirstRun, RegistersTheServicesLibraryBesideTheProgram) {
  // The second pass proves that a missing library is tolerated: setup still succeeds, shows no
  // message box and registers nothing.
  for (bool present : {true, false}) {
    SCOPED_TRACE(present ? "library beside the program" : "no library there");
    fs::remove_all(root / "config");
    fs::remove_all(root / "program");
    fs::create_directories(root / "config");
    fs::create_directories(root / "program");
    const fs::path library = root / "program" / fs::path(VLMSVC_PATH).filename();
    if (present) fs::copy_file(VLMSVC_PATH, library);
    // Each pass needs an empty registry, or the pass without the library could find the first
    // pass's registration.
    ASSERT_TRUE(Platform::ClassRegistry::AllKeys().empty());

    Platform::MessageBoxCapture boxes;
    TestGameApp game;
    game.programFolder = (root / "program").string() + "/";
    EXPECT_TRUE(game.FirstRunSetup());
    EXPECT_TRUE(boxes.Boxes().empty());

    std::string registered;
    // The unnamed value of a class's InprocServer32 key holds the path of its library, which must
    // be the copy in the program folder and not the built original.
    Platform::ClassRegistry::GetValue("CLSID\\" + GuidToString(Vlmsvc::CLSID_VLHighScoreService) +
                                          "\\InprocServer32",
                                      "", registered);
    EXPECT_EQ(registered, present ? library.string() : "");

    SeedLocal({{"Local", 42}});
    HighScoreTable online(app.get());
    EXPECT_FALSE(online.Fetch(HighScoreTable::kAllTime)) << "no settings here: the local table";
    EXPECT_EQ(Rows(online.entries), (std::vector<Row>{{"Local", 42}}));
    IUnknown* service = nullptr;
    // Creating the object goes further than reading the key: it shows that COM can load the
    // library from the registered path, and that without registration it reports the class as
    // unknown.
    EXPECT_EQ(CoCreateInstance(Vlmsvc::CLSID_VLHighScoreService, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&service)),
              present ? S_OK : REGDB_E_CLASSNOTREG);
    // The object is released first because COM unloads only libraries with no objects left. The
    // copy should be out of use before the next pass deletes the program folder.
    if (service) service->Release();
    CoFreeUnusedLibraries();
  }
}

}  // namespace
