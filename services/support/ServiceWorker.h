// The background thread of a service object, which runs its asynchronous
// requests one at a time.
//
// The service registers one auto-reset event per kind of request with a
// callback (AddHandler, before Start); an asynchronous start stores its
// arguments and sets its event; the thread wakes, runs the callback and waits
// again.  When several events are set, the lowest entry wins: the stop event
// (entry 0) before any work, then the handlers in the order they were added.
//
// Stop never kills the thread.  It raises the stop flag, which the HTTP
// transfer of a request running on this thread polls (CurrentStopFlag), sets
// the stop event and waits until the thread has ended: an aborted transfer
// returns within about 50 ms, so Stop returns well within half a second even
// while a server stalls.  A callback learns through Stopping() that its run
// was abandoned and then posts nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/WaitableEvent.h"

namespace Vlmsvc {

struct WorkerHandler {
  Platform::WaitableEvent* event;
  int32_t (*callback)(void* data);  // null for entry 0
  void* data;
};

class ServiceWorker {
 public:
  static constexpr size_t kMaxHandlers = 64;  // the stop event included
  static constexpr const char* kThreadName = "vlmsvc-worker";

  ServiceWorker();
  // Stops the thread (waiting for a running callback to return).
  virtual ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Appends a handler; false once started or when the table is full.  The
  // event stays its owner's.
  bool AddHandler(Platform::WaitableEvent* event, int32_t (*callback)(void*), void* data);
  // Starts the thread at that priority (Platform::ThreadPriorityLevel).  A
  // thread that cannot be created leaves the worker without one: the
  // handlers never run and Stop answers true at once.  A worker is started
  // once; later calls do nothing.
  void Start(const int& priority);
  // Ends the thread and answers when it has ended; true when there is no
  // thread any more.  Without a thread (before Start, or when it could not
  // be created) it does nothing.  A stopped worker is never started again.
  bool Stop();

  bool Running() const { return thread_.joinable(); }
  // True from the Stop that ended the thread on.
  bool Stopping() const { return stopping_.load(); }

  // The stop flag of the worker whose thread is calling, or null on any
  // other thread.  A request made on the worker thread hands it to its
  // transfer so that Stop can abort it.
  static const std::atomic<bool>* CurrentStopFlag();

 private:
  static void ThreadProc(ServiceWorker* worker, int priority);

  std::thread thread_;
  bool started_ = false;
  Platform::WaitableEvent stopEvent_;
  std::vector<WorkerHandler> handlers_;
  std::atomic<bool> stopping_{false};
};

}  // namespace Vlmsvc
