// Auto-reset events and a wait on several of them at once, for the worker
// threads of the services library.
//
// An event is either set or not.  Set marks it; a wait that reports the event
// clears it again, so however often it was set before that wait, the wait
// reports it once.  WaitForAny blocks until at least one of the events is set
// and reports the lowest index among those that are, clearing only that one.
//
// Built on Linux eventfd descriptors and poll(2), so the wait sleeps in the
// kernel and costs no processor time while idle.
#pragma once

#include <cstddef>

namespace Platform {

class WaitableEvent {
 public:
  // Not set.  Valid() is false when the system refused a descriptor.
  WaitableEvent();
  ~WaitableEvent();
  WaitableEvent(const WaitableEvent&) = delete;
  WaitableEvent& operator=(const WaitableEvent&) = delete;

  bool Valid() const { return fd_ >= 0; }
  // May be called from any thread.
  void Set();
  // True when the event was set (and clears it); never blocks.
  bool TryTake();

  // The index of the lowest set event, which is cleared; -1 when the list is
  // empty, holds a null or invalid event, or the wait itself fails.
  static int WaitForAny(WaitableEvent* const* events, size_t count);

 private:
  int fd_;
};

}  // namespace Platform
