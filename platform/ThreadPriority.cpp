#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {

thread_local int t_level = THREAD_PRIORITY_NORMAL;

int NiceOf(int level) {
  if (level <= THREAD_PRIORITY_IDLE) return 19;
  if (level >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
  if (level < THREAD_PRIORITY_LOWEST) level = THREAD_PRIORITY_LOWEST;
  if (level > THREAD_PRIORITY_HIGHEST) level = THREAD_PRIORITY_HIGHEST;
  return -5 * level;
}

}  // namespace

int CurrentThreadPriority() { return t_level; }

bool SetCurrentThreadPriority(int level) {
  // On Linux the nice value belongs to the thread named by its id.
  const id_t tid = id_t(::syscall(SYS_gettid));
  if (::setpriority(PRIO_PROCESS, tid, NiceOf(level)) != 0) return false;
  t_level = level;
  return true;
}

}  // namespace Platform
