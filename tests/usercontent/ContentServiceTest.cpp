/*
 * Runs the content service from the built library against a local SOAP server and checks what a
 * game would see: return codes, error numbers and texts, the three item lists, and the files on
 * disk. A test first gets a list from the server or loads it from the cache, since a download
 * needs one, and then downloads an item through the install component. Faults queued on the server
 * and changed answers bring about the failures, after which the folders are searched for
 * leftovers. The last tests cover calls that finish on a worker thread, cancelling by release, and
 * clients that call by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/DispatchCall.h"
#include "support/RealTime.h"
#include "UserContentFixture.h"
#include "services/content/ContentInstaller.h"
#include "services/wire/RequestCodec.h"

using namespace Vlmsvc;


namespace {
// Registration as an installer does it: through the built library's own
// entry point, so the class registry names that library.
HRESULT DllRegisterServer() {
  // Static, so the library is opened once, at the first call, and stays loaded; it is never
  // closed, because the classes it registered may still be in use.
  static void* library = ::dlopen(VLMSVC_PATH, RTLD_NOW | RTLD_LOCAL);
  auto entry = library ? reinterpret_cast<HRESULT (*)()>(::dlsym(library, "DllRegisterServer")) : nullptr;
  return entry ? entry() : E_FAIL;
}
}  // namespace

using Strings = std::vector<std::string>;

TEST_F(UserContentTest, GetListsTheItemsCachesThemAndALoadGivesTheSameList) {
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  // Code 0 comes with this text after a collection, while a load or a finished download leaves the
  // text empty, as the checks further down show.
  EXPECT_EQ(DescriptionOf(s), "error description not available");
  SoapTestServer::Request r = server->LastRequest();
  EXPECT_EQ(r.Header("Host"), "bakewhirl." + server->Domain());
  EXPECT_EQ(r.path, "/uc/ucsv1.asmx");
  EXPECT_EQ(r.operation, "func1");
  // Compared as one string, so the order of the elements counts as well as their values.
  EXPECT_EQ(r.innerDocument,
            "<parameters><id>7</id><count>10</count><email>posy@example.com</email>"
            "<password>secret</password></parameters>");

  // Last of the payload first; item 5 has no extension, so it is in neither
  // state; nothing is downloaded yet.
  EXPECT_EQ(Numbers(s, Which::All), (std::vector<int32_t>{9, 7, 5}));
  EXPECT_EQ(Numbers(s, Which::Downloaded), (std::vector<int32_t>{}));
  EXPECT_EQ(Numbers(s, Which::Available), (std::vector<int32_t>{9, 7}));
  IVLUserContent* all = nullptr;
  ASSERT_EQ(s->UserContent(&all), S_OK);
  std::vector<ItemView> items = Items(all);
  all->Release();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].name, "Level Two");
  // The local name is built from the number and the extension, not from the payload's own file
  // name: level2 with number 7 and zip becomes 7/data7.zip.
  EXPECT_EQ(items[1].file, ItemFolder(7) + "data7.zip");
  EXPECT_EQ(items[1].logo, ItemFolder(7) + "logo7.png");
  EXPECT_EQ(items[2].file, "");
  EXPECT_FALSE(items[2].downloaded || items[2].available);

  // The cache holds the enciphered payload.
  std::string cached = ReadText(GameFolder() + "content.xml"), plain;
  ASSERT_FALSE(cached.empty());
  RequestCodec codec;
  // The certificate of the call opens the cached text, and the result must equal the server's
  // payload to the last line break, as a later load has nothing else to go by.
  codec.DecryptFromHex(kCertificate, cached, plain);
  EXPECT_EQ(plain, ListDocument(kGame));

  IVLUserContentService* again = NewService();
  // This object never asked the server for a list. It finds the cache because it has the same
  // company and game folder names, which make up the path.
  ASSERT_EQ(Load(again), S_OK);
  EXPECT_EQ(ErrorOf(again), 0);
  EXPECT_EQ(DescriptionOf(again), "");
  EXPECT_EQ(Numbers(again, Which::All), (std::vector<int32_t>{9, 7, 5}));
  again->Release();
  s->Release();
}

TEST_F(UserContentTest, DownloadEndToEndThenRemoveThenAgainAfterARestart) {
  // The download creates its installer by class identifier, so the registry must name the library
  // before Download runs.
  UseRealInstaller();
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  ASSERT_EQ(Download(s, 7), S_OK);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "");
  // The logo is fetched after the data file, so it is the last request the server saw.
  EXPECT_EQ(server->LastRequest().path, "/files/logo.png");
  EXPECT_EQ(ReadText(ItemFolder(7) + "data7.zip"), std::string(1000, 'd'));
  EXPECT_EQ(ReadText(ItemFolder(7) + "logo7.png"), std::string(200, 'p'));
  EXPECT_EQ(FilesBelow(temp.Path()), Strings{});  // downloads, log and their folder gone
  EXPECT_EQ(Numbers(s, Which::Downloaded), (std::vector<int32_t>{7}));
  EXPECT_EQ(Numbers(s, Which::Available), (std::vector<int32_t>{9}));

  IVLUserContent* downloaded = nullptr;
  ASSERT_EQ(s->DownloadedContent(&downloaded), S_OK);
  IVLUserContentItem* item = nullptr;
  ASSERT_EQ(downloaded->get_Item(1, &item), S_OK);
  downloaded->Release();
  // The item is used after its collection was released, so it must not depend on the collection
  // staying alive.
  EXPECT_EQ(item->Remove(), S_OK);
  VARIANT_BOOL flag = 0;
  item->get_isAvailable(&flag);
  EXPECT_EQ(flag, VARIANT_TRUE);
  item->Release();
  EXPECT_EQ(FilesBelow(ItemFolder(7)), Strings{});
  // The service was not told of the removal. Its lists still change, because an item's state
  // follows the files on disk and not a flag set by the download.
  EXPECT_EQ(Numbers(s, Which::Downloaded), (std::vector<int32_t>{}));
  EXPECT_EQ(Numbers(s, Which::Available), (std::vector<int32_t>{9, 7}));
  s->Release();

  // A new object works from the cache alone, without a collection first.
  IVLUserContentService* restarted = NewService();
  ASSERT_EQ(Load(restarted), S_OK);
  ASSERT_EQ(Download(restarted, 7), S_OK);
  EXPECT_EQ(FilesBelow(ItemFolder(7)), (Strings{"data7.zip", "logo7.png"}));
  EXPECT_EQ(Numbers(restarted, Which::Downloaded), (std::vector<int32_t>{7}));
  restarted->Release();
}

TEST_F(UserContentTest, ArgumentChecksComeInOrderAndEmptyTheList) {
  // Two rows break two rules at once and so pin the order of the checks: a blank certificate (11)
  // is reported before game 0 (12), and a missing company name (13) before a missing game folder
  // (14). Bad arguments give E_INVALIDARG, unset names E_FAIL.
  struct Case {
    const char* what;
    std::string certificate;
    int32_t game, count;
    std::string company, folder;
    HRESULT result;
    int32_t error;
    const char* description;
  } cases[] = {
      {"blank before game 0", "", 0, 10, "Velmora", "Bakewhirl", E_INVALIDARG, 11, "certificate cannot be blank"},
      {"15 characters", "0123456789abcde", 7, 10, "Velmora", "Bakewhirl", E_INVALIDARG, 11,
       "certificate needs to be sixteen bytes"},
      {"game 0", kCertificate, 0, 10, "Velmora", "Bakewhirl", E_INVALIDARG, 12, "game needs to be greater than zero"},
      {"count 0", kCertificate, 7, 0, "Velmora", "Bakewhirl", E_INVALIDARG, 12, "count cannot be less than one"},
      {"no names", kCertificate, 7, 10, "", "", E_FAIL, 13, "company name needs to be set"},
      {"no game folder", kCertificate, 7, 10, "Velmora", "", E_FAIL, 14, "game folder needs to be set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IVLUserContentService* s = NewService();
    // This first call fills the list with three items. Without it, the empty list expected after
    // the refusal would prove nothing.
    ASSERT_EQ(Get(s), S_OK);
    Bstr company(c.company), folder(c.folder);
    s->put_CompanyName(company);
    s->put_GameFolder(folder);
    EXPECT_EQ(Get(s, c.certificate, c.game, c.count), c.result);
    EXPECT_EQ(ErrorOf(s), c.error);
    EXPECT_EQ(DescriptionOf(s), c.description);
    EXPECT_EQ(Numbers(s, Which::All), (std::vector<int32_t>{}));
    s->Release();
  }
  // A name that would reach another folder is refused.
  IVLUserContentService* s = NewService();
  Bstr up("../up");
  // A blank name is only reported once Get runs, but a name that climbs out of the folder is
  // turned away by the setter.
  EXPECT_EQ(s->put_CompanyName(up), E_INVALIDARG);
  s->Release();
}

TEST_F(UserContentTest, StatusAndPayloadFailuresOfTheList) {
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  std::string cached = ReadText(GameFolder() + "content.xml");

  server->RequireCredentials("someone@example.com", "other");
  EXPECT_EQ(Get(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 51);
  EXPECT_EQ(DescriptionOf(s), "credentials not found");
  EXPECT_EQ(Numbers(s, Which::All), (std::vector<int32_t>{}));
  // The refused collection empties the list in memory but leaves the cache as it was, so the
  // earlier list can still be loaded.
  EXPECT_EQ(ReadText(GameFolder() + "content.xml"), cached);
  EXPECT_EQ(Download(s, 7), E_FAIL);  // the list was loaded, but is empty
  EXPECT_EQ(ErrorOf(s), 19);
  EXPECT_EQ(DescriptionOf(s), "number was not found in the user content list");
  server->RequireCredentials("", "");

  // The payload carries id 8 while game 7 was asked for. The call fails, yet the error code stays
  // 0, so the return value is the only sign of failure.
  server->SetContentList(ListDocument(8));  // another game's payload
  EXPECT_EQ(Get(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(DescriptionOf(s), "error description not available");

  ::setenv("VLMSVC_SERVICE_DOMAIN", "localhost:1", 1);  // nothing listens there
  // The service object was made before the domain changed, so the address must be worked out at
  // the time of the call and not kept from creation.
  EXPECT_EQ(Get(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 5);
  EXPECT_EQ(DescriptionOf(s), "Failed to send the message.");
  s->Release();
}

TEST_F(UserContentTest, LoadWithoutCacheAndDownloadBeforeAnyList) {
  IVLUserContentService* s = NewService();
  // Number 0 is wrong and no list is loaded either; the number is checked first, hence 18 and not
  // 23.
  EXPECT_EQ(Download(s, 0), E_INVALIDARG);
  EXPECT_EQ(ErrorOf(s), 18);
  EXPECT_EQ(DescriptionOf(s), "number cannot be less than one");
  EXPECT_EQ(Download(s, 7), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 23);
  EXPECT_EQ(DescriptionOf(s), "user content list has not been loaded/downloaded");

  EXPECT_EQ(Load(s), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 24);
  EXPECT_EQ(DescriptionOf(s), "the user content list is empty");
  // ReadText gives an empty string for a missing file too, so this check is needed to show that
  // the failed load left an empty cache file.
  EXPECT_TRUE(Platform::FileExists(GameFolder() + "content.xml"));
  EXPECT_EQ(ReadText(GameFolder() + "content.xml"), "");
  EXPECT_EQ(Download(s, 7), E_FAIL);  // loaded, though nothing came of it
  EXPECT_EQ(ErrorOf(s), 19);
  // Neither the load nor the refused downloads may reach the server: they are decided from local
  // state alone.
  EXPECT_EQ(server->RequestCount(), 0u);
  s->Release();
}

// Each failing download: its code, and nothing left outside the item folder,
// neither in the temporary folder nor beside the item's own files.
TEST_F(UserContentTest, DownloadFailuresLeaveNothingBehind) {
  UseRealInstaller();
  // In each row, arrange spoils one thing after the list was collected, and itemFiles is what the
  // item folder may hold afterwards. The first two rows mark the size limit: the list declares
  // 1000 bytes, 950 of them (95 percent) are accepted, and 949 fail with 26.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int32_t error;
    Strings itemFiles;
  } cases[] = {
      {"949 of 1000 bytes", [this] { server->SetFile("level2.zip", std::string(949, 'd')); }, 26, {}},
      {"950 of 1000 bytes", [this] { server->SetFile("level2.zip", std::string(950, 'd')); }, 0,
       {"data7.zip", "logo7.png"}},
      {"logo not found",
       [this] {
         // The data file is there and only the logo is missing. The download counts as a whole, so
         // the data file that could be fetched is not kept either.
         server->SetDownloadData(7, "<download><id>7</id><item><file>" + server->FileUrl("level2.zip") +
                                        "</file><logo>" + server->FileUrl("gone.png") + "</logo></item></download>");
       },
       20, {}},
      {"download answer unreachable",
       [this] { server->InjectFault(SoapTestServer::Fault::Status503); }, 5, {}},
      {"name with '..'",
       [this] {
         SetItem7("..", "x", "logo.png", std::string(200, 'p'));
       },
       20, {}},
      {"name ending in a separator",
       [this] {
         // Nothing follows the last separator of this location, so there is no file name to save
         // under.
         server->SetDownloadData(7, "<download><id>7</id><item><file>" + server->FileUrl("sub/") +
                                          "</file></item></download>");
       },
       20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the full files, because an earlier row may have replaced them or the download
    // answer.
    server->SetFile("level2.zip", std::string(1000, 'd'));
    SetItem7("level2.zip", std::string(1000, 'd'), "logo.png", std::string(200, 'p'));
    IVLUserContentService* s = NewService();
    ASSERT_EQ(Get(s), S_OK);
    // Runs after Get on purpose: a fault queued before it would be spent on the list request, and
    // the download would then succeed.
    c.arrange();
    EXPECT_EQ(Download(s, 7), c.error ? E_FAIL : S_OK);
    EXPECT_EQ(ErrorOf(s), c.error);
    EXPECT_EQ(FilesBelow(temp.Path()), Strings{});
    EXPECT_EQ(FilesBelow(ItemFolder(7)), c.itemFiles);
    Strings outside = FilesBelow(home.Base());
    // That is 3 files for the 950 byte row (content.xml, data7.zip and logo7.png) and 1 for a
    // failing row.
    EXPECT_EQ(outside.size(), 1 + c.itemFiles.size());  // content.xml and the item's own
    s->Release();
    // The data folder is shared by all rows, so the files of the successful one would otherwise
    // show up in the rows after it.
    std::filesystem::remove_all(ItemFolder(7));
  }
}

TEST_F(UserContentTest, HostileExtensionsGetNoLocalNameAndNoDownload) {
  UseRealInstaller();
  server->SetContentList(
      "<items><id>7</id>"
      "<item><number>7</number><file>f</file><fileextension>../../x</fileextension><filesize>1</filesize></item>"
      "<item><number>8</number><file>f</file><fileextension>zip</fileextension>"
      "<logoextension>/etc/passwd</logoextension></item>"
      "<item><number>9</number><file>f</file><fileextension>.zip</fileextension></item>"
      "</items>");
  // All three items get a good download answer with files that exist, so a refusal can only come
  // from the extensions in the list.
  for (int32_t number : {7, 8, 9})
    server->SetDownloadData(number, "<download><id>7</id><item><file>" + server->FileUrl("level2.zip") +
                                        "</file><logo>" + server->FileUrl("logo.png") + "</logo></item></download>");
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  IVLUserContent* all = nullptr;
  ASSERT_EQ(s->UserContent(&all), S_OK);
  for (const ItemView& v : Items(all)) {
    SCOPED_TRACE(v.number);
    // Item 8's data file has a plain name; its logo has none.
    EXPECT_EQ(v.available, v.number == 8);
    EXPECT_FALSE(v.downloaded);
    EXPECT_EQ(v.file, v.number == 8 ? ItemFolder(8) + "data8.zip" : "");
    EXPECT_EQ(v.logo, "");
  }
  all->Release();
  size_t before = server->RequestCount();
  for (int32_t number : {7, 8, 9}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Download(s, number), E_FAIL);
    // Item 8 is refused as well, although it is listed as available: its data file has a local
    // name, but its logo has none.
    EXPECT_EQ(ErrorOf(s), 22);
  }
  // Only the download answers were asked for; no file was fetched.
  EXPECT_EQ(server->RequestCount(), before + 3);
  EXPECT_EQ(FilesBelow(temp.Path()), Strings{});
  EXPECT_EQ(FilesBelow(home.Base()), Strings{"Velmora/Bakewhirl/content.xml"});
  s->Release();
}

// A real wait: the install component gives a stalled file its full socket
// wait of 10 s, and nothing lets a test shorten it.  The limit, twice that
// wait, only tells it from a hang.
TEST_F(UserContentTest, AStalledFileServerFailsTheDownloadWithinItsWait) {
  UseRealInstaller();
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  // The server takes one fault per request, in the order they were queued. The harmless None lets
  // the download answer through, so that the stall hits the data file.
  server->InjectFault(SoapTestServer::Fault::None);          // the download answer
  server->InjectFault(SoapTestServer::Fault::StallMidBody);  // the data file
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Download(s, 7), E_FAIL);
  EXPECT_LT(std::chrono::steady_clock::now() - start, Zuvi::Test::RealTimeLimit(std::chrono::seconds(20)));
  EXPECT_EQ(ErrorOf(s), 20);
  EXPECT_EQ(DescriptionOf(s), "unable to download content");
  EXPECT_EQ(FilesBelow(temp.Path()), Strings{});
  EXPECT_EQ(FilesBelow(ItemFolder(7)), Strings{});
  s->Release();
}

TEST_F(UserContentTest, AsynchronousGetAndDownloadPostTheirMessage) {
  UseRealInstaller();
  IVLUserContentService* s = NewService();
  Bstr cert(kCertificate), shortCert("short"), login("posy@example.com"), password("secret");
  // With a window handle of 0x12, for example, the target is 0x7A00000012, and the message must
  // still arrive at window 0x12.
  const int64_t target = (int64_t{0x7A} << 32) | static_cast<int64_t>(window);  // only the low half counts
  EXPECT_EQ(s->BeginGetUserContent(shortCert, kGame, 10, login, password, target, 0x8001), E_INVALIDARG);
  EXPECT_EQ(ErrorOf(s), 11);
  EXPECT_EQ(s->BeginDownloadUserContent(cert, kGame, 7, login, password, target, 0x8002), E_FAIL);
  EXPECT_EQ(ErrorOf(s), 23);
  // A Begin call that fails its checks posts no message, so a client must go by the return value
  // and not wait for one.
  EXPECT_FALSE(WaitForMessage(std::chrono::milliseconds(200)));

  ASSERT_EQ(s->BeginGetUserContent(cert, kGame, 10, login, password, target, 0x8001), S_OK);
  ASSERT_TRUE(WaitForMessage());
  // The message carries no result in its parameters. The client learns the outcome by asking the
  // service for its error afterwards.
  EXPECT_EQ(received[0].message, 0x8001u);
  EXPECT_EQ(received[0].wParam, 0u);
  EXPECT_EQ(received[0].lParam, 0);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(Numbers(s, Which::All), (std::vector<int32_t>{9, 7, 5}));

  // Emptied before the next call, since the checks look at the first message received.
  received.clear();
  ASSERT_EQ(s->BeginDownloadUserContent(cert, kGame, 7, login, password, target, 0x8002), S_OK);
  EXPECT_TRUE(Platform::FolderExists(ItemFolder(7)));  // made by the checks, before the worker runs
  ASSERT_TRUE(WaitForMessage());
  EXPECT_EQ(received[0].message, 0x8002u);
  EXPECT_EQ(ErrorOf(s), 0);
  EXPECT_EQ(FilesBelow(ItemFolder(7)), (Strings{"data7.zip", "logo7.png"}));

  // A failing call posts its message too.
  received.clear();
  server->InjectFault(SoapTestServer::Fault::Status404);
  // The checks pass, so Begin returns S_OK; the 404 is met later by the worker, and the error is
  // only meaningful once the message has come.
  ASSERT_EQ(s->BeginGetUserContent(cert, kGame, 10, login, password, target, 0x8001), S_OK);
  ASSERT_TRUE(WaitForMessage());
  EXPECT_EQ(ErrorOf(s), 5);
  s->Release();
}

TEST_F(UserContentTest, ReleasingTheServiceCancelsItsDownloadAndDropsWhatArrived) {
  UseRealInstaller();
  IVLUserContentService* s = NewService();
  ASSERT_EQ(Get(s), S_OK);
  server->InjectFault(SoapTestServer::Fault::None);          // the download answer
  server->InjectFault(SoapTestServer::Fault::StallMidBody);  // half the data file, then nothing
  Bstr cert(kCertificate), login("posy@example.com"), password("secret");
  ASSERT_EQ(s->BeginDownloadUserContent(cert, kGame, 7, login, password, int64_t(window), 0x8002), S_OK);
  // The half that is sent has arrived once the download's file (in the
  // installer's temporary folder) holds bytes.
  auto arrived = [&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.Path(), error))
      if (entry.is_regular_file(error) && entry.file_size(error) > 0) return true;
    return false;
  };
  // The minute is only a guard against hanging; the loop normally ends as soon as the first bytes
  // are on disk.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!arrived() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(arrived());
  // The clock starts only now, so the time spent waiting for the first half does not count against
  // the release.
  auto start = std::chrono::steady_clock::now();
  s->Release();
  // Releasing stops the worker, which its stop bounds to 500 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - start, Zuvi::Test::RealTimeLimit(std::chrono::milliseconds(500)));
  // A cancelled download must stay silent: the client has let go of the service and no longer
  // expects a message.
  EXPECT_FALSE(WaitForMessage(std::chrono::milliseconds(200)));
  // The half that arrived is dropped, never left as a half-written file
  // (nor as a temporary one); the log goes too.
  EXPECT_EQ(FilesBelow(temp.Path()), Strings{});
  EXPECT_EQ(FilesBelow(ItemFolder(7)), Strings{});
}

// Other programs reach the service late-bound, through the registered type
// library.
TEST_F(UserContentTest, ALateBoundClientListsTheContent) {
  // Has to come first: CoCreateInstance finds the class through the registry, and the calls by
  // name need the registered type library.
  ASSERT_EQ(DllRegisterServer(), S_OK);
  IDispatch* service = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_VLUserContentService, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&service)),
            S_OK);
  for (const auto& [name, value] : {std::pair{u"CompanyName", "Velmora"}, std::pair{u"GameFolder", "Bakewhirl"}}) {
    VARIANT arg = Text(value);
    EXPECT_EQ(Call(service, name, DISPATCH_PROPERTYPUT, {arg}, nullptr), S_OK);
    VariantClear(&arg);
  }
  VARIANT certificate = Text(kCertificate), login = Text("posy@example.com"), password = Text("secret");
  EXPECT_EQ(Call(service, u"GetUserContent", DISPATCH_METHOD, {certificate, Long(kGame), Long(10), login, password},
                 nullptr),
            S_OK);
  // The strings belong to the test and are freed here; the two numbers passed along hold nothing
  // to free.
  for (VARIANT* v : {&certificate, &login, &password}) VariantClear(v);

  VARIANT content, value;
  ASSERT_EQ(Call(service, u"AvailableContent", DISPATCH_METHOD, {}, &content), S_OK);
  ASSERT_EQ(content.vt, VT_DISPATCH);
  ASSERT_EQ(Call(content.pdispVal, u"count", DISPATCH_PROPERTYGET, {}, &value), S_OK);
  // Items 9 and 7 are available, in that order, which makes the count 2 and puts item 7, Level
  // Two, at index 2.
  EXPECT_EQ(value.lVal, 2);
  ASSERT_EQ(Call(content.pdispVal, u"Item", DISPATCH_PROPERTYGET, {Long(2)}, &value), S_OK);
  ASSERT_EQ(value.vt, VT_DISPATCH);
  // A borrowed pointer: the reference belongs to value, so value may be cleared only after the
  // last call on the item.
  IDispatch* item = value.pdispVal;
  VARIANT field;
  ASSERT_EQ(Call(item, u"name", DISPATCH_PROPERTYGET, {}, &field), S_OK);
  EXPECT_EQ(AnsiFromBstr(field.bstrVal), "Level Two");
  VariantClear(&field);
  ASSERT_EQ(Call(item, u"isAvailable", DISPATCH_PROPERTYGET, {}, &field), S_OK);
  EXPECT_EQ(field.vt, VT_BOOL);
  EXPECT_EQ(field.boolVal, VARIANT_TRUE);
  VariantClear(&value);
  VariantClear(&content);
  service->Release();
}
