// The folders of the services' local data and the path helpers around them.
//
// Layout: the common data folder (the base), then a level named by the
// service's CompanyName, then one named by its GameFolder; the cache files
// "scores.xml" and "content.xml" and the content item folders lie in the game
// level.  An empty name adds no level.  Folder paths end with '/'.
//
// The base is the user's data folder (Platform::UserFolder: $XDG_DATA_HOME
// when it is set to an absolute path, else ~/.local/share); both are shared by every program of the user, as the
// machine-wide application data is on the desktop the library came from.
#pragma once

#include <string>

namespace Vlmsvc {

// The base folder, ending with '/'.  Never empty ("./" when no home is known).
std::string GetCommonDataFolder();
// The folder of the cache files for those names; creates nothing.
std::string GetCacheFolderPath(const std::string& companyName, const std::string& gameFolder);
// The system's temporary folder ($TMPDIR, else /tmp), ending with '/'.
std::string GetTempFolder();

// Whether the path is an existing folder.
bool FolderExists(const std::string& path);
// True at once when the folder exists; otherwise creates it (and missing
// parents) and answers whether that worked.
bool CreateFolder(const std::string& path);
// Whether a file or folder of that path exists.
bool FileExists(const std::string& path);
// The last component of a path or URL: the text after the last '\', '/' or
// ':' that is followed by something other than '\' or '/', or the whole text
// when there is none.  "a/b/c/" gives "c/".
std::string LastPathComponent(const std::string& path);

// A CompanyName or GameFolder becomes one folder name: it may not hold '/'
// or '\', which would reach into other folders, nor "..".  The empty name is
// allowed (no level).
bool IsSafeFolderName(const std::string& name);

}  // namespace Vlmsvc
