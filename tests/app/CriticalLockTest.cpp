/*
 * Checks that one thread can take the lock repeatedly, that other threads stay out until its last
 * leave, and that the guard releases during unwinding. Probes run on a fresh thread, because the
 * owner could simply re-enter. Each test makes its own lock.
 */
#include "framework/app/CriticalLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Whether another thread can take the lock right now.
bool OtherThreadCanEnter(Zuvi::CriticalLock& lock) {
  bool entered = false;
  std::thread t([&] {
    entered = lock.TryEnter();
    if (entered) lock.Leave();
  });
  // The join orders the thread's write before the read below, so a plain bool is enough.
  t.join();
  return entered;
}

TEST(CriticalLock, OwnerReentersAndOthersWaitUntilTheLastLeave) {
  Zuvi::CriticalLock lock;
  {
    Zuvi::CriticalLockGuard outer(lock);
    {
      Zuvi::CriticalLockGuard inner(lock);  // would deadlock on a plain mutex
      EXPECT_FALSE(OtherThreadCanEnter(lock));
    }
    // One Leave of two: still held.
    EXPECT_FALSE(OtherThreadCanEnter(lock));
  }
  EXPECT_TRUE(OtherThreadCanEnter(lock));
}

TEST(CriticalLock, SecondThreadBlocksWhileHeld) {
  Zuvi::CriticalLock lock;
  std::atomic<bool> entered{false};
  lock.Enter();
  std::thread t([&] {
    Zuvi::CriticalLockGuard guard(lock);
    entered = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(entered.load());
  // Must come before the join: the other thread waits for this leave, so joining first would hang.
  lock.Leave();
  t.join();
  EXPECT_TRUE(entered.load());
}

TEST(CriticalLock, GuardLeavesWhenAnExceptionPasses) {
  Zuvi::CriticalLock lock;
  EXPECT_THROW(
      {
        Zuvi::CriticalLockGuard guard(lock);
        throw std::runtime_error("drawing failed");
      },
      std::runtime_error);
  EXPECT_TRUE(OtherThreadCanEnter(lock));
}

}  // namespace
