// Limits for the few tests whose point is a real wait: a socket that gives
// up, a thread that must stop within its own bound, a signal reaching the
// loop, another process ending.  Everything else runs on the kits' fake
// clocks (TestApp, GameTestKit) or waits on the event itself.
//
// Such a test states the time the code promises, or what a user would
// notice, and checks against RealTimeLimit of it: that time plus what a
// thread on a loaded machine may lose before it runs again, three times over
// in a sanitized build.  The limit still tells a prompt answer from a hang or
// from a wait of the wrong length.
#pragma once

#include <chrono>

namespace Zuvi::Test {

#if defined(BAKEWHIRL_SANITIZED)
inline constexpr int kSanitizerSlowdown = 3;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

inline constexpr std::chrono::milliseconds kLoadedMachineDelay{1500};

// A delay a user of the program notices.
inline constexpr std::chrono::milliseconds kUserNotices{2000};

constexpr std::chrono::milliseconds RealTimeLimit(std::chrono::milliseconds promised) {
  return (promised + kLoadedMachineDelay) * kSanitizerSlowdown;
}

}  // namespace Zuvi::Test
