// Opening a URL in the user's browser or file manager.
//
// Only http, https and file URLs are opened; anything else is refused before
// a process starts.  The desktop's opener ("xdg-open") is started with an
// argument vector, never through a shell, so no character of the URL can
// change what runs.  Tests replace the spawner to see the argument vector.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// Starts a program with these arguments (argv[0] first); true when it
// started.
using ProcessSpawner = std::function<bool(const std::vector<std::string>& argv)>;

// Replaces the spawner (an empty function restores the real one).
void SetProcessSpawner(ProcessSpawner spawner);

// Whether the URL's scheme is one that may be opened (http, https, file;
// letter case ignored).
bool IsOpenableUrl(const std::string& url);

// Starts the opener for the URL; false when the URL is refused or the
// opener cannot be started.  Does not wait for it.
bool OpenUrlInBrowser(const std::string& url);

}  // namespace Platform
