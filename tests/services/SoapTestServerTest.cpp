// The local test server answers as the web services do; later suites rely on
// its statuses and payloads.
#include <gtest/gtest.h>

#include "support/SoapTestServer.h"
#include "services/wire/ContentServiceProxy.h"
#include "services/wire/RequestCodec.h"
#include "services/wire/ScoreServiceProxy.h"
#include "services/wire/ServiceHost.h"
#include "services/wire/StatusDataReader.h"

using namespace Vlmsvc;

namespace {

struct Answer {
  // Stays -1 when the call itself fails, which tells that apart from a status sent by the server.
  int32_t status = -1;
  std::string plain;  // the deciphered data
};

// Makes one call from start to finish: sets the host, sends through func2 if second is set and
// otherwise func1, then reads the status and deciphers the data under the certificate.
Answer Post(SoapServiceProxy& proxy, bool second, const std::string& request, const std::string& certificate) {
  ServiceHost::ApplyGameFolder(proxy, "bakewhirl");
  BSTR in = BstrFromAnsi(request), out = nullptr;
  HRESULT hr = second ? proxy.func2(in, &out) : proxy.func1(in, &out);
  SysFreeString(in);
  Answer answer;
  if (FAILED(hr)) return answer;
  StatusDataReader reader;
  reader.Parse(AnsiFromBstr(out));
  SysFreeString(out);
  answer.status = reader.Status();
  // An answer without data leaves plain empty.
  if (!reader.Data().empty()) RequestCodec().DecryptFromHex(certificate, reader.Data(), answer.plain);
  return answer;
}

}  // namespace

TEST(SoapTestServer, AnswersWithTheServicesStatusesAndPayloads) {
  SoapTestServer server;
  server.SetEnvironment();
  const std::string cert = server.Certificate();
  // The codec builds requests from UTF-16 but deciphers with the ANSI form, so both are kept.
  std::u16string cert16 = Utf16FromAnsi(cert);
  RequestCodec codec;
  // Asks for a game's scores through a new proxy. Another certificate affects only the request;
  // the answer is still deciphered under the server's own.
  auto list = [&](int game, const char16_t* certificate = nullptr) {
    ScoreServiceProxy proxy;
    return Post(proxy, false, codec.BuildListRequest(certificate ? certificate : cert16.c_str(), game, 10, u"l", u"p"),
                cert);
  };

  // Has to come before AddGame, which makes the same request succeed.
  EXPECT_EQ(list(7).status, 50);  // an unknown game
  server.AddGame(7);
  Answer empty = list(7);
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.plain, "<scores><game><id>7</id></game><alltime></alltime><monthly></monthly><weekly></weekly>"
                         "<daily></daily></scores>");

  // The reported score must turn up in the next list as well as in Reports(). Its value,
  // 5000000000, does not fit in 32 bits.
  ScoreServiceProxy reporter;
  Answer reported = Post(reporter, true,
                         codec.BuildReportRequest(cert16.c_str(), 7, 1, u"Posy", 5000000000LL, u"", u"l", u"p"), cert);
  EXPECT_EQ(reported.status, 0);
  ASSERT_EQ(server.Reports().size(), 1u);
  EXPECT_EQ(server.Reports()[0].second.value, 5000000000LL);
  EXPECT_NE(list(7).plain.find("<score><name>Posy</name><value>5000000000</value><mode>1</mode>"), std::string::npos);

  EXPECT_EQ(list(7, u"ffffffffffffffff").status, 52);  // enciphered under another certificate
  // The lambda sends "l" and "p", so this pair rejects it with 51; the empty pair below lifts the
  // requirement again.
  server.RequireCredentials("posy", "secret");
  EXPECT_EQ(list(7).status, 51);
  server.RequireCredentials("", "");
  server.ForceStatus(3);
  EXPECT_EQ(list(7).status, 3);
  // 0 ends the forced status and lets the following requests be answered normally.
  server.ForceStatus(0);
  server.SetScoresDocument("<scores><game><id>8</id></game></scores>");
  EXPECT_EQ(list(7).plain, "<scores><game><id>8</id></game></scores>");

  server.SetContentList("<content><item><number>1</number></item></content>");
  ContentServiceProxy content;
  Answer contentList =
      Post(content, false, codec.BuildListRequest(cert16.c_str(), 7, 10, u"l", u"p"), cert);
  EXPECT_EQ(contentList.status, 0);
  EXPECT_EQ(contentList.plain, "<content><item><number>1</number></item></content>");
  ContentServiceProxy download;
  // No download data was set for item 2, which gives the same status as an unknown game.
  EXPECT_EQ(Post(download, true, codec.BuildDownloadRequest(cert16.c_str(), 7, 2, u"l", u"p"), cert).status, 50);
}
