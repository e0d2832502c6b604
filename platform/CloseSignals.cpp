#include "platform/CloseSignals.h"

#include <signal.h>

#include <atomic>

namespace Platform {

namespace {

// Lock-free, so the handler may write it.
std::atomic<bool> g_closeRequested{false}, g_closeEverRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnCloseSignal(int) {
  g_closeEverRequested.store(true);
  g_closeRequested.store(true);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  // System calls the signal lands in go on; the handler answers once, until
  // the request is taken.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchCloseSignals() {
  static std::atomic<bool> installed{false};
  if (!installed.exchange(true)) InstallHandlers();
}

bool TakeCloseSignal() {
  if (!g_closeRequested.exchange(false)) return false;
  InstallHandlers();
  return true;
}

bool CloseSignalPending() { return g_closeRequested.load(); }

bool CloseSignalReceived() { return g_closeEverRequested.load(); }

}  // namespace Platform
