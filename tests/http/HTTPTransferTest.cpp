// The HTTP transfer against a small server on the loopback address: plain,
// chunked and cut-short bodies, statuses, a refused connection, cancelling,
// and the result replayed from a demo stream.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/OneShotServer.h"
#include "support/TestApp.h"
#include "framework/app/HTTPTransfer.h"

namespace Zuvi::Test {
namespace {

// The Content-Length matches the three bytes of the body, and the cases compare what the server
// received with this text byte for byte.
const std::string kRequest = "POST /report HTTP/1.0\r\nHost: test\r\nContent-Length: 3\r\n\r\nabc";

TEST(HTTPTransfer, ResponsesFromALocalServer) {
  // Each reply is held in pieces, so a chunk size line or a chunk's data can be cut at a piece's
  // end and has to be joined again by the transfer.
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    int result;
    std::string content;
  };
  // A length of 0 counts as unknown, and the body is read until the connection closes. A body that
  // ends early keeps what arrived but reports a socket error. A status other than 200 gives empty
  // content, even where a body such as "gone" was sent.
  const std::vector<Case> cases = {
      {"plain body with a length",
       {"HTTP/1.1 200 OK\r\ncontent-length: 11\r\n\r\nhello", " world"},
       HTTP_RESULT_DONE,
       "hello world"},
      {"body until close (length 0)", {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\nall", " of it"}, HTTP_RESULT_DONE,
       "all of it"},
      {"chunked, split across reads, spaces and an extension",
       {"HTTP/1.1 200 OK\r\nTRANSFER-ENCODING: chunked\r\n\r\n5\r\nhel", "lo\r\n 6 \r\n worl", "d\r\n3;name=x\r\n!!!\r\n",
        "0\r\n\r\n"},
       HTTP_RESULT_DONE,
       "hello world!!!"},
      {"length not reached", {"HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort"}, HTTP_RESULT_SOCKET_ERROR,
       "short"},
      {"chunked without its last chunk", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"},
       HTTP_RESULT_SOCKET_ERROR, "hello"},
      {"not found", {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"}, HTTP_RESULT_NOT_FOUND, ""},
      {"moved", {"HTTP/1.1 302 Found\r\n\r\n"}, HTTP_RESULT_BAD_STATUS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneShotServer server(c.pieces);
    HTTPTransfer transfer;
    transfer.Start(server.Url(), kRequest);
    // Host and port are split from the URL before Start returns, so they can be read without
    // waiting.
    EXPECT_EQ(transfer.host, "127.0.0.1");
    EXPECT_EQ(transfer.port, server.port);
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResult(), c.result);
    EXPECT_EQ(transfer.GetContent(), c.content);
    EXPECT_EQ(server.request, kRequest);
  }
}

TEST(HTTPTransfer, RefusedConnectionAndCancel) {
  uint16_t closedPort = 0;
  {
    // A server that has come and gone supplies a port number on which a connection is then
    // refused.
    OneShotServer gone({});
    closedPort = gone.port;
    // Connect once so that the server's thread ends; the port is then shut.
    HTTPTransfer once;
    once.Start(gone.Url(), "x\r\n\r\n");
    once.WaitFor();
  }
  HTTPTransfer refused;
  refused.Start("127.0.0.1:" + std::to_string(closedPort), "GET / HTTP/1.0\r\n\r\n");
  refused.WaitFor();
  EXPECT_EQ(refused.GetResult(), HTTP_RESULT_CONNECT_FAILED);

  OneShotServer silent({}, true);
  HTTPTransfer cancelled;
  cancelled.Start(silent.Url(), kRequest);
  // The pause lets the transfer get under way, so that Cancel meets one already running.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  cancelled.Cancel();
  // The clock starts after Cancel: the limit of two seconds is on how long WaitFor takes to notice
  // it.
  auto start = std::chrono::steady_clock::now();
  cancelled.WaitFor();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(cancelled.GetResult(), HTTP_RESULT_CANCELLED);
}

TEST(HTTPTransfer, UrlGivesHostAndPort) {
  HTTPTransfer t;
  t.Prepare("reports.example:8080/post/here");
  EXPECT_EQ(t.host, "reports.example");
  EXPECT_EQ(t.port, 8080);
  // Preparing again without a port must go back to 80 and not keep the 8080 of the first URL.
  t.Prepare("reports.example");
  EXPECT_EQ(t.host, "reports.example");
  EXPECT_EQ(t.port, 80);
}

// A recorded transfer's results replay without a connection, each to the
// transfer whose number it carries.
TEST(HTTPTransfer, ResultsReplayFromTheDemo) {
  // The stream is declared outside the block because it outlives the recording application, which
  // is destroyed before the playing one is made.
  Buffer stream;
  int firstId = 0, secondId = 0;
  {
    TestApp rec;
    rec.recordingDemo = true;
    OneShotServer server({"HTTP/1.0 200 OK\r\n\r\nrecorded answer"});
    HTTPTransfer transfer;
    transfer.Start(server.Url(), kRequest);
    firstId = transfer.transferId;
    transfer.SyncResultWithDemo();  // pending
    while (transfer.busy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The result is recorded at update 3, and the replay below must hold it back until the same
    // count.
    rec.updateCount = 3;
    transfer.SyncResultWithDemo();  // done, at update 3
    EXPECT_EQ(transfer.GetContent(), "recorded answer");
    secondId = firstId + 2;  // the next Start takes two numbers
    stream = rec.demoBuffer;
  }
  TestApp play;
  play.demoBuffer.SetData(stream.Data(), stream.ByteLength());
  play.playingDemo = true;
  HTTPTransfer other;  // a transfer with another number leaves the record alone
  // This is firstId + 102, a number that the recording does not contain.
  other.transferId = secondId + 100;
  HTTPTransfer replayed;
  // While a demo plays, Start launches no thread, so the address is not contacted.
  replayed.Start("127.0.0.1:1", kRequest);
  // Set after Start, which hands out numbers of its own; the record is matched by this one.
  replayed.transferId = firstId;
  EXPECT_FALSE(replayed.threadRunning);
  // Update 3 has not come yet, so the recorded result must not show.
  replayed.SyncResultWithDemo();
  EXPECT_EQ(replayed.GetResult(), HTTP_RESULT_PENDING);
  play.updateCount = 3;
  // The other transfer asks first at the right update; it must leave the record in place for the
  // one it belongs to.
  other.SyncResultWithDemo();
  EXPECT_EQ(other.GetResult(), HTTP_RESULT_IDLE);
  replayed.WaitFor();
  EXPECT_EQ(replayed.GetResult(), HTTP_RESULT_DONE);
  EXPECT_EQ(replayed.GetContent(), "recorded answer");
}

}  // namespace
}  // namespace Zuvi::Test
