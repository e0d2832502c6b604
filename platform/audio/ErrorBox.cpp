/*
 * Prints an error to standard error, then passes it to the installed hook or, with none set, to an
 * SDL message box.
 */
#include "platform/audio/ErrorBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {
std::mutex g_lock;
ErrorBoxHook g_hook;
}  // namespace

void SetErrorBoxHook(ErrorBoxHook hook) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_hook = std::move(hook);
}

void ShowErrorBox(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
  ErrorBoxHook hook;
  {
    // The hook is copied so that it runs unlocked and may itself call SetErrorBoxHook.
    std::lock_guard<std::mutex> guard(g_lock);
    hook = g_hook;
  }
  if (hook) {
    hook(caption, text);
    return;
  }
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

}  // namespace Platform
