// The media library's version: that of the SDL2 library loaded at run time.
#include <SDL.h>

#include <cstdio>

#include "platform/SystemVersion.h"

namespace Platform {

std::string MediaLibraryVersion() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", linked.major, linked.minor, linked.patch);
  return text;
}

}  // namespace Platform
