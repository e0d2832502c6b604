// The signal handler in a child process: a fault, a stack overflow and an
// abort each leave a raw "crash.txt" and a non-zero end, also when the
// report process is missing or crashes itself.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/CrashHandler.h"

namespace Zuvi::Test {
namespace {

namespace fs = std::filesystem;

volatile int gLimit = 1 << 30;  // far deeper than any stack
int Recurse(int n) {
  volatile char pad[512];
  pad[0] = static_cast<char>(n);
  if (n >= gLimit) return pad[0];
  return Recurse(n + 1) + pad[0];
}

std::string RunCrashingChild(void (*crash)(), const std::string& helper, int& status) {
  fs::path dir = fs::temp_directory_path() / ("bakewhirl-crashchild-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  pid_t child = fork();
  if (child == 0) {
    fs::current_path(dir);
    // The raw report shows the application's data up to its first zero byte.
    Platform::SetCrashApplicationData(std::string("Product: Bakewhirl\r\n") + '\0' + "prod" + '\0' + "Bakewhirl");
    Platform::InstallCrashHandler(helper);
    crash();
    _exit(0);
  }
  waitpid(child, &status, 0);
  std::ifstream in(dir / "crash.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  fs::remove_all(dir);
  return s.str();
}

TEST(CrashHandler, EachCrashLeavesARawReportAndANonZeroEnd) {
#if defined(BAKEWHIRL_SANITIZED) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's runtime takes the faults before the crash handler sees them";
#endif
  struct Case {
    const char* what;
    void (*crash)();
    const char* code;
  };
  const Case cases[] = {
      {"fault", [] { Platform::CrashOnPurpose(); }, "(code 0xC0000005)"},
      {"stack overflow", [] { Recurse(0); }, "(code 0xC00000FD)"},
      {"abort", [] { std::abort(); }, "(code 0x40000015)"},
  };
  // A report process that crashes itself leaves the raw report as well.
  const std::string crashingHelper =
      (fs::temp_directory_path() / ("bakewhirl-crashhelper-" + std::to_string(getpid()))).string();
  {
    std::ofstream script(crashingHelper);
    script << "#!/bin/sh\nkill -SEGV $$\n";
  }
  fs::permissions(crashingHelper, fs::perms::owner_all);
  for (const Case& c : cases) {
    for (const std::string& helper : {std::string(), std::string("/nonexistent/bakewhirl"), crashingHelper}) {
      int status = 0;
      std::string report = RunCrashingChild(c.crash, helper, status);
      SCOPED_TRACE(helper);
      EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << c.what;
      EXPECT_EQ(report.rfind(std::string("Exception: ") + c.code, 0), 0u) << c.what << "\n" << report;
      EXPECT_NE(report.find("RIP:"), std::string::npos) << c.what;
      EXPECT_NE(report.find("Product: Bakewhirl\r\n\n"), std::string::npos) << c.what;
      EXPECT_EQ(report.find("prod"), std::string::npos) << c.what;
    }
  }
  fs::remove(crashingHelper);
}

}  // namespace
}  // namespace Zuvi::Test
