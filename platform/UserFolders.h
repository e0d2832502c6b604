// The folders a program finds itself in: its own folder and the user's
// data folder.  They stand in for the module file name and the shell's
// application-data folder.
#pragma once

#include <string>

namespace Platform {

// The folder of the running program file, with a trailing '/'; empty when
// the system does not tell.
std::string ProgramFolder();

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share; empty
// when neither is set.  No trailing separator.
std::string UserDataFolder();

// Makes the folder the process's working folder; false when it cannot.
bool SetWorkingFolder(const std::string& folder);

}  // namespace Platform
