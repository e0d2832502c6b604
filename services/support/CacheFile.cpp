/*
 * Turns the company and game names into a path and moves whole texts to and from the file there.
 * Read and Write both pass through Open, which builds the paths on its first call and remembers a
 * failure for later ones. ItemFolder does not use Open: it builds the paths anew on each call and
 * reports failure by an empty string instead of an exception.
 */
#include "services/support/CacheFile.h"

#include "platform/FileSystem.h"
#include "services/support/CacheFolders.h"

namespace Vlmsvc {

bool CacheFile::BuildPaths() {
  folderPath_.clear();
  fullPath_.clear();
  if (!IsSafeFolderName(companyName_) || !IsSafeFolderName(gameFolder_)) return false;
  std::string path = GetCommonDataFolder();
  // A folder that cannot be made shows when the file in it is opened.
  if (!companyName_.empty()) {
    path += companyName_ + "/";
    CreateFolder(path);
  }
  if (!gameFolder_.empty()) {
    path += gameFolder_ + "/";
    CreateFolder(path);
  }
  folderPath_ = path;
  fullPath_ = path + fileName_;
  return true;
}

void CacheFile::Open(bool createEmpty) {
  if (!opened_) {
    // Set before the work, so a failed first attempt is not tried again; the test below raises the
    // error on later calls as well.
    opened_ = true;
    if (!BuildPaths()) {
      failed_ = true;
    } else if (createEmpty && !Platform::FileExists(fullPath_)) {
      if (!Platform::WriteFileAtomic(fullPath_, std::string())) failed_ = true;
    }
  }
  if (failed_) throw CacheFileError("cannot open the cache file " + fileName_);
}

bool CacheFile::Write(const std::string& text) {
  // No empty file is needed first, since the write below puts one in place; Read asks for it so
  // that a first run finds an empty text instead of an error.
  Open(false);
  if (!Platform::WriteFileAtomic(fullPath_, text)) throw CacheFileError("cannot write the cache file " + fullPath_);
  return true;
}

bool CacheFile::Read(std::string& text) {
  Open(true);
  text.clear();
  std::string bytes;
  if (!Platform::ReadWholeFile(fullPath_, bytes)) throw CacheFileError("cannot read the cache file " + fullPath_);
  text.assign(bytes.c_str());  // up to the first zero byte
  return true;
}

std::string CacheFile::ItemFolder(int32_t number) {
  if (!BuildPaths() || folderPath_.empty()) return {};
  std::string path = folderPath_ + std::to_string(number) + "/";
  if (FolderExists(path)) return path;
  CreateFolder(path);
  // The folder itself is tested again, not the result of CreateFolder, so one that another program
  // made in the meantime counts too.
  return FolderExists(path) ? path : std::string();
}

}  // namespace Vlmsvc
