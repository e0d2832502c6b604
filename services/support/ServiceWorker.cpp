#include "services/support/ServiceWorker.h"

#include <system_error>

#include "platform/ProcessInfo.h"
#include "platform/ThreadPriority.h"

namespace Vlmsvc {

namespace {
thread_local const std::atomic<bool>* t_stopFlag = nullptr;
}

ServiceWorker::ServiceWorker() { handlers_.push_back({&stopEvent_, nullptr, nullptr}); }

ServiceWorker::~ServiceWorker() { Stop(); }

bool ServiceWorker::AddHandler(Platform::WaitableEvent* event, int32_t (*callback)(void*), void* data) {
  if (started_ || handlers_.size() >= kMaxHandlers) return false;
  handlers_.push_back({event, callback, data});
  return true;
}

void ServiceWorker::Start(const int& priority) {
  if (started_) return;
  started_ = true;
  try {
    thread_ = std::thread(&ServiceWorker::ThreadProc, this, priority);
  } catch (const std::system_error&) {
    // No thread: the handlers never run.
  }
}

bool ServiceWorker::Stop() {
  if (!thread_.joinable()) return true;
  // The event first: a callback that sees the flag and returns must find
  // the stop event set, so that no pending work runs after it.
  stopEvent_.Set();
  stopping_ = true;
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Asked from one of its own callbacks (the services never do): the loop
    // ends when the callback returns, and no thread can wait for itself.
    thread_.detach();
    return true;
  }
  thread_.join();
  return true;
}

const std::atomic<bool>* ServiceWorker::CurrentStopFlag() { return t_stopFlag; }

void ServiceWorker::ThreadProc(ServiceWorker* worker, int priority) {
  // Named so that debuggers and process listings show whose thread it is.
  Platform::SetCurrentThreadName(kThreadName);
  Platform::SetCurrentThreadPriority(priority);
  t_stopFlag = &worker->stopping_;
  // The table is complete before Start; its events are copied once.
  std::vector<Platform::WaitableEvent*> events;
  events.reserve(worker->handlers_.size());
  for (const WorkerHandler& h : worker->handlers_) events.push_back(h.event);
  for (;;) {
    int index = Platform::WaitableEvent::WaitForAny(events.data(), events.size());
    if (index <= 0) break;  // the stop event, or a failed wait
    const WorkerHandler& h = worker->handlers_[static_cast<size_t>(index)];
    if (h.callback) h.callback(h.data);
  }
  t_stopFlag = nullptr;
}

}  // namespace Vlmsvc
