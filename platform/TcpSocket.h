// A plain IPv4 TCP connection in non-blocking mode, for transfers that run
// on a worker thread and must stay cancellable: every wait is bounded by the
// caller's time-out.
#pragma once

#include <cstdint>
#include <string>

namespace Platform {

class TcpSocket {
 public:
  enum class WaitResult { Ready, TimedOut, Failed };
  enum class ConnectResult { Connected, InProgress, Failed };

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A new non-blocking stream socket; false when none could be made.
  bool Open();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The IPv4 address (network byte order) of a dotted address or, failing
  // that, of a host name; false when it has none.
  static bool ResolveHost(const std::string& host, uint32_t& address);

  ConnectResult StartConnect(uint32_t address, uint16_t port);
  // After the socket became writable: whether the connection was made.
  bool ConnectSucceeded();
  // Waits at most timeoutMs for readability (read) or writability (!read).
  WaitResult Wait(bool read, int timeoutMs);
  // Bytes sent, 0 when the socket takes none now, -1 on an error.
  int Send(const char* data, int count);
  // Bytes received, 0 when the peer closed, -1 on an error or when nothing
  // has arrived.
  int Receive(char* data, int count);

 private:
  int fd_ = -1;
};

}  // namespace Platform
