// What the score service tests share: a fresh data folder, the local SOAP
// test server with scores of game 7, a test host with a window and a message
// queue, and score services made through the library's class factory.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/DataHome.h"
#include "support/SoapTestServer.h"
#include "platform/WindowSystem.h"
#include "services/module/VlmsvcIds.h"
#include "services/module/VlmsvcInterfaces.h"

using namespace Vlmsvc;

// Puts score service tests on a known footing and turns the library's COM answers into plain
// values. SetUp starts the seeded server and points the environment at it before the test body can
// make a service, then opens the window that collects messages. NewService goes through this entry
// point to a class factory and hands back a service that the test must release. The other helpers
// wrap their strings for the length of one call, and ListOf copies a collection into Entries that
// compare by value.
extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object);

// A BSTR from 8-bit text, freed with the holder; Null() is the null BSTR.
struct Bstr {
  // Public so that a getter can write into it through its address. The holder has to be empty
  // then, because a string already held would be overwritten and not freed.
  BSTR value = nullptr;
  Bstr() = default;
  explicit Bstr(const std::string& ansi) : value(BstrFromAnsi(ansi)) {}
  ~Bstr() { SysFreeString(value); }
  // Two holders of one pointer would both free it, so copying is ruled out.
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // Only lends the pointer: the holder still frees it, so it has to outlive the call it is passed
  // to.
  operator BSTR() const { return value; }
  std::string Ansi() const { return AnsiFromBstr(value); }
};

struct Entry {
  std::string name;
  int64_t value;
  bool operator==(const Entry& o) const { return name == o.name && value == o.value; }
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints "Ann 300" and
// not raw bytes.
inline void PrintTo(const Entry& e, std::ostream* os) { *os << e.name << ' ' << e.value; }
using Entries = std::vector<Entry>;

// One message the host's window received.
struct Received {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

// A hidden window of the test host that keeps the messages posted to it.
class HostWindow {
 public:
  // The assertion leaves only this function, so on failure no window procedure is set. SetUp calls
  // it last for that reason to cost nothing else.
  void OpenHostWindow() {
    received.clear();
    Platform::WindowDesc desc;
    desc.invisible = true;
    window = Platform::CreateAppWindow(desc);
    ASSERT_NE(window, 0u);
    // The procedure captures this object, so CloseHostWindow has to take it away before the
    // fixture goes.
    Platform::SetWindowProcedure([this](Platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
      if (w == window) received.push_back({m, wp, lp});
      return intptr_t(0);
    });
  }
  // The procedure goes first, so that neither the destruction nor the last pump adds to received.
  void CloseHostWindow() {
    Platform::SetWindowProcedure(nullptr);
    Platform::DestroyAppWindow(window);
    Platform::PumpMessages();  // drop anything left for the window
  }
  // Pumps the host's queue until a message arrives or the time is up.
  bool WaitForMessage(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Messages that came earlier count too, and the call then returns at once. To wait for a
    // further message, a test has to clear received first.
    auto end = std::chrono::steady_clock::now() + limit;
    while (received.empty() && std::chrono::steady_clock::now() < end) {
      Platform::PumpMessages();
      if (received.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !received.empty();
  }

  Platform::WindowHandle window = 0;
  std::vector<Received> received;
};

class ScoreServiceTest : public ::testing::Test, public HostWindow {
 protected:
  static constexpr const char* kCertificate = "0123456789abcdef";
  static constexpr int32_t kGame = 7;

  void SetUp() override {
    server = std::make_unique<SoapTestServer>(kCertificate);
    server->SetEnvironment();
    // The lists are seeded independently: Gus is in the daily list alone, and Ann is the one entry
    // with a mode and a description.
    server->AddScore(kGame, "alltime", {"Ann", 300, 1, "first"});
    server->AddScore(kGame, "alltime", {"Bob", 200, 0, ""});
    server->AddScore(kGame, "alltime", {"Cy", 100, 0, ""});
    server->AddScore(kGame, "monthly", {"Dee", 50, 0, ""});
    server->AddScore(kGame, "weekly", {"Eve", 40, 0, ""});
    server->AddScore(kGame, "weekly", {"Fay", 30, 0, ""});
    server->AddScore(kGame, "daily", {"Gus", 10, 0, ""});
    OpenHostWindow();
  }
  void TearDown() override { CloseHostWindow(); }

  // A new service with the game folder and company name set.
  static IVLHighScoreService* NewService(const std::string& company = "Velmora",
                                         const std::string& folder = "Bakewhirl") {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(CLSID_VLHighScoreService, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    IVLHighScoreService* service = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IVLHighScoreService, reinterpret_cast<void**>(&service)), S_OK);
    // The factory is needed only for the creation; the service's own reference passes to the
    // caller.
    factory->Release();
    Bstr f(folder), c(company);
    EXPECT_EQ(service->put_GameFolder(f), S_OK);
    EXPECT_EQ(service->put_CompanyName(c), S_OK);
    return service;
  }

  static HRESULT Fetch(IVLHighScoreService* s, const std::string& certificate = kCertificate, int32_t game = kGame,
                       int32_t count = 100) {
    Bstr cert(certificate), login("posy@example.com"), password("secret");
    return s->GetHighScores(cert, game, count, login, password);
  }
  static HRESULT Report(IVLHighScoreService* s, const std::string& name, int64_t score, int32_t mode = 0,
                        const std::string& description = "") {
    Bstr cert(kCertificate), n(name), d(description), login("posy@example.com"), password("secret");
    return s->ReportHighScore(cert, kGame, mode, n, score, d, login, password);
  }
  static HRESULT Load(IVLHighScoreService* s, const std::string& certificate = kCertificate, int32_t game = kGame) {
    Bstr cert(certificate);
    return s->LoadHighScores(cert, game);
  }

  static int32_t ErrorOf(IVLHighScoreService* s) {
    // A value no getter is expected to give, so an error left unwritten shows up in the
    // comparison.
    int32_t error = -999;
    EXPECT_EQ(s->get_Error(&error), S_OK);
    return error;
  }
  static std::string DescriptionOf(IVLHighScoreService* s) {
    Bstr text;
    EXPECT_EQ(s->get_ErrorDescription(&text.value), S_OK);
    return text.Ansi();
  }

  // The items of a collection, Item(1) first.
  static Entries Items(IVLHighScores* scores) {
    Entries out;
    int32_t count = 0;
    EXPECT_EQ(scores->get_count(&count), S_OK);
    for (int32_t i = 1; i <= count; ++i) {
      IVLHighScoreItem* item = nullptr;
      EXPECT_EQ(scores->get_Item(i, &item), S_OK);
      // A missing item ends the copy, and the caller gets the entries read so far beside the
      // recorded failure.
      if (!item) break;
      Bstr name;
      int64_t value = 0;
      item->get_name(&name.value);
      item->get_score(&value);
      out.push_back({name.Ansi(), value});
      item->Release();
    }
    return out;
  }
  enum class List { Alltime, Monthly, Weekly, Daily, Reported };
  static Entries ListOf(IVLHighScoreService* s, List list) {
    IVLHighScores* scores = nullptr;
    HRESULT hr = E_FAIL;
    switch (list) {
      case List::Alltime: hr = s->AlltimeScores(&scores); break;
      case List::Monthly: hr = s->MonthlyScores(&scores); break;
      case List::Weekly: hr = s->WeeklyScores(&scores); break;
      case List::Daily: hr = s->DailyScores(&scores); break;
      case List::Reported: hr = s->ReportedScores(&scores); break;
    }
    EXPECT_EQ(hr, S_OK);
    if (!scores) return {};
    Entries out = Items(scores);
    scores->Release();
    return out;
  }
  static std::vector<Entries> AllLists(IVLHighScoreService* s) {
    return {ListOf(s, List::Alltime), ListOf(s, List::Monthly), ListOf(s, List::Weekly), ListOf(s, List::Daily)};
  }

  // Counts from the server's start, not from this call: after two requests, wait for three. The
  // server counts a request before it sends the answer, so true does not mean that the client has
  // it.
  bool WaitForRequests(size_t n) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server->RequestCount() < n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return server->RequestCount() >= n;
  }

  // The company part is fixed, so this does not follow a service made with another company name.
  // Base() is joined without a separator and has to end in one.
  std::string CachePath(const std::string& folder = "Bakewhirl") const {
    return home.Base() + "Velmora/" + folder + "/scores.xml";
  }

  DataHome home;
  // Declared after home, so it is destroyed first and its threads are joined while the folder
  // still exists.
  std::unique_ptr<SoapTestServer> server;
};
