// posix_spawnp of the desktop's opener; the child is reaped by a detached
// thread so that no zombie remains.
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <mutex>
#include <thread>

extern char** environ;

namespace Platform {
namespace {

std::mutex gSpawnerLock;
ProcessSpawner gSpawner;

bool SpawnDetached(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace

void SetProcessSpawner(ProcessSpawner spawner) {
  std::lock_guard<std::mutex> lock(gSpawnerLock);
  gSpawner = std::move(spawner);
}

bool IsOpenableUrl(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https" && scheme != "file") return false;
  // No control characters: they have no place in a URL.
  for (unsigned char c : url)
    if (c < 32 || c == 127) return false;
  return true;
}

bool OpenUrlInBrowser(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  std::vector<std::string> argv{"xdg-open", url};
  ProcessSpawner spawner;
  {
    std::lock_guard<std::mutex> lock(gSpawnerLock);
    spawner = gSpawner;
  }
  return spawner ? spawner(argv) : SpawnDetached(argv);
}

}  // namespace Platform
