// Linked into every test program: before any test runs, point the per-user
// folders at a scratch home under the build folder, so no test reads or
// writes the real user's settings, caches or class registry, and default SDL
// to its headless drivers (a test that needs a real window asks for x11).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    const std::string home = TEST_HOME_DIR;
    std::filesystem::create_directories(home + "/config");
    std::filesystem::create_directories(home + "/data");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

const TestEnvironment environment;

}  // namespace
