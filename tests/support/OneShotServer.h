// A small HTTP server on the loopback address for one connection (or one
// for each answer given): it reads the request (its head, and as much body
// as its Content-Length names), then sends the pieces with a short pause
// between them (so they arrive in separate reads) and closes.  With holdOpen
// it sends nothing and waits to be dropped.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace Zuvi::Test {

class OneShotServer {
 public:
  explicit OneShotServer(std::vector<std::string> pieces, bool holdOpen = false)
      : OneShotServer(EachAnswer{}, {std::move(pieces)}, holdOpen) {}
  // One connection an answer, in order; requests keeps what each sent.
  struct EachAnswer {};
  OneShotServer(EachAnswer, std::vector<std::vector<std::string>> answers, bool holdOpen = false) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    socklen_t length = sizeof at;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
    port = ntohs(at.sin_port);
    ::listen(fd_, 1);
    thread_ = std::thread([this, answers = std::move(answers), holdOpen] {
      for (const std::vector<std::string>& pieces : answers) {
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buffer[4096];
        std::string got;
        while (!Complete(got)) {
          ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
          if (n <= 0) break;
          got.append(buffer, size_t(n));
        }
        request = got;
        requests.push_back(got);
        if (holdOpen) {
          ::recv(c, buffer, sizeof buffer, 0);  // until the client goes away
        }
        for (const std::string& p : pieces) {
          ::send(c, p.data(), p.size(), MSG_NOSIGNAL);
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        ::close(c);
      }
    });
  }
  ~OneShotServer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/report"; }
  std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port); }
  // Waits for the last connection to end; the request it read.
  const std::string& Request() {
    if (thread_.joinable()) thread_.join();
    return request;
  }

  uint16_t port = 0;
  std::string request;                // the last one
  std::vector<std::string> requests;  // read them after Request()

 private:
  // The head has arrived, and the body its Content-Length names.
  static bool Complete(const std::string& got) {
    size_t head = got.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    size_t field = got.find("Content-Length: ");
    if (field == std::string::npos || field > head) return true;
    size_t length = std::strtoul(got.c_str() + field + 16, nullptr, 10);
    return got.size() >= head + 4 + length;
  }

  int fd_ = -1;
  std::thread thread_;
};

}  // namespace Zuvi::Test
