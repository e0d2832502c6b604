/*
 * Runs the score and content SOAP proxies against a local HTTP server and checks both ends: the
 * request that arrives there, and the HRESULT, client error and text handed back to the caller.
 * The fixture starts a server for each test and points the service domain at it before a proxy is
 * built; ApplyGameFolder then puts the game's folder into the host name. Requests come from
 * RequestCodec and travel as BSTRs. An answer is parsed once for its status and enciphered data,
 * and again after deciphering for the scores.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/RealTime.h"
#include "support/SoapTestServer.h"
#include "services/wire/ContentServiceProxy.h"
#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreServiceProxy.h"
#include "services/wire/ScoreXmlReader.h"
#include "services/wire/ServiceHost.h"

using namespace Vlmsvc;

namespace {

// Frees its string on scope exit; SysFreeString accepts null, so one that was never filled is
// fine. A call writes straight into value without freeing what it held, so use a fresh object for
// each result.
struct Bstr {
  BSTR value = nullptr;
  Bstr() = default;
  explicit Bstr(const std::string& ansi) : value(BstrFromAnsi(ansi)) {}
  ~Bstr() { SysFreeString(value); }
  std::string Ansi() const { return AnsiFromBstr(value); }
};

// The extra byte is for the terminator. A failed call gives "(none)", which keeps it apart from an
// endpoint that was read successfully but is empty, as a refused game folder leaves it.
std::string EndpointOf(const SoapServiceProxy& proxy) {
  char buffer[SoapServiceProxy::kMaxUrlLength + 1];
  return SUCCEEDED(proxy.Endpoint(buffer, sizeof buffer)) ? buffer : "(none)";
}

class SoapProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<SoapTestServer>();
    server->SetEnvironment();
    server->AddScore(7, "alltime", {"Posy", 1200, 0, ""});
    // The name and description need escaping in XML, and 3000000000 is above the 32-bit signed
    // limit of 2147483647, so a lost escape or a narrowed value would show.
    server->AddScore(7, "alltime", {"Nan & Pop", 3000000000LL, 1, "level <4>"});
  }

  // One func1 through a new score proxy, as a service call makes it.
  HRESULT Fetch(const std::string& gameFolder, std::string* result = nullptr, int* clientError = nullptr) {
    ScoreServiceProxy proxy;
    ServiceHost::ApplyGameFolder(proxy, gameFolder);
    // The first argument is the certificate the request is enciphered under; the capture test
    // deciphers the answer with the same sixteen characters. Game 7 is the one SetUp stored scores
    // for.
    Bstr request(codec.BuildListRequest(u"0123456789abcdef", 7, 100, u"posy", u"secret"));
    Bstr answer;
    HRESULT hr = proxy.func1(request.value, &answer.value);
    if (result) *result = answer.Ansi();
    // The proxy dies with this call, so its client error has to be copied out here.
    if (clientError) *clientError = proxy.ClientError();
    return hr;
  }

  RequestCodec codec;
  std::unique_ptr<SoapTestServer> server;
};

}  // namespace

TEST_F(SoapProxyTest, WireCaptureOfAScoreFetch) {
  std::string result;
  ASSERT_EQ(Fetch("Cake Shop", &result), S_OK);
  SoapTestServer::Request r = server->LastRequest();
  std::string domain = server->Domain();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/hs/hssv1.asmx");
  // The folder "Cake Shop" loses its space and its capitals on the way into the host name.
  EXPECT_EQ(r.Header("Host"), "cakeshop." + domain);
  EXPECT_EQ(r.Header("Content-Type"), "text/xml; charset=utf-8");
  EXPECT_EQ(r.Header("Accept"), "text/xml");
  // The quotes are part of the header value, and the address in it carries the bare domain,
  // without the game's label.
  EXPECT_EQ(r.Header("SOAPAction"), "\"http://" + domain + "/hs/func1\"");
  // Built a second time from the arguments Fetch uses; the comparison relies on equal arguments
  // giving equal text.
  std::string request = codec.BuildListRequest(u"0123456789abcdef", 7, 100, u"posy", u"secret");
  std::string escaped = request;
  // The search resumes at the replaced spot, which no longer holds a bracket, so the loop moves
  // on. Only the brackets are replaced: a request containing '&' would need that escaped before
  // these two loops add their own.
  for (size_t at = 0; (at = escaped.find('<', at)) != std::string::npos;) escaped.replace(at, 1, "&lt;");
  for (size_t at = 0; (at = escaped.find('>', at)) != std::string::npos;) escaped.replace(at, 1, "&gt;");
  EXPECT_EQ(r.body,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
            " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
            " xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\">"
            "<soap:Body><func1 xmlns=\"http://" + domain + "/hs/\"><xml>" + escaped +
            "</xml></func1></soap:Body></soap:Envelope>");
  // The request document arrives unchanged once the server's parser has read it.
  EXPECT_EQ(r.requestDocument, request);
  EXPECT_EQ(r.innerDocument,
            "<parameters><id>7</id><count>100</count><email>posy</email><password>secret</password></parameters>");

  // The answer comes back unescaped and carries the scores.
  ScoreXmlReader reader;
  reader.Parse(result);
  ASSERT_EQ(reader.Status(), 0);
  std::string plain;
  ASSERT_EQ(codec.DecryptFromHex("0123456789abcdef", reader.Data(), plain), S_OK);
  reader.Parse(plain);
  EXPECT_EQ(reader.Game(), 7);
  ASSERT_EQ(reader.Alltime().Count(), 2u);
  // The reader puts each finished score in front, so index 1 of two is the score the payload lists
  // first. It replaces no entity references, hence the "&amp;" in the name.
  EXPECT_EQ(reader.Alltime().GetAt(1)->name, "Nan &amp; Pop");
  EXPECT_EQ(reader.Alltime().GetAt(1)->value, 3000000000LL);
}

TEST_F(SoapProxyTest, ContentServiceAndSecondOperation) {
  server->SetDownloadData(12, "<download><file>x</file></download>");
  ContentServiceProxy proxy;
  ServiceHost::ApplyGameFolder(proxy, "Bakewhirl");
  Bstr request(codec.BuildDownloadRequest(u"0123456789abcdef", 7, 12, u"l", u"p"));
  Bstr answer;
  ASSERT_EQ(proxy.func2(request.value, &answer.value), S_OK);
  SoapTestServer::Request r = server->LastRequest();
  // The path names only the service; which operation is meant shows in the SOAPAction below.
  EXPECT_EQ(r.path, "/uc/ucsv1.asmx");
  EXPECT_EQ(r.Header("Host"), "bakewhirl." + server->Domain());
  EXPECT_EQ(r.Header("SOAPAction"), "\"http://" + server->Domain() + "/uc/func2\"");
  // Position 0 means the answer begins with this text; the enciphered data after it is not
  // examined.
  EXPECT_EQ(answer.Ansi().find("<response><status>0</status><data>"), 0u);
  EXPECT_EQ(proxy.func2(request.value, nullptr), E_POINTER);
}

TEST_F(SoapProxyTest, InjectedFaultsGiveTheirClientCodes) {
  using F = SoapTestServer::Fault;
  // The same kind of body counts differently by status: an unreadable one gives 8 under a 500 but
  // 10 under a 200, while a 500 carrying a proper SOAP fault gives 7.
  struct Case {
    F fault;
    // 0 stands for success and goes with S_OK; the other codes go with E_FAIL.
    int clientError;
  } cases[] = {
      {F::Status201, 6},    {F::Status202, 10},  {F::Status404, 5},      {F::Status503, 5},
      {F::SoapFault500, 7}, {F::Garbage500, 8}, {F::ForeignBody200, 10},
      // Nesting that deep is no answer, and must not exhaust the stack.
      {F::DeepBody200, 10}, {F::DeepBody500, 8},
      // Last: the requests it leaves are checked below.
      {F::Redirect302, 0},
  };
  for (const Case& c : cases) {
    server->InjectFault(c.fault);
    // No case expects -1, so a code that was never written fails the check.
    int clientError = -1;
    HRESULT hr = Fetch("cakeshop", nullptr, &clientError);
    EXPECT_EQ(clientError, c.clientError) << static_cast<int>(c.fault);
    EXPECT_EQ(hr, c.clientError ? E_FAIL : S_OK) << static_cast<int>(c.fault);
  }
  // The redirection was followed with the POST kept.
  auto requests = server->Requests();
  // The last two requests are the original and the one sent after the redirection. The assert also
  // keeps size() - 2 from wrapping around.
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests.back().method, "POST");
  EXPECT_EQ(requests.back().path, "/moved/hs/hssv1.asmx");
  EXPECT_EQ(requests.back().body, requests[requests.size() - 2].body);
}

TEST_F(SoapProxyTest, NoServerAtAllIsASendFailure) {
  std::string domain;
  {
    // Destroyed at the end of the block, which leaves a domain nobody listens on. The fixture's
    // server is still running, so the variable must be switched before Fetch builds its proxy.
    SoapTestServer gone;
    domain = gone.Domain();
  }
  ::setenv("VLMSVC_SERVICE_DOMAIN", domain.c_str(), 1);
  int clientError = 0;
  EXPECT_EQ(Fetch("cakeshop", nullptr, &clientError), E_FAIL);
  EXPECT_EQ(clientError, 5);
}

// The socket wait is real time spent on a real socket, so the test shortens
// it; the proxy's own wait of 10 s is pinned without being waited out.
TEST_F(SoapProxyTest, StalledServerFailsAfterTheSocketWait) {
  EXPECT_EQ(ScoreServiceProxy().TimeoutMs(), 10000);
  server->InjectFault(SoapTestServer::Fault::Stall);
  constexpr auto kWait = std::chrono::milliseconds(400);
  ScoreServiceProxy proxy;
  ServiceHost::ApplyGameFolder(proxy, "cakeshop");
  proxy.SetTimeoutMs(kWait.count());
  // No answer will come, so the request need not be a real enciphered one.
  Bstr request("<parameters/>"), answer;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(proxy.func1(request.value, &answer.value), E_FAIL);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(proxy.ClientError(), 5);
  // The lower bound shows that the call really waited instead of failing at once for another
  // reason.
  EXPECT_GE(took, kWait);
  EXPECT_LT(took, Zuvi::Test::RealTimeLimit(kWait));
}

// The stop comes from another thread while the call waits on its socket; the
// socket wait is made far longer than the limit, so only the stop can end
// the call in time.
TEST_F(SoapProxyTest, StopFlagEndsACallInProgress) {
  server->InjectFault(SoapTestServer::Fault::Stall);
  // The proxy keeps a pointer to the flag, so the flag is declared first and outlives it.
  std::atomic<bool> stop{false};
  ScoreServiceProxy proxy;
  ServiceHost::ApplyGameFolder(proxy, "cakeshop");
  proxy.SetStopFlag(&stop);
  proxy.SetTimeoutMs(600000);
  std::chrono::steady_clock::time_point stoppedAt;  // read after the join
  std::thread stopper([&] {
    // Once the request has arrived the call waits for an answer that never comes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline keeps the thread from looping forever if the request never arrives; the request
    // count checked after the join then fails.
    while (server->RequestCount() == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Taken before the flag is raised, so the measured delay can come out slightly long but not
    // short.
    stoppedAt = std::chrono::steady_clock::now();
    stop = true;
  });
  Bstr request("<parameters/>"), answer;
  EXPECT_EQ(proxy.func1(request.value, &answer.value), E_FAIL);
  // Taken before the join, so the time spent waiting for the thread is not counted.
  auto ended = std::chrono::steady_clock::now();
  stopper.join();
  // Exactly one request: it did arrive, and the stopped call was not sent again.
  EXPECT_EQ(server->RequestCount(), 1u);
  EXPECT_EQ(proxy.ClientError(), 5);
  // The proxy promises to notice a stop within about 50 ms.
  EXPECT_LT(ended - stoppedAt, Zuvi::Test::RealTimeLimit(std::chrono::milliseconds(50)));
}

TEST_F(SoapProxyTest, GameFolderBecomesTheFirstHostLabelOnlyWhenSafe) {
  std::string domain = server->Domain();
  // Spaces are dropped and letters lowered, so " Bake Whirl " gives "bakewhirl."; digits and
  // hyphens stay. Dots, URL punctuation, line breaks and bytes beyond ASCII refuse the whole name
  // instead of being stripped, as does a name with nothing left.
  struct Case {
    const char* folder;
    const char* host;  // null: refused
  } cases[] = {
      {"Cake Shop", "cakeshop."},     {"MyGame-2", "mygame-2."},   {" Bake Whirl ", "bakewhirl."},
      {"evil.example/x?", nullptr},   {"a@b", nullptr},            {"host:1", nullptr},
      {"   ", nullptr},               {"", nullptr},               {"caf\xE9", nullptr},
      {"x\r\nHost: other", nullptr},  {"a.b", nullptr},
  };
  for (const Case& c : cases) {
    ScoreServiceProxy proxy;
    ServiceHost::ApplyGameFolder(proxy, c.folder);
    if (c.host) {
      EXPECT_EQ(EndpointOf(proxy), std::string("http://") + c.host + domain + "/hs/hssv1.asmx") << c.folder;
      continue;
    }
    // A refused folder empties the endpoint instead of leaving the www host in place, so the call
    // below fails without sending anything.
    EXPECT_EQ(EndpointOf(proxy), "") << c.folder;
    // The server counts over all cases of the loop, so only the difference says whether this call
    // reached it.
    size_t before = server->RequestCount();
    Bstr request("<parameters/>"), answer;
    EXPECT_EQ(proxy.func1(request.value, &answer.value), E_FAIL) << c.folder;
    EXPECT_EQ(proxy.ClientError(), 5) << c.folder;
    EXPECT_EQ(server->RequestCount(), before) << c.folder;
  }
  // An endpoint whose host does not begin with www is left alone.
  ScoreServiceProxy proxy;
  std::string own = "http://scores." + domain + "/hs/hssv1.asmx";
  ASSERT_EQ(proxy.SetEndpoint(own.c_str()), S_OK);
  ServiceHost::ApplyGameFolder(proxy, "Cake Shop");
  EXPECT_EQ(EndpointOf(proxy), own);
}

TEST_F(SoapProxyTest, EndpointAccessors) {
  ScoreServiceProxy proxy;
  char small[8];
  EXPECT_EQ(proxy.Endpoint(nullptr, 100), E_INVALIDARG);
  EXPECT_EQ(proxy.Endpoint(small, sizeof small), E_FAIL);
  EXPECT_EQ(EndpointOf(proxy), "http://www." + server->Domain() + "/hs/hssv1.asmx");
  EXPECT_EQ(proxy.Namespace(), "http://" + server->Domain() + "/hs/");
  for (const char* bad : {"ftp://www.example.com/x", "not a url", "http://", "http://a..b/", "http://x y/"})
    EXPECT_EQ(proxy.SetEndpoint(bad), E_FAIL) << bad;
  // One host label of 300 letters, where DNS allows 63.
  EXPECT_EQ(proxy.SetEndpoint(std::string("http://" + std::string(300, 'a') + "/").c_str()), E_FAIL);
  EXPECT_EQ(proxy.SetEndpoint("https://www.example.com:8443/hs/hssv1.asmx"), S_OK);
}

TEST_F(SoapProxyTest, ResultIsHandedOnUnescapedAndConverted) {
  // The text is UTF-8 on the wire, where é is the two bytes C3 A9, and reaches the caller as the
  // single byte E9. Status 52 inside the answer does not make the call fail: the proxy hands it
  // on.
  server->SetResultOverride("<response><status>52</status><note>caf\xC3\xA9 & more</note></response>");
  std::string result;
  ASSERT_EQ(Fetch("cakeshop", &result), S_OK);
  EXPECT_EQ(result, "<response><status>52</status><note>caf\xE9 & more</note></response>");
}

TEST(ServiceHost, DomainIsASettingWithADefault) {
  ::unsetenv("VLMSVC_SERVICE_DOMAIN");
  EXPECT_EQ(ServiceHost::Domain(), "velmoragames.com");
  ScoreServiceProxy proxy;
  EXPECT_EQ(EndpointOf(proxy), "http://www.velmoragames.com/hs/hssv1.asmx");
  ::setenv("VLMSVC_SERVICE_DOMAIN", "scores.test", 1);
  // A proxy built after the change takes the new domain, for its endpoint and its namespace alike.
  ContentServiceProxy content;
  EXPECT_EQ(EndpointOf(content), "http://www.scores.test/uc/ucsv1.asmx");
  EXPECT_EQ(content.Namespace(), "http://scores.test/uc/");
}
