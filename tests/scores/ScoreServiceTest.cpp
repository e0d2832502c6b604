/*
 * Tests the high score service end to end against a local SOAP server and a cache file on disk. A
 * fetch asks the server, fills the lists and stores the enciphered payload; a load rebuilds the
 * same lists from that file alone; a report sends one score and leaves the lists as they are. Each
 * call leaves an error number and text that are read separately from its HRESULT, and the tests
 * pin down how the two relate. The later tests inject server statuses, broken transport and file
 * faults to show which lists and which cache survive.
 */
#include <gtest/gtest.h>

#include "support/ServiceFixture.h"
#include "platform/FileSystem.h"
#include "services/scores/VLHighScoreService.h"
#include "services/wire/RequestCodec.h"

using namespace Vlmsvc;

namespace {
// The expected lists are in collection order, the reverse of document order. That is why the best
// score stands last here.
const Entries kAlltimeItems = {{"Cy", 100}, {"Bob", 200}, {"Ann", 300}};  // the document lists Ann first
const Entries kMonthlyItems = {{"Dee", 50}};
const Entries kWeeklyItems = {{"Fay", 30}, {"Eve", 40}};
const Entries kDailyItems = {{"Gus", 10}};
}  // namespace

TEST_F(ScoreServiceTest, FetchFillsTheFourListsAndCachesThePayload) {
  IVLHighScoreService* s = NewService();
  ASSERT_EQ(Fetch(s), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  // A successful fetch leaves this text, whereas a successful report or load leaves an empty one.
  EXPECT_EQ(DescriptionOf(s), "error number: 0");
  EXPECT_EQ(ListOf(s, List::Alltime), kAlltimeItems);
  EXPECT_EQ(ListOf(s, List::Monthly), kMonthlyItems);
  EXPECT_EQ(ListOf(s, List::Weekly), kWeeklyItems);
  EXPECT_EQ(ListOf(s, List::Daily), kDailyItems);
  // A fetch does not touch the reported list.
  EXPECT_TRUE(ListOf(s, List::Reported).empty());

  SoapTestServer::Request r = server->LastRequest();
  // The host label is the game folder in lower case: Bakewhirl becomes bakewhirl.
  EXPECT_EQ(r.Header("Host"), "bakewhirl." + server->Domain());
  EXPECT_EQ(r.innerDocument,
            "<parameters><id>7</id><count>100</count><email>posy@example.com</email>"
            "<password>secret</password></parameters>");

  // The cache holds the enciphered payload that deciphers to this game's lists.
  std::string cached, plain;
  ASSERT_TRUE(Platform::ReadWholeFile(CachePath(), cached));
  ASSERT_FALSE(cached.empty());
  // The file is pure upper-case hex, so any other character in it means it was not written this
  // way.
  EXPECT_EQ(cached.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  RequestCodec codec;
  // The cache is keyed by the caller's certificate, so a later load needs the same one to read it.
  codec.DecryptFromHex(kCertificate, cached, plain);
  // rfind with start 0 can match only at the very beginning, which makes this a prefix test. The
  // game id has to be in the payload, since a load compares it with the game asked for.
  EXPECT_EQ(plain.rfind("<scores><game><id>7</id></game><alltime><score><name>Ann</name>", 0), 0u) << plain;

  // A collection is a snapshot that outlives its service.
  IVLHighScores* alltime = nullptr;
  ASSERT_EQ(s->AlltimeScores(&alltime), S_OK);
  s->Release();
  EXPECT_EQ(Items(alltime), kAlltimeItems);
  alltime->Release();
}

TEST_F(ScoreServiceTest, AReportedScoreShowsInTheNextFetch) {
  IVLHighScoreService* s = NewService();
  // The ampersand must survive the trip: the server has to receive the plain name, not an escaped
  // one.
  ASSERT_EQ(Report(s, "Posy & Co", 250, 2, "three tiers"), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "");
  auto reports = server->Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, kGame);
  EXPECT_EQ(reports[0].second.name, "Posy & Co");
  EXPECT_EQ(reports[0].second.value, 250);
  EXPECT_EQ(reports[0].second.mode, 2);
  EXPECT_EQ(reports[0].second.description, "three tiers");

  // The report alone does not change the service's lists; the new score arrives with this fetch.
  // Its 250 points place it between Bob with 200 and Ann with 300.
  ASSERT_EQ(Fetch(s), S_OK);
  // The server escapes the name in its document, and the library's reader
  // hands entity references on as written.
  EXPECT_EQ(ListOf(s, List::Alltime), (Entries{{"Cy", 100}, {"Bob", 200}, {"Posy &amp; Co", 250}, {"Ann", 300}}));
  EXPECT_EQ(ListOf(s, List::Daily), (Entries{{"Gus", 10}, {"Posy &amp; Co", 250}}));
  IVLHighScores* daily = nullptr;
  ASSERT_EQ(s->DailyScores(&daily), S_OK);
  IVLHighScoreItem* item = nullptr;
  // Index 2 is the new entry, because Gus with 10 points comes first in the daily list.
  ASSERT_EQ(daily->get_Item(2, &item), S_OK);
  int32_t mode = 0;
  Bstr description;
  EXPECT_EQ(item->get_Mode(&mode), S_OK);
  EXPECT_EQ(item->get_Description(&description.value), S_OK);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(description.Ansi(), "three tiers");
  item->Release();
  daily->Release();
  s->Release();
}

TEST_F(ScoreServiceTest, LoadReproducesTheFetchedListsFromTheCacheAlone) {
  IVLHighScoreService* first = NewService();
  ASSERT_EQ(Fetch(first), S_OK);
  std::vector<Entries> fetched = AllLists(first);
  first->Release();
  // With the server gone, the lists below can come only from the file the fetch wrote.
  server.reset();  // no web service from here on

  IVLHighScoreService* s = NewService();
  EXPECT_EQ(Load(s), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "");
  EXPECT_EQ(AllLists(s), fetched);
  EXPECT_EQ(fetched[0], kAlltimeItems);

  // The same cache read for another game, under another certificate or with
  // a certificate of the wrong length gives empty lists and no error.
  const struct {
    // The cache was written for game 7 under kCertificate, and each row changes one of the two.
    // The last certificate has fifteen characters: a fetch refuses that length with error 11,
    // while a load rejects only a blank certificate and otherwise treats the cache as unusable.
    const char* certificate;
    int32_t game;
  } misses[] = {{kCertificate, 8}, {"fedcba9876543210", kGame}, {"0123456789abcde", kGame}};
  for (const auto& miss : misses) {
    SCOPED_TRACE(miss.certificate);
    EXPECT_EQ(Load(s, miss.certificate, miss.game), S_OK);
    EXPECT_EQ(ErrorOf(s), 0);
    // Four default-made vectors, that is four empty lists. The service had the full lists before
    // the first row, so this also shows that a miss clears them.
    EXPECT_EQ(AllLists(s), std::vector<Entries>(4));
  }
  s->Release();
}

// Each row breaks at least one rule and expects the error of the first check that fails. Bad
// arguments give E_INVALIDARG, while a company or folder name that was never set gives E_FAIL. The
// error number tells the field: 11 certificate, 12 game or count, 13 company, 14 folder, 15 score,
// 27 score name.
TEST_F(ScoreServiceTest, ChecksRunInOrderBeforeAnyWebCall) {
  enum Op { Get, Rep, Ld };
  struct Case {
    const char* label;
    Op op;
    std::optional<std::string> certificate;  // nullopt: a null BSTR
    int32_t game;
    int32_t count;  // the score for a report
    std::optional<std::string> name;
    const char* company;
    const char* folder;
    HRESULT result;
    int32_t error;
    const char* text;
  };
  const std::string good = kCertificate;
  // Rows that break two rules fix the order of the checks. A blank certificate with game 0 must
  // give 11, not 12; a count of 0 without a company gives 12, not 13; a report with neither
  // company nor score name gives 13, not 27. Reordering the checks in the service breaks these
  // rows.
  const Case cases[] = {
      {"blank certificate before game 0", Get, "", 0, 100, "", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate cannot be blank"},
      {"null certificate", Get, std::nullopt, 7, 100, "", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate cannot be blank"},
      {"15 characters", Get, "0123456789abcde", 7, 100, "", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate needs to be sixteen bytes"},
      {"17 characters", Get, "0123456789abcdef0", 7, 100, "", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate needs to be sixteen bytes"},
      {"game 0", Get, good, 0, 100, "", "Velmora", "Bakewhirl", E_INVALIDARG, 12,
       "game needs to be greater than zero"},
      {"count 0 before the company", Get, good, 7, 0, "", "", "Bakewhirl", E_INVALIDARG, 12,
       "count cannot be less than one"},
      {"no company", Get, good, 7, 100, "", "", "Bakewhirl", E_FAIL, 13, "company name needs to be set"},
      {"no game folder", Get, good, 7, 100, "", "Velmora", "", E_FAIL, 14, "game folder needs to be set"},
      {"report: blank certificate", Rep, "", 7, 10, "Posy", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate cannot be blank"},
      {"report: game -1", Rep, good, -1, 10, "Posy", "Velmora", "Bakewhirl", E_INVALIDARG, 12,
       "game needs to be greater than zero"},
      {"report: score 0", Rep, good, 7, 0, "Posy", "Velmora", "Bakewhirl", E_INVALIDARG, 15,
       "score needs to be greater than zero"},
      {"report: no company before a blank name", Rep, good, 7, 10, "", "", "Bakewhirl", E_FAIL, 13,
       "company name needs to be set"},
      {"report: no game folder", Rep, good, 7, 10, "Posy", "Velmora", "", E_FAIL, 14, "game folder needs to be set"},
      {"report: blank name", Rep, good, 7, 10, "", "Velmora", "Bakewhirl", E_INVALIDARG, 27,
       "score name cannot be blank"},
      {"report: null name", Rep, good, 7, 10, std::nullopt, "Velmora", "Bakewhirl", E_INVALIDARG, 27,
       "score name cannot be blank"},
      {"load: blank certificate", Ld, "", 0, 0, "", "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate cannot be blank"},
      {"load: game 0", Ld, good, 0, 0, "", "Velmora", "Bakewhirl", E_INVALIDARG, 12,
       "game needs to be greater than zero"},
      {"load: no company", Ld, good, 7, 0, "", "", "Bakewhirl", E_FAIL, 13, "company name needs to be set"},
      {"load: no game folder", Ld, good, 7, 0, "", "Velmora", "", E_FAIL, 14, "game folder needs to be set"},
  };
  // This fetch writes the cache that the load at the start of each row reads.
  IVLHighScoreService* fetched = NewService();
  ASSERT_EQ(Fetch(fetched), S_OK);
  // Taken after the fetch above, so an unchanged number at the end proves that no row reached the
  // server.
  size_t requests = server->RequestCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // With both names set, the lists are first loaded from the cache, so
    // that their emptying shows.
    bool loaded = *c.company && *c.folder;
    // A load needs both names, so a row with an empty one starts from the full pair and receives
    // its own names only after the load.
    IVLHighScoreService* s = NewService(loaded ? c.company : "Velmora", loaded ? c.folder : "Bakewhirl");
    ASSERT_EQ(Load(s), S_OK);
    ASSERT_EQ(ListOf(s, List::Alltime).size(), 3u);
    Bstr company(c.company), folder(c.folder);
    ASSERT_EQ(s->put_CompanyName(company), S_OK);
    ASSERT_EQ(s->put_GameFolder(folder), S_OK);
    Bstr certificate, name, login("posy@example.com"), password("secret");
    if (c.certificate) certificate.value = BstrFromAnsi(*c.certificate);
    if (c.name) name.value = BstrFromAnsi(*c.name);
    // No row expects this code, so an operation that was never called cannot pass by accident.
    HRESULT hr = E_UNEXPECTED;
    switch (c.op) {
      case Get: hr = s->GetHighScores(certificate, c.game, c.count, login, password); break;
      // The count column travels as the score here, and the mode is a fixed 0.
      case Rep: hr = s->ReportHighScore(certificate, c.game, 0, name, c.count, nullptr, login, password); break;
      case Ld: hr = s->LoadHighScores(certificate, c.game); break;
    }
    EXPECT_EQ(hr, c.result);
    EXPECT_EQ(ErrorOf(s), c.error);
    EXPECT_EQ(DescriptionOf(s), c.text);
    // A fetch or load empties the lists even when a check fails; a report
    // leaves them.
    EXPECT_EQ(ListOf(s, List::Alltime).size(), c.op == Rep ? 3u : 0u);
    s->Release();
  }
  EXPECT_EQ(server->RequestCount(), requests);
  fetched->Release();
}

// A status other than zero from the server becomes the error number as it is, with a generic text.
// It fails a fetch but not a report, so a caller who reports must read Error to learn of a
// refusal.
TEST_F(ScoreServiceTest, ServerStatusesBecomeTheErrorState) {
  IVLHighScoreService* s = NewService();
  ASSERT_EQ(Fetch(s), S_OK);
  std::string cacheBefore;
  ASSERT_TRUE(Platform::ReadWholeFile(CachePath(), cacheBefore));

  server->ForceStatus(50);
  EXPECT_EQ(Fetch(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 50);
  EXPECT_EQ(DescriptionOf(s), "error number: 50");
  EXPECT_TRUE(ListOf(s, List::Alltime).empty());
  std::string cacheAfter;
  ASSERT_TRUE(Platform::ReadWholeFile(CachePath(), cacheAfter));
  // The refused fetch has emptied the lists in memory, yet the file keeps its bytes, and a later
  // load can still bring the old scores back.
  EXPECT_EQ(cacheAfter, cacheBefore);

  // A refused report still succeeds as a call.
  server->ForceStatus(51);
  EXPECT_EQ(Report(s, "Posy", 10), S_OK);
  EXPECT_EQ(ErrorOf(s), 51);
  EXPECT_EQ(DescriptionOf(s), "error number: 51");
  // A low status gets the same generic text as 50, although the client's own errors, such as 5 to
  // 7, also use low numbers and have texts of their own.
  server->ForceStatus(3);
  EXPECT_EQ(Fetch(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 3);
  EXPECT_EQ(DescriptionOf(s), "error number: 3");
  server->ForceStatus(-1);
  EXPECT_EQ(Report(s, "Posy", 10), S_OK);
  // Nothing of the earlier status 3 may linger: each call sets the error state anew.
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "");
  s->Release();
}

TEST_F(ScoreServiceTest, PayloadsThatGiveNoListsFailWithErrorZero) {
  IVLHighScoreService* s = NewService();
  const char* responses[] = {
      "<response><status>0</status></response>",                 // no data
      "<response><status>0</status><data>ZZZZ</data></response>",  // deciphers to nothing
      "<response><status>0</status></response><data>00</data>",   // data outside the element is never read
  };
  for (const char* response : responses) {
    SCOPED_TRACE(response);
    server->SetResultOverride(response);
    // Failure with error number 0 is a real combination: the server reported no error but sent
    // nothing usable. Callers must check the HRESULT as well as Error.
    EXPECT_EQ(Fetch(s), E_FAIL);
    EXPECT_EQ(ErrorOf(s), 0);
    EXPECT_EQ(DescriptionOf(s), "error number: 0");
  }
  server->SetResultOverride("");

  // A payload for another game leaves the lists empty and writes no cache.
  server->SetScoresDocument("<scores><game><id>8</id></game><alltime><score><name>X</name><value>1</value>"
                            "</score></alltime></scores>");
  EXPECT_EQ(Fetch(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "error number: 0");
  EXPECT_TRUE(ListOf(s, List::Alltime).empty());
  // None of the fetches in this test succeeded, so none may have created the file. Writing it
  // before the payload is checked would break this.
  EXPECT_FALSE(Platform::FileExists(CachePath()));
  s->Release();
}

// Failures below the level of the service's own status get a client error number with a fixed
// text. Unlike a status sent by the server, they make a report fail too.
TEST_F(ScoreServiceTest, TransportFailuresBecomeClientErrors) {
  struct Case {
    SoapTestServer::Fault fault;
    int32_t error;
    const char* text;
  } cases[] = {
      {SoapTestServer::Fault::Status404, 5, "Failed to send the message."},
      {SoapTestServer::Fault::SoapFault500, 7, "The server returned a SOAP fault."},
      {SoapTestServer::Fault::Status201, 6, "Server error."},
      {SoapTestServer::Fault::ForeignBody200, 10, "Failed while parsing the response."},
  };
  IVLHighScoreService* s = NewService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The 2 matches the two web calls of one round, the fetch and the report.
    server->InjectFault(c.fault, 2);
    EXPECT_EQ(Fetch(s), E_FAIL);
    EXPECT_EQ(ErrorOf(s), c.error);
    EXPECT_EQ(DescriptionOf(s), c.text);
    EXPECT_EQ(Report(s, "Posy", 10), E_FAIL);
    EXPECT_EQ(ErrorOf(s), c.error);
  }
  // A server that does not answer at all gives the same error 5 as a 404 answer.
  server.reset();
  EXPECT_EQ(Fetch(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 5);
  EXPECT_FALSE(Platform::FileExists(CachePath()));
  s->Release();
}

TEST_F(ScoreServiceTest, GameFolderPicksTheHostAndNamesTheCacheFolder) {
  IVLHighScoreService* s = NewService("Velmora", "Cake Shop");
  ASSERT_EQ(Fetch(s), S_OK);
  // The host label drops the space and the capitals, while the property and the cache folder below
  // keep the name exactly as given.
  EXPECT_EQ(server->LastRequest().Header("Host"), "cakeshop." + server->Domain());
  Bstr folder;
  ASSERT_EQ(s->get_GameFolder(&folder.value), S_OK);
  EXPECT_EQ(folder.Ansi(), "Cake Shop");
  EXPECT_TRUE(Platform::FileExists(CachePath("Cake Shop")));
  s->Release();
}

// Both names become folder levels of the cache path, so a parent reference or either kind of slash
// is refused when the property is set, before any path is built.
TEST_F(ScoreServiceTest, FolderNamesThatLeaveTheirLevelAreRefused) {
  IVLHighScoreService* s = NewService();
  for (const char* name : {"..", "../../etc", "a/b", "a\\b"}) {
    SCOPED_TRACE(name);
    Bstr bad(name);
    EXPECT_EQ(s->put_CompanyName(bad), E_INVALIDARG);
    EXPECT_EQ(s->put_GameFolder(bad), E_INVALIDARG);
  }
  Bstr company, folder;
  ASSERT_EQ(s->get_CompanyName(&company.value), S_OK);
  ASSERT_EQ(s->get_GameFolder(&folder.value), S_OK);
  // A refused value must not replace the earlier one, so both names still read as NewService set
  // them.
  EXPECT_EQ(company.Ansi(), "Velmora");
  EXPECT_EQ(folder.Ansi(), "Bakewhirl");
  // A null name is the empty name, which the calls then refuse.
  EXPECT_EQ(s->put_CompanyName(nullptr), S_OK);
  EXPECT_EQ(Fetch(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 13);
  s->Release();
}

TEST_F(ScoreServiceTest, PropertiesAndInterfaces) {
  IVLHighScoreService* s = NewService();
  Bstr version;
  ASSERT_EQ(s->get_Version(&version.value), S_OK);
  EXPECT_EQ(version.Ansi(), "1.0.0.0");
  BSTR untouched = reinterpret_cast<BSTR>(0x1);
  // The property answers E_NOTIMPL and leaves the output alone, so a caller must not free what it
  // finds there.
  EXPECT_EQ(s->get_Parameters(&untouched), E_NOTIMPL);
  EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
  EXPECT_EQ(s->get_Version(nullptr), E_FAIL);
  EXPECT_EQ(s->get_CompanyName(nullptr), E_FAIL);
  EXPECT_EQ(s->get_GameFolder(nullptr), E_FAIL);
  EXPECT_EQ(s->get_Error(nullptr), E_FAIL);
  EXPECT_EQ(s->get_ErrorDescription(nullptr), E_FAIL);
  EXPECT_EQ(s->AlltimeScores(nullptr), E_FAIL);
  EXPECT_EQ(s->ReportedScores(nullptr), E_FAIL);
  void* other = nullptr;
  // Without this interface, details of an error are available only through the Error and
  // ErrorDescription properties.
  EXPECT_EQ(s->QueryInterface(IID_ISupportErrorInfo, &other), E_NOINTERFACE);
  EXPECT_EQ(s->QueryInterface(IID_IVLHighScores, &other), E_NOINTERFACE);
  ASSERT_EQ(s->QueryInterface(IID_IDispatch, &other), S_OK);
  // The dispatch interface is the service pointer itself, not a separate object.
  EXPECT_EQ(other, static_cast<void*>(s));
  // Two references are open, the one from NewService and the one the successful QueryInterface
  // added.
  s->Release();
  s->Release();
}

TEST_F(ScoreServiceTest, CacheProblemsFallBackToNoCache) {
  IVLHighScoreService* s = NewService();
  // No cache: empty lists, and an empty file left behind.
  EXPECT_EQ(Load(s), S_OK);
  EXPECT_TRUE(ListOf(s, List::Alltime).empty());
  // Starts out filled, so the empty string below shows that the read really happened.
  std::string bytes = "x";
  ASSERT_TRUE(Platform::ReadWholeFile(CachePath(), bytes));
  EXPECT_EQ(bytes, "");

  // A damaged cache.
  for (const std::string& damaged : {std::string("not hex at all <scores>"), std::string("0A1B2C"),
                                     std::string("\xff\xfe\x00garbage", 10)}) {
    // The samples are text that is not hex, valid hex that deciphers to nothing useful, and raw
    // bytes. The last one gives its length, two bytes, a zero and seven letters, because the
    // string would otherwise end at the zero byte.
    ASSERT_TRUE(Platform::WriteFileAtomic(CachePath(), damaged));
    EXPECT_EQ(Load(s), S_OK);
    EXPECT_EQ(ErrorOf(s), 0);
    EXPECT_TRUE(ListOf(s, List::Alltime).empty());
  }

  // A cache that cannot be read.
  ASSERT_EQ(Fetch(s), S_OK);
  // Returning true makes the file operation fail. The path test confines the fault to the score
  // cache.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return op == Platform::FileOp::Read && path.find("scores.xml") != std::string::npos;
  });
  EXPECT_EQ(Load(s), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_TRUE(ListOf(s, List::Alltime).empty());
  // The hook is not tied to this service and would go on failing reads in later tests if it stayed
  // set.
  Platform::SetFileFaultHook(nullptr);
  s->Release();
}

TEST_F(ScoreServiceTest, AFailedCacheWriteKeepsTheFetchAndTheOldCache) {
  IVLHighScoreService* s = NewService();
  ASSERT_EQ(Fetch(s), S_OK);
  // Makes the second answer differ from the cached one: four all-time scores from the server
  // against three in the file.
  server->AddScore(kGame, "alltime", {"Zed", 999, 0, ""});
  // Both steps of an atomic write are made to fail, the writing and the rename that puts the new
  // file in place.
  Platform::SetFileFaultHook([](Platform::FileOp op, const std::string& path) {
    return (op == Platform::FileOp::Write || op == Platform::FileOp::Rename) &&
           path.find("scores.xml") != std::string::npos;
  });
  // The cache is secondary: the scores did arrive, so a failed write shows neither in the result
  // nor in Error.
  EXPECT_EQ(Fetch(s), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(ListOf(s, List::Alltime).size(), 4u);
  Platform::SetFileFaultHook(nullptr);

  // A new service holds no lists from the fetch, so what it loads shows the content of the file.
  IVLHighScoreService* fresh = NewService();
  EXPECT_EQ(Load(fresh), S_OK);
  EXPECT_EQ(ListOf(fresh, List::Alltime), kAlltimeItems);  // the cache of the first fetch
  fresh->Release();
  s->Release();
}
