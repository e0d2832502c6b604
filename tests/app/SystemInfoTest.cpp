/*
 * Compares the system report with what uname returns, and checks that passing true adds an SDL
 * version line at the end.
 */
#include "framework/app/SystemInfo.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <regex>

namespace {

TEST(SystemInfoText, KernelLineAndLibraryLineWithAnApplication) {
  utsname names;
  ASSERT_EQ(::uname(&names), 0);
  const std::string kernelLine = std::string(names.sysname) + " Ver: ";
  const std::string without = Zuvi::SystemInfoText(false);
  ASSERT_EQ(without.rfind(kernelLine, 0), 0u) << without;
  EXPECT_NE(without.find(std::string(" ") + names.release + " Build " + names.version + "\r\n"), std::string::npos);
  EXPECT_TRUE(std::regex_search(without, std::regex(R"(^\w+ Ver: \d+\.\d+ )"))) << without;
  EXPECT_EQ(without.find("SDL"), std::string::npos);

  const std::string with = Zuvi::SystemInfoText(true);
  // The longer text must begin with the whole shorter one, so that the remainder cut off below is
  // exactly the SDL line.
  ASSERT_EQ(with.rfind(without, 0), 0u);
  EXPECT_TRUE(std::regex_match(with.substr(without.size()), std::regex("SDL Ver: 2\\.\\d+\\.\\d+\r\n"))) << with;
}

}  // namespace
