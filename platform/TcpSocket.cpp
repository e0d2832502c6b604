/*
 * Drives one IPv4 stream descriptor, fd_, through non-blocking calls. Open creates it,
 * StartConnect begins the handshake, and after InProgress a Wait for writability followed by
 * ConnectSucceeded gives the outcome. Send and Receive then move whatever the kernel takes or
 * holds.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::Open() {
  Close();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  int flags = ::fcntl(fd_, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) {
    Close();
    return false;
  }
  return true;
}

void TcpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  // The reset makes a repeated Close do nothing.
  fd_ = -1;
}

bool TcpSocket::ResolveHost(const std::string& host, uint32_t& address) {
  in_addr dotted{};
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    address = dotted.s_addr;
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  // The hints admit only AF_INET results, so this cast holds; the first one is used.
  address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return address != INADDR_NONE;
}

TcpSocket::ConnectResult TcpSocket::StartConnect(uint32_t address, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  // The port arrives in host order, the address already in network order.
  to.sin_port = htons(port);
  to.sin_addr.s_addr = address;
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return ConnectResult::Connected;
  return errno == EINPROGRESS ? ConnectResult::InProgress : ConnectResult::Failed;
}

bool TcpSocket::ConnectSucceeded() {
  int error = 0;
  socklen_t length = sizeof error;
  // Reading SO_ERROR also clears it, so ask once per attempt.
  return ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

TcpSocket::WaitResult TcpSocket::Wait(bool read, int timeoutMs) {
  pollfd p{};
  p.fd = fd_;
  p.events = read ? POLLIN : POLLOUT;
  int n = ::poll(&p, 1, timeoutMs);
  // A signal ends the wait early as a time-out, so the caller can simply wait again.
  if (n < 0) return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
  if (n == 0) return WaitResult::TimedOut;
  // A closed or failed connection still counts as ready: the read or write
  // that follows tells what happened.
  if (p.revents & POLLNVAL) return WaitResult::Failed;
  return WaitResult::Ready;
}

int TcpSocket::Send(const char* data, int count) {
  // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE; the count sent
  // may be short.
  ssize_t n = ::send(fd_, data, size_t(count), MSG_NOSIGNAL);
  if (n >= 0) return int(n);
  return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

int TcpSocket::Receive(char* data, int count) {
  ssize_t n = ::recv(fd_, data, size_t(count), 0);
  return n < 0 ? -1 : int(n);
}

}  // namespace Platform
