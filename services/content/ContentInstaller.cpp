/*
 * Drives one install component through a download and copies the results into place. Run stores
 * the item, then AddObjectsAndInstall describes an application, a dialog and up to two files to
 * the component before CallInstall starts it. CheckSizes and CopyFiles work from that stored item,
 * so they depend on Run having come first. All of them find a download through TempFile, which
 * maps a location to its last path segment in the temporary folder. Paths gathered in
 * filesToDelete_ are removed by the destructor. After construction, failures come back as false,
 * exceptions included.
 */
#include "services/content/ContentInstaller.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/FileSystem.h"
#include "services/install/IInstall.h"
#include "services/install/InstallAttributes.h"
#include "services/module/Resources.h"
#include "services/support/CacheFolders.h"
#include "services/support/OwnedBstr.h"

namespace Vlmsvc {

namespace {

// Drawn once per process: keeps this process's temporary folders apart from
// another's.
const std::string& ProcessToken() {
  // The first call formats one random number as eight hex digits; later calls return the same
  // string, so TempFolderFor gives the same folder for an item throughout the process.
  static const std::string token = [] {
    std::random_device random;
    char text[20];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return std::string(text);
  }();
  return token;
}

// Answers false for a missing file or a folder. The error_code overloads do not throw, but a
// failing file_size still writes its error value to size, so size counts only after a true answer.
bool FileSize(const std::string& path, uint64_t& size) {
  std::error_code error;
  std::string resolved = Platform::ResolveFilePath(path);
  if (!std::filesystem::is_regular_file(resolved, error)) return false;
  size = std::filesystem::file_size(resolved, error);
  return !error;
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  return Platform::ReadWholeFile(from, bytes) && Platform::WriteFileAtomic(to, bytes.data(), bytes.size());
}

}  // namespace

// The threshold is cut to a whole number: a declared 10 gives 9.5, so 9 bytes suffice. A declared
// 0 gives 0, which an empty file meets.
bool SizeIsComplete(uint64_t declared, uint64_t actual) {
  auto threshold = static_cast<uint64_t>(static_cast<double>(declared) * 0.95);
  return actual >= threshold;
}

std::string ContentInstaller::TempFolderFor(int32_t number) {
  return GetTempFolder() + "vlmsvc-" + ProcessToken() + "-" + std::to_string(number) + "/";
}

ContentInstaller::ContentInstaller(int32_t number) {
  IUnknown* unknown = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_Install, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown));
  if (SUCCEEDED(hr)) {
    // An in-process object is running once created.
    hr = unknown->QueryInterface(IID_IInstall, reinterpret_cast<void**>(&component_));
    // QueryInterface took its own reference for component_, so this one is given back whether or
    // not that call succeeded.
    unknown->Release();
  }
  // A missing IInstall interface is tolerated: component_ stays null, and AddObject and
  // CallInstall then answer false. The throw comes before the folder is made, because a
  // constructor that throws gets no destructor call to remove it.
  if (FAILED(hr) && hr != E_NOINTERFACE) throw ContentInstallerError(hr);
  tempFolder_ = TempFolderFor(number);
  CreateFolder(tempFolder_);
  filesToDelete_.push_back(tempFolder_ + "install.log");
}

ContentInstaller::~ContentInstaller() {
  for (const std::string& path : filesToDelete_) Platform::RemoveFile(path);
  Platform::RemoveFolder(tempFolder_);  // only when nothing else is left in it
  if (component_) component_->Release();
}

std::string ContentInstaller::TempFile(const std::string& location) const {
  return tempFolder_ + LastPathComponent(location);
}

bool ContentInstaller::Run(const std::string& caption, const ContentItem& item) {
  try {
    item_ = item;
    caption_ = caption;
    message_ = item.description;
    // Each name is checked before its path is used for a deletion, so one holding a separator or
    // ".." never reaches RemoveFile. Deleting the old download also keeps CheckSizes from
    // measuring a file this run did not fetch.
    for (const std::string* location : {&item_.file, &item_.logo}) {
      if (location->empty()) continue;
      if (!ContentItem::IsPlainFileName(LastPathComponent(*location))) return false;
      Platform::RemoveFile(TempFile(*location));  // a stale download of an earlier run
    }
    if (message_.empty())
      if (const char* text = LoadResourceString(kStringPleaseWait)) message_ = text;
    return AddObjectsAndInstall();
  } catch (...) {
    return false;
  }
}

bool ContentInstaller::AddObjectsAndInstall() {
  if (!AddAppAndDialog(tempFolder_, caption_, message_)) return false;
  if (!item_.file.empty() &&
      !AddFileObject("MyFile1", LastPathComponent(item_.file), item_.fileSizeText, item_.file))
    return false;
  if (!item_.logo.empty() &&
      !AddFileObject("MyFile2", LastPathComponent(item_.logo), item_.logoSizeText, item_.logo))
    return false;
  return CallInstall();
}

bool ContentInstaller::AddObject(const std::string& name, const std::string& type, const std::string& attributes) {
  if (!component_) return false;
  try {
    OwnedBstr n(Utf16FromAnsi(name)), t(Utf16FromAnsi(type)), a(Utf16FromAnsi(attributes));
    return SUCCEEDED(component_->AddObject(n, t, a));
  } catch (...) {
    return false;
  }
}

bool ContentInstaller::AddAppAndDialog(const std::string& folder, const std::string& caption,
                                       const std::string& message) {
  using E = InstallAttributes;
  return AddObject("MyApp", "APP", "AppDir=" + E::Escape(folder)) &&
         AddObject("MyDlg", "PROGRESS_DIALOG",
                   "Caption=" + E::Escape(caption) + ";Message=" + E::Escape(message) + ";Cancel=Cancel");
}

bool ContentInstaller::AddFileObject(const std::string& suffix, const std::string& fileName,
                                     const std::string& sizeText, const std::string& location) {
  using E = InstallAttributes;
  return AddObject("MyFile" + suffix, "FILE",
                   "File=" + E::Escape(fileName) + ";FileSize=" + E::Escape(sizeText) + ";Url=" + E::Escape(location));
}

bool ContentInstaller::CallInstall() {
  if (!component_) return false;
  // Starts at a failure value, so a component that returns success without writing a result is not
  // taken for a finished install.
  int32_t result = -1;
  try {
    return SUCCEEDED(component_->Install(&result)) && result == 0;
  } catch (...) {
    return false;
  }
}

bool ContentInstaller::SizeOk(const std::string& localPath, const std::string& location, int32_t declared) {
  // A file without a location or without a local path is not expected, so it cannot fail the
  // check.
  if (localPath.empty() || location.empty()) return true;
  uint64_t size = 0;
  auto widened = static_cast<uint64_t>(static_cast<int64_t>(declared));
  return FileSize(TempFile(location), size) && SizeIsComplete(widened, size);
}

bool ContentInstaller::CheckSizes() {
  try {
    bool data = SizeOk(item_.localDataPath, item_.file, item_.fileSize);
    bool logo = SizeOk(item_.localLogoPath, item_.logo, item_.logoSize);
    if (data && logo) return true;
    // An incomplete item is of no use to a later run: none of it is kept.
    for (const std::string* location : {&item_.file, &item_.logo})
      if (!location->empty()) filesToDelete_.push_back(TempFile(*location));
    return false;
  } catch (...) {
    return false;
  }
}

bool ContentInstaller::CopyOne(const std::string& localPath, const std::string& location) {
  if (location.empty()) return true;
  std::string temp = TempFile(location);
  bool ok = localPath.empty() || CopyFile(temp, localPath);
  // Copied or with nowhere to go, the download is done with.
  filesToDelete_.push_back(temp);
  return ok;
}

bool ContentInstaller::CopyFiles() {
  try {
    // Both calls run before their results are combined, so a failed data copy still lets the logo
    // be copied and its download be queued for removal.
    bool data = CopyOne(item_.localDataPath, item_.file);
    bool logo = CopyOne(item_.localLogoPath, item_.logo);
    return data && logo;
  } catch (...) {
    return false;
  }
}

}  // namespace Vlmsvc
