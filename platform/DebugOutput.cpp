/*
 * Passes text to the hook or standard error, with one lock guarding both use and replacement of
 * the hook.
 */
#include "platform/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {

std::mutex g_mutex;
DebugOutputHook g_hook;

}  // namespace

void OutputDebugText(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The hook runs under the lock, so it must not call these functions.
  if (g_hook) {
    g_hook(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void SetDebugOutputHook(DebugOutputHook hook) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_hook = std::move(hook);
}

}  // namespace Platform
