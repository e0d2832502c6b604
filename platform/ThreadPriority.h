// Scheduling priority of the calling thread.
//
// Priorities use the framework's levels: -15 idle, -2 lowest, -1 below
// normal, 0 normal, 1 above normal, 2 highest, 15 time critical.  On Linux a
// level becomes the thread's nice value (5 steps of nice per level; idle and
// time critical are the ends of the range).  Raising a priority needs the
// right to do so; without it the call fails and the priority stays.
#pragma once

namespace Platform {

enum ThreadPriorityLevel {
  THREAD_PRIORITY_IDLE = -15,
  THREAD_PRIORITY_LOWEST = -2,
  THREAD_PRIORITY_BELOW_NORMAL = -1,
  THREAD_PRIORITY_NORMAL = 0,
  THREAD_PRIORITY_ABOVE_NORMAL = 1,
  THREAD_PRIORITY_HIGHEST = 2,
  THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// The level last set on the calling thread (normal until one is set).
int CurrentThreadPriority();
bool SetCurrentThreadPriority(int level);

}  // namespace Platform
