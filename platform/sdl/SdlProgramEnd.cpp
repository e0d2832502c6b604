// The end of the platform over SDL: the window system's own records, the
// font libraries, then every SDL subsystem at once.
#include <SDL.h>

#include "platform/ProgramEnd.h"
#include "platform/SystemFonts.h"
#include "platform/WindowSystem.h"

namespace Platform {

void ReleasePlatform() {
  ShutdownWindowSystem();
  ReleaseSystemFonts();
  SDL_Quit();
}

}  // namespace Platform
