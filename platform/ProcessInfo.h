// The running program, its loaded modules and its threads.
//
// Paths are absolute with links resolved; "" when the system cannot tell.
// Thread ids are the kernel's ids, the numbers process listings and
// debuggers show; names are cut to the 15 characters the system keeps.
#pragma once

#include <string>

namespace Platform {

// The file of the running program.
std::string ProgramPath();
// The folder of the running program, with a trailing '/'; "" when unknown.
std::string ProgramFolder();
// Makes the folder the process's working folder; false when it cannot.
bool SetWorkingFolder(const std::string& folder);
// The file of the loaded module (the program or a shared library) that holds
// the code or data at that address.
std::string ModulePathOf(const void* address);

unsigned CurrentThreadId();
// Names the calling thread for debuggers and process listings.
void SetCurrentThreadName(const std::string& name);

}  // namespace Platform
