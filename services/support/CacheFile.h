// One cache file of a service: "scores.xml" or "content.xml" in the folder
// named by the service's CompanyName and GameFolder (CacheFolders.h).
//
// A CacheFile lives for one service operation: the owner sets the two names,
// then makes one Read, one Write or one ItemFolder.  The first Read or Write
// builds the paths and creates the missing folders; Read also leaves an empty
// file behind when there was none.  A file that cannot be read or written
// raises CacheFileError; the services catch it and carry on without the
// cache, and once an object failed that way every later Read or Write on it
// fails too.
//
// Write replaces the file through a temporary file and a rename, so a failed
// write keeps the former content whole.  The text is stored as its bytes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Vlmsvc {

class CacheFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CacheFile {
 public:
  static constexpr const char* kScoresFile = "scores.xml";
  static constexpr const char* kContentFile = "content.xml";

  explicit CacheFile(const char* fileName = kScoresFile) : fileName_(fileName) {}

  void SetCompanyName(const std::string& name) { companyName_ = name; }
  void SetGameFolder(const std::string& name) { gameFolder_ = name; }

  // Builds the folder and file paths and creates the company and game
  // levels.  False, with both paths empty, when a name is not a safe folder
  // name.
  bool BuildPaths();
  // Replaces the file's content by the text; true, or CacheFileError.
  bool Write(const std::string& text);
  // The file's content up to its first zero byte; true, or CacheFileError.
  bool Read(std::string& text);
  // The folder of one content item ("<game level><number>/"), created when
  // missing; empty when it cannot be made.
  std::string ItemFolder(int32_t number);

  const std::string& FileName() const { return fileName_; }
  const std::string& FolderPath() const { return folderPath_; }
  const std::string& FullPath() const { return fullPath_; }

 private:
  void Open(bool createEmpty);

  std::string fileName_;
  std::string folderPath_;
  bool opened_ = false;
  bool failed_ = false;
  std::string fullPath_;
  std::string companyName_;
  std::string gameFolder_;
};

}  // namespace Vlmsvc
