/*
 * Checks what the process reports about itself: the path of its program, the file that holds a
 * given address, and the ids and names of its threads.
 */
#include "platform/ProcessInfo.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/Clock.h"

namespace fs = std::filesystem;

TEST(ProcessInfo, ProgramAndModulePaths) {
  const std::string program = Platform::ProgramPath();
  ASSERT_TRUE(fs::path(program).is_absolute());
  EXPECT_EQ(fs::path(program).filename(), "test_platform");
  EXPECT_TRUE(fs::is_regular_file(program));

  // Code of the test itself lies in the program; the platform's own code in
  // its shared library, named by its real path.
  static int local = 0;
  // The variable is static so that its address lies in the program's own image; one on the stack
  // would belong to no module.
  EXPECT_EQ(Platform::ModulePathOf(&local), program);
  const std::string library = Platform::ModulePathOf(reinterpret_cast<const void*>(&Platform::TickCount));
  EXPECT_EQ(fs::path(library).filename(), "libzuvi_platform.so");
  EXPECT_EQ(fs::canonical(library), library);
  EXPECT_EQ(Platform::ModulePathOf(nullptr), "");
}

TEST(ProcessInfo, ThreadIdsAndNames) {
  EXPECT_EQ(Platform::CurrentThreadId(), unsigned(::getpid())) << "the main thread's id is the process id";
  unsigned other = 0;
  char name[32] = {};
  // The thread reads its own name back before it ends, and join() comes before the checks, so the
  // plain variables need no lock.
  std::thread([&] {
    other = Platform::CurrentThreadId();
    Platform::SetCurrentThreadName("a-rather-long-thread-name");
    ::pthread_getname_np(::pthread_self(), name, sizeof name);
  }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, Platform::CurrentThreadId());
  EXPECT_STREQ(name, "a-rather-long-t") << "cut to the 15 characters the system keeps";
}
