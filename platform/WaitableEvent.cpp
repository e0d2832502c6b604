#include "platform/WaitableEvent.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace Platform {

WaitableEvent::WaitableEvent() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitableEvent::~WaitableEvent() {
  if (fd_ >= 0) ::close(fd_);
}

void WaitableEvent::Set() {
  if (fd_ < 0) return;
  uint64_t one = 1;
  // A full counter (never reached in practice) means the event is set already.
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool WaitableEvent::TryTake() {
  if (fd_ < 0) return false;
  uint64_t count = 0;
  for (;;) {
    if (::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) return true;
    if (errno != EINTR) return false;  // EAGAIN: not set
  }
}

int WaitableEvent::WaitForAny(WaitableEvent* const* events, size_t count) {
  if (!events || count == 0) return -1;
  std::vector<pollfd> fds(count);
  for (size_t i = 0; i < count; ++i) {
    if (!events[i] || !events[i]->Valid()) return -1;
    fds[i] = {events[i]->fd_, POLLIN, 0};
  }
  for (;;) {
    int ready = ::poll(fds.data(), fds.size(), -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    for (size_t i = 0; i < count; ++i) {
      if (fds[i].revents & (POLLERR | POLLNVAL)) return -1;
      // Another waiter may have taken it meanwhile; then look further.
      if ((fds[i].revents & POLLIN) && events[i]->TryTake()) return static_cast<int>(i);
    }
  }
}

}  // namespace Platform
