#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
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


// A peer of the same user that connects but sends nothing must neither stall
// the poll (it runs on the main loop) nor be lost as a notify.
TEST(SingleInstance, SilentPeerDoesNotStallThePoll) {
  SingleInstance first;
  ASSERT_TRUE(first.Acquire("InstanceTestSilent"));

  // The listening socket's abstract name, as the system lists it.
  std::string name;
  std::ifstream table("/proc/net/unix");
  for (std::string line; std::getline(table, line);) {
    size_t at = line.find('@');
    if (at != std::string::npos && line.find("-InstanceTestSilent", at) != std::string::npos) {
      name = line.substr(at + 1);
      break;
    }
  }
  ASSERT_FALSE(name.empty());

  int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(peer, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&addr), len), 0);

  auto poll = std::async(std::launch::async, [&first] { return WaitForNotify(first); });
  bool finished = poll.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
  close(peer);  // lets a stalled poll finish so the test can end
  EXPECT_TRUE(finished);
  EXPECT_TRUE(poll.get());
}

}  // namespace
}  // namespace Platform
