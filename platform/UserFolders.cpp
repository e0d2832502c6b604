/*
 * Derives per-user paths from environment variables read anew on every call, with UserFolder as
 * the base for ProgramConfigFolder.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

namespace Platform {

namespace {

// An unset or empty variable fails this test too, so it is passed over like a relative one.
bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string UserFolder(UserFolderKind kind) {
  const char* variable = "XDG_CONFIG_HOME";
  const char* fallback = "/.config";
  switch (kind) {
    case UserFolderKind::Config: break;
    case UserFolderKind::Data:
      variable = "XDG_DATA_HOME";
      fallback = "/.local/share";
      break;
    case UserFolderKind::Cache:
      variable = "XDG_CACHE_HOME";
      fallback = "/.cache";
      break;
  }
  // Trailing slashes are trimmed below, but a lone / survives: /data// becomes /data.
  std::string path;
  if (const char* value = std::getenv(variable); Absolute(value))
    path = value;
  else if (const char* home = std::getenv("HOME"); Absolute(home))
    path = std::string(home) + fallback;
  else
    return ".";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ProgramConfigFolder() { return UserFolder(UserFolderKind::Config) + "/bakewhirl"; }

}  // namespace Platform
