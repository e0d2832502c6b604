// The end of the platform over SDL: the window system's own records, the
// font libraries, then every SDL subsystem at once.
#include <SDL.h>

#include "platform/ProgramEnd.h"
#include "platform/SystemFonts.h"
#include "platform/WindowSystem.h"

namespace Platform {

void ReleasePlatform() {
  ReleaseSystemFonts();
#ifndef BAKEWHIRL_SANITIZED
  ShutdownWindowSystem();
  SDL_Quit();
#else
  // Closing the video subsystem unloads the system's graphics driver, whose
  // never-freed records then show up in the leak check as leaks of no known
  // module (nothing a suppression can name).  Left loaded, they stay
  // reachable from the driver and the check sees only our own memory.
#endif
}

}  // namespace Platform
