/*
 * Hands out one shared lock, created thread-safely on first use.
 */
#include "framework/app/CriticalLock.h"

namespace Zuvi {

CriticalLock& ImageFontLock() {
  static CriticalLock lock;
  return lock;
}

}  // namespace Zuvi
