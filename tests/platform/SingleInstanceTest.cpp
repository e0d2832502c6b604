#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Platform {
namespace {

bool WaitForNotify(SingleInstance& instance) {
  for (int i = 0; i < 200; ++i) {
    if (instance.PollNotify()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(SingleInstance, SecondInstanceNotifiesTheFirst) {
  SingleInstance first;
  ASSERT_TRUE(first.Acquire("InstanceTestMutex"));
  EXPECT_FALSE(first.PollNotify());
  SingleInstance second;
  EXPECT_FALSE(second.Acquire("InstanceTestMutex"));
  EXPECT_TRUE(WaitForNotify(first));
  EXPECT_FALSE(first.PollNotify());  // one notify is reported once

  // Another name is another instance.
  SingleInstance other;
  EXPECT_TRUE(other.Acquire("InstanceTestOtherMutex"));

  first.Release();
  SingleInstance third;
  EXPECT_TRUE(third.Acquire("InstanceTestMutex"));
}

}  // namespace
}  // namespace Platform
