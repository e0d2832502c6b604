#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

namespace Platform {
namespace {

std::string Sanitize(const std::string& name) {
  std::string out;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_';
    out += ok ? c : '_';
  }
  return out.empty() ? std::string("default") : out;
}

std::string LockPath(const std::string& name) {
  return ResolveFilePath(ProgramConfigFolder() + "/" + Sanitize(name) + ".lock");
}

// The abstract socket name: a leading zero byte, then the text.  It names the
// user and the lock file, so instances that use different settings folders
// never reach each other.
socklen_t SocketAddress(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  char hash[32];
  std::snprintf(hash, sizeof hash, "%zx", std::hash<std::string>{}(LockPath(name)));
  std::string text = "bakewhirl-" + std::to_string(getuid()) + "-" + hash + "-" + Sanitize(name);
  if (text.size() > sizeof(addr.sun_path) - 2) text.resize(sizeof(addr.sun_path) - 2);
  std::memcpy(addr.sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

void NotifyRunningInstance(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un addr;
  socklen_t len = SocketAddress(name, addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0) {
    const char message = 'N';
    (void)!write(fd, &message, 1);
  }
  close(fd);
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire(const std::string& name) {
  if (Held()) return true;
  MakeFolders(ProgramConfigFolder());
  std::string path = LockPath(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no lock possible: do not keep the program from running
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    NotifyRunningInstance(name);
    return false;
  }
  lockFd_ = fd;
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ >= 0) {
    sockaddr_un addr;
    socklen_t len = SocketAddress(name, addr);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listenFd_, 8) != 0) {
      close(listenFd_);
      listenFd_ = -1;
    }
  }
  return true;
}

bool SingleInstance::PollNotify() {
  if (listenFd_ < 0) return false;
  bool notified = false;
  for (;;) {
    // The accepted end must not block: this runs on the main loop, and a
    // peer that connects but never writes would otherwise stall it.
    int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) break;
    ucred cred{};
    socklen_t credLen = sizeof cred;
    bool sameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &credLen) == 0 && cred.uid == getuid();
    if (sameUser) {
      // The notify byte may still be on its way; a connection from the same
      // user counts as the notify either way.
      char byte = 0;
      (void)!read(client, &byte, 1);
      notified = true;
    }
    close(client);
  }
  return notified;
}

void SingleInstance::Release() {
  if (listenFd_ >= 0) close(listenFd_);
  listenFd_ = -1;
  if (lockFd_ >= 0) close(lockFd_);
  lockFd_ = -1;
}

}  // namespace Platform
