// A recursive lock and its scope guard.
//
// The owning thread may enter the lock again; it is free once every Enter
// has been matched by a Leave.  CriticalLockGuard enters on construction and
// leaves on destruction, also when an exception leaves the scope.
#pragma once

#include <mutex>

namespace Zuvi {

class CriticalLock {
 public:
  CriticalLock() = default;
  ~CriticalLock() = default;
  CriticalLock(const CriticalLock&) = delete;
  CriticalLock& operator=(const CriticalLock&) = delete;

  void Enter() { mutex_.lock(); }
  bool TryEnter() { return mutex_.try_lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

class CriticalLockGuard {
 public:
  explicit CriticalLockGuard(CriticalLock& lock) : lock_(lock) { lock_.Enter(); }
  ~CriticalLockGuard() { lock_.Leave(); }
  CriticalLockGuard(const CriticalLockGuard&) = delete;
  CriticalLockGuard& operator=(const CriticalLockGuard&) = delete;

 private:
  CriticalLock& lock_;
};

// Serialises all bitmap-font drawing: the draw pool is shared.
CriticalLock& ImageFontLock();

}  // namespace Zuvi
