// The per-user folders: settings (config), saved data and caches.
//
// One rule for all three: the variable $XDG_CONFIG_HOME, $XDG_DATA_HOME or
// $XDG_CACHE_HOME when it holds an absolute path, else ~/.config,
// ~/.local/share or ~/.cache when $HOME is absolute, else the current folder
// ("."), so a program without a home still has somewhere to write.  A
// relative value is ignored, as the folders' convention asks.  The paths have
// no trailing '/', and nothing is created.
#pragma once

#include <string>

namespace Platform {

enum class UserFolderKind { Config, Data, Cache };

std::string UserFolder(UserFolderKind kind);

// The game's own folder of settings: UserFolder(Config) + "/bakewhirl".
std::string ProgramConfigFolder();

}  // namespace Platform
