// Starting the built program from a test: with its arguments, in a real X11
// window (whatever video driver the test itself runs on), and waiting for a
// condition with a time limit.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace Zuvi::Test {

// Polls the condition every 50 ms until it holds or the seconds are over;
// its last answer.
inline bool WaitUntil(const std::function<bool()>& condition, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// The program started with the arguments and SDL's x11 video driver; its
// pid, or -1 when it cannot start.
inline pid_t StartProgramInX11(std::string program, std::vector<std::string> args = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0) env.push_back(*e);
  env.push_back("SDL_VIDEODRIVER=x11");
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

}  // namespace Zuvi::Test
