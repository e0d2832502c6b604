// Fetches the data file and the logo of one content item through the install
// component and puts them into the item's folder.
//
// Used by DownloadUserContent, in this order: construction, Run, CheckSizes,
// CopyFiles (each only when the one before answered true), destruction.  The
// component is created by its class identifier through COM; it downloads into
// a temporary folder of this process and this item,
// "<temporary folder>vlmsvc-<process token>-<number>/", so that two processes
// or two items never share a download or the component's log.
//
// On disk: the destructor removes the log, the downloads CopyFiles handled
// (copied, or with no local path to go to) and those of an item CheckSizes
// found short, then the folder when nothing else is left in it.  What a
// cancelled Run left there stays until the next Run for the same item and
// location deletes it.
//
// Every value handed to the component is escaped (InstallAttributes::Escape),
// so no text from the server or the client adds or redirects an attribute;
// a download location whose last segment is not a plain file name makes Run
// answer false before anything is fetched.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/com/Com.h"
#include "services/content/ContentItem.h"

namespace Vlmsvc {

class IInstall;

// Raised by the constructor when the component cannot be created.
class ContentInstallerError : public std::runtime_error {
 public:
  explicit ContentInstallerError(HRESULT hr) : std::runtime_error("install component unavailable"), hr_(hr) {}
  HRESULT Result() const { return hr_; }

 private:
  HRESULT hr_;
};

// Whether a download of actual bytes reaches 0.95 of the declared size.  The
// declared size is the item's 32-bit number widened with its sign, so a
// negative one is never met.
bool SizeIsComplete(uint64_t declared, uint64_t actual);

class ContentInstaller {
 public:
  explicit ContentInstaller(int32_t number);
  ~ContentInstaller();
  ContentInstaller(const ContentInstaller&) = delete;
  ContentInstaller& operator=(const ContentInstaller&) = delete;

  // Removes stale downloads, hands the objects to the component and lets it
  // install; true when the component reports success.
  bool Run(const std::string& caption, const ContentItem& item);
  // True when every expected download exists and is large enough.
  bool CheckSizes();
  // Copies the downloads to the item's local paths; true when every copy
  // made succeeded.
  bool CopyFiles();

  const std::string& TempFolder() const { return tempFolder_; }
  // The temporary folder an installer of this process uses for that item.
  static std::string TempFolderFor(int32_t number);

 private:
  bool AddObjectsAndInstall();
  bool AddAppAndDialog(const std::string& folder, const std::string& caption, const std::string& message);
  bool AddFileObject(const std::string& suffix, const std::string& fileName, const std::string& sizeText,
                     const std::string& location);
  bool CallInstall();
  bool AddObject(const std::string& name, const std::string& type, const std::string& attributes);
  // The download of a location in the temporary folder.
  std::string TempFile(const std::string& location) const;
  // CheckSizes and CopyFiles for one of the two files.
  bool SizeOk(const std::string& localPath, const std::string& location, int32_t declared);
  bool CopyOne(const std::string& localPath, const std::string& location);

  IInstall* component_ = nullptr;
  ContentItem item_;
  std::string caption_;
  std::string message_;
  std::string tempFolder_;
  std::vector<std::string> filesToDelete_;
};

}  // namespace Vlmsvc
