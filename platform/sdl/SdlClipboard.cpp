// The clipboard over SDL2: UTF-8 on the SDL side, Windows-1252 on ours.
// Works only while SDL's video subsystem is up (InitWindowSystem).
#include <SDL.h>

#include "platform/Clipboard.h"
#include "platform/TextEncoding.h"

namespace Platform {

bool SetClipboardText(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0;
}

bool GetClipboardText(std::string& text) {
  text.clear();
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return false;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return false;
  text = Utf8ToCp1252(utf8);
  SDL_free(utf8);
  return true;
}

}  // namespace Platform
