// SDL's window-manager header pulls in Xlib, whose macros (None, Bool ...)
// stay in this file: it comes after every other header.
#include "platform/sdl/SdlDesktopGl.h"

#include <initializer_list>

#include "platform/RenderDevice.h"
// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
// clang-format on

namespace Platform {

bool DesktopMayDrawGlOnCard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
    return true;
  Display* display = info.info.x11.display;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

bool GlWorthLoading(SDL_Window* window) {
  return !TestRenderConditions().description.empty() || DesktopMayDrawGlOnCard(window);
}

}  // namespace Platform
