/*
 * Asks the Linux kernel, the dynamic loader and the thread library about the running process, and
 * reports a failed path lookup as an empty string.
 */
#include "platform/ProcessInfo.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <system_error>
#include <filesystem>

namespace Platform {

std::string ProgramPath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ProgramFolder() {
  std::string folder = std::filesystem::path(ProgramPath()).parent_path().string();
  if (folder.empty()) return {};
  // A program in the root folder has the parent "/", which must not get a second slash.
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool SetWorkingFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  return !error;
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  char resolved[PATH_MAX];
  // The loader may know the module by a relative path or a link; if resolving fails, its own name
  // is returned unchanged.
  return ::realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string(info.dli_fname);
}

unsigned CurrentThreadId() { return static_cast<unsigned>(::syscall(SYS_gettid)); }

// The system call refuses a longer name outright instead of shortening it, hence the cut.
void SetCurrentThreadName(const std::string& name) {
  ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace Platform
