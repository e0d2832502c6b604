// What a game built on the framework may ask of the system without reaching
// the platform layer itself: its files, the text conversion at the edges, the
// debugger output, and the per-user folders.  Each operation is the
// platform's own, under the framework's name, so that a game has one place to
// look and the platform can change behind it.
#pragma once

#include <string>

namespace Zuvi {

// --- files ('\' or '/' separated, found without regard to letter case) ------------
bool ReadWholeFile(const std::string& path, std::string& text);
// Writes through a temporary file in the same folder and a rename: a failure
// leaves the old file as it was.
bool WriteFileAtomic(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Creates every folder along the path; whether the whole path exists after.
bool MakeFolders(const std::string& path);
// Keeps a file that cannot be used under a fresh name beside it,
// "<path>.<tag>-N", never replacing one kept before; keptAs receives the new
// path.  False when the file could not be moved.
bool KeepFileAside(const std::string& path, const std::string& tag, std::string& keptAs);

// --- folders --------------------------------------------------------------------------
// The user's data folder (the per-machine application data of the game); empty
// when there is none.
std::string UserDataFolder();
// Whether the application's settings (kept under the registry key) exist yet:
// false on the first run.
bool SettingsExist(const std::string& registryKey);

// --- text -------------------------------------------------------------------------------
// Windows-1252 (the game's text) to and from UTF-8 (files that declare it).
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);

// --- debugger output --------------------------------------------------------------------
// One line to the debugger output; the line break is added.
void DebugLog(const std::string& line);
// The same with the source's name in front: "source: text".
void DebugLog(const std::string& source, const std::string& text);

}  // namespace Zuvi
