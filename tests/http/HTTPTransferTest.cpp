// The HTTP transfer against a small server on the loopback address: plain,
// chunked and cut-short bodies, statuses, a refused connection, cancelling,
// and the result replayed from a demo stream.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TestApp.h"
#include "framework/app/HTTPTransfer.h"

namespace Zuvi::Test {
namespace {

// Answers one connection: reads the request head, then sends the pieces with
// a short pause between them (so they arrive in separate reads) and closes.
// With holdOpen it sends nothing and waits to be dropped.
class OneShotServer {
 public:
  explicit OneShotServer(std::vector<std::string> pieces, bool holdOpen = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
    port = ntohs(at.sin_port);
    ::listen(fd_, 1);
    thread_ = std::thread([this, pieces = std::move(pieces), holdOpen] {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buffer[512];
      while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
      }
      if (holdOpen) {
        ::recv(c, buffer, sizeof buffer, 0);  // until the client goes away
      }
      for (const std::string& p : pieces) {
        ::send(c, p.data(), p.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
      }
      ::close(c);
    });
  }
  ~OneShotServer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/report"; }

  uint16_t port = 0;
  std::string request;

 private:
  int fd_ = -1;
  std::thread thread_;
};

const std::string kRequest = "POST /report HTTP/1.0\r\nHost: test\r\nContent-Length: 3\r\n\r\nabc";

TEST(HTTPTransfer, ResponsesFromALocalServer) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    int result;
    std::string content;
  };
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
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  cancelled.Cancel();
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
  t.Prepare("reports.example");
  EXPECT_EQ(t.host, "reports.example");
  EXPECT_EQ(t.port, 80);
}

// A recorded transfer's results replay without a connection, each to the
// transfer whose number it carries.
TEST(HTTPTransfer, ResultsReplayFromTheDemo) {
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
  other.transferId = secondId + 100;
  HTTPTransfer replayed;
  replayed.Start("127.0.0.1:1", kRequest);
  replayed.transferId = firstId;
  EXPECT_FALSE(replayed.threadRunning);
  replayed.SyncResultWithDemo();
  EXPECT_EQ(replayed.GetResult(), HTTP_RESULT_PENDING);
  play.updateCount = 3;
  other.SyncResultWithDemo();
  EXPECT_EQ(other.GetResult(), HTTP_RESULT_IDLE);
  replayed.WaitFor();
  EXPECT_EQ(replayed.GetResult(), HTTP_RESULT_DONE);
  EXPECT_EQ(replayed.GetContent(), "recorded answer");
}

}  // namespace
}  // namespace Zuvi::Test
