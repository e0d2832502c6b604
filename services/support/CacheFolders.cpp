/*
 * Builds the folder paths by joining strings and wraps the platform's file tests. Each folder path
 * is given its final '/' here, so callers append the next name directly. GetCommonDataFolder also
 * creates the base, while the path functions built on it add levels without creating them.
 */
#include "services/support/CacheFolders.h"

#include <cstdlib>

#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

namespace Vlmsvc {

namespace {

void EnsureTrailingSeparator(std::string& path) {
  if (path.empty() || path.back() != '/') path += '/';
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string GetCommonDataFolder() {
  std::string base = Platform::UserFolder(Platform::UserFolderKind::Data);
  // The default location may not exist yet on a fresh account.
  CreateFolder(base);
  EnsureTrailingSeparator(base);
  return base;
}

std::string GetCacheFolderPath(const std::string& companyName, const std::string& gameFolder) {
  std::string path = GetCommonDataFolder();
  if (!companyName.empty()) path += companyName + "/";
  if (!gameFolder.empty()) path += gameFolder + "/";
  return path;
}

std::string GetTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An unset, empty or relative TMPDIR gives way to /tmp, so the result does not depend on the
  // current folder.
  std::string path = tmp && tmp[0] == '/' ? tmp : "/tmp";
  EnsureTrailingSeparator(path);
  return path;
}

bool FolderExists(const std::string& path) { return Platform::FolderExists(path); }

bool CreateFolder(const std::string& path) { return FolderExists(path) || Platform::MakeFolders(path); }

// A folder counts as well, so the answer tells whether the name is taken, not whether it can be
// read as a file.
bool FileExists(const std::string& path) { return Platform::FileExists(path) || Platform::FolderExists(path); }

std::string LastPathComponent(const std::string& path) {
  for (size_t i = path.size(); i-- > 0;) {
    char c = path[i];
    // Scans from the end and passes over a separator with nothing or another separator behind it.
    // In "a/b/c/" the last '/' has nothing after it and the one before 'c' matches, giving "c/";
    // "a//" has no match and is returned whole.
    if ((IsSeparator(c) || c == ':') && i + 1 < path.size() && !IsSeparator(path[i + 1]))
      return path.substr(i + 1);
  }
  return path;
}

bool IsSafeFolderName(const std::string& name) {
  // Two dots are refused anywhere in the name, so "a..b" fails too. An empty name passes both
  // searches.
  return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace Vlmsvc
